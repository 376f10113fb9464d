// The TaskJuggler export checked by TaskJuggler itself: generated projects with every
// calendar and start feature, fixed starts, levelling and progress are exported, tj3
// schedules each one without an error or a warning, every task starts and ends on the days
// the CSV export gives as the job's Start and Finish, and tj3's effort and cost of every
// task and every skill are this program's manpower and costs, those of the load table.
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "exchange_test.h"
#include "generated_projects.h"
#include "plan/plan.h"

namespace {

/// One row of a tj3 report: the id and the fields after the name.
struct Tj3Row {
  std::vector<std::string> tail;
};

class TjpExportTest : public ExchangeTest {
 protected:
  /// The rows of a tj3 CSV report by id ("job1";"Dig";...), each with its last count
  /// fields, which hold no separator.
  std::map<std::string, std::vector<std::string>> Report(const std::string& file, size_t count) {
    std::map<std::string, std::vector<std::string>> rows;
    std::istringstream report(FileText(screen.startDir + "/" + file));
    std::string line;
    std::getline(report, line);  // the header
    while (std::getline(report, line)) {
      std::vector<std::string> tail;
      size_t end = line.size();
      for (size_t i = 0; i < count; ++i) {
        const size_t separator = line.rfind(';', end - 1);
        std::string field = line.substr(separator + 1, end - separator - 1);
        if (field.size() >= 2 && field.front() == '"') {
          field = field.substr(1, field.size() - 2);
        }
        tail.insert(tail.begin(), field);
        end = separator;
      }
      rows[line.substr(1, line.find('"', 1) - 1)] = tail;
    }
    return rows;
  }

  /// Runs tj3 on the export as it is; returns its messages.
  std::string RunTj3() {
    const std::string dir = screen.startDir;
    std::ofstream(dir + "/plan.tjp", std::ios::binary) << TjpProject();
    const std::string command =
        "cd '" + dir + "' && tj3 --silent --no-color plan.tjp > messages 2>&1";
    const int status = std::system(command.c_str());
    std::string messages = FileText(dir + "/messages");
    return status == 0 ? messages : messages + "\ntj3 failed";
  }

  /// Tenths as tj3 writes an effort: one decimal.
  static std::string Effort(int64_t tenths) { return TenthsText(static_cast<int32_t>(tenths)); }

  /// Tenths as tj3 writes an amount of money: two decimals after a comma.
  static std::string Money(int64_t tenths) {
    std::string text = TenthsText(static_cast<int32_t>(tenths)) + "0";
    text[text.size() - 3] = ',';
    return text;
  }

  /// The sum of a load table column, in tenths.
  static int64_t ColumnSum(const CsvRows& load, const std::string& label) {
    int64_t sum = 0;
    for (size_t c = 0; c < load[0].size(); ++c) {
      if (load[0][c] != label) {
        continue;
      }
      for (size_t r = 1; r < load.size(); ++r) {
        const std::string& value = load[r][c];
        const size_t point = value.find('.');
        sum += point == std::string::npos
                   ? std::stoll(value) * 10
                   : std::stoll(value.substr(0, point)) * 10 + std::stoll(value.substr(point + 1));
      }
    }
    return sum;
  }

  /// tj3's task dates are the CSV's Start and Finish of every job, and its effort and cost
  /// per task and per skill this program's manpower and costs, which add up to the load
  /// table's.
  void ExpectTj3AgreesWithTheTables() {
    ASSERT_EQ(RunTj3(), "");
    CsvRows jobs;
    CsvRows load;
    ASSERT_TRUE(ReadCsv(CsvJobTable(), jobs));
    ASSERT_TRUE(ReadCsv(CsvLoadTable(), load));
    const auto tasks = Report("schedule.csv", 4);  // start, end, effort, cost
    const auto skills = Report("skills.csv", 2);   // effort, cost
    const int days = WorkingDaysPerUnit();
    int64_t totalCost = 0;
    for (size_t r = 1; r < jobs.size(); ++r) {
      const std::string id = "job" + jobs[r][0];
      ASSERT_EQ(tasks.count(id), 1u) << id;
      const std::vector<std::string>& task = tasks.at(id);
      EXPECT_EQ(task[0].substr(0, 10), jobs[r][4]) << id << " starts " << task[0];
      EXPECT_EQ(task[1].substr(0, 10), jobs[r][5]) << id << " ends " << task[1];
      const JobRecord& job = JobAt(static_cast<int16_t>(std::stoi(jobs[r][0])));
      EXPECT_EQ(task[2], Effort(int64_t{JobEffort(job)} * days)) << id;
      const int64_t cost = JobManpowerCost(job) + int64_t{JobDirectCost(job)} * 10;
      EXPECT_EQ(task[3], Money(cost)) << id;
      totalCost += cost;
    }
    int64_t manpowerCost = 0;
    for (int k = 1; k <= kSkillCount; ++k) {
      const std::string id = "skill" + std::to_string(k);
      ASSERT_EQ(skills.count(id), SkillIsUsed(k) ? 1u : 0u) << id;
      if (!SkillIsUsed(k)) {
        continue;
      }
      int64_t cost = 0;
      for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
        cost += JobSkillCost(JobAt(n), k);
      }
      EXPECT_EQ(skills.at(id)[0], Effort(ColumnSum(load, Utf8FromCp437(SkillName(k))) * days))
          << id;
      EXPECT_EQ(skills.at(id)[1], Money(cost)) << id;
      manpowerCost += cost;
    }
    EXPECT_EQ(manpowerCost, ColumnSum(load, "Project manpower cost"));
    EXPECT_EQ(totalCost, ColumnSum(load, "Project total cost"));
  }

