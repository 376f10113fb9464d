// MSPDI documents written by hand: what the project can hold comes in field by field;
// every feature it cannot hold is one note naming its task while the rest imports; bad
// documents are refused with the place named and leave a new project.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "support/dates.h"
#include "support/project_builder.h"

namespace {

std::string Document(const std::string& inside) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<Project xmlns=\"http://schemas.microsoft.com/project\">\n"
         "<Title>Bridge</Title><Manager>Ann Lee</Manager>\n"
         "<StartDate>2027-01-04T08:00:00</StartDate>\n"
         "<MinutesPerDay>480</MinutesPerDay><MinutesPerWeek>2400</MinutesPerWeek>\n"
         "<CalendarUID>1</CalendarUID>\n" +
         inside + "</Project>\n";
}

// DayType runs from 1 for Sunday to 7 for Saturday, so this is a Monday to Friday week. The two
// exceptions differ on purpose: 18 January 2027 is a single Monday and becomes a holiday, while 8
// to 12 February covers every working day of its week and becomes a nonworking week.
const std::string kCalendar =
    "<Calendars><Calendar><UID>1</UID><Name>Standard</Name><WeekDays>"
    "<WeekDay><DayType>1</DayType><DayWorking>0</DayWorking></WeekDay>"
    "<WeekDay><DayType>2</DayType><DayWorking>1</DayWorking></WeekDay>"
    "<WeekDay><DayType>3</DayType><DayWorking>1</DayWorking></WeekDay>"
    "<WeekDay><DayType>4</DayType><DayWorking>1</DayWorking></WeekDay>"
    "<WeekDay><DayType>5</DayType><DayWorking>1</DayWorking></WeekDay>"
    "<WeekDay><DayType>6</DayType><DayWorking>1</DayWorking></WeekDay>"
    "<WeekDay><DayType>7</DayType><DayWorking>0</DayWorking></WeekDay>"
    "</WeekDays><Exceptions>"
    "<Exception><TimePeriod><FromDate>2027-01-18T00:00:00</FromDate>"
    "<ToDate>2027-01-18T23:59:00</ToDate></TimePeriod><DayWorking>0</DayWorking></Exception>"
    "<Exception><TimePeriod><FromDate>2027-02-08T00:00:00</FromDate>"
    "<ToDate>2027-02-12T23:59:00</ToDate></TimePeriod><DayWorking>0</DayWorking></Exception>"
    "</Exceptions></Calendar></Calendars>\n";

std::string Task(int uid, const std::string& name, const std::string& more) {
  return "<Task><UID>" + std::to_string(uid) + "</UID><ID>" + std::to_string(uid) + "</ID><Name>" +
         name + "</Name>" + more + "</Task>\n";
}

// Type 1 is finish-to-start, the default here, and 3 is start-to-start. LinkLag counts tenths of a
// minute, so one day of 480 minutes is 4800.
std::string Link(int uid, int type = 1, int lag = 0) {
  return "<PredecessorLink><PredecessorUID>" + std::to_string(uid) + "</PredecessorUID><Type>" +
         std::to_string(type) + "</Type><LinkLag>" + std::to_string(lag) +
         "</LinkLag></PredecessorLink>";
}

// Eight hours a day matches the MinutesPerDay of 480 in the header: Days(5) gives PT40H0M0S, which
// is read back as a length of 5.
std::string Days(int days) {
  return "<Duration>PT" + std::to_string(8 * days) + "H0M0S</Duration>";
}

class MspdiImportTest : public ::testing::Test {
 protected:
  void SetUp() override { StartTestProject(); }

  // Returns what ImportMspdi returns. The same result object serves each import of a test, so its
  // notes and error must be checked before the next call.
  bool Import(const std::string& document, bool weeks = false) {
    ImportOptions options;
    options.weeks = weeks;
    return ImportMspdi(document, options, result);
  }

  /// The notes that contain every one of the texts.
  int NotesWith(std::initializer_list<std::string> texts) const {
    // All the texts must occur in the same note, in any order; texts spread over two notes do not
    // count. Matching is on the printed line, so the wording of NoteLine is part of what the tests
    // pin down.
    return static_cast<int>(
        std::count_if(result.notes.begin(), result.notes.end(), [&](const ImportNote& note) {
          return std::all_of(texts.begin(), texts.end(), [&](const std::string& text) {
            return NoteLine(note).find(text) != std::string::npos;
          });
        }));
  }

