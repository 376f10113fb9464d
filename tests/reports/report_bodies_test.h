// A fixture for the report bodies: a fresh project printed to text files through the run
// sequence, with the page layout of the default printer setup (66 lines, margins of 3,
// width 79) to compare whole pages line for line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "report_options_test.h"

class ReportBodiesTest : public ReportOptionsTest {
 protected:
  using Lines_ = std::vector<std::string>;

  static constexpr int kPageLength = 66;
  static constexpr const char* kRevision = "Revision 0,  6/15/85, File PLAN.DAT";

  /// What entering the Reports menu prepares: the options, the revision line, the calendar
  /// and the totals still to be computed. Call it once the jobs are built.
  static void EnterMenu() { EnterReportOptions(); }

  /// Prints the report kind into a new text file through the run sequence, without a
  /// preview, and returns the file's lines.
  Lines_ Printed(int kind) {
    const std::string name = "R" + std::to_string(++runs_) + ".TXT";
    project.printerSetup.printerFile.Set(name);
    if (kind != kindAll) {
      Keys("n");  // no preview
    }
    RunReports(kind);
    EXPECT_EQ(reportOutput.outputError, 0);
    return Lines(FileText(StartPath(name)));
  }

  /// A job with its computed values as a schedule without slack gives them: it starts at
  /// `earlyStart` and finishes `length` later.
  static JobRecord& ScheduledJob(int16_t number, const char* name, int16_t length,
                                 int16_t earlyStart, std::initializer_list<int16_t> prereqs = {}) {
    JobRecord& job = AddJob(number, length, prereqs);
    job.name.Set(name);
    job.earlyStart = earlyStart;
    job.lateStart = earlyStart;
    job.earlyFinish = static_cast<int16_t>(earlyStart + length);
    job.lateFinish = job.earlyFinish;
    return job;
  }

  static std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

  /// A line the page writer centres on a page of width 79.
  static std::string Centered(std::string_view text) {
    const int length = static_cast<int>(text.size());
    return Blanks((79 - length) / 2) + std::string(text) + " ";
  }

  /// The first page's head: the top margin, the title block and, without a reporter, its
  /// blank line.
  static Lines_ TitleBlock(std::string_view title) {
    return {" ",
            " ",
            " ",
            Centered(title),
            Centered(std::string(title.size(), '-')),
            Centered("Bridge"),
            Centered(kRevision),
            " "};
  }

  static Lines_ Joined(std::initializer_list<Lines_> parts) {
    Lines_ all;
    for (const Lines_& part : parts) {
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  }

  /// Page `page` (from 1) of the lines: its body lines as given, blank lines to the end of
  /// the body, the footer on line 63 and the bottom margin.
  static void ExpectPage(const Lines_& lines, int page, const Lines_& body) {
    const size_t first = static_cast<size_t>((page - 1) * kPageLength);
    ASSERT_GE(lines.size(), first + kPageLength) << "page " << page << " is missing";
    for (size_t i = 0; i < kPageLength; ++i) {
      const int line = static_cast<int>(i) + 1;
      std::string expected = i < body.size() ? body[i] : " ";
      if (line == 63) {
        expected = Footer79(page);
      }
      EXPECT_EQ(lines[first + i], expected) << "page " << page << ", line " << line;
    }
  }

  /// The line that begins with the text, empty when there is none.
  static std::string LineStarting(const Lines_& lines, std::string_view start) {
    for (const std::string& line : lines) {
      if (line.starts_with(start)) {
        return line;
      }
    }
    return "";
  }

  /// The lines that follow the first line equal to `line`, as many as asked for.
  static Lines_ LinesAfter(const Lines_& lines, std::string_view line, size_t count) {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == line) {
        const size_t end = std::min(lines.size(), i + 1 + count);
        return Lines_(lines.begin() + static_cast<std::ptrdiff_t>(i + 1),
                      lines.begin() + static_cast<std::ptrdiff_t>(end));
      }
    }
    return {};
  }

 private:
  int runs_ = 0;
};
