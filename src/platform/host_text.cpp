// The text the program prints on its streams, in the locale's encoding with control
// characters escaped (host_text.h). A text is taken one character at a time: decoded
// from UTF-8 or looked up in the code page 437 table, then written as itself, as "?"
// where the encoding lacks it, or as an escape.
#include "platform/host_text.h"

#include <clocale>
#include <langinfo.h>
#include <string>
#include <unistd.h>

#include "platform/cp437.h"

namespace {

/// The encoding the program prints in, asked of the locale once.
struct HostTextState {
  bool known = false;
  HostEncoding encoding = HostEncoding::ascii;
};

HostTextState hostText;

constexpr char32_t kLastAscii = 0x7F;
constexpr char32_t kLastLatin1 = 0xFF;

/// The encoding of the locale the environment names, the program's own locale left as
/// it was.
HostEncoding AskLocale() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  HostEncoding encoding = HostEncoding::ascii;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    std::string codeset;
    for (const char* at = nl_langinfo(CODESET); at != nullptr && *at != 0; ++at) {
      if (*at != '-' && *at != '_') {
        codeset.push_back(static_cast<char>(*at >= 'a' && *at <= 'z' ? *at - 'a' + 'A' : *at));
      }
    }
    encoding = codeset == "UTF8"       ? HostEncoding::utf8
               : codeset == "ISO88591" ? HostEncoding::latin1
                                       : HostEncoding::ascii;
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return encoding;
}

/// C0, DEL and C1: the characters a terminal takes as commands.
bool IsControl(char32_t ch) {
  return ch < 0x20 || (ch >= kLastAscii && ch <= 0x9F);
}

void AppendEscape(std::string& out, uint32_t code) {
  static const char kDigits[] = "0123456789abcdef";
  switch (code) {
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      out += "\\x";
      out.push_back(kDigits[(code >> 4) & 0xF]);
      out.push_back(kDigits[code & 0xF]);
  }
}

void AppendInEncoding(std::string& out, char32_t ch, HostEncoding encoding) {
  if (encoding == HostEncoding::utf8) {
    AppendUtf8(out, ch);
  } else {
    const char32_t last = encoding == HostEncoding::latin1 ? kLastLatin1 : kLastAscii;
    out.push_back(ch <= last ? static_cast<char>(ch) : '?');
  }
}

/// Takes the character at text[at] into out and moves at past it. keepLines: a line end
/// (LF, or CR LF) is a line feed, and a form feed at the start of a line of code page 437
/// text stays one; otherwise they are escapes as every other control character.
void AppendShown(std::string& out, std::string_view text, size_t& at, bool cp437,
                 HostEncoding encoding, bool keepLines) {
  const size_t start = at;
  const auto byte = static_cast<uint8_t>(text[at]);
  char32_t ch = 0;
  if (cp437) {
    ch = byte < 0x80 ? byte : Cp437ToUnicode(byte);
    ++at;
  } else if (!DecodeUtf8(text, at, ch)) {
    at = start + 1;  // each byte of a malformed sequence shows as itself
    AppendEscape(out, byte);
    return;
  }
  const bool lineEnd = ch == '\n' || (ch == '\r' && at < text.size() && text[at] == '\n');
  const bool pageEnd = cp437 && ch == '\f' && (start == 0 || text[start - 1] == '\n');
  if (keepLines && lineEnd) {
    at += ch == '\r' ? 1 : 0;
    out.push_back('\n');
  } else if (keepLines && pageEnd) {
    out.push_back('\f');
  } else if (IsControl(ch)) {
    AppendEscape(out, static_cast<uint32_t>(ch));
  } else {
    AppendInEncoding(out, ch, encoding);
  }
}

}  // namespace

HostEncoding LocaleEncoding() {
  if (!hostText.known) {
    hostText.encoding = AskLocale();
    hostText.known = true;
  }
  return hostText.encoding;
}

void SetLocaleEncoding(HostEncoding encoding) {
  hostText.encoding = encoding;
  hostText.known = true;
}

void ResetHostText() {
  hostText = HostTextState{};
}

std::string HostText(std::string_view text, PrintedKind kind, HostEncoding encoding) {
  const bool cp437 = kind == PrintedKind::report || kind == PrintedKind::cp437File;
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    AppendShown(out, text, at, cp437, encoding, true);
  }
  return out;
}

std::string HostBytes(std::string_view text, PrintedKind kind, HostEncoding encoding,
                      bool terminal) {
  const bool file = kind == PrintedKind::utf8File || kind == PrintedKind::cp437File;
  return file && !terminal ? std::string(text) : HostText(text, kind, encoding);
}

bool PrintText(std::FILE* stream, std::string_view text, PrintedKind kind) {
  const std::string bytes = HostBytes(text, kind, LocaleEncoding(), isatty(fileno(stream)) != 0);
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

std::string EchoedValue(std::string_view value, size_t most) {
  std::string out;
  size_t at = 0;
  for (size_t shown = 0; at < value.size() && shown < most; ++shown) {
    AppendShown(out, value, at, false, HostEncoding::utf8, false);
  }
  return at < value.size() ? out + "..." : out;
}

std::string Utf8FromLocaleText(std::string_view text) {
  if (LocaleEncoding() != HostEncoding::latin1) {
    return std::string(text);
  }
  std::string out;
  for (char ch : text) {
    AppendUtf8(out, static_cast<uint8_t>(ch));
  }
  return out;
}

bool DecodeUtf8(std::string_view text, size_t& at, char32_t& ch) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  const int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xE  ? 2
                    : (lead >> 3) == 0x1E ? 3
                                          : -1;
  if (extra < 0 || at + static_cast<size_t>(extra) >= text.size()) {
    ++at;
    return false;
  }
  char32_t value = extra == 0 ? lead : static_cast<char32_t>(lead & (0x3F >> extra));
  for (int i = 1; i <= extra; ++i) {
    const uint8_t next = byte(at + static_cast<size_t>(i));
    if ((next >> 6) != 0x2) {
      ++at;
      return false;
    }
    value = (value << 6) | (next & 0x3F);
  }
  static const char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  at += static_cast<size_t>(extra) + 1;
  if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return false;
  }
  ch = value;
  return true;
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
}
