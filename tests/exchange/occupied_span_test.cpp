// The span a job occupies: the work start with a fixed start applied, the finish on the last
// working day of the job's last time unit, a job of length 0 finishing where it starts.
#include <string>

#include "exchange_test.h"

namespace {

struct SpanCase {
  const char* timeScale;
  int16_t length;
  int16_t earliestStart;
  int16_t fixedStart;  ///< 0 for none
  bool weekOffFirstOfJuly;
  JobSpan expected;
};

// The project starts on Monday 17 June 1985, Monday to Friday, 4 July a holiday.
const SpanCase kCases[] = {
    {"Days", 1, 0, 0, false, {0, 0, "1985-06-17", "1985-06-17"}},
    {"Days", 5, 3, 0, false, {3, 7, "1985-06-20", "1985-06-26"}},     // over a weekend
    {"Days", 2, 12, 0, false, {12, 13, "1985-07-03", "1985-07-05"}},  // over the holiday
    {"Days", 2, 0, 4, false, {4, 5, "1985-06-21", "1985-06-24"}},     // a fixed start
    {"Days", 2, 6, 4, false, {6, 7, "1985-06-25", "1985-06-26"}},     // the early start later
    {"Days", 0, 5, 0, false, {5, 5, "1985-06-24", "1985-06-24"}},     // length 0
    {"Days", 3, 8, 0, true, {8, 10, "1985-06-27", "1985-07-08"}},     // over a week off
    {"Weeks", 2, 1, 0, false, {1, 2, "1985-06-24", "1985-07-05"}},    // the holiday ignored
    {"Weeks", 2, 1, 0, true, {1, 2, "1985-06-24", "1985-07-12"}},     // over a week off
    {"Weeks", 1, 0, 2, true, {2, 2, "1985-07-08", "1985-07-12"}},     // a fixed start
    {"Weeks", 0, 0, 1, false, {1, 1, "1985-06-24", "1985-06-24"}},    // length 0
};

class OccupiedSpanTest : public ExchangeTest, public testing::WithParamInterface<SpanCase> {};

TEST_P(OccupiedSpanTest, RunsFromTheWorkStartToTheLastWorkingDay) {
  const SpanCase& c = GetParam();
  project.header.timeScale.Set(c.timeScale);
  if (c.weekOffFirstOfJuly) {
    InsertDate(project.header.nonworkingWeeks, project.header.nonworkingWeekCount,
               Date{7, 1, 85, 0});
  }
  JobRecord& job = AddJob(1, c.length);
  job.earliestStart = c.earliestStart;
  job.scheduledStart = c.fixedStart;
  Prepare();
  const JobSpan span = OccupiedSpan(JobAt(1));
  const std::string label = std::string(c.timeScale) + " length " + std::to_string(c.length) +
                            " from " + std::to_string(c.earliestStart);
  EXPECT_EQ(span.startUnit, c.expected.startUnit) << label;
  EXPECT_EQ(span.finishUnit, c.expected.finishUnit) << label;
  EXPECT_EQ(span.start, c.expected.start) << label;
  EXPECT_EQ(span.finish, c.expected.finish) << label;
}

INSTANTIATE_TEST_SUITE_P(Cases, OccupiedSpanTest, testing::ValuesIn(kCases));

}  // namespace
