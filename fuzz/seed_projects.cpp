/*
 * Builds projects straight into the global project model and carries their bytes to and from the
 * active platform's start directory. A caller runs StartAfresh first, since the builders append to
 * the jobs already there, and then WriteProject turns the model into a file. ChangedFile works on
 * such bytes alone and leaves the model as it is.
 */
#include "seed_projects.h"

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "platform/headless.h"
#include "toolkit/toolkit.h"
#include "project/project.h"
#include "files/files.h"

namespace {

/// Job n, "Job n", with its prerequisites, appended to the end of the schedule order
/// and placed in the list order after the job given (0: first).
JobRecord& AddJob(int16_t number, std::initializer_list<int16_t> prereqs, int16_t listAfter) {
  JobTableEntry& entry = project.jobTable[static_cast<size_t>(number)];
  entry.record = JobRecord{};
  JobRecord& job = entry.record;
  job.number = number;
  job.name.Set("Job " + std::to_string(number));
  // Lengths cycle through 1 to 4: job 3 gets 4, job 4 gets 1.
  job.length = static_cast<int16_t>(number % 4 + 1);
  int slot = 0;
  for (int16_t p : prereqs) {
    job.prereqs[slot++] = p;
  }
  job.noPrereqs = slot == 0;
  // Job 0 stands for the head of the order, so the job before it is the last one.
  LinkJobAfter(JobOrder::schedule, number, PreviousJob(JobOrder::schedule, 0));
  LinkJobAfter(JobOrder::list, number, listAfter);
  entry.inUse = true;
  entry.position = ++project.jobCount;
  return job;
}

}  // namespace

void StartAfresh() {
  ResetToolkit();
  InitToolkitState();
  ResetProject();
  ComputeJobCapacity();
  SetUpJobTable();
  project.today = DateFromClock();
  NewProject();
  project.firstStart = false;
}

void BuildChainOfJobs(int16_t count) {
  for (int16_t n = 1; n <= count; ++n) {
    if (n == 1) {
      AddJob(n, {}, 0);
    } else {
      // List place 0 puts each job in front of the earlier ones: three jobs are listed 3, 2, 1.
      AddJob(n, {static_cast<int16_t>(n - 1)}, 0);
    }
  }
}

void BuildFullProject() {
  ProjectHeader& header = project.header;
  header.title.Set("Harbour bridge");
  header.leader.Set("Ann Lee");
  header.findCriticalPath = true;
  header.revisionNumber = 41;
  for (int k = 1; k <= kSkillCount; ++k) {
    header.skills[k].title.Set("Skill " + std::to_string(k));
    header.skills[k].salary = static_cast<int16_t>(120 * k);
  }
  InsertHoliday(Date{11, 11, 85, 0});  // one more than a new project's holidays of 1985
  header.nonworkingWeeks[1] = Date{8, 5, 85, 0};
  header.nonworkingWeekCount = 1;
  // The list order becomes 3, 7, 1, 2, 4, 5, 6, while the schedule order stays 1 to 7.
  AddJob(1, {}, 0);
  AddJob(2, {1}, 1);
  AddJob(3, {1}, 0);
  AddJob(4, {2, 3}, 2);
  AddJob(5, {4}, 4).milestoneAtEnd = true;
  AddJob(6, {}, 5).milestoneAtStart = true;
  JobRecord& last = AddJob(7, {1, 2, 3, 4, 5, 6}, 3);
  last.manpower[0] = 25;
  last.manpower[8] = 9999;
  last.directCost = 1500;
  last.deadline = 40;
  last.earliestStart = 3;
  last.workDone = 1;
  JobAt(1).completed = true;
}

HeadlessPlatform& FuzzPlatform() {
  static HeadlessPlatform platform;
  SetActivePlatform(&platform);
  return platform;
}

std::string FuzzPath(const std::string& name) {
  return FuzzPlatform().startDir + "/" + name;
}

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, just as an empty file does.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::vector<uint8_t>& FullProjectFile() {
  static const std::vector<uint8_t> file = [] {
    // The first call replaces the project in memory, so callers start afresh afterwards.
    StartAfresh();
    BuildFullProject();
    if (!ProjectIsConsistent() || WriteProject("B:SEED.DAT") != 0) {
      std::abort();
    }
    return ReadBytes(FuzzPath("SEED.DAT"));
  }();
  return file;
}

std::vector<uint8_t> ChangedFile(const std::vector<uint8_t>& file, const uint8_t* data,
                                 size_t size) {
  std::vector<uint8_t> changed = file;
  for (size_t i = 0; i + 2 < size; i += 3) {
    // The low byte comes first and the remainder keeps the offset inside the file, which must not
    // be empty: bytes 16, 1, 255 give 272, which in a file of 200 bytes sets byte 72 to 255. One
    // or two bytes left over are ignored.
    size_t at = static_cast<size_t>(data[i] | (data[i + 1] << 8)) % changed.size();
    changed[at] = data[i + 2];
  }
  return changed;
}
