/*
 * Runs the DIF export through RunReports(kindDifData) and compares PLAN.DIF byte for byte with
 * text put together here. A whole file is Head, then one Tuple per time unit, then kEnd, in that
 * order, all built on DifText. PlaceJob writes the computed times by hand, so the time units of a
 * test follow from its numbers and not from a schedule computation. The settings live in the
 * shared project and reportOptions and must be in place before RunReports; how a run ended is read
 * from reportOutput and from whether the file exists.
 */
#include <initializer_list>
#include <string>
#include <vector>

#include "report_options_test.h"

namespace {

using keys::Esc;

/// The lines of a DIF file, each ended with carriage return and line feed.
std::string DifText(std::initializer_list<std::string> lines) {
  // Every line gets its line end, the last one too, so pieces can be joined without a separator.
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\r\n";
  }
  return text;
}

/// The lines of one tuple: its start, then each value with its "V".
std::string Tuple(std::initializer_list<std::string> values) {
  std::string text = DifText({"-1,0", "BOT"});
  for (const std::string& value : values) {
    text += DifText({value, "V"});
  }
  return text;
}

const std::string kEnd = DifText({"-1,0", "EOD"});

class DifExportTest : public ReportOptionsTest {
 protected:
  void SetUp() override {
    ReportOptionsTest::SetUp();
    // DifFile reads back this same name, so the two must change together.
    reportOptions.difFileName.Set("PLAN.DIF");
  }

  /// Job n with its computed early start and late finish.
  static JobRecord& PlaceJob(int16_t n, int16_t earlyStart, int16_t length, int16_t lateFinish) {
    JobRecord& job = AddJob(n, length);
    job.earlyStart = earlyStart;
    // The finish is the first unit after the work: start 10 and length 4 give 14, with unit 13 the
    // last one worked.
    job.earlyFinish = static_cast<int16_t>(earlyStart + length);
    job.lateFinish = lateFinish;
    return job;
  }

  /// Masons (skill 1) and carpenters (skill 3) over units 10 to 14: job 1 works from 10
  /// to 13 with 2.0 masons and a direct cost of 5 thousand; jobs 2 and 3 need 1.5 and
  /// 1.0 carpenters in unit 12, job 3 being scheduled there from its early start 11.
  static void BuildProject() {
    ProjectHeader& header = project.header;
    header.skills[1].title.Set("Mason");
    header.skills[1].salary = 100;
    header.skills[3].title.Set("Carpenter");
    header.skills[3].salary = 10;
    JobRecord& walls = PlaceJob(1, 10, 4, 14);
    // Manpower is in tenths and indexed from 0, while skills count from 1: manpower[0] = 20 means
    // 2.0 of skill 1.
    walls.manpower[0] = 20;
    walls.directCost = 5;
    PlaceJob(2, 12, 1, 13).manpower[2] = 15;
    JobRecord& roof = PlaceJob(3, 11, 1, 13);
    // The scheduled start moves the work to unit 12, where 1.5 and 1.0 carpenters add up to 2.5;
    // the early start 11 still counts as the start of the job's range.
    roof.scheduledStart = 12;
    roof.manpower[2] = 10;
  }

  std::string DifFile() const { return FileText(StartPath("PLAN.DIF")); }

  // The vector count is not taken from the labels, so a caller must keep the two equal. Labels are
  // numbered from 1.
  static std::string Head(int vectors, int tuples, std::initializer_list<std::string> labels) {
    std::string text =
        DifText({"TABLE", "0,1", "\"Bridge\"", "VECTORS", "0," + std::to_string(vectors), "\"\"",
                 "TUPLES", "0," + std::to_string(tuples), "\"\""});
    int i = 0;
    for (const std::string& label : labels) {
      text += DifText({"LABEL", std::to_string(++i) + ",1", "\"" + label + "\""});
    }
    return text + DifText({"DATA", "0,0", "\"\""});
  }
};

