// The TaskJuggler export checked by TaskJuggler itself: generated projects with every
// calendar and start feature are exported, tj3 schedules each one without an error or a
// warning, and every task ends where this program's computation finishes the job.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "exchange_test.h"

namespace {

class TjpExportTest : public ExchangeTest {
 protected:
  /// The date a tj3 time stands for as the start of a working day: the end of a day's
  /// work at 17:00 is the start of the next working day.
  static Date WorkingMoment(const std::string& time) {
    Date date{static_cast<uint8_t>(std::stoi(time.substr(5, 2))),
              static_cast<uint8_t>(std::stoi(time.substr(8, 2))),
              static_cast<uint8_t>(std::stoi(time.substr(0, 4)) % 100), 0};
    bool skipped = false;
    return advanceWorkingDays(reportCalendar, date, time.substr(11) == "17:00" ? 1 : 0, skipped);
  }

  /// Runs tj3 on the export as it is, whose report gives every task's start and end; returns its
  /// messages and fills the ends by task id.
  std::string Schedule(std::map<std::string, std::string>& ends) {
    const std::string dir = screen.startDir;
    std::ofstream(dir + "/plan.tjp", std::ios::binary) << TjpProject();
    const std::string command =
        "cd '" + dir + "' && tj3 --silent --no-color plan.tjp > messages 2>&1";
    const int status = std::system(command.c_str());
    std::string messages = FileText(dir + "/messages");
    if (status != 0) {
      messages += "\ntj3 failed";
    }
    std::istringstream report(FileText(dir + "/schedule.csv"));
    std::string line;
    std::getline(report, line);  // the header
    while (std::getline(report, line)) {
      // "job1";"Dig";"1985-06-17-00:00";"1985-06-21-17:00"
      const size_t idEnd = line.find('"', 1);
      ends[line.substr(1, idEnd - 1)] = line.substr(line.size() - 17, 16);
    }
    return messages;
  }

  void ExpectTasksEndAtTheFinishes(const Generated& g) {
    Generate(g);
    std::map<std::string, std::string> ends;
    EXPECT_EQ(Schedule(ends), "");
    for (int16_t n = 1; n <= g.jobs; ++n) {
      const JobRecord& job = JobAt(n);
      const std::string id = "job" + std::to_string(n);
      ASSERT_EQ(ends.count(id), 1u) << id;
      const int finish = WorkStart(job) + job.length;
      EXPECT_EQ(IsoDate(WorkingMoment(ends[id])), IsoDateOfUnit(finish))
          << id << " ends " << ends[id] << ", finish unit " << finish;
    }
  }
};

TEST_F(TjpExportTest, DaysWithAMondayWednesdayFridayWeekHolidaysAndWeeksOff) {
  ExpectTasksEndAtTheFinishes(
      Generated{"Days", {false, true, false, true, false, true, false}, 12, 4, 40, 7});
}

TEST_F(TjpExportTest, WeeksWithWeeksOffAndTheHolidaysLeftOut) {
  ExpectTasksEndAtTheFinishes(
      Generated{"Weeks", {false, true, true, true, true, true, false}, 6, 5, 30, 11});
}

TEST_F(TjpExportTest, TheFileNamesTheCalendarTheCostsAndTheManpower) {
  project.header.skills[1].title.Set("Mason");
  project.header.skills[1].salary = 100;
  JobRecord& dig = AddJob(1, 2);
  dig.manpower[0] = 25;
  dig.directCost = 5;
  dig.deadline = 9;
  AddJob(2, 0, {1}).milestoneAtEnd = true;
  computeSchedule();
  EnterReportOptions();
  const std::string text = TjpProject();
  for (const char* part : {"workinghours mon, tue, wed, thu, fri 9:00 - 17:00\n",
                           "workinghours sun, sat off\n", "leaves holiday \"Holiday\" 1985-07-04\n",
                           "resource skill1 \"Mason\" {\n  rate 100.00\n}\n",
                           "task job1 \"Job 1\" {\n  length 2d\n  complete 0\n  chargeset direct\n"
                           "  charge 5000 onstart\n  Manpower1 2.5\n  Deadline 1985-06-28\n}\n",
                           "task job2 \"Job 2\" {\n  milestone\n  depends job1\n"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n---\n" << text;
  }
}

}  // namespace