  // Joins the notes one to a line, for the failure messages.
  std::string Notes() const {
    std::string all;
    for (const ImportNote& note : result.notes) {
      all += NoteLine(note) + "\n";
    }
    return all;
  }

  ImportResult result;
};

TEST_F(MspdiImportTest, TakesTheProjectCalendarTasksAndResources) {
  // Seven tasks give six jobs, because Span is a summary: Survey is job 1, Piers 2, Deck 3, Rails
  // 4, Open 5 and Paint 6. Span's children are known by their outline level 2, and Open ends the
  // group by going back to level 1.
  std::string tasks =
      "<Tasks>" + Task(1, "Survey", Days(3) + "<FixedCost>2500</FixedCost>") +
      Task(2, "Span", "<Summary>1</Summary><OutlineLevel>1</OutlineLevel>" + Link(1)) +
      Task(3, "Piers", "<OutlineLevel>2</OutlineLevel>" + Days(5)) +
      Task(4, "Deck", "<OutlineLevel>2</OutlineLevel>" + Days(4) + Link(3)) +
      Task(5, "Rails",
           "<OutlineLevel>2</OutlineLevel>" + Days(2) +
               "<ConstraintType>4</ConstraintType>"
               "<ConstraintDate>2027-01-25T08:00:00</ConstraintDate>") +
      Task(6, "Open",
           "<OutlineLevel>1</OutlineLevel><Milestone>1</Milestone>"
           "<Duration>PT0H0M0S</Duration><PercentComplete>0</PercentComplete>" +
               Link(2)) +
      Task(7, "Paint", Days(4) + "<PercentComplete>50</PercentComplete>" + Link(1)) + "</Tasks>";
  // Rates are per hour and units are a fraction of one full-time worker; the project holds a cost
  // per day and tenths of a worker instead, as the checks below show.
  std::string resources =
      "<Resources><Resource><UID>1</UID><ID>1</ID><Name>Mason</Name><Type>1</Type>"
      "<StandardRate>40</StandardRate></Resource>"
      "<Resource><UID>2</UID><ID>2</ID><Name>Painter</Name><Type>1</Type>"
      "<StandardRate>30.5</StandardRate></Resource></Resources>"
      "<Assignments><Assignment><TaskUID>3</TaskUID><ResourceUID>1</ResourceUID><Units>2</Units>"
      "</Assignment><Assignment><TaskUID>7</TaskUID><ResourceUID>2</ResourceUID>"
      "<Units>0.5</Units></Assignment></Assignments>";
  ASSERT_TRUE(Import(Document(kCalendar + tasks + resources))) << result.error;
  // Everything in this document has a field to go to, so a single note would mean that something
  // was lost.
  EXPECT_TRUE(result.notes.empty()) << Notes();
  const ProjectHeader& h = project.header;
  EXPECT_EQ(h.title.Str(), "Bridge");
  EXPECT_EQ(h.leader.Str(), "Ann Lee");
  EXPECT_EQ(h.startDate, D(1, 4, 27));
  EXPECT_EQ(h.timeScale.Str(), "Days");
  EXPECT_EQ(h.holidayCount, 1);
  // The holidays, nonworking weeks and skills are counted from index 1, while workingDays starts
  // at 0 with Sunday.
  EXPECT_EQ(h.holidays[1], D(1, 18, 27));
  ASSERT_EQ(h.nonworkingWeekCount, 1);
  EXPECT_EQ(h.nonworkingWeeks[1], D(2, 8, 27));
  EXPECT_FALSE(h.workingDays[0]);
  EXPECT_TRUE(h.workingDays[1]);
  EXPECT_EQ(h.skills[1].title.Str(), "Mason");
  // 40 an hour times 8 hours is 320 a day; for the painter 30.5 times 8 is 244.
  EXPECT_EQ(h.skills[1].salary, 320);
  EXPECT_EQ(h.skills[2].title.Str(), "Painter");
  EXPECT_EQ(h.skills[2].salary, 244);
  EXPECT_EQ(h.directCostScale, 0);  // 2500 fits in units
  ASSERT_EQ(project.jobCount, 6);
  const JobRecord& survey = JobAt(1);
  EXPECT_EQ(survey.name.Str(), "Survey");
  EXPECT_EQ(survey.length, 3);
  EXPECT_EQ(survey.directCost, 2500);
  // The summary's link goes to the tasks that begin it, its successor waits for the
  // tasks that end it.
  EXPECT_EQ(JobAt(2).prereqs[0], 1);
  // Two units are held as 20 tenths; Paint's 0.5 becomes 5 in the second skill's place.
  EXPECT_EQ(JobAt(2).manpower[0], 20);
  EXPECT_EQ(JobAt(3).prereqs[0], 2);
  EXPECT_EQ(JobAt(4).prereqs[0], 1);
  EXPECT_EQ(JobAt(4).earliestStart, 14);  // 25 January: the holiday of the 18th counted out
  // Deck and Rails have no successor inside Span, so both end it; Piers does not, since Deck
  // follows it. The copy is sorted because the order of the prerequisites does not matter here.
  std::vector<int16_t> openPrereqs(JobAt(5).prereqs, JobAt(5).prereqs + 2);
  std::sort(openPrereqs.begin(), openPrereqs.end());
  EXPECT_EQ(openPrereqs, (std::vector<int16_t>{3, 4}));
  EXPECT_TRUE(JobAt(5).milestoneAtEnd);
  EXPECT_EQ(JobAt(5).length, 0);
  // Half of Paint's 4 days.
  EXPECT_EQ(JobAt(6).workDone, 2);
  EXPECT_EQ(JobAt(6).manpower[1], 5);
  EXPECT_EQ(JobAt(4).earlyStart, 14);
  // Deck starts at 8, after Survey's 3 days and Piers' 5, and ends at 12. Rails is held until 14
  // and ends at 16, so it decides when Open can start.
  EXPECT_EQ(JobAt(5).earlyStart, 16);
  EXPECT_TRUE(ProjectIsConsistent());
}