  /// Levels every skill in use, the way the Level command places the jobs.
  static void LevelEverySkill() {
    for (int k = 1; k <= kSkillCount; ++k) {
      for (int16_t n = nextJobToLevel(k); n != 0; n = nextJobToLevel(k)) {
        levelJob(n, k);
      }
    }
    EnterReportOptions();
  }
};

TEST_F(TjpExportTest, DaysWithAMondayWednesdayFridayWeekHolidaysAndWeeksOff) {
  Generate(Generated{"Days", {false, true, false, true, false, true, false}, 12, 4, 40, 7});
  ExpectTj3AgreesWithTheTables();
}

TEST_F(TjpExportTest, WeeksWithWeeksOffAndTheHolidaysLeftOut) {
  Generate(Generated{"Weeks", {false, true, true, true, true, true, false}, 6, 5, 30, 11});
  ExpectTj3AgreesWithTheTables();
}

TEST_F(TjpExportTest, LevelledProjectsWithProgressAndEverySkill) {
  for (uint32_t seed : {3u, 8u}) {
    StartTestProject();
    project.header.startDate = Date{6, 17, 85, 0};
    project.header.slipDate = 2;
    for (int k = 1; k <= kSkillCount; ++k) {
      project.header.skills[k].salary = static_cast<int16_t>(7 * k);
    }
    project.header.manpowerCostScale = 1;
    GenerateJobs(seed, 60);
    Prepare();
    LevelEverySkill();
    int levelled = 0;
    int completed = 0;
    for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
      levelled += JobAt(n).levelled && JobAt(n).scheduledStart > JobAt(n).earlyStart;
      completed += JobAt(n).completed;
    }
    EXPECT_GT(levelled, 0);
    EXPECT_GT(completed, 0);
    ExpectTj3AgreesWithTheTables();
  }
}

TEST_F(TjpExportTest, AnEndMilestoneAfterAWeekendLiesInTheProjectsTimeFrame) {
  AddJob(1, 5);  // Monday to Friday
  AddJob(2, 0, {1}).milestoneAtEnd = true;
  Prepare();
  EXPECT_NE(TjpProject().find("project zentrova \"Bridge\" 1985-06-17 - 1985-06-25 {\n"),
            std::string::npos);
  ExpectTj3AgreesWithTheTables();
}

TEST_F(TjpExportTest, TheFileNamesTheCalendarTheCostsAndTheCrews) {
  project.header.skills[1].title.Set("Mason");
  project.header.skills[1].salary = 100;
  JobRecord& dig = AddJob(1, 2);
  dig.name.Set("Dig \\ \"deep\" \\");
  dig.manpower[0] = 25;
  dig.directCost = 5;
  dig.deadline = 9;
  AddJob(2, 0, {1}).milestoneAtEnd = true;
  Prepare();
  const std::string text = TjpProject();
  for (const char* part :
       {"project zentrova \"Bridge\" 1985-06-17 - 1985-06-29 {\n",
        "workinghours mon, tue, wed, thu, fri 9:00 - 17:00\n", "workinghours sun, sat off\n",
        "leaves holiday \"Holiday\" 1985-07-04\n",
        "resource skill1 \"Mason\" {\n  rate 100.00000000\n  chargeset skills\n"
        "  resource skill1job1 \"Mason on job 1\" {\n    efficiency 2.5\n"
        "    rate 250.00000000\n  }\n}\n",
        "task job1 \"Dig \\ \\\"deep\\\" \\ \" {\n  length 2d\n  complete 0\n  chargeset jobs\n"
        "  charge 5000 onstart\n  allocate skill1job1\n  Deadline 1985-06-28\n}\n",
        "task start2 \"Start of Job 2\" {\n  milestone\n  start 1985-06-19\n}\n"
        "task job2 \"Job 2\" {\n  milestone\n  depends job1, start2\n"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n---\n" << text;
  }
  // Skills no job uses are left out.
  EXPECT_EQ(text.find("skill2"), std::string::npos);
}

}  // namespace
