/*
 * Checks the number helpers of the reports: adding a scaled product to a running total, printing a
 * total, and squeezing an amount into five characters. They share one limit, kSaturation, the
 * largest 32-bit value. A sum that would pass it stops there, and both text functions then print
 * arrows instead of digits.
 */
#include <gtest/gtest.h>

#include "reports/reports.h"

namespace {

TEST(AddScaled, BuildsTheProductStepByStepAndSaturates) {
  struct Case {
    int32_t start;
    int32_t a;
    int e;
    int32_t c;
    int32_t expected;
  };
  // The amount added is a x 10^e x c, so 100 + 7 x 1000 x 2 = 14100. The limit is tested at each
  // step: 3000 x 10^6 passes it before c is used, while 2147 x 10^6 stays just below 2147483647.
  const Case cases[] = {
      {0, 250, 0, 15, 3750},                  // salary 250 x 1.5 persons in tenths
      {100, 7, 3, 2, 14100},                  // thousands
      {0, 5, 6, 10, 50000000},                // millions
      {42, 0, 6, 9999, 42},                   // nothing for a = 0
      {42, 9999, 6, 0, 42},                   // nothing for c = 0
      {0, 32767, 6, 9999, kSaturation},       // the product passes the limit
      {0, 3000, 6, 1, kSaturation},           // a power step passes it
      {0, 2147, 6, 1, 2147000000},            // just below it
      {2147000000, 2147, 3, 1, kSaturation},  // the sum passes it
      {kSaturation, 1, 0, 1, kSaturation},    // a saturated total stays
      {1000, -3, 2, 4, -200},                 // a negative amount is subtracted
  };
  for (const Case& c : cases) {
    int32_t accumulator = c.start;
    AddScaled(accumulator, c.a, c.e, c.c);
    EXPECT_EQ(accumulator, c.expected) << c.start << " + " << c.a << "e" << c.e << " x " << c.c;
  }
}

TEST(TotalText, TenthsPlainAndSaturated) {
  struct Case {
    int32_t value;
    bool tenths;
    const char* expected;
  };
  // Tenths keep a leading zero, so 5 gives 0.5.
  const Case cases[] = {
      {1234, true, "123.4"},
      {0, true, "0.0"},
      {5, true, "0.5"},
      {1234, false, "1234"},
      {0, false, "0"},
      {kSaturation, true, ">>>>>>>>"},
      {kSaturation, false, ">>>>>>>>"},
      {kSaturation - 1, false, "2147483646"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TotalText(c.value, c.tenths), c.expected) << c.value << " " << c.tenths;
  }
}

TEST(CompactNumber, FiveCharactersAtMostDigitsCutNeverRounded) {
  struct Case {
    int32_t value;
    const char* expected;
  };
  // Below ten thousand or ten million one decimal is kept, unless it is zero: 1049 gives 1K and
  // 1999 gives 1.9K. 2147M is the longest text of digits, at five characters.
  const Case cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1K"},
      {1049, "1K"},
      {1234, "1.2K"},
      {1999, "1.9K"},
      {9999, "9.9K"},
      {25000, "25K"},
      {99999, "99K"},
      {123456, "123K"},
      {1000000, "1M"},
      {2500000, "2.5M"},
      {9999999, "9.9M"},
      {12000000, "12M"},
      {123456789, "123M"},
      {2147483646, "2147M"},
      {kSaturation, ">>>>>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompactNumber(c.value), c.expected) << c.value;
  }
}

}  // namespace