TEST_F(DifExportTest, AProjectWithoutJobsHasTheTimeUnitAloneInOneTuple) {
  RunReports(kindDifData);
  EXPECT_EQ(reportOutput.outputError, 0);
  EXPECT_EQ(DifFile(), Head(1, 1, {"Days"}) + Tuple({"0,0"}) + kEnd);
}

// Unit 12 costs 2.0 * 100 + 2.5 * 10 = 225.0. The direct cost falls whole into the job's first
// unit, 10, giving 5000 + 200.0 = 5200.0 there. The late finish 14 gets a tuple of zeros.
TEST_F(DifExportTest, EveryTimeUnitGetsTheManpowerOfEachSkillAndTheCosts) {
  BuildProject();
  RunReports(kindDifData);
  EXPECT_EQ(reportOutput.outputError, 0);
  const std::string expected =
      Head(7, 5,
           {"Mason", "Carpenter", "Total manpower level", "Project manpower cost",
            "Project direct cost", "Project total cost", "Days"}) +
      Tuple({"0,2.0", "0,0.0", "0,2.0", "0,200.0", "0,5000", "0,5200.0", "0,10"}) +
      Tuple({"0,2.0", "0,0.0", "0,2.0", "0,200.0", "0,0", "0,200.0", "0,11"}) +
      Tuple({"0,2.0", "0,2.5", "0,4.5", "0,225.0", "0,0", "0,225.0", "0,12"}) +
      Tuple({"0,2.0", "0,0.0", "0,2.0", "0,200.0", "0,0", "0,200.0", "0,13"}) +
      Tuple({"0,0.0", "0,0.0", "0,0.0", "0,0.0", "0,0", "0,0.0", "0,14"}) + kEnd;
  EXPECT_EQ(DifFile(), expected);
  // A dot for each tuple after " Writing".
  EXPECT_EQ(screen.RowText(20), " Writing.....");
}

// The masons leave the totals along with their column, but the direct cost of job 1 stays,
// although that job needs no carpenter.
TEST_F(DifExportTest, TheSkillFilterChoosesTheColumnsAndWhatTheTotalsCount) {
  BuildProject();
  reportOptions.skillFilter = 3;
  RunReports(kindDifData);
  const std::string expected = Head(6, 5,
                                    {"Carpenter", "Total manpower level", "Project manpower cost",
                                     "Project direct cost", "Project total cost", "Days"}) +
                               Tuple({"0,0.0", "0,0.0", "0,0.0", "0,5000", "0,5000.0", "0,10"}) +
                               Tuple({"0,0.0", "0,0.0", "0,0.0", "0,0", "0,0.0", "0,11"}) +
                               Tuple({"0,2.5", "0,2.5", "0,25.0", "0,0", "0,25.0", "0,12"}) +
                               Tuple({"0,0.0", "0,0.0", "0,0.0", "0,0", "0,0.0", "0,13"}) +
                               Tuple({"0,0.0", "0,0.0", "0,0.0", "0,0", "0,0.0", "0,14"}) + kEnd;
  EXPECT_EQ(DifFile(), expected);
}

// Job 1's masons work in units 11 to 13 too, yet the total leaves them out because their skill has
// no column here.
TEST_F(DifExportTest, TheRangeDecidesTheColumnsAndUnitsWhileEveryJobAddsToTheSums) {
  BuildProject();
  project.header.timeScale.Set("Weeks");
  reportOptions.firstJob = 3;  // job 3 alone: carpenters only, no direct cost, units 11 to 13
  RunReports(kindDifData);
  const std::string expected =
      Head(5, 3,
           {"Carpenter", "Total manpower level", "Project manpower cost", "Project total cost",
            "Weeks"}) +
      Tuple({"0,0.0", "0,0.0", "0,0.0", "0,0.0", "0,11"}) +
      Tuple({"0,2.5", "0,2.5", "0,25.0", "0,25.0", "0,12"}) +  // job 2 counts too
      Tuple({"0,0.0", "0,0.0", "0,0.0", "0,0.0", "0,13"}) + kEnd;
  EXPECT_EQ(DifFile(), expected);
}