TEST_F(MspdiImportTest, NotesEveryFeatureTheProjectCannotHold) {
  std::string tasks = "<Tasks>";
  // Part n lasts n days and has no prerequisite, so the eleven parts finish in the order of their
  // numbers and it is clear which of them a limit of nine should drop.
  for (int uid = 1; uid <= 11; ++uid) {
    tasks += Task(uid, "Part " + std::to_string(uid), Days(uid));
  }
  std::string many;
  for (int uid = 1; uid <= 11; ++uid) {
    many += Link(uid);
  }
  tasks += Task(12, "Assembly", Days(2) + many);
  tasks += Task(13, "Start link", Days(1) + Link(12, 3));
  // 4800 tenths of a minute are 480 minutes, one working day.
  tasks += Task(14, "Lagged", Days(1) + Link(13, 1, 4800));
  // Constraint type 7, finish no later than, is the one that the note about a deadline refers to.
  tasks += Task(15, "A name much longer than thirty characters",
                Days(1) +
                    "<ConstraintType>7</ConstraintType>"
                    "<ConstraintDate>2027-03-01T17:00:00</ConstraintDate>");
  // The name is split into pieces because a hex escape in C++ takes every hex digit after it:
  // without the break, the d after \xB3 would be read as part of the escape. Twelve hours are one
  // and a half days, which gives the note about rounding up to 2.
  tasks += Task(16,
                "Caf\xC3\xA9 \xC5\x81\xC3\xB3"
                "d\xC5\xBA \xE2\x82\xAC",
                "<Duration>PT12H0M0S</Duration>"
                "<ConstraintType>1</ConstraintType>"
                "<ConstraintDate>2027-03-01T17:00:00</ConstraintDate>");
  // These two tasks wait for each other. The link of task 17 is kept and that of task 18, which
  // closes the loop, is dropped, so one note names both tasks.
  tasks += Task(17, "Loop", Days(1) + Link(18));
  tasks += Task(18, "Back", Days(1) + Link(17));
  tasks += "</Tasks>";
  // Every day of the week works; 26 single days off, 16 in March and 10 in April.
  std::string holidays = "<Calendars><Calendar><UID>1</UID><WeekDays>";
  for (int day = 1; day <= 7; ++day) {
    holidays += "<WeekDay><DayType>" + std::to_string(day) +
                "</DayType><DayWorking>1</DayWorking></WeekDay>";
  }
  holidays += "</WeekDays><Exceptions>";
  for (int k = 0; k < 26; ++k) {
    // The dates are every other day: k from 0 to 15 gives 1 to 31 March, k from 16 to 25 gives 1
    // to 19 April. With all seven days working, such gaps never clear a whole week, so each date
    // stays a single holiday.
    int day = k < 16 ? 2 * k + 1 : 2 * (k - 16) + 1;
    std::string date =
        std::string(k < 16 ? "2027-03-" : "2027-04-") + (day < 10 ? "0" : "") + std::to_string(day);
    holidays += "<Exception><TimePeriod><FromDate>" + date + "T00:00:00</FromDate><ToDate>" + date +
                "T23:59:00</ToDate></TimePeriod><DayWorking>0</DayWorking></Exception>";
  }
  holidays += "</Exceptions></Calendar></Calendars>";
  std::string resources = "<Resources>";
  // Ten resources without a Type are taken as work resources, one more than the nine skills that
  // fit. The material resource after them must be noted for its type and not for the lack of room.
  for (int uid = 1; uid <= 10; ++uid) {
    resources += "<Resource><UID>" + std::to_string(uid) + "</UID><Name>Crew " +
                 std::to_string(uid) + "</Name></Resource>";
  }
  resources += "<Resource><UID>11</UID><Name>Concrete</Name><Type>0</Type></Resource></Resources>";
  ASSERT_TRUE(Import(Document(holidays + tasks + resources))) << result.error;
  // One note for each of the two links dropped, those to Part 1 and Part 2.
  EXPECT_EQ(NotesWith({"task 12 \"Assembly\"", "left out (more than nine)"}), 2) << Notes();
  EXPECT_EQ(NotesWith({"task 13 \"Start link\"", "start-to-start", "finish-to-start"}), 1);
  EXPECT_EQ(NotesWith({"task 14 \"Lagged\"", "lag of 1 day"}), 1);
  EXPECT_EQ(NotesWith({"task 15", "name cut to 30"}), 1);
  EXPECT_EQ(NotesWith({"task 15", "deadline"}), 1);
  EXPECT_EQ(NotesWith({"task 16", "code page 437"}), 1);
  EXPECT_EQ(NotesWith({"task 16", "rounded up to 2"}), 1);
  EXPECT_EQ(NotesWith({"task 16", "as late as possible"}), 1);
  EXPECT_EQ(NotesWith({"task 18 \"Back\"", "task 17 \"Loop\"", "loop"}), 1);
  EXPECT_EQ(NotesWith({"calendar", "24 dates"}), 2);  // 17 and 19 April
  EXPECT_EQ(NotesWith({"Crew 10", "nine skills"}), 1);
  EXPECT_EQ(NotesWith({"Concrete", "not a work resource"}), 1);
  ASSERT_EQ(project.jobCount, 18);
  // Of the eleven prerequisites the nine that finish last are kept.
  std::vector<int16_t> kept(JobAt(12).prereqs, JobAt(12).prereqs + 9);
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<int16_t>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
  // Part 11, the longest of those kept, ends after 11 days; dropping the two shortest parts does
  // not move Assembly's start.
  EXPECT_EQ(JobAt(12).earlyStart, 11);
  EXPECT_EQ(JobAt(15).name.Str(), "A name much longer than thirty");
  // In code page 437 é is the byte 82 and ó is A2, so both survive.
  EXPECT_EQ(JobAt(16).name.Str(),
            "Caf\x82 L\xA2"
            "dz ?");  // Ł and ź in their plain form, € as "?"
  EXPECT_EQ(JobAt(16).length, 2);
  EXPECT_EQ(JobAt(17).prereqs[0], 18);
  EXPECT_EQ(JobAt(18).prereqs[0], 0);
  EXPECT_EQ(project.header.holidayCount, 24);
  EXPECT_TRUE(ProjectIsConsistent());
}

