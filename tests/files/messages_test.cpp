/*
 * Checks the text that FileErrorMessage gives for each number in a table, exact to the character.
 */
#include <gtest/gtest.h>
#include <string>

#include "files/files.h"

namespace {

TEST(FileErrorMessages, EveryNumberHasItsText) {
  struct Case {
    int n;
    const char* text;
  };
  // Some numbers share a text, and the text then shows the shared number: -3 and 0 read as 1, 9 as
  // 5, 10 as 6 and 21 as 14. Numbers without a text of their own, such as 17 or 300, are put into
  // the system error text.
  const Case cases[] = {
      {-3, "E1-Cannot read disk"},
      {0, "E1-Cannot read disk"},
      {1, "E1-Cannot read disk"},
      {2, "E2-Illegal device name"},
      {3, "E3-Illegal operation"},
      {4, "E4-Hardware error"},
      {5, "E5-Disk drive is disabled"},
      {6, "E6-File not found"},
      {7, "E7-Illegal filename"},
      {8, "E8-No room -- insufficient space on disk"},
      {9, "E5-Disk drive is disabled"},
      {10, "E6-File not found"},
      {11, "E11-Output file already exists"},
      {12, "E12-Attempt to open an already open file"},
      {13, "E13-Attempt to access a closed file"},
      {14, "E14-Bad input format"},
      {15, "E15-Line too long -- buffer overflow"},
      {16, "E16-Disk is write protected"},
      {17, "System error number 17"},
      {20, "System error number 20"},
      {21, "E14-Bad input format"},
      {22, "E22-No more room in memory"},
      {23, "System error number 23"},
      {300, "System error number 300"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileErrorMessage(c.n), c.text) << c.n;
  }
}

}  // namespace
