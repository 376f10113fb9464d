// Text helpers shared by the file commands of this module; not part of its contract.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/toolkit.h"

/// The text with its letters in upper case, as DOS names and paths are written.
inline std::string UpperCaseText(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    c = static_cast<char>(UpCase(static_cast<uint8_t>(c)));
  }
  return upper;
}
