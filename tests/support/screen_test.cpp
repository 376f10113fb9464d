/*
 * Counts the recorded sounds that consist of exactly one tone, the error beep's.
 */
#include "support/screen_test.h"

int ScreenTest::ErrorBeeps() const {
  int count = 0;
  for (const auto& sound : screen.sounds) {
    if (sound.size() == 1 && sound[0].frequency == 2200 && sound[0].milliseconds == 300) {
      ++count;
    }
  }
  return count;
}