TEST_F(MspdiImportTest, MoreThanThreeHundredTasksAreRefused) {
  std::string tasks = "<Tasks>";
  for (int uid = 1; uid <= 301; ++uid) {
    tasks += Task(uid, "T", Days(1));
  }
  EXPECT_FALSE(Import(Document(kCalendar + tasks + "</Tasks>")));
  // rfind with position 0 tests for a prefix. The message begins with E22 itself and names no line
  // here, where the 301st task is also the last.
  EXPECT_EQ(result.error.rfind("E22-No more room in memory", 0), 0u) << result.error;
  EXPECT_EQ(project.jobCount, 0);
}

std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) {
    all += text;
  }
  return all;
}

// Each value contains an equals sign of its own, so a count that took every "=" for an attribute
// would find 128 in a tag of 64 and refuse a document that must pass.
std::string Attributes(int count) {
  std::string tag = "<Extra";
  for (int i = 0; i < count; ++i) {
    tag += " a" + std::to_string(i) + "=\"x=y\"";
  }
  return tag + "/>\n";
}

// What a document may cost is bounded while it is read: the attributes of one tag before
// libxml2 parses it, then the elements, the elements the reader reads, and the tasks, which
// are refused as soon as a 301st job is certain.
TEST_F(MspdiImportTest, DocumentsBeyondTheBoundsAreRefusedWhereTheyAreRead) {
  const std::string task = Task(1, "T", Days(1));
  struct Case {
    std::string document;
    std::string error;  ///< empty: imported
  };
  const Case cases[] = {
      {Document(Attributes(64) + "<Tasks>" + task + "</Tasks>"), ""},
      {Document(Attributes(65) + "<Tasks>" + task + "</Tasks>"),
       "line 7: a start tag of more than 64 attributes"},
      {Document("<!-- <a b=1 c=2> -->" + Attributes(64) + "<Tasks>" + task + "</Tasks>"), ""},
      {Document("<Filler>" + Repeated("<a/>", 1000000) + "</Filler>"),
       "line 7: more than 1000000 elements"},
      {Document("<Resources>" + Repeated("<Resource/>", 100000) + "</Resources>"),
       "line 7: more than 100000 elements to read"},
      {Document("<Tasks>\n" + Repeated(task, 301) + Repeated(task, 100000) + "</Tasks>"),
       "line 309: E22-No more room in memory: more than 300 tasks"},
      {Document("<Tasks>\n" + Task(1, "Top", "<OutlineLevel>1</OutlineLevel>") +
                Repeated(Task(2, "T", "<OutlineLevel>2</OutlineLevel>"), 1) + "</Tasks>"),
       ""},
  };
  for (const Case& c : cases) {
    // The case before may have left jobs in the project, so each one starts from a new project.
    StartTestProject();
    EXPECT_EQ(Import(c.document), c.error.empty()) << result.error;
    // Compares the beginning of the error. With an empty expected text this holds for any error,
    // so the line above is what proves that such a case was imported.
    EXPECT_EQ(result.error.substr(0, c.error.size()), c.error);
  }
}

