// The system clock.
#include <ctime>

#include "platform/platform.h"

ClockDate LocalDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Months count from 0 and years from 1900: 11 and 100 become 12 and 2000.
  return ClockDate{local.tm_mon + 1, local.tm_mday, local.tm_year + 1900};
}
