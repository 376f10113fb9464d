// What the fuzz targets share: the check that ends a run on a broken promise, and the
// mapping of raw bytes onto the characters an entry is made of, so that the parsers are
// driven past their character check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

/// Aborts, so that the fuzzer keeps the input, when the condition does not hold.
inline void Require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

/// The bytes as text of the characters of the alphabet.
inline std::string InAlphabet(const uint8_t* data, size_t size, std::string_view alphabet) {
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    text.push_back(alphabet[data[i] % alphabet.size()]);
  }
  return text;
}

/// The text of a seed with the bytes taken as changes of three bytes each: an offset of
/// two bytes and the new value.
inline std::string ChangedSeed(const std::string& seed, const uint8_t* data, size_t size) {
  std::string changed = seed;
  for (size_t i = 0; i + 2 < size; i += 3) {
    const size_t at = static_cast<size_t>(data[i] | (data[i + 1] << 8)) % changed.size();
    changed[at] = static_cast<char>(data[i + 2]);
  }
  return changed;
}
