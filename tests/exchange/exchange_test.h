// A fixture for the exchange formats on the headless platform: the reports' fixture with
// the project starting on Monday 17 June 1985 (Days, Monday to Friday, the default holidays with 4
// July), the calendar and report options as the Reports menu's entry leaves them, and a reader of
// CSV text that accepts only what RFC 4180 allows.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "reports/reports.h"
#include "reports/reports_test.h"
#include "schedule/schedule.h"
#include "exchange/exchange.h"

/// What a generated project has.
struct Generated {
  const char* timeScale;
  bool workingDays[7];  ///< Sunday first
  int holidays;
  int weeksOff;
  int jobs;
  unsigned seed;
};

/// Generated projects of every kind: both time scales, working weeks of five, three,
/// seven and three other days, with and without holidays and weeks off.
inline const Generated kGeneratedKinds[] = {
    {"Days", {false, true, true, true, true, true, false}, 0, 0, 25, 3},
    {"Days", {false, true, false, true, false, true, false}, 12, 4, 40, 7},
    {"Days", {true, true, true, true, true, true, true}, 24, 0, 30, 5},
    {"Weeks", {false, true, true, true, true, true, false}, 6, 5, 30, 11},
    {"Weeks", {false, false, true, false, true, false, true}, 0, 24, 20, 13},
};

class ExchangeTest : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    project.header.startDate = Date{6, 17, 85, 0};
  }

  /// Computes the schedule and enters the report options, as the program does before a
  /// report.
  static void Prepare() {
    computeSchedule();
    EnterReportOptions();
  }

  /// A project of random jobs: prerequisites among the jobs before, some earliest starts,
  /// milestones of length 0, names with quotes, backslashes and letters beyond ASCII; then
  /// the schedule, and fixed starts on some jobs within their slack, and the schedule again.
  static void Generate(const Generated& g) {
    std::mt19937 random(g.seed);
    auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    ProjectHeader& header = project.header;
    header.timeScale.Set(g.timeScale);
    for (int day = 0; day < 7; ++day) {
      header.workingDays[day] = g.workingDays[day];
    }
    header.holidayCount = 0;
    for (int i = 0; i < g.holidays; ++i) {
      InsertHoliday(dateOfDayNumber(DayNumber(header.startDate) + 3 + below(150)));
    }
    // Weeks off at least a week apart, all after the start.
    int day = DayNumber(header.startDate) + 10;
    for (int i = 0; i < g.weeksOff; ++i) {
      day += 7 + below(40);
      InsertDate(header.nonworkingWeeks, header.nonworkingWeekCount, dateOfDayNumber(day));
    }
    header.skills[1].title.Set("Mason \"Sr\"");
    header.skills[1].salary = 120;
    for (int16_t n = 1; n <= g.jobs; ++n) {
      JobRecord& job = AddJob(n, static_cast<int16_t>(below(5) == 0 ? 0 : 1 + below(6)));
      job.name.Set("T\x82te \\ \"" + std::to_string(n) + "\"");
      int slot = 0;
      for (int16_t p = 1; p < n && slot < 3; ++p) {
        if (below(n) < 2) {
          job.prereqs[slot++] = p;
        }
      }
      job.noPrereqs = slot == 0;
      if (below(4) == 0) {
        job.earliestStart = static_cast<int16_t>(1 + below(20));
      }
      job.manpower[0] = static_cast<int16_t>(below(30));
      job.directCost = static_cast<int16_t>(below(3));
      job.milestoneAtEnd = job.length == 0;
    }
    computeSchedule();
    for (int16_t n = 1; n <= g.jobs; ++n) {
      JobRecord& job = JobAt(n);
      if (below(4) == 0 && job.totalSlack > 0) {
        job.scheduledStart = static_cast<int16_t>(job.earlyStart + 1 + below(job.totalSlack));
      }
    }
    computeSchedule();
    EnterReportOptions();
  }

  /// A new project of the kind, starting on Monday 17 June 1985, with a title and leader
  /// that need escaping, each holiday once.
  static void GenerateKind(const Generated& g) {
    StartTestProject();
    project.header.startDate = Date{6, 17, 85, 0};
    project.header.title.Set("Harbour \"North\"");
    project.header.leader.Set("Ann & Bob");
    Generate(g);
    // A calendar list holds a date once; the generator may insert one twice.
    ProjectHeader& header = project.header;
    header.holidayCount = static_cast<int16_t>(
        std::unique(header.holidays + 1, header.holidays + 1 + header.holidayCount) -
        header.holidays - 1);
    EnterReportOptions();
  }

  using CsvRows = std::vector<std::vector<std::string>>;

  /// Reads CSV text strictly: rows end with CR LF, a quoted field doubles its quotes and
  /// is followed by a comma or the row end, an unquoted field holds no quote, CR or LF.
  /// False for anything else.
  static bool ReadCsv(const std::string& text, CsvRows& rows) {
    rows.clear();
    size_t i = 0;
    while (i < text.size()) {
      std::vector<std::string> row;
      while (true) {
        std::string field;
        if (text[i] == '"') {
          ++i;
          while (true) {
            if (i >= text.size()) {
              return false;
            }
            if (text[i] == '"') {
              if (i + 1 < text.size() && text[i + 1] == '"') {
                field.push_back('"');
                i += 2;
                continue;
              }
              ++i;
              break;
            }
            field.push_back(text[i++]);
          }
        } else {
          while (i < text.size() && text[i] != ',' && text[i] != '\r') {
            if (text[i] == '"' || text[i] == '\n') {
              return false;
            }
            field.push_back(text[i++]);
          }
        }
        row.push_back(field);
        if (i < text.size() && text[i] == ',') {
          ++i;
          continue;
        }
        if (text.compare(i, 2, "\r\n") != 0) {
          return false;
        }
        i += 2;
        break;
      }
      rows.push_back(row);
    }
    return true;
  }
};
