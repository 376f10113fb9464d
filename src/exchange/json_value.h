// The JSON reader of the project text form: text of a bounded size parsed into values,
// with the depth of nesting, the length of a string, the number of items in one array or
// object and the number of values in all checked before each is taken. Object members
// keep their order and their duplicates, so that the reader of the form can name them.
// The writer of the form (json_export.cpp) takes its string quoting from here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct JsonValue {
  enum class Kind { null, boolean, number, string, array, object };
  Kind kind = Kind::null;
  bool boolean = false;
  std::string text;               ///< a string's UTF-8 text, or a number as written
  std::vector<std::string> keys;  ///< an object's member names, in file order
  std::vector<JsonValue> items;   ///< an array's items, or an object's member values
};

struct JsonLimits {
  size_t input = 4u << 20;  ///< bytes of the whole text
  int depth = 8;            ///< arrays and objects within each other
  size_t string = 1024;     ///< bytes of one string or member name, after unescaping
  size_t number = 40;       ///< characters of one number
  size_t items = 1000;      ///< items of one array or members of one object
  size_t values = 60000;    ///< values in the whole text
};

/// Parses the text (RFC 8259: one value, white space around it) into value. False with
/// the error ("line 3, column 14: a value is wanted") for text that is not JSON or lies
/// beyond a limit.
[[nodiscard]] bool ParseJson(std::string_view text, const JsonLimits& limits, JsonValue& value,
                             std::string& error);

/// UTF-8 text as a JSON string: in double quotes, with the quote, the backslash and the
/// control characters escaped.
std::string JsonString(std::string_view utf8);