// A summary is no job, so 300 jobs under summaries import; a name of any length is cut to
// the job's field, and the notes echo 60 characters of it.
TEST_F(MspdiImportTest, SummariesAreNoJobsAndLongNamesAreCut) {
  const std::string longName(5000, 'n');
  std::string tasks = "<Tasks>\n";
  // Runs on through the groups and jobs alike. Group 1 has UID 1 and its jobs 2 to 31, so UID 2,
  // which gets the long name, is job 1. The total is 310 tasks, of which 300 are jobs.
  int uid = 0;
  for (int group = 0; group < 10; ++group) {
    tasks += Task(++uid, "Group", "<OutlineLevel>1</OutlineLevel>");
    for (int i = 0; i < 30; ++i) {
      ++uid;
      tasks += Task(uid, uid == 2 ? longName : "T", "<OutlineLevel>2</OutlineLevel>" + Days(1));
    }
  }
  ASSERT_TRUE(Import(Document(tasks + "</Tasks>"))) << result.error;
  EXPECT_EQ(project.jobCount, 300);
  // The expected text takes its length from the name itself, so this checks the letters and not
  // the width.
  EXPECT_EQ(JobAt(1).name.Str(), std::string(JobAt(1).name.Str().size(), 'n'));
  EXPECT_EQ(NotesWith({"task 2 \"" + std::string(60, 'n') + "...\": name cut to"}), 1) << Notes();
  StartTestProject();
  // One task without children added to the same 300 jobs is the 301st job and refuses the whole
  // document.
  EXPECT_FALSE(Import(Document(tasks + Task(++uid, "One more", Days(1)) + "</Tasks>")));
  EXPECT_EQ(result.error.rfind("E22-No more room in memory", 0), 0u) << result.error;
}

