#include "support/screen_test.h"

class ScreenOutput : public ScreenTest {};

TEST_F(ScreenOutput, ShowTextCutsAndPadsInTheRoleColour) {
  ShowText("abcdef", 2, 3, 4, roleData);
  EXPECT_EQ(screen.TextAt(2, 3, 5), "abcd ");
  EXPECT_EQ(screen.AttrAt(5, 3), 0x0B);
  EXPECT_EQ(screen.AttrAt(6, 3), 0x07);
  ShowText("", 0, 4, 3, roleError);
  EXPECT_EQ(screen.AttrAt(2, 4), 0x4F);
  EXPECT_EQ(screen.AttrAt(3, 4), 0x07);
}
