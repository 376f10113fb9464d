// The JSON parser of the project text form, and its string quoting: recursive descent over the
// text, each value checked against the limits before it is taken. Strings must be UTF-8; escapes
// are decoded, surrogate pairs included. Numbers keep the characters they were written with.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "exchange/exchange.h"
#include "exchange/json_value.h"

namespace {

// Turns a text into a tree of JsonValue and, the other way, quotes a string for output. ParseJson
// sets up one Parser, whose position and value count are shared by all the readers; ReadValue
// picks a reader by the first character, and ReadContainer calls ReadValue again for each item. A
// reader that returns false has left its message in error through Fail, and its callers hand the
// false straight up, so the first failure ends the parse. The small Take helpers and ReadHex4
// return false without a message, which leaves the wording to their caller.
struct Parser {
  std::string_view text;
  const JsonLimits& limits;
  size_t at = 0;
  size_t values = 0;
  std::string error;
};

// Finds line and column by rescanning up to the current position, so nothing has to be tracked
// while parsing. Readers must leave at where the fault should be shown.
bool Fail(Parser& p, const std::string& why) {
  size_t line = 1;
  size_t column = 1;
  for (size_t i = 0; i < p.at && i < p.text.size(); ++i) {
    if (p.text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<uint8_t>(p.text[i]) & 0xC0) != 0x80) {
      ++column;
    }
  }
  p.error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + why;
  return false;
}

void SkipBlanks(Parser& p) {
  while (p.at < p.text.size() && (p.text[p.at] == ' ' || p.text[p.at] == '\t' ||
                                  p.text[p.at] == '\n' || p.text[p.at] == '\r')) {
    ++p.at;
  }
}

bool Take(Parser& p, char ch) {
  if (p.at < p.text.size() && p.text[p.at] == ch) {
    ++p.at;
    return true;
  }
  return false;
}

// Does not look at what follows the word: "trueish" yields true here, and the caller then fails on
// the "i". A word cut off by the end of the text compares unequal.
bool TakeWord(Parser& p, std::string_view word) {
  if (p.text.substr(p.at, word.size()) != word) {
    return false;
  }
  p.at += word.size();
  return true;
}

/// Four hexadecimal digits after "\u".
bool ReadHex4(Parser& p, char32_t& value) {
  if (p.at + 4 > p.text.size()) {
    return false;
  }
  value = 0;
  for (int i = 0; i < 4; ++i) {
    const char ch = p.text[p.at++];
    const int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                      : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                      : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                               : -1;
    if (digit < 0) {
      return false;
    }
    value = value * 16 + static_cast<char32_t>(digit);
  }
  return true;
}

/// The escape after a backslash, appended to out.
bool ReadEscape(Parser& p, std::string& out) {
  if (p.at >= p.text.size()) {
    return Fail(p, "the text ends within a string");
  }
  const char ch = p.text[p.at++];
  // The two strings run in parallel: the letter at an index in plain stands for the character at
  // the same index in meant.
  const std::string_view plain = "\"\\/bfnrt";
  const std::string_view meant = "\"\\/\b\f\n\r\t";
  const size_t found = plain.find(ch);
  if (found != std::string_view::npos) {
    out.push_back(meant[found]);
    return true;
  }
  char32_t c = 0;
  if (ch != 'u' || !ReadHex4(p, c)) {
    return Fail(p, "a bad escape in a string");
  }
  if (c >= 0xD800 && c <= 0xDBFF) {
    char32_t low = 0;
    if (!TakeWord(p, "\\u") || !ReadHex4(p, low) || low < 0xDC00 || low > 0xDFFF) {
      return Fail(p, "a lone surrogate in a string");
    }
    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
  } else if (c >= 0xDC00 && c <= 0xDFFF) {
    return Fail(p, "a lone surrogate in a string");
  }
  AppendUtf8(out, c);
  return true;
}

// Appends to out, so out must start empty. On entry at is on the opening quote, which the caller
// has already seen.
bool ReadString(Parser& p, std::string& out) {
  ++p.at;  // the opening quote
  while (true) {
    if (p.at >= p.text.size()) {
      return Fail(p, "the text ends within a string");
    }
    // Checked before each further character and before the closing quote, so exactly limits.string
    // bytes pass. The decoded bytes count, not the escapes as written.
    if (out.size() > p.limits.string) {
      return Fail(p, "a string longer than " + std::to_string(p.limits.string) + " bytes");
    }
    const char ch = p.text[p.at];
    if (ch == '"') {
      ++p.at;
      return true;
    }
    if (static_cast<uint8_t>(ch) < 0x20) {
      return Fail(p, "a control character in a string");
    }
    if (ch == '\\') {
      ++p.at;
      if (!ReadEscape(p, out)) {
        return false;
      }
      continue;
    }
    const size_t start = p.at;
    char32_t decoded = 0;
    if (!DecodeUtf8(p.text, p.at, decoded)) {
      // Go back to the start of the bad sequence so that the message points there.
      p.at = start;
      return Fail(p, "a string that is not UTF-8");
    }
    out.append(p.text.substr(start, p.at - start));
  }
}

bool IsDigit(Parser& p) {
  return p.at < p.text.size() && p.text[p.at] >= '0' && p.text[p.at] <= '9';
}

bool TakeDigits(Parser& p) {
  if (!IsDigit(p)) {
    return false;
  }
  while (IsDigit(p)) {
    ++p.at;
  }
  return true;
}

