// The text routines of the markup: entities for the characters markup gives a meaning,
// coordinates as short numbers, and the fields of the CSV text the page's table shows.
#include <cstdio>

#include "exchange/exchange.h"
#include "picture/picture_parts.h"

// Turns text into pieces fit for markup and splits CSV text into fields. Characters are replaced
// one by one in a single pass, so an ampersand written as part of an entity is not escaped again.
std::string MarkupText(std::string_view utf8) {
  std::string text;
  for (char ch : utf8) {
    switch (ch) {
      case '&':
        text += "&amp;";
        break;
      case '<':
        text += "&lt;";
        break;
      case '>':
        text += "&gt;";
        break;
      case '"':
        text += "&quot;";
        break;
      default:
        text.push_back(ch);
    }
  }
  return text;
}

// Conversion comes first because the escaping passes bytes of UTF-8 through.
std::string MarkupOfCp437(std::string_view text) {
  return MarkupText(Utf8FromCp437(text));
}

// 12.00 becomes 12, 12.50 stays, and -0.001 ends as 0.
std::string PixelText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string number = text;
  if (number.ends_with(".00")) {
    number.resize(number.size() - 3);
  }
  return number == "-0" ? "0" : number;
}

// A row is stored at its line feed, so the last line needs one too. Inside quotes, commas and line
// ends are data.
std::vector<std::vector<std::string>> CsvRows(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (quoted) {
      // A doubled quote stands for one.
      if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field.push_back('"');
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        field.push_back(ch);
      }
    } else if (ch == '"') {
      quoted = true;
    } else if (ch == ',') {
      row.push_back(field);
      field.clear();
    } else if (ch == '\n') {
      row.push_back(field);
      field.clear();
      rows.push_back(row);
      row.clear();
    } else if (ch != '\r') {
      field.push_back(ch);
    }
  }
  return rows;
}
