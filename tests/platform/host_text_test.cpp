// The text the program prints on its streams: each character in the locale's encoding,
// every control character that came from outside as an escape, the values messages echo
// cut short.
#include "platform/host_text.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The bytes of the text are UTF-8 for a message and code page 437 for a report, whatever the
// encoding; the encoding applies only to what is shown. That is why "caf\xc3\xa9" and "caf\x82"
// both end as "caf\xe9" in Latin-1.
struct TextCase {
  const char* what;
  std::string text;
  PrintedKind kind;
  HostEncoding encoding;
  std::string shown;
};

TEST(HostTextTest, EveryCharacterIsShownInTheEncodingOrEscaped) {
  using enum PrintedKind;
  using enum HostEncoding;
  // CR LF becomes LF, while a CR alone is escaped because it could overwrite the line. A form feed
  // passes only at the start of a report line. Characters the encoding lacks become "?", but
  // control characters and invalid bytes become escapes. Byte 9Bh is a control in a message and
  // the cent sign in a report. Some literals are split because "\x9b2J" would take the 2 as
  // another hex digit.
  const TextCase cases[] = {
      {"terminal commands", "a\x1b]0;PWNED\x07\x1b[2J", message, utf8,
       "a\\x1b]0;PWNED\\x07\\x1b[2J"},
      {"line ends", "one\ntwo\r\nthree", message, utf8, "one\ntwo\nthree"},
      {"a carriage return alone", "over\rwritten", message, utf8, "over\\rwritten"},
      {"tab, DEL, NUL", std::string("a\tb\x7f\0c", 6), message, utf8, "a\\tb\\x7f\\x00c"},
      {"C1 as UTF-8",
       "\xc2\x9b"
       "2J",
       message, utf8, "\\x9b2J"},
      {"C1 as a bare byte",
       "\x9b"
       "2J",
       message, latin1, "\\x9b2J"},
      {"bytes that are not UTF-8", "\xff\xc0\x80!", message, utf8, "\\xff\\xc0\\x80!"},
      {"a sequence cut short", "a\xe2\x94", message, utf8, "a\\xe2\\x94"},
      {"a letter in UTF-8", "caf\xc3\xa9", message, utf8, "caf\xc3\xa9"},
      {"a letter in Latin-1", "caf\xc3\xa9", message, latin1, "caf\xe9"},
      {"a letter in ASCII", "caf\xc3\xa9", message, ascii, "caf?"},
      {"a character Latin-1 lacks", "\xe2\x82\xac", message, latin1, "?"},
      {"a character beyond the first plane", "\xf0\x9f\x99\x82", message, utf8, "\xf0\x9f\x99\x82"},
      {"a report line", "caf\x82\r\n", report, utf8, "caf\xc3\xa9\n"},
      {"a report line in Latin-1", "caf\x82\r\n", report, latin1, "caf\xe9\n"},
      {"a report line in ASCII", "caf\x82\r\n", report, ascii, "caf?\n"},
      {"a report's cent sign, 9Bh", "\x9b", report, utf8, "\xc2\xa2"},
      {"the cent sign in Latin-1", "\x9b", report, latin1, "\xa2"},
      {"box drawing", "\xc4", report, utf8, "\xe2\x94\x80"},
      {"box drawing in Latin-1", "\xc4", report, latin1, "?"},
      {"control bytes in a report", "\x1b\x0d\x01", report, utf8, "\\x1b\\r\\x01"},
      {"a page break", "a\r\n\fb", report, utf8, "a\n\fb"},
      {"a form feed within a line", "a\fb", report, utf8, "a\\x0cb"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(HostText(c.text, c.kind, c.encoding), c.shown) << c.what;
  }
}

TEST(HostTextTest, AFileKeepsItsBytesExceptOnATerminal) {
  // To a file the bytes go out unchanged. To a terminal 82h becomes the two UTF-8 bytes of the
  // accented letter, the escape byte becomes the text \x1b, and CR LF becomes LF.
  const std::string bytes = "caf\x82\x1b\r\n";
  EXPECT_EQ(HostBytes(bytes, PrintedKind::cp437File, HostEncoding::utf8, false), bytes);
  EXPECT_EQ(HostBytes(bytes, PrintedKind::cp437File, HostEncoding::utf8, true),
            "caf\xc3\xa9\\x1b\n");
  EXPECT_EQ(HostBytes("\xc2\x9b\r\n", PrintedKind::utf8File, HostEncoding::latin1, false),
            "\xc2\x9b\r\n");
  // Latin-1 could carry this character as the single byte 9Bh, but it is a control character, so
  // on a terminal it is escaped all the same.
  EXPECT_EQ(HostBytes("\xc2\x9b\r\n", PrintedKind::utf8File, HostEncoding::latin1, true),
            "\\x9b\n");
  // A message is escaped even when it does not go to a terminal; only the two file kinds keep
  // their bytes.
  EXPECT_EQ(HostBytes("a\x1b", PrintedKind::message, HostEncoding::utf8, false), "a\\x1b");
}

TEST(HostTextTest, AnEchoedValueIsCutAndStaysOnItsLine) {
  // The limit of 60 applies to the value before escaping, and "..." is added only when something
  // was cut. Unlike in a message, line ends are escaped too, so the echo cannot start a new line.
  const struct {
    std::string value;
    std::string echoed;
  } cases[] = {
      {std::string(60, 'a'), std::string(60, 'a')},
      {std::string(61, 'a'), std::string(60, 'a') + "..."},
      {"two\nlines\r\n", "two\\nlines\\r\\n"},
      {"\x1b]0;PWNED\x07", "\\x1b]0;PWNED\\x07"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
      {"\xff", "\\xff"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EchoedValue(c.value), c.echoed);
  }
  std::string letters;
  for (int i = 0; i < 61; ++i) {
    letters += "\xc3\xa9";
  }
  // The limit counts characters, not bytes: 61 two-byte letters are 122 bytes, and the cut after
  // 60 letters keeps 120, so no letter is split.
  EXPECT_EQ(EchoedValue(letters), letters.substr(0, 120) + "...");
  EXPECT_EQ(EchoedValue(std::string(100, 'a'), 4096), std::string(100, 'a'));
}

TEST(HostTextTest, AnArgumentInALatin1LocaleBecomesUtf8) {
  SetLocaleEncoding(HostEncoding::latin1);
  EXPECT_EQ(Utf8FromLocaleText("caf\xe9"), "caf\xc3\xa9");
  SetLocaleEncoding(HostEncoding::utf8);
  // Under UTF-8 the argument passes through as it is, even though a lone E9h is not valid UTF-8.
  EXPECT_EQ(Utf8FromLocaleText("caf\xe9"), "caf\xe9");
  // The locale's encoding is shared by the process, so it is reset for the tests that follow.
  ResetHostText();
}

}  // namespace
