/*
 * Checks the reading and writing of project files against byte images built by hand, so that
 * reader and writer are not judged only by each other. HeaderRecord, PutSlot and FileOf turn short
 * lists of jobs into records of 556 bytes: one header, then five job slots to a record. Load puts
 * such an image in the start directory, which the program sees as drive B:, and reads it into the
 * global project. The tests then compare memory, save again and compare bytes, or alter a good
 * image and expect a new project. Steps of a test share that project and directory, so their order
 * matters.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "project/project.h"
#include "files/files.h"
#include "support/dates.h"
#include "support/project_builder.h"
#include "support/screen_test.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kRecord = 556;
// Five slots take 5 * 110 = 550 bytes, so the last 6 bytes of a job record belong to no slot and
// stay zero.
constexpr size_t kSlot = 110;

// ---------------------------------------------------------------------------------------
// Project files built by hand from the layout of the file.

void Put16(Bytes& bytes, size_t at, int value) {
  // Low byte first. Negative values come out in two's complement, so -1, the mark of an unused
  // slot, is stored as FF FF.
  bytes[at] = static_cast<uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

/// Where two files first differ, for a readable failure; "same" when they do not.
std::string FirstDifference(const Bytes& actual, const Bytes& expected) {
  // Only the length both files share is compared byte by byte; a file that is merely longer or
  // shorter is reported by the two sizes further down.
  size_t common = std::min(actual.size(), expected.size());
  for (size_t i = 0; i < common; ++i) {
    if (actual[i] != expected[i]) {
      return "byte " + std::to_string(i) + " is " + std::to_string(actual[i]) + ", not " +
             std::to_string(expected[i]);
    }
  }
  return actual.size() == expected.size()
             ? "same"
             : "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size());
}

int Get16(const Bytes& bytes, size_t at) {
  // The cast to 16 bits brings the sign back: FF FF reads as -1 and not as 65535, which the checks
  // for unused slots need.
  return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

void PutText(Bytes& bytes, size_t at, std::string_view text) {
  // A length byte and then the characters, with nothing cleared behind them: a shorter text leaves
  // the tail of the old one in the field. The length is not checked against the field's room, so
  // the caller must keep to it. A string_view may hold a NUL, which one of the refused files
  // needs.
  bytes[at] = static_cast<uint8_t>(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[at + 1 + i] = static_cast<uint8_t>(text[i]);
  }
}

void PutDate(Bytes& bytes, size_t at, int month, int day, int year) {
  // A date takes four bytes in the file but only three are set here; the fourth is padding and
  // keeps what it had.
  bytes[at] = static_cast<uint8_t>(month);
  bytes[at + 1] = static_cast<uint8_t>(day);
  bytes[at + 2] = static_cast<uint8_t>(year);
}

/// Record 0 of a project "Bridge" led by "Ann Lee", as a program of version 1.20 saves it.
Bytes HeaderRecord() {
  // Starting from zeros matters: padding, reserved fields and the unused holiday and week entries
  // must be zero for a saved copy to match this record byte for byte.
  Bytes r(kRecord, 0);
  Put16(r, 0, 120);
  PutText(r, 2, "Bridge");
  PutText(r, 34, "Ann Lee");
  PutText(r, 60, "Days");
  PutText(r, 72, "Man-Day");
  PutDate(r, 86, 6, 3, 85);
  PutDate(r, 90, 6, 1, 85);
  Put16(r, 94, 4);
  PutText(r, 96, "K$");
  PutText(r, 100, "$");
  r[104] = 1;
  for (int k = 1; k <= 9; ++k) {
    // Skills are 26 bytes apart: the title with its length byte, the salary at +22 and a reserved
    // field at +24. Skill 9 starts at 106 + 26 * 8 = 314 and ends at 340, where the revision date
    // begins.
    size_t at = 106 + 26 * static_cast<size_t>(k - 1);
    PutText(r, at, k == 1 ? "Welder" : "Skill # " + std::to_string(k));
    Put16(r, at + 22, 100 * k);
  }
  PutDate(r, 340, 6, 10, 85);
  Put16(r, 344, 7);
  r[346] = 1;  // loaded, unchanged: what a save of a loaded project writes
  for (int day = 1; day <= 5; ++day) {
    // Weekday 0 is at 348, so this sets 349 to 353 and leaves both weekend days, 0 and 6, not
    // working.
    r[348 + static_cast<size_t>(day)] = 1;
  }
  PutDate(r, 356, 7, 4, 85);
  PutDate(r, 360, 12, 25, 85);
  // The count follows its table: entries of four bytes start at 356, and 24 of them end at 452.
  // The weeks off are laid out alike, from 454 with their count at 550.
  Put16(r, 452, 2);
  PutDate(r, 454, 8, 5, 85);
  Put16(r, 550, 1);
  Put16(r, 552, 3);
  Put16(r, 554, 0);
  return r;
}

/// A job as the file holds it.
struct SlotJob {
  int number;
  std::vector<int> prereqs;
  // List neighbours by job number; 0 means there is none, at either end of the list.
  int listNext;
  int listPrev;
};

void PutSlot(Bytes& bytes, size_t at, const SlotJob& job) {
  // Most values are derived from the job number, so a slot read into the wrong job shows up. Job 5
  // gets length 5, direct cost 250 * 5 = 1250, early start 50 and early finish 55.
  PutText(bytes, at, "Job " + std::to_string(job.number));
  Put16(bytes, at + 32, job.number);  // length
  for (size_t i = 0; i < job.prereqs.size(); ++i) {
    // The next field starts at 52, so there is room for (52 - 34) / 2 = 9 prerequisites; a longer
    // list would run over it.
    Put16(bytes, at + 34 + 2 * i, job.prereqs[i]);
  }
  Put16(bytes, at + 52, 1);
  Put16(bytes, at + 54, 250 * job.number);
  Put16(bytes, at + 56, 15);  // 1.5 of skill 1
  Put16(bytes, at + 74, 40);
  // The flags here and below are given to different jobs (2 ends in a milestone, 1 is completed, 3
  // is levelled), so that a reader mixing them up is caught.
  bytes[at + 77] = job.number == 2 ? 1 : 0;
  Put16(bytes, at + 82, job.number);
  Put16(bytes, at + 84, 10 * job.number);
  Put16(bytes, at + 86, 11 * job.number);
  bytes[at + 96] = job.number == 1 ? 1 : 0;
  bytes[at + 97] = job.prereqs.empty() ? 1 : 0;
  Put16(bytes, at + 98, 2);
  // Only the list order is stored as links. The schedule order has no field of its own here: it is
  // the order of the slots in the file.
  Put16(bytes, at + 104, job.listNext);
  Put16(bytes, at + 106, job.listPrev);
  bytes[at + 108] = job.number == 3 ? 1 : 0;
}

/// The file of the header and the jobs in the order given, five to a record, the rest of
/// the last record marked unused.
Bytes FileOf(const std::vector<SlotJob>& jobs, Bytes header = HeaderRecord()) {
  Bytes bytes = header;
  // Six jobs make two records: the first is full, the second holds the sixth job in slot 0 and
  // four unused slots. With no jobs the loop adds nothing and the file is the header alone.
  for (size_t i = 0; i < jobs.size(); i += 5) {
    Bytes record(kRecord, 0);
    for (size_t slot = 0; slot < 5; ++slot) {
      if (i + slot < jobs.size()) {
        PutSlot(record, kSlot * slot, jobs[i + slot]);
      } else {
        // The -1 in the number field is what marks a slot unused. Leaving it zero would not do,
        // since job number 0 is refused.
        Put16(record, kSlot * slot + 82, -1);
      }
    }
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

/// n jobs in schedule order; job k's number is numbers[k], the list order is by number,
/// and each job after the first needs the one before it in schedule order.
std::vector<SlotJob> Chain(const std::vector<int>& numbers) {
  std::vector<int> byNumber = numbers;
  std::sort(byNumber.begin(), byNumber.end());
  std::vector<SlotJob> jobs;
  for (size_t k = 0; k < numbers.size(); ++k) {
    // The place among the sorted numbers gives the list links. For 5, 4, 3, 2, 1 the first job, 5,
    // is at place 4: next 0, previous 4. A repeated number finds the first match and so gets the
    // same links, which the test of a full job table uses.
    auto place = std::find(byNumber.begin(), byNumber.end(), numbers[k]) - byNumber.begin();
    int next = static_cast<size_t>(place) + 1 < byNumber.size() ? byNumber[place + 1] : 0;
    int prev = place > 0 ? byNumber[place - 1] : 0;
    std::vector<int> prereqs;
    if (k > 0) {
      prereqs.push_back(numbers[k - 1]);
    }
    jobs.push_back(SlotJob{numbers[k], prereqs, next, prev});
  }
  return jobs;
}

/// Six jobs in schedule order 3, 1, 4, 2, 6, 5, listed 1 to 6; job 4 needs 3 and 1, job 2
/// needs 4, job 6 needs 3, job 5 needs 2 and 6.
std::vector<SlotJob> SixJobs() {
  // Each row holds the number, the prerequisites, the next and the previous job of the list. Job 3
  // stands first in the schedule but third in the list, so the two orders can't be mistaken for
  // each other.
  return {
      {3, {}, 4, 2},  {1, {3}, 2, 0}, {4, {3, 1}, 5, 3},
      {2, {4}, 3, 1}, {6, {3}, 0, 5}, {5, {2, 6}, 6, 4},
  };
}

// ---------------------------------------------------------------------------------------

class ProjectFile : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    StartTestProject();
    project.firstStart = false;
  }

  fs::path Host(const std::string& name) const { return fs::path(screen.startDir) / name; }
  void Store(const std::string& name, const Bytes& bytes) {
    // Written directly and in binary mode, without the program's own writer, so that the reader
    // meets exactly these bytes.
    std::ofstream(Host(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  Bytes Contents(const std::string& name) const {
    std::ifstream in(Host(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  /// Every entry of the start directory, hidden ones too, in order.
  std::vector<std::string> DirectoryNames() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(screen.startDir)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  int Load(const Bytes& bytes) {
    Store("PLAN.DAT", bytes);
    int status = ReadProject("B:PLAN.DAT");
    // Asked after refused files too: whatever the status, the project in memory must be
    // consistent.
    EXPECT_TRUE(ProjectIsConsistent());
    return status;
  }
  /// The jobs in the order, first to last.
  std::vector<int> Order(int16_t JobRecord::*next) const {
    std::vector<int> jobs;
    // Entry 0 of the table is no job but the head of the orders: its link leads to the first job,
    // and a link of 0 ends the walk. Job numbers stop at 300, so the bound of 400 is reached only
    // when the links run in a circle, which then fails the comparison instead of hanging.
    for (int16_t n = project.jobTable[0].record.*next; n != 0 && jobs.size() < 400;
         n = project.jobTable[static_cast<size_t>(n)].record.*next) {
      jobs.push_back(n);
    }
    return jobs;
  }
  const JobRecord& Job(int n) const { return project.jobTable[static_cast<size_t>(n)].record; }
  /// Memory holds a new project: no jobs, the new project's header.
  void ExpectNewProject() {
    EXPECT_EQ(project.jobCount, 0);
    EXPECT_EQ(project.header.title, "");
    // A new project has six holidays while HeaderRecord has two, so a header left over from a
    // refused file would be noticed.
    EXPECT_EQ(project.header.holidayCount, 6);
    EXPECT_FALSE(project.header.projectLoaded);
    EXPECT_TRUE(ProjectIsConsistent());
  }
};

TEST_F(ProjectFile, FilesOf0And5And6JobsLoadAndAreWrittenBackByteForByte) {
  struct Case {
    std::vector<SlotJob> jobs;
    size_t size;
  };
  const Case cases[] = {
      {{}, 556},
      {Chain({5, 4, 3, 2, 1}), 1112},
      {SixJobs(), 1668},
  };
  for (const Case& c : cases) {
    Bytes file = FileOf(c.jobs);
    ASSERT_EQ(file.size(), c.size);
    ASSERT_EQ(Load(file), 0) << c.size;
    EXPECT_EQ(project.jobCount, static_cast<int>(c.jobs.size()));
    ASSERT_EQ(WriteProject("B:COPY.DAT"), 0);
    // Equal bytes can be demanded because the header is marked loaded and unchanged, and saving an
    // unchanged project counts no revision and keeps its date.
    EXPECT_EQ(FirstDifference(Contents("COPY.DAT"), file), "same") << c.size;
  }
  // The last record of six jobs has its slots 2 to 5 marked unused.
  Bytes six = Contents("COPY.DAT");
  // COPY.DAT is still that of the last case. Its third record starts at 2 * 556 = 1112, and slot 0
  // there holds the sixth job in schedule order, number 5.
  EXPECT_EQ(Get16(six, 2 * kRecord + 82), 5);
  for (size_t slot = 1; slot < 5; ++slot) {
    EXPECT_EQ(Get16(six, 2 * kRecord + kSlot * slot + 82), -1);
  }
}

TEST_F(ProjectFile, BytesThatAreNotSignificantAreWrittenZero) {
  Bytes file = FileOf({});
  file[86 + 3] = 7;              // the unused byte of the start date
  file[340 + 3] = 9;             // of the revision date
  file[356 + 3] = 1;             // of holiday 1
  PutDate(file, 364, 1, 1, 86);  // holiday 3, beyond the count of 2
  PutDate(file, 458, 9, 2, 85);  // week off 2, beyond the count of 1
  Put16(file, 106 + 24, 55);     // the reserved field of skill 1
  ASSERT_EQ(Load(file), 0);
  ASSERT_EQ(WriteProject("B:COPY.DAT"), 0);
  // The expected file is the one without the changes above, so the writer must not pass on what
  // the reader ignored.
  EXPECT_EQ(FirstDifference(Contents("COPY.DAT"), FileOf({})), "same");
}

TEST_F(ProjectFile, ALoadedProjectHoldsTheFieldsOfTheFile) {
  ASSERT_EQ(Load(FileOf(SixJobs())), 0);
  const ProjectHeader& h = project.header;
  EXPECT_EQ(h.formatVersion, 120);
  EXPECT_EQ(h.title, "Bridge");
  EXPECT_EQ(h.leader, "Ann Lee");
  EXPECT_EQ(h.timeScale, "Days");
  EXPECT_EQ(h.manUnitName, "Man-Day");
  EXPECT_EQ(h.startDate, D(6, 3, 85));
  EXPECT_EQ(h.dateStamp, D(6, 1, 85));
  EXPECT_EQ(h.slipDate, 4);
  EXPECT_EQ(h.directCostUnit, "K$");
  EXPECT_EQ(h.manpowerCostUnit, "$");
  EXPECT_TRUE(h.findCriticalPath);
  EXPECT_EQ(h.skills[1].title, "Welder");
  EXPECT_EQ(h.skills[9].title, "Skill # 9");
  EXPECT_EQ(h.skills[9].salary, 900);
  EXPECT_EQ(h.revisionDate, D(6, 10, 85));
  EXPECT_EQ(h.revisionNumber, 7);
  EXPECT_TRUE(h.projectLoaded);
  EXPECT_FALSE(h.projectChanged);
  EXPECT_FALSE(h.workingDays[0]);
  EXPECT_TRUE(h.workingDays[1]);
  EXPECT_FALSE(h.workingDays[6]);
  EXPECT_EQ(h.holidayCount, 2);
  EXPECT_EQ(h.holidays[2], D(12, 25, 85));
  EXPECT_EQ(h.nonworkingWeekCount, 1);
  EXPECT_EQ(h.nonworkingWeeks[1], D(8, 5, 85));
  EXPECT_EQ(h.directCostScale, 3);

  EXPECT_EQ(Order(&JobRecord::scheduleNext), (std::vector<int>{3, 1, 4, 2, 6, 5}));
  EXPECT_EQ(Order(&JobRecord::listNext), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // Positions count from 1: job 2 is the fourth in the schedule order 3, 1, 4, 2, 6, 5.
  EXPECT_EQ(project.jobTable[2].position, 4);
  const JobRecord& job = Job(5);
  EXPECT_EQ(job.name, "Job 5");
  EXPECT_EQ(job.length, 5);
  EXPECT_EQ(job.prereqs[0], 2);
  EXPECT_EQ(job.prereqs[1], 6);
  EXPECT_EQ(job.prereqs[2], 0);
  EXPECT_EQ(job.directCost, 1250);
  EXPECT_EQ(job.manpower[0], 15);
  EXPECT_EQ(job.deadline, 40);
  EXPECT_EQ(job.earlyStart, 50);
  EXPECT_EQ(job.earlyFinish, 55);
  EXPECT_EQ(job.successorCount, 2);
  EXPECT_TRUE(Job(2).milestoneAtEnd);
  EXPECT_TRUE(Job(1).completed);
  EXPECT_TRUE(Job(3).levelled);
  EXPECT_TRUE(Job(3).noPrereqs);
}

TEST_F(ProjectFile, OldSpellingsAndLongRevisionsAreTidiedOnLoad) {
  Bytes days = FileOf({});
  // Only the spelling changes, as both words have four letters. This old form is accepted, whereas
  // "weeks" in small letters is among the refused values.
  PutText(days, 60, "DAYS");
  Bytes revision = FileOf({});
  Put16(revision, 344, 1234);

  ASSERT_EQ(Load(days), 0);
  EXPECT_EQ(project.header.timeScale, "Days");
  ASSERT_EQ(Load(revision), 0);
  // The last three digits are kept: 1234 becomes 234.
  EXPECT_EQ(project.header.revisionNumber, 234);
}

/// A change to a file of one header and two jobs (job 1 and job 2, which needs job 1);
/// the first job's slot starts at kRecord.
struct Crafted {
  const char* what;
  // A plain function pointer is enough, as these changes capture nothing and work from fixed
  // offsets.
  void (*change)(Bytes&);
};

constexpr size_t kFirstSlot = kRecord;

/// Values that no command of the program can give and no writer of it puts in a file.
const Crafted kRefused[] = {
    {"job length -5", [](Bytes& b) { Put16(b, kFirstSlot + 32, -5); }},
    {"job length 1000 (three digits)", [](Bytes& b) { Put16(b, kFirstSlot + 32, 1000); }},
    {"job length 32767", [](Bytes& b) { Put16(b, kFirstSlot + 32, 32767); }},
    {"work done -1", [](Bytes& b) { Put16(b, kFirstSlot + 78, -1); }},
    {"work done beyond the length", [](Bytes& b) { Put16(b, kFirstSlot + 78, 2); }},
    {"earliest start -1", [](Bytes& b) { Put16(b, kFirstSlot + 52, -1); }},
    {"earliest start 10000", [](Bytes& b) { Put16(b, kFirstSlot + 52, 10000); }},
    {"direct cost -3", [](Bytes& b) { Put16(b, kFirstSlot + 54, -3); }},
    {"direct cost 10000", [](Bytes& b) { Put16(b, kFirstSlot + 54, 10000); }},
    {"manpower -1000", [](Bytes& b) { Put16(b, kFirstSlot + 56 + 4, -1000); }},
    {"manpower 1000.0", [](Bytes& b) { Put16(b, kFirstSlot + 56 + 16, 10000); }},
    {"deadline -1", [](Bytes& b) { Put16(b, kFirstSlot + 74, -1); }},
    {"deadline 10000", [](Bytes& b) { Put16(b, kFirstSlot + 74, 10000); }},
    {"scheduled start -300", [](Bytes& b) { Put16(b, kFirstSlot + 80, -300); }},
    {"scheduled start 10000", [](Bytes& b) { Put16(b, kFirstSlot + 80, 10000); }},
    {"an empty direct cost unit", [](Bytes& b) { PutText(b, 96, ""); }},
    {"an empty manpower cost unit", [](Bytes& b) { PutText(b, 100, ""); }},
    {"milestone byte 7", [](Bytes& b) { b[kFirstSlot + 76] = 7; }},
    {"completed byte 255", [](Bytes& b) { b[kFirstSlot + 96] = 255; }},
    {"no-prerequisites byte 2", [](Bytes& b) { b[kFirstSlot + kSlot + 97] = 2; }},
    {"levelled byte 9", [](Bytes& b) { b[kFirstSlot + 108] = 9; }},
    {"job name length 31", [](Bytes& b) { b[kFirstSlot] = 31; }},
    {"job name length 255", [](Bytes& b) { b[kFirstSlot] = 255; }},
    {"escape sequence in a job name", [](Bytes& b) { PutText(b, kFirstSlot, "\x1b[2J"); }},
    {"bell in a job name", [](Bytes& b) { PutText(b, kFirstSlot, "Job\a"); }},
    {"NUL in a job name", [](Bytes& b) { PutText(b, kFirstSlot, std::string("Jo\0b", 4)); }},
    {"carriage return in the title", [](Bytes& b) { PutText(b, 2, "Bridge\r"); }},
    {"line feed in the leader", [](Bytes& b) { PutText(b, 34, "Ann\nLee"); }},
    {"DEL in a skill title", [](Bytes& b) { PutText(b, 106 + 26, "Mason\x7f"); }},
    {"tab in a cost unit", [](Bytes& b) { PutText(b, 100, "\t"); }},
    {"title length 31", [](Bytes& b) { b[2] = 31; }},
    {"leader length 25", [](Bytes& b) { b[34] = 25; }},
    {"time scale length 11", [](Bytes& b) { b[60] = 11; }},
    {"man unit length 14", [](Bytes& b) { b[72] = 14; }},
    {"direct cost unit length 3", [](Bytes& b) { b[96] = 3; }},
    {"skill title length 21", [](Bytes& b) { b[106 + 26 * 8] = 21; }},
    {"time scale \"Fortnights\"", [](Bytes& b) { PutText(b, 60, "Fortnights"); }},
    {"time scale \"weeks\"", [](Bytes& b) { PutText(b, 60, "weeks"); }},
    {"start date 13/1/87", [](Bytes& b) { PutDate(b, 86, 13, 1, 87); }},
    {"start date 2/30/87", [](Bytes& b) { PutDate(b, 86, 2, 30, 87); }},
    {"start date 2/29/87", [](Bytes& b) { PutDate(b, 86, 2, 29, 87); }},
    {"start date 0/5/87", [](Bytes& b) { PutDate(b, 86, 0, 5, 87); }},
    {"start date 5/0/87", [](Bytes& b) { PutDate(b, 86, 5, 0, 87); }},
    {"start date in year 100", [](Bytes& b) { PutDate(b, 86, 5, 1, 100); }},
    {"date stamp 4/31/85", [](Bytes& b) { PutDate(b, 90, 4, 31, 85); }},
    {"revision date 0/0/0", [](Bytes& b) { PutDate(b, 340, 0, 0, 0); }},
    {"holiday 14/40/200", [](Bytes& b) { PutDate(b, 360, 14, 40, 200); }},
    {"nonworking week 6/31/85", [](Bytes& b) { PutDate(b, 454, 6, 31, 85); }},
    {"holiday count 25", [](Bytes& b) { Put16(b, 452, 25); }},
    {"holiday count -1", [](Bytes& b) { Put16(b, 452, -1); }},
    {"slip date -2", [](Bytes& b) { Put16(b, 94, -2); }},
    {"slip date 10000", [](Bytes& b) { Put16(b, 94, 10000); }},
    {"salary -1", [](Bytes& b) { Put16(b, 106 + 22, -1); }},
    {"salary 10000", [](Bytes& b) { Put16(b, 106 + 26 * 4 + 22, 10000); }},
    {"direct cost scale 32767", [](Bytes& b) { Put16(b, 552, 32767); }},
    {"manpower cost scale -5", [](Bytes& b) { Put16(b, 554, -5); }},
    {"cost scale 2", [](Bytes& b) { Put16(b, 552, 2); }},
    {"no working weekday",
     [](Bytes& b) {
       for (size_t day = 0; day < 7; ++day) {
         // Clears the whole week, of which HeaderRecord has five days set; a calendar without a
         // working day is refused.
         b[348 + day] = 0;
       }
     }},
    {"working day byte 2", [](Bytes& b) { b[349] = 2; }},
    {"critical path byte 128", [](Bytes& b) { b[104] = 128; }},
};

/// Values the program gives or the reader takes as specified.
const Crafted kTaken[] = {
    {"the longest values the fields take",
     [](Bytes& b) {
       Put16(b, kFirstSlot + 32, 999);
       // Work done may not exceed the length, so it can reach 999 only because the length was
       // raised as well.
       Put16(b, kFirstSlot + 78, 999);
       Put16(b, kFirstSlot + 52, 9999);
       Put16(b, kFirstSlot + 54, 9999);
       Put16(b, kFirstSlot + 56, 9999);
       Put16(b, kFirstSlot + 74, 9999);
       Put16(b, kFirstSlot + 80, 9999);
       Put16(b, 94, 9999);
       Put16(b, 106 + 22, 9999);
       Put16(b, 552, 6);
       Put16(b, 554, 6);
     }},
    {"texts filling their room",
     [](Bytes& b) {
       // 30 characters fill bytes 3 to 32 behind the length byte. One more is refused, as the
       // title length 31 among the refused values shows.
       PutText(b, 2, std::string(30, 'T'));
       PutText(b, kFirstSlot, std::string(30, 'N'));
     }},
    {"code page characters in the texts",
     [](Bytes& b) {
       // Bytes of 128 and above are characters and are taken; the control codes and DEL tried
       // among the refused values are not.
       PutText(b, 2, "Caf\x82 \x9C");
       PutText(b, kFirstSlot, "\xE1\xFE\x80");
     }},
    {"a leap day, the first and the last usable dates",
     [](Bytes& b) {
       PutDate(b, 86, 2, 29, 88);
       // Holidays must ascend, so these two are accepted only because year 65 counts as later than
       // 77: two-digit years below the first usable one belong to the next century.
       PutDate(b, 356, 1, 1, 77);
       PutDate(b, 360, 12, 31, 65);
     }},
    {"the weekend as the only working days",
     [](Bytes& b) {
       for (size_t day = 0; day < 7; ++day) {
         b[348 + day] = day == 0 || day == 6 ? 1 : 0;
       }
     }},
    {"weeks", [](Bytes& b) { PutText(b, 60, "Weeks"); }},
    {"both milestone marks, as an imported job may have them",
     [](Bytes& b) { b[kFirstSlot + 76] = b[kFirstSlot + 77] = 1; }},
    {"a revision over 999", [](Bytes& b) { Put16(b, 344, 5000); }},
    {"holidays beyond the count and pad bytes are not looked at",
     [](Bytes& b) {
       // This is holiday 3 while the count is 2. The same impossible date in holiday 2, at 360, is
       // refused.
       PutDate(b, 364, 14, 40, 200);
       b[33] = 0xFF;
       b[kFirstSlot + 109] = 0xFF;
     }},
    {"computed values of any size",
     [](Bytes& b) {
       for (size_t at : {84, 86, 88, 90, 92, 94, 98}) {
         // Offsets divisible by four (84, 88, 92) get the smallest 16-bit value and the others the
         // largest, so both extremes are tried. The reader puts no range on these fields, unlike
         // the ones a user enters.
         Put16(b, kFirstSlot + at, at % 4 == 0 ? -32768 : 32767);
       }
     }},
};

Bytes TwoJobFile() {
  Bytes file = FileOf({{1, {}, 2, 0}, {2, {1}, 0, 1}});
  // PutSlot marks job 1 completed but leaves its work done at zero. Its length of 1 also makes 2
  // the smallest work done that is too much.
  Put16(file, kFirstSlot + 78, 1);  // job 1, of length 1, is completed
  return file;
}

TEST_F(ProjectFile, ValuesTheProgramCannotWriteAreRefused) {
  // The unchanged file must load first; otherwise the refusals below would prove nothing about the
  // single change each of them makes.
  ASSERT_EQ(Load(TwoJobFile()), 0);
  for (const Crafted& c : kRefused) {
    SCOPED_TRACE(c.what);
    Bytes file = TwoJobFile();
    c.change(file);
    EXPECT_EQ(Load(file), kBadInputFormat);
    ExpectNewProject();
  }
}

TEST_F(ProjectFile, ValuesTheProgramCanWriteAreTakenAndWrittenBack) {
  for (const Crafted& c : kTaken) {
    SCOPED_TRACE(c.what);
    Bytes file = TwoJobFile();
    c.change(file);
    ASSERT_EQ(Load(file), 0);
    ASSERT_EQ(WriteProject("B:AGAIN.DAT"), 0);
    // Reading the copy shows that the writer produces nothing the reader refuses. The bytes are
    // not compared, since some cases hold padding or a revision number that does not come back as
    // it was.
    ASSERT_EQ(ReadProject("B:AGAIN.DAT"), 0);
  }
}

TEST_F(ProjectFile, ALoadedProjectTakesTheCurrencySymbolOfThisProgram) {
  project.currencySymbol.Set("\x9C");
  ASSERT_EQ(Load(FileOf({})), 0);
  // The "$" in the file is replaced by the symbol set in memory, also behind the K, so a project
  // shows costs in the currency of the program that loads it.
  EXPECT_EQ(project.header.directCostUnit, "K\x9C");
  EXPECT_EQ(project.header.manpowerCostUnit, "\x9C");
}

TEST_F(ProjectFile, ARevisionIsCountedOnlyWhenTheProjectChanged) {
  Bytes file = FileOf({});
  Put16(file, 344, 999);
  ASSERT_EQ(Load(file), 0);
  ASSERT_EQ(WriteProject("B:SAME.DAT"), 0);
  Bytes same = Contents("SAME.DAT");
  // An unchanged project keeps both its revision number and its revision date, 6/10/85.
  EXPECT_EQ(Get16(same, 344), 999);
  EXPECT_EQ(same[340], 6);
  EXPECT_EQ(same[341], 10);

  project.header.projectChanged = true;
  ASSERT_EQ(WriteProject("B:NEXT.DAT"), 0);
  Bytes next = Contents("NEXT.DAT");
  // The number has three digits: 999 + 1 starts again at 0. The revision date moves on with it, to
  // 6/15/85.
  EXPECT_EQ(Get16(next, 344), 0);
  EXPECT_EQ(next[340], 6);
  EXPECT_EQ(next[341], 15);
  EXPECT_EQ(next[342], 85);
  EXPECT_EQ(next[347], 1);  // the flags as they were while writing
  EXPECT_FALSE(project.header.projectChanged);
  EXPECT_TRUE(project.header.projectLoaded);
}

TEST_F(ProjectFile, BadInputIsRefusedWithANewProject) {
  using Change = std::function<void(Bytes&)>;
  // Five slots to a record after the header: slot(1) is 556 + 110 = 666 and slot(5) is the start
  // of the second job record, 2 * 556 = 1112.
  auto slot = [](int k) { return kRecord * (1 + static_cast<size_t>(k) / 5) + kSlot * (k % 5); };
  // Slot k of SixJobs holds the job numbers 3, 1, 4, 2, 6, 5.
  struct Case {
    const char* what;
    // Most of these changes capture the slot function above, so they need std::function where the
    // tables of single values use plain pointers.
    Change change;
  };
  // Within a slot, 34, 36 and 38 are the first three prerequisites, 82 the number, 104 the next
  // and 106 the previous job of the list. The loops build on links already there: job 1 needs 3,
  // so 3 needing 1 closes a loop of two; 5 needs 6 and 6 needs 3, so 3 needing 5 closes one of
  // three.
  const Case cases[] = {
      {"format version 0", [](Bytes& b) { Put16(b, 0, 0); }},
      {"format version 256", [](Bytes& b) { Put16(b, 0, 256); }},
      {"format version -1", [](Bytes& b) { Put16(b, 0, -1); }},
      {"25 holidays", [](Bytes& b) { Put16(b, 452, 25); }},
      {"-1 holidays", [](Bytes& b) { Put16(b, 452, -1); }},
      {"25 weeks", [](Bytes& b) { Put16(b, 550, 25); }},
      {"holidays descending", [](Bytes& b) { PutDate(b, 360, 7, 3, 85); }},
      {"a holiday repeated", [](Bytes& b) { PutDate(b, 360, 7, 4, 85); }},
      {"weeks descending",
       [](Bytes& b) {
         // The count must go up to 2 first: a second week beyond the count would not be looked at,
         // and the file would load.
         Put16(b, 550, 2);
         PutDate(b, 458, 8, 4, 85);
       }},
      {"job number 0", [&](Bytes& b) { Put16(b, slot(5) + 82, 0); }},
      {"job number -2", [&](Bytes& b) { Put16(b, slot(5) + 82, -2); }},
      {"job number 301", [&](Bytes& b) { Put16(b, slot(5) + 82, 301); }},
      {"job number twice", [&](Bytes& b) { Put16(b, slot(5) + 82, 6); }},
      {"list link 301", [&](Bytes& b) { Put16(b, slot(4) + 104, 301); }},
      {"list link -1", [&](Bytes& b) { Put16(b, slot(4) + 106, -1); }},
      {"list link to a job not in the file", [&](Bytes& b) { Put16(b, slot(1) + 104, 7); }},
      {"two lists",
       [&](Bytes& b) {
         Put16(b, slot(3) + 104, 1);  // 2 -> 1 and 1 -> 2: a circle of its own
         Put16(b, slot(1) + 106, 2);
       }},
      {"links that disagree", [&](Bytes& b) { Put16(b, slot(2) + 106, 2); }},
      {"no first job", [&](Bytes& b) { Put16(b, slot(1) + 106, 6); }},
      {"prerequisite 301", [&](Bytes& b) { Put16(b, slot(1) + 34, 301); }},
      {"prerequisite -1", [&](Bytes& b) { Put16(b, slot(1) + 34, -1); }},
      {"prerequisite not in the file", [&](Bytes& b) { Put16(b, slot(1) + 34, 9); }},
      {"itself as prerequisite", [&](Bytes& b) { Put16(b, slot(3) + 36, 2); }},
      {"a loop of two", [&](Bytes& b) { Put16(b, slot(0) + 34, 1); }},
      {"a loop of three", [&](Bytes& b) { Put16(b, slot(0) + 34, 5); }},
      {"prerequisites not packed", [&](Bytes& b) { Put16(b, slot(1) + 38, 3); }},
      {"a prerequisite twice", [&](Bytes& b) { Put16(b, slot(2) + 36, 3); }},
      {"a trailing partial record", [](Bytes& b) { b.resize(b.size() + 100, 0); }},
      {"a partial job record", [](Bytes& b) { b.resize(b.size() - 1); }},
      {"a partial header", [](Bytes& b) { b.resize(300); }},
      {"an empty file", [](Bytes& b) { b.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = FileOf(SixJobs());
    c.change(file);
    // Set anew for each case, because the refusal before it already left a new project; without
    // this title a reader that did not clear memory would go unnoticed.
    project.header.title.Set("Old project");
    EXPECT_EQ(Load(file), 21);
    ExpectNewProject();
  }
}

TEST_F(ProjectFile, UnusedSlotsAnywhereAreSkipped) {
  Bytes file = FileOf(SixJobs());
  Bytes gap(kRecord, 0);
  for (size_t slot = 0; slot < 5; ++slot) {
    Put16(gap, kSlot * slot + 82, -1);
  }
  // A whole record of unused slots goes between the header and the first job, so the reader can't
  // take the first unused slot for the end of the jobs.
  file.insert(file.begin() + kRecord, gap.begin(), gap.end());
  ASSERT_EQ(Load(file), 0);
  EXPECT_EQ(Order(&JobRecord::scheduleNext), (std::vector<int>{3, 1, 4, 2, 6, 5}));
}

TEST_F(ProjectFile, AScheduleOrderAgainstThePrerequisitesIsPutRight) {
  // Job 1 needs 2, which stands after it; 3 needs nothing; 4 needs 1.
  std::vector<SlotJob> jobs = {{1, {2}, 2, 0}, {3, {}, 4, 2}, {2, {}, 3, 1}, {4, {1}, 0, 3}};
  ASSERT_EQ(Load(FileOf(jobs)), 0);
  // Job 1 now stands behind job 2, which it needs, and still ahead of job 4, which needs it. The
  // list order does not depend on prerequisites and stays as the file has it.
  EXPECT_EQ(Order(&JobRecord::scheduleNext), (std::vector<int>{3, 2, 1, 4}));
  EXPECT_EQ(Order(&JobRecord::listNext), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ProjectFile, AsManyJobsAsFitLoadAndOneMoreIsTooMany) {
  // A limit of five jobs is filled by a single record. The table is set up again and the project
  // cleared before loading, so that the new limit holds.
  project.jobCapacity = 5;
  SetUpJobTable();
  NewProject();
  ASSERT_EQ(Load(FileOf(Chain({1, 2, 3, 4, 5}))), 0);
  EXPECT_EQ(project.jobCount, 5);
  EXPECT_EQ(Load(FileOf(Chain({1, 2, 3, 4, 5, 6}))), 22);
  ExpectNewProject();
  // The sixth job is too many whatever its number.
  EXPECT_EQ(Load(FileOf(Chain({1, 2, 3, 4, 5, 3}))), 22);
}

TEST_F(ProjectFile, AFileThatCannotBeOpenedLeavesMemoryAsItWas) {
  project.header.title.Set("Kept");
  // Status 10 is for a file that isn't there and 9 for a drive that can't be used. Nothing has
  // been read at that point, so unlike a file with bad contents these leave the project alone.
  EXPECT_EQ(ReadProject("B:MISSING.DAT"), 10);
  EXPECT_EQ(ReadProject("I:PLAN.DAT"), 9);
  EXPECT_EQ(project.header.title, "Kept");
}

TEST_F(ProjectFile, SavingKeepsThePreviousVersionAsTheBackup) {
  // An older backup is already there, so the saves must replace it and not stumble over it.
  Store("PLAN.BAK", Bytes{1, 2, 3});
  project.header.title.Set("First");
  ASSERT_EQ(WriteProject("B:PLAN.DAT"), 0);
  Bytes first = Contents("PLAN.DAT");
  project.header.title.Set("Second");
  ASSERT_EQ(WriteProject("B:PLAN.DAT"), 0);
  // The second save turned the first PLAN.DAT into the backup, byte for byte.
  EXPECT_EQ(Contents("PLAN.BAK"), first);
  ASSERT_EQ(ReadProject("B:PLAN.DAT"), 0);
  EXPECT_EQ(project.header.title, "Second");
  ASSERT_EQ(ReadProject("B:PLAN.BAK"), 0);
  EXPECT_EQ(project.header.title, "First");
}

TEST_F(ProjectFile, SavingInAFolderWorksInTheDrivesCurrentDirectory) {
  fs::create_directory(Host("PLANS"));
  // "B:PLAN.DAT" has no backslash after the drive, so it is taken from the current directory of
  // B:, now PLANS, and not from the root.
  ASSERT_TRUE(ChangeDir("B:\\PLANS"));
  ASSERT_EQ(WriteProject("B:PLAN.DAT"), 0);
  // Only the second save has a previous version to keep, and it must put the backup in the same
  // folder.
  ASSERT_EQ(WriteProject("B:PLAN.DAT"), 0);
  EXPECT_TRUE(fs::exists(Host("PLANS/PLAN.DAT")));
  EXPECT_TRUE(fs::exists(Host("PLANS/PLAN.BAK")));
  EXPECT_FALSE(fs::exists(Host("PLAN.DAT")));
}

TEST_F(ProjectFile, SavesOnADiskThatFillsUpLeaveThePreviousVersionInPlaceEveryTime) {
  ASSERT_EQ(Load(FileOf(SixJobs())), 0);
  ASSERT_EQ(WriteProject("B:PLAN.DAT"), 0);
  ASSERT_EQ(WriteProject("B:PLAN.DAT"), 0);
  const Bytes saved = Contents("PLAN.DAT");
  const Bytes backup = Contents("PLAN.BAK");
  // One failed save after another: neither the file nor its backup is ever lost.
  for (int64_t room : {0, 100, 556, 1200, 1667, 0}) {
    SCOPED_TRACE(room);
    // Revisions are counted only for a changed project, so the mark is needed for the check of the
    // number at the end of the loop.
    project.header.projectChanged = true;
    int16_t revision = project.header.revisionNumber;
    screen.LimitDiskSpace(room);
    EXPECT_EQ(WriteProject("B:PLAN.DAT"), 8);
    screen.LimitDiskSpace(-1);
    EXPECT_EQ(Contents("PLAN.DAT"), saved);
    EXPECT_EQ(Contents("PLAN.BAK"), backup);
    // The exact list of names shows that a failed save leaves no partial or temporary file behind.
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"PLAN.BAK", "PLAN.DAT"}));
    // The save failed: the project still has unsaved changes, and its revision counted.
    EXPECT_TRUE(project.header.projectChanged);
    EXPECT_EQ(project.header.revisionNumber, revision + 1);
  }
  EXPECT_EQ(FileErrorMessage(8), "E8-No room -- insufficient space on disk");
}

TEST_F(ProjectFile, AFileThatCannotBeCreatedIsReported) {
  EXPECT_EQ(WriteProject("B:\\NODIR\\PLAN.DAT"), 10);
  EXPECT_EQ(WriteProject("I:PLAN.DAT"), 9);
  // A failed save must not make the project in memory count as one that has a file.
  EXPECT_FALSE(project.header.projectLoaded);
}

TEST_F(ProjectFile, TheBackupNameReplacesTheLastFourCharacters) {
  EXPECT_EQ(BackupName("B:PLAN.DAT"), "B:PLAN.BAK");
  EXPECT_EQ(BackupName("PLAN.DAT"), "PLAN.BAK");
  // A name shorter than four characters is replaced as a whole.
  EXPECT_EQ(BackupName("AB"), ".BAK");
}

TEST_F(ProjectFile, AProjectBuiltInMemoryComesBackAsItWas) {
  // Jobs 2 and 1, 1 needing 2, listed 1 then 2.
  AddJob(2, 0).name.Set("Dig");
  AddJob(1, 0, {2}).name.Set("Pour");
  UnlinkJob(JobOrder::list, 1);
  // Linking after 0, the head of the order, makes job 1 the first in the list. The schedule order
  // keeps 2 before 1, so the file has to bring back two different orders.
  LinkJobAfter(JobOrder::list, 1, 0);
  ASSERT_TRUE(ProjectIsConsistent());
  ASSERT_EQ(WriteProject("B:PLAN.DAT"), 0);
  EXPECT_EQ(Contents("PLAN.DAT").size(), 2 * kRecord);

  // Memory is cleared so that the checks below can be met only by what the file holds.
  NewProject();
  ASSERT_EQ(ReadProject("B:PLAN.DAT"), 0);
  EXPECT_TRUE(ProjectIsConsistent());
  EXPECT_EQ(Order(&JobRecord::scheduleNext), (std::vector<int>{2, 1}));
  EXPECT_EQ(Order(&JobRecord::listNext), (std::vector<int>{1, 2}));
  EXPECT_EQ(Job(1).name, "Pour");
}

}  // namespace
