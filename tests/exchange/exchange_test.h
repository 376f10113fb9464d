// A fixture for the exchange formats on the headless platform: the reports' fixture with
// the project starting on Monday 17 June 1985 (Days, Monday to Friday, the default holidays with 4
// July), the calendar and report options as the Reports menu's entry leaves them, and a reader of
// CSV text that accepts only what RFC 4180 allows.
#pragma once

#include <string>
#include <vector>

#include "reports/reports.h"
#include "reports/reports_test.h"
#include "schedule/schedule.h"
#include "exchange/exchange.h"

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
