// Text for the host's streams: what the program prints on stdout and stderr (messages,
// notes, usage, reports) in the encoding of the user's locale, with every control
// character that came in from a file or an argument shown as an escape ("\x1b", "\r"),
// so that nothing read from outside can steer the terminal.
//
// The command line prints every text through PrintText; the importers and the command
// line quote the values their messages echo with EchoedValue. The UTF-8 helpers serve
// the exchange formats too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

/// The encodings a locale may give the text: UTF-8, Latin-1 (ISO 8859-1), and plain
/// ASCII for every other one (C, POSIX and the rest).
enum class HostEncoding : uint8_t { utf8, latin1, ascii };

/// What a text handed to PrintText is.
enum class PrintedKind : uint8_t {
  message,    ///< the program's own text in UTF-8: messages, notes, usage
  report,     ///< code page 437 text with CR LF line ends (a report, the DIF export)
  utf8File,   ///< a file in UTF-8 (CSV, TaskJuggler, XML): its bytes, text on a terminal
  cp437File,  ///< code page 437 bytes as the Reports menu writes them: the bytes as they
              ///< stand, text on a terminal
};

/// The most characters of a value a message echoes; a longer one is cut and "..." added.
constexpr size_t kEchoedCharacters = 60;
/// The most characters of a file name a message echoes: the longest path the host takes.
constexpr size_t kEchoedPathCharacters = 4096;

/// The encoding of the locale the environment names (LC_ALL, LC_CTYPE, LANG), found once;
/// the program's own locale is left as it is.
HostEncoding LocaleEncoding();
/// Sets the encoding LocaleEncoding gives, for tests; the locale is asked again after
/// ResetHostText.
void SetLocaleEncoding(HostEncoding encoding);
void ResetHostText();

/// The text as it goes to a stream in the encoding: UTF-8 text (a message) or code page 437
/// text (a report) with its characters in the encoding ("?" for one it lacks) and line
/// ends as line feeds; every other control character (C0, DEL, C1, a carriage return that
/// ends no line) and every byte of a message that is not UTF-8 is an escape: "\r", "\t",
/// "\x1b". A report keeps its form feeds between pages.
std::string HostText(std::string_view text, PrintedKind kind, HostEncoding encoding);
/// The bytes a stream receives for the text: HostText, except that a file kind keeps its
/// bytes as they stand where the stream is not a terminal.
std::string HostBytes(std::string_view text, PrintedKind kind, HostEncoding encoding,
                      bool terminal);
/// Writes the text to the stream as HostBytes gives it for the locale's encoding and the
/// stream (a terminal or not); false when the stream did not take all of it.
bool PrintText(std::FILE* stream, std::string_view text, PrintedKind kind = PrintedKind::message);

/// A value as a message quotes it, in UTF-8: its first 60 characters (most), "..." after
/// them when it is longer, every control character (line feeds too) and every byte that is
/// not UTF-8 written as an escape, so that the value stays on its line.
std::string EchoedValue(std::string_view value, size_t most = kEchoedCharacters);
/// An argument or a file name as the locale spells it, in UTF-8 (a Latin-1 byte becomes
/// its character; the others are left as they are), ready for EchoedValue.
std::string Utf8FromLocaleText(std::string_view text);

/// Decodes the UTF-8 character at text[at] and moves at past it; false for a byte that
/// starts no well-formed character, which is then passed by one byte, and for an
/// overlong form, a surrogate or a value beyond 10FFFFh, which is passed whole.
bool DecodeUtf8(std::string_view text, size_t& at, char32_t& ch);
/// Appends the character as UTF-8.
void AppendUtf8(std::string& out, char32_t ch);
