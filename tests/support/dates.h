// Dates written in tests as month, day and two-digit year.
#pragma once

#include <cstdint>

#include "toolkit/toolkit.h"

inline Date D(int month, int day, int year) {
  return Date{static_cast<uint8_t>(month), static_cast<uint8_t>(day), static_cast<uint8_t>(year),
              0};
}