TEST_F(MspdiImportTest, BadDocumentsAreRefusedWithThePlace) {
  struct Case {
    std::string document;
    std::string error;
  };
  const Case cases[] = {
      {"plain words", "not an XML document: line 1"},
      {"<?xml version=\"1.0\"?>\n<Project>\n<Tasks>\n</Project>", "not an XML document: line 4"},
      {"<?xml version=\"1.0\"?><Plan xmlns=\"http://schemas.microsoft.com/project\"/>",
       "not an MSPDI document"},
      {"<?xml version=\"1.0\"?><!DOCTYPE Project [<!ENTITY a \"aaaa\">]>"
       "<Project xmlns=\"http://schemas.microsoft.com/project\"/>",
       "document type declaration"},
      {"<Project xmlns=\"http://schemas.microsoft.com/project\"><Tasks><Task><UID>1</UID>"
       "<Name>x</Name></Task></Tasks></Project>",
       "no <StartDate> and its tasks no <Start>"},
      {Document("<Tasks>\n" + Task(1, "Odd", "<Duration>eight hours</Duration>") + "</Tasks>"),
       "line 8: <Duration> is not a duration"},
      {Document("<Tasks>\n" + Task(1, "Late", "<Start>2070-01-01T08:00:00</Start>") + "</Tasks>"),
       "line 8: <Start> is out of range"},
      {Document("<Tasks>\n" + Task(1, "Done", "<PercentComplete>140</PercentComplete>") +
                "</Tasks>"),
       "line 8: <PercentComplete> is out of range"},
  };
  for (const Case& c : cases) {
    StartTestProject();
    EXPECT_FALSE(Import(c.document)) << c.document;
    EXPECT_NE(result.error.find(c.error), std::string::npos)
        << result.error << "\nwanted: " << c.error;
    // Nothing of a refused document stays behind, not even the tasks read before the error.
    EXPECT_EQ(project.jobCount, 0);
  }
}

TEST_F(MspdiImportTest, FillerIsIgnoredAndTheProjectSummaryIsNoJob) {
  // The project summary flagged 0, meaningless constraint dates, empty elements, unused
  // baselines and extended attributes; a template without tasks and an empty StartDate.
  const std::string filler =
      "<ConstraintType>0</ConstraintType><ConstraintDate>1970-01-01T00:00:00</ConstraintDate>"
      "<Deadline></Deadline><FixedCost></FixedCost><Baseline><Number>0</Number>"
      "<Start>1970-01-01T00:00:00</Start><Duration>none</Duration></Baseline>"
      "<ExtendedAttribute><FieldID>188743731</FieldID><Value>x</Value></ExtendedAttribute>";
  // Task 0 is known as the project summary by its outline level 0 although its Summary says 0;
  // were it a job, there would be three. Deck's date in 2100 is ignored because type 1, as late as
  // possible, needs no date.
  const std::string tasks =
      "<Tasks>" +
      Task(0, "Bridge", "<OutlineLevel>0</OutlineLevel><Summary>0</Summary>" + Days(9)) +
      Task(1, "Piers", "<OutlineLevel>1</OutlineLevel>" + Days(2) + filler) +
      Task(2, "Deck",
           "<OutlineLevel>1</OutlineLevel>" + Days(3) +
               "<ConstraintType>1</ConstraintType>"
               "<ConstraintDate>2100-01-01T00:00:00</ConstraintDate>" +
               Link(1)) +
      "</Tasks>";
  ASSERT_TRUE(Import(Document(kCalendar + tasks))) << result.error;
  ASSERT_EQ(project.jobCount, 2) << Notes();
  EXPECT_EQ(JobAt(1).name.Str(), "Piers");
  EXPECT_EQ(JobAt(2).earlyStart, 2);
  EXPECT_EQ(NotesWith({"task 2", "as late as possible"}), 1) << Notes();
  EXPECT_EQ(result.notes.size(), 1u) << Notes();

  // No tasks means that nothing needs a start date, so the empty StartDate is accepted here, while
  // the same lack is refused in a document with a task.
  StartTestProject();
  ASSERT_TRUE(
      Import("<Project xmlns=\"http://schemas.microsoft.com/project\">"
             "<StartDate></StartDate><Tasks/></Project>"))
      << result.error;
  EXPECT_EQ(project.jobCount, 0);
}

