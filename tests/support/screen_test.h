// A test fixture on the headless platform: a fresh toolkit with its default colours, a
// scripted keyboard and a screen to read back.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <string_view>

#include "platform/headless.h"
#include "toolkit/toolkit.h"
#include "support/keys.h"

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToolkit();
    SetActivePlatform(&screen);
    InitToolkitState();
  }
  void TearDown() override {
    EXPECT_TRUE(screen.keys.empty()) << "keys left unread: " << screen.keys.size();
    SetActivePlatform(nullptr);
  }

  void Keys(std::string_view k) { screen.QueueKeys(k); }
  /// Number of error beeps (2200 Hz for 300 ms) made so far.
  int ErrorBeeps() const;
  /// Number of sounds of any kind made so far.
  int Sounds() const { return static_cast<int>(screen.sounds.size()); }

  HeadlessPlatform screen;
};
