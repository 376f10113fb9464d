// Texts and amounts of imported plans: UTF-8 told from other bytes and taken into code
// page 437, texts fitted into their fields, and costs fitted into the four digits of the project's
// cost units.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/host_text.h"
#include "exchange/import_model.h"

namespace {

// Brings outside texts and amounts into the project's narrow fields and records what was lost on
// the way. Cp437FromUtf8 raises a flag for lost letters, which NoteText turns into a note, while
// ScaledAmount notes its own rounding; both go through AddNote, which appends to the result.
// ChooseCostScale picks one power of ten for a set of amounts, to be passed on to ScaledAmount.
constexpr char kMissingLetter = '?';

}  // namespace

bool IsUtf8(std::string_view text) {
  size_t at = 0;
  char32_t ch = 0;
  while (at < text.size()) {
    if (!DecodeUtf8(text, at, ch)) {
      return false;
    }
  }
  return true;
}

// lossy is only ever raised here, never cleared, so the caller sets it to false first and may
// gather several texts in one flag.
std::string Cp437FromUtf8(std::string_view utf8, bool& lossy) {
  std::string text;
  size_t at = 0;
  while (at < utf8.size()) {
    char32_t ch = 0;
    // DecodeUtf8 has to move at even when it fails, or this loop would never end.
    if (!DecodeUtf8(utf8, at, ch)) {
      text.push_back(kMissingLetter);
      lossy = true;
    } else if (ch < 0x20 || ch == 0x7F) {
      text.push_back(' ');
      lossy = true;
    } else {
      // One letter may become several bytes, so the result can hold more characters than the
      // source.
      Cp437Text letters = Cp437TextOf(ch);
      lossy = lossy || letters.count == 0;
      text.append(letters.count == 0 ? std::string(1, kMissingLetter)
                                     : std::string(letters.bytes, letters.bytes + letters.count));
    }
  }
  return text;
}

void NoteText(const std::string& label, const char* what, size_t length, size_t room, bool lossy,
              ImportResult& result) {
  if (length > room) {
    const std::string cut = std::string(what) + " cut to " + std::to_string(room) + " characters";
    AddNote(result, label, cut, cut);
  }
  if (lossy) {
    AddNote(result, label, std::string(what) + " with letters code page 437 lacks",
            std::string(what) + " has letters code page 437 lacks; each became \"?\"");
  }
}

int16_t ChooseCostScale(const std::vector<double>& amounts, int16_t fallback) {
  double largest = 0;
  for (double amount : amounts) {
    largest = std::fmax(largest, amount);
  }
  if (largest <= 0) {
    return fallback;
  }
  for (int16_t scale : {int16_t{0}, int16_t{3}}) {
    // Tested after rounding: were the limit 9999, 9999.4 would still fit scale 0 but 9999.6 would
    // need 3.
    if (std::round(largest / std::pow(10.0, scale)) <= kLargestAmount) {
      return scale;
    }
  }
  return 6;
}

int16_t ScaledAmount(double amount, int16_t scale, const std::string& label, const char* what,
                     ImportResult& result, double precision) {
  double scaled = amount / std::pow(10.0, scale);
  double rounded = std::round(scaled);
  // Written as a negation so that NaN becomes 0 along with negative amounts.
  if (!(rounded >= 0)) {
    rounded = 0;
  }
  if (rounded > kLargestAmount) {
    rounded = kLargestAmount;
  }
  // precision is in unscaled units: 12400 at scale 3 is 12.4, taken as 12; a precision of 500
  // allows 0.5 and stays silent, 100 allows 0.1 and adds a note.
  if (std::fabs(rounded - scaled) > precision / std::pow(10.0, scale) + 1e-6) {
    AddNote(result, label, std::string(what) + " rounded",
            std::string(what) + " of " + NumberText(scaled) + " " + CostUnitText(scale) +
                " taken as " + NumberText(rounded));
  }
  return static_cast<int16_t>(rounded);
}

void AddNote(ImportResult& result, const std::string& subject, const std::string& kind,
             const std::string& text) {
  result.notes.push_back(ImportNote{subject, kind, text, false});
}

std::string NumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string shown(text);
  // Two decimals are always printed, so the point stops this loop: "100.00" becomes "100", not
  // "1".
  while (shown.back() == '0') {
    shown.pop_back();
  }
  if (shown.back() == '.') {
    shown.pop_back();
  }
  return shown;
}

std::string CostUnitText(int16_t scale) {
  std::string unit = scale == 3 ? "K" : scale == 6 ? "M" : "";
  return (unit + project.currencySymbol.Str()).substr(0, 2);
}