TEST_F(MspdiImportTest, TasksBeforeTheStartDateMoveTheProjectStart) {
  const std::string start = "<StartDate>2027-01-04T08:00:00</StartDate>";
  // Old starts on Tuesday 1 December 2026, almost five weeks before the StartDate of the header.
  // The start has to move back, as time units count from 0 and could not express an earlier day.
  std::string early = Document(
      kCalendar + "<Tasks>" +
      Task(1, "Old",
           Days(2) + "<Start>2026-12-01T08:00:00</Start><Finish>2026-12-02T17:00:00</Finish>") +
      Task(2, "Later",
           Days(1) + "<ConstraintType>4</ConstraintType>"
                     "<ConstraintDate>2026-12-07T08:00:00</ConstraintDate>"
                     "<Start>2026-12-07T08:00:00</Start><Finish>2026-12-07T17:00:00</Finish>") +
      "</Tasks>");
  ASSERT_TRUE(Import(early)) << result.error;
  EXPECT_EQ(project.header.startDate, D(12, 1, 26));
  // Counted from the moved start: 1 to 4 December are units 0 to 3, the weekend is skipped, and
  // Monday the 7th is unit 4.
  EXPECT_EQ(JobAt(2).earliestStart, 4);
  EXPECT_EQ(NotesWith({"project", "2026-12-01", "before its <StartDate> 2027-01-04"}), 1)
      << Notes();
  // Without a StartDate the first task's Start is taken.
  StartTestProject();
  // Only the header's date is emptied; the rest of the document stays, so the same start must now
  // come from the tasks, with a different note.
  early.replace(early.find(start), start.size(), "<StartDate></StartDate>");
  ASSERT_TRUE(Import(early)) << result.error;
  EXPECT_EQ(project.header.startDate, D(12, 1, 26));
  EXPECT_EQ(NotesWith({"project", "no <StartDate>", "2026-12-01"}), 1) << Notes();
}

TEST_F(MspdiImportTest, WhatNoFieldHoldsIsHeldOrLeftOut) {
  // 2065 is still a date the reader accepts, unlike 2070 in the refused documents. At five days a
  // week it lies about 10150 working days after the start, beyond the last unit 9999.
  const std::string far =
      "<ConstraintType>4</ConstraintType><ConstraintDate>2065-12-01T08:00:00</ConstraintDate>"
      "<Deadline>2065-12-01T08:00:00</Deadline>";
  ASSERT_TRUE(Import(Document("<Tasks>\n" + Task(1, "Long", "<Duration>PT9000H0M0S</Duration>") +
                              Task(2, "Far", Days(1) + far) + "</Tasks>")))
      << result.error;
  // 9000 hours are 1125 days of 8 hours. A length that is too long is cut to the maximum, whereas
  // the dates that are too far away are dropped and leave 0.
  EXPECT_EQ(JobAt(1).length, 999);
  EXPECT_EQ(NotesWith({"task 1 \"Long\"", "length of 1125 days held at 999"}), 1) << Notes();
  EXPECT_EQ(JobAt(2).earliestStart, 0);
  EXPECT_EQ(JobAt(2).deadline, 0);
  EXPECT_EQ(NotesWith({"task 2 \"Far\"", "start constraint beyond time unit 9999 left out"}), 1);
  EXPECT_EQ(NotesWith({"task 2 \"Far\"", "deadline beyond time unit 9999 left out"}), 1);
}

