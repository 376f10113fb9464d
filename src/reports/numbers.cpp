// The number helpers of the report bodies: scaled sums that stop at the largest 32-bit
// value instead of overflowing, and the texts of totals.
#include <string>

#include "reports/reports.h"

namespace {

constexpr int64_t kFloor = -kSaturation - 1;

/// The value limited to the 32-bit range; above it the saturation value.
int64_t Limited(int64_t value) {
  if (value >= kSaturation) {
    return kSaturation;
  }
  return value < kFloor ? kFloor : value;
}

}  // namespace

void AddScaled(int32_t& accumulator, int32_t a, int e, int32_t c) {
  if (a == 0 || c == 0) {
    return;
  }
  int64_t product = a;
  for (int step = 0; step < e && product != kSaturation; ++step) {
    product = Limited(product * 10);
  }
  product = Limited(product * c);
  accumulator = static_cast<int32_t>(Limited(accumulator + product));
}

std::string TotalText(int32_t value, bool tenths) {
  if (value == kSaturation) {
    return ">>>>>>>>";
  }
  if (!tenths) {
    return std::to_string(value);
  }
  return TenthsText(value);
}

std::string CompactNumber(int32_t value) {
  if (value == kSaturation) {
    return ">>>>>";
  }
  const std::string digits = std::to_string(value);
  const size_t n = digits.size();
  std::string text;
  if (n >= 8) {
    text = digits.substr(0, n - 6) + "M";
  } else if (n == 7) {
    text = digits.substr(0, 1) + "." + digits.substr(1, 1) + "M";
  } else if (n >= 5) {
    text = digits.substr(0, n - 3) + "K";
  } else if (n == 4) {
    text = digits.substr(0, 1) + "." + digits.substr(1, 1) + "K";
  } else {
    return digits;
  }
  size_t zeroTenth = text.find(".0");
  if (zeroTenth != std::string::npos) {
    text.erase(zeroTenth, 2);
  }
  return text;
}

std::string TenthsText(int32_t tenths) {
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}
