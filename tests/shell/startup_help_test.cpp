#include <string>

#include "shell/shell.h"
#include "support/shell_test.h"

using keys::Enter;
using keys::Esc;

// Each question of the start-up form shows its own help line, never the one an earlier
// question left behind: the currency's set text, or the automatic help of the date or
// of the name.
TEST_F(ShellTest, EachStartupQuestionShowsItsOwnHelp) {
  Keys("n");
  Keys("C");
  size_t currency = Mark();
  Keys(Esc + "T");
  size_t today = Mark();
  Keys(Esc + "R");
  size_t reporter = Mark();
  Keys(Esc + "T");
  size_t todayAgain = Mark();
  Keys(Esc + "E");
  RunProgram();

  EXPECT_EQ(Row(currency, 20), "What symbol is used for currency?");
  EXPECT_EQ(Row(today, 20), "Enter a date in the form \"MM/DD/YY\"");
  EXPECT_EQ(Row(reporter, 20), "Enter a string of up to 24 characters");
  EXPECT_EQ(Row(todayAgain, 20), "Enter a date in the form \"MM/DD/YY\"");
}