bool ReadNumber(Parser& p, std::string& out) {
  const size_t first = p.at;
  static_cast<void>(Take(p, '-'));
  // A leading zero ends the whole part: in "01" only the 0 is taken, and the caller fails on the 1
  // that is left.
  bool valid = Take(p, '0') || TakeDigits(p);
  if (valid && Take(p, '.')) {
    valid = TakeDigits(p);
  }
  if (valid && (Take(p, 'e') || Take(p, 'E'))) {
    static_cast<void>(Take(p, '+') || Take(p, '-'));
    valid = TakeDigits(p);
  }
  if (!valid) {
    return Fail(p, "a bad number");
  }
  if (p.at - first > p.limits.number) {
    return Fail(p, "a number longer than " + std::to_string(p.limits.number) + " characters");
  }
  // The number is kept as text; neither its range nor its precision is judged here.
  out.assign(p.text.substr(first, p.at - first));
  return true;
}

bool ReadValue(Parser& p, JsonValue& value, int depth);

/// The items of an array or the members of an object, up to the closing bracket.
bool ReadContainer(Parser& p, JsonValue& value, int depth, bool object) {
  // Bounds the recursion and so the call stack. The outermost container has depth 0: a limit of 1
  // allows [1] but not [[1]].
  if (depth >= p.limits.depth) {
    return Fail(p, "nested deeper than " + std::to_string(p.limits.depth));
  }
  ++p.at;  // the opening bracket
  const char close = object ? '}' : ']';
  SkipBlanks(p);
  // Only here may a container close without an item. After a comma the loop demands another one,
  // so [1,] fails.
  if (Take(p, close)) {
    return true;
  }
  while (true) {
    if (value.items.size() >= p.limits.items) {
      return Fail(p, "more than " + std::to_string(p.limits.items) + " items in one list");
    }
    SkipBlanks(p);
    if (object) {
      if (p.at >= p.text.size() || p.text[p.at] != '"') {
        return Fail(p, "a member name is wanted");
      }
      // keys and items grow together, keys[i] naming items[i]. A repeated name is kept as a
      // further member.
      value.keys.emplace_back();
      if (!ReadString(p, value.keys.back())) {
        return false;
      }
      SkipBlanks(p);
      if (!Take(p, ':')) {
        return Fail(p, "a colon is wanted");
      }
    }
    value.items.emplace_back();
    // The reference to the last item stays valid, since the recursion adds only to that item's own
    // lists, never to value.items.
    if (!ReadValue(p, value.items.back(), depth + 1)) {
      return false;
    }
    SkipBlanks(p);
    if (Take(p, close)) {
      return true;
    }
    if (!Take(p, ',')) {
      return Fail(p, object ? "a comma or } is wanted" : "a comma or ] is wanted");
    }
  }
}

bool ReadValue(Parser& p, JsonValue& value, int depth) {
  SkipBlanks(p);
  // Counts over the whole tree, containers included but member names not, whereas limits.items
  // applies to each container by itself.
  if (++p.values > p.limits.values) {
    return Fail(p, "more than " + std::to_string(p.limits.values) + " values");
  }
  if (p.at >= p.text.size()) {
    return Fail(p, "a value is wanted");
  }
  const char ch = p.text[p.at];
  switch (ch) {
    case '{':
      value.kind = JsonValue::Kind::object;
      return ReadContainer(p, value, depth, true);
    case '[':
      value.kind = JsonValue::Kind::array;
      return ReadContainer(p, value, depth, false);
    case '"':
      value.kind = JsonValue::Kind::string;
      return ReadString(p, value.text);
    default:
      break;
  }
  if (ch == '-' || (ch >= '0' && ch <= '9')) {
    value.kind = JsonValue::Kind::number;
    return ReadNumber(p, value.text);
  }
  if (TakeWord(p, "true") || TakeWord(p, "false")) {
    value.kind = JsonValue::Kind::boolean;
    // ch was read before TakeWord moved on, so it still tells true from false.
    value.boolean = ch == 't';
    return true;
  }
  if (TakeWord(p, "null")) {
    value.kind = JsonValue::Kind::null;
    return true;
  }
  return Fail(p, "a value is wanted");
}

}  // namespace

bool ParseJson(std::string_view text, const JsonLimits& limits, JsonValue& value,
               std::string& error) {
  // Clears what an earlier parse left behind. After a failure value may hold part of a tree, so
  // use it only when the result is true.
  value = JsonValue{};
  if (text.size() > limits.input) {
    error = "the text is longer than " + std::to_string(limits.input) + " bytes";
    return false;
  }
  Parser p{text, limits, 0, 0, {}};
  if (!ReadValue(p, value, 0)) {
    error = p.error;
    return false;
  }
  SkipBlanks(p);
  // Just one value is allowed, with blanks around it: "1 2" fails at the 2.
  if (p.at != text.size()) {
    Fail(p, "the text goes on after the value");
    error = p.error;
    return false;
  }
  return true;
}

// Expects UTF-8 and does not check it; bytes from 0x80 up are copied as they are.
std::string JsonString(std::string_view utf8) {
  std::string text = "\"";
  for (char ch : utf8) {
    if (ch == '"' || ch == '\\') {
      text.push_back('\\');
      text.push_back(ch);
    } else if (static_cast<uint8_t>(ch) < 0x20 || ch == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(ch));
      text += escape;
    } else {
      text.push_back(ch);
    }
  }
  return text + "\"";
}