TEST_F(MspdiImportTest, WeeksScaleCountsWorkingWeeks) {
  std::string tasks =
      "<Tasks>" + Task(1, "Dig", Days(7)) + Task(2, "Fill", Days(10) + Link(1)) + "</Tasks>";
  ASSERT_TRUE(Import(Document(kCalendar + tasks), true)) << result.error;
  EXPECT_EQ(project.header.timeScale.Str(), "Weeks");
  EXPECT_EQ(project.header.manUnitName.Str(), "Man-Week");
  // Seven days are 1.4 weeks of five days and round up to 2, with a note. Fill's ten days are
  // exactly 2 weeks and need none.
  EXPECT_EQ(JobAt(1).length, 2);
  EXPECT_EQ(JobAt(2).length, 2);
  EXPECT_EQ(JobAt(2).earlyStart, 2);
  EXPECT_EQ(NotesWith({"task 1 \"Dig\"", "rounded up to 2"}), 1) << Notes();
  // A week is the smallest unit here, so the single day of 18 January cannot be held; the week off
  // in February still can.
  EXPECT_EQ(NotesWith({"holiday", "Days scale"}), 1);
}

}  // namespace

namespace {

/// This program's own fields: with the definitions of its extended attributes the
/// document is its export, and a "must start on" is a fixed start, the status date the
/// slip date, and the milestone marks and the earliest start of a fixed job come from the
/// attributes; without them the same elements are read as another tool means them.
TEST_F(MspdiImportTest, TheOwnAttributesOfThisProgramsExportComeBack) {
  // These definitions are the only difference between the two imports below. The attribute values
  // stay in the tasks both times, so the second import shows that values without their definitions
  // are not used.
  const std::string definitions =
      "<ExtendedAttributes>"
      "<ExtendedAttribute><FieldID>188743731</FieldID><Alias>Milestone marks</Alias>"
      "</ExtendedAttribute>"
      "<ExtendedAttribute><FieldID>188743734</FieldID><Alias>Earliest start</Alias>"
      "</ExtendedAttribute>"
      "<ExtendedAttribute><FieldID>188743737</FieldID><Alias>Critical path</Alias>"
      "</ExtendedAttribute></ExtendedAttributes>";
  auto attribute = [](const char* id, const char* value) {
    return std::string("<ExtendedAttribute><FieldID>") + id + "</FieldID><Value>" + value +
           "</Value></ExtendedAttribute>";
  };
  // The fixed start on 7 January and the earliest start on 5 January differ, so a mix-up of the
  // two fields would show. The critical path switch travels on task 0, which is no job.
  const std::string tasks =
      "<Tasks>" +
      Task(0, "Bridge",
           "<OutlineLevel>0</OutlineLevel><Summary>1</Summary>" + attribute("188743737", "no")) +
      Task(1, "Base",
           "<OutlineLevel>1</OutlineLevel>" + Days(2) +
               "<Milestone>1</Milestone><ConstraintType>2</ConstraintType>"
               "<ConstraintDate>2027-01-07T08:00:00</ConstraintDate>" +
               attribute("188743731", "start") + attribute("188743734", "2027-01-05T08:00:00")) +
      "</Tasks>";
  const std::string inside = "<StatusDate>2027-01-06T08:00:00</StatusDate>" + kCalendar + tasks;
  ASSERT_TRUE(Import(Document(definitions + inside)));
  // Monday 4 January is unit 0, so the 7th is 3, the 5th is 1 and the status date, the 6th, is 2.
  EXPECT_EQ(JobAt(1).scheduledStart, 3);
  EXPECT_EQ(JobAt(1).earliestStart, 1);
  EXPECT_TRUE(JobAt(1).milestoneAtStart);
  EXPECT_FALSE(JobAt(1).milestoneAtEnd);
  EXPECT_EQ(project.header.slipDate, 2);
  EXPECT_FALSE(project.header.findCriticalPath);
  // No new project is started in between, so the import itself has to put back the fixed start,
  // the slip date and the critical path switch that the first one set.
  ASSERT_TRUE(Import(Document(inside)));
  EXPECT_EQ(JobAt(1).scheduledStart, 0);
  // Read as another tool's document, the "must start on" date only holds the job back, and the
  // milestone falls at the end of the job.
  EXPECT_EQ(JobAt(1).earliestStart, 3);
  EXPECT_FALSE(JobAt(1).milestoneAtStart);
  EXPECT_TRUE(JobAt(1).milestoneAtEnd);
  EXPECT_EQ(project.header.slipDate, 0);
  EXPECT_TRUE(project.header.findCriticalPath);
}

}  // namespace