// 9999 tenths times 9999 is 99980001, which still fits in 32 bits; the scale of 6 takes it past
// the limit, so it stops at 2147483647 tenths, printed as 214748364.7.
TEST_F(DifExportTest, SumsStopAtTheLargestValue) {
  project.header.skills[1].title.Set("Mason");
  project.header.skills[1].salary = 9999;
  project.header.manpowerCostScale = 6;
  PlaceJob(1, 0, 1, 1).manpower[0] = 9999;
  RunReports(kindDifData);
  const std::string expected =
      Head(5, 2,
           {"Mason", "Total manpower level", "Project manpower cost", "Project total cost",
            "Days"}) +
      Tuple({"0,999.9", "0,999.9", "0,214748364.7", "0,214748364.7", "0,0"}) +
      Tuple({"0,0.0", "0,0.0", "0,0.0", "0,0.0", "0,1"}) + kEnd;
  EXPECT_EQ(DifFile(), expected);
}

TEST_F(DifExportTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
  WriteText(StartPath("PLAN.DIF"), "old");
  // Taken before the run, so that ScreenAtKey can show the screen on which the question was
  // answered.
  const size_t question = screen.KeyMark();
  Keys("n");
  RunReports(kindDifData);
  EXPECT_EQ(DifFile(), "old");
  // A refusal is not an error: no code is set and no message appears.
  EXPECT_EQ(reportOutput.outputError, 0);
  EXPECT_EQ(toolkit.errorText, "");
  const CellGrid& asked = screen.ScreenAtKey(question);
  EXPECT_EQ(HeadlessPlatform::RowText(asked, 20), "PLAN.DIF file exists");
  EXPECT_EQ(HeadlessPlatform::RowText(asked, 23), "Do you want to overwrite file");
  ASSERT_EQ(screen.sounds.size(), 1u);
  EXPECT_EQ(screen.sounds[0].size(), 3u);  // the attention beep

  Keys(Esc);
  RunReports(kindDifData);
  EXPECT_EQ(DifFile(), "old");

  Keys("y");
  RunReports(kindDifData);
  EXPECT_EQ(DifFile(), Head(1, 1, {"Days"}) + Tuple({"0,0"}) + kEnd);
}

// An abort differs from a disk error: the file is closed and kept with what was written. The key
// is already waiting when the export starts, so only the first line gets out.
TEST_F(DifExportTest, EscWhileWritingLeavesAPartialFileWithoutEnd) {
  BuildProject();
  reportOutput.lineOnPage = 15;  // as an aborted preview leaves it: no page is ejected here
  screen.TypeAhead(Esc);
  RunReports(kindDifData);
  EXPECT_TRUE(reportOutput.abortRequested);
  EXPECT_EQ(reportOutput.outputError, 0);
  EXPECT_EQ(DifFile(), "TABLE\r\n");
  EXPECT_FALSE(reportOutput.outputOpen);
}

TEST_F(DifExportTest, AFullDiskIsReportedAndStopsTheExport) {
  BuildProject();
  // The heading with the first label takes 78 bytes and the second label brings it to 103, so the
  // room runs out before any tuple.
  screen.LimitDiskSpace(100);
  RunReports(kindDifData);
  EXPECT_EQ(reportOutput.outputError, 8);
  EXPECT_FALSE(FileExists(StartPath("PLAN.DIF")));
  ShowOutputError();
  EXPECT_EQ(toolkit.errorText, "E8-No room -- insufficient space on disk");
}

TEST_F(DifExportTest, AFailedFlushOrCloseLeavesNoFile) {
  BuildProject();
  // The first pass must leave no file behind, or the second would meet the overwrite question with
  // no key to answer it.
  for (FileStep step : {FileStep::flush, FileStep::close}) {
    screen.FailFileStep(step, 8);
    RunReports(kindDifData);
    EXPECT_EQ(reportOutput.outputError, 8);
    EXPECT_FALSE(FileExists(StartPath("PLAN.DIF")));
  }
}

}  // namespace
