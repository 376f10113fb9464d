// Prompted input: Ask with its layout of the prompt area, and the three field editors for
// texts, numbers and yes/no answers. Every field is drawn in the "Data" role; a key an
// editor has no use for sounds the error beep and changes nothing.
#include <string>

#include "toolkit/toolkit.h"
#include "toolkit/typed_field.h"

namespace {

/// A character that can be typed into a text: printable ASCII, and the letters and signs
/// of the PC character set from 80h to FEh (é, ü, ß, ñ, £ and their kin), which the
/// keyboard delivers as those bytes.
bool IsPrintable(uint8_t ch) {
  return (ch >= 32 && ch <= 126) || (ch >= 0x80 && ch <= 0xFE);
}

/// Left and Right, before anything is typed, choose how many characters of the old text
/// are kept (up to limit); false for any other key.
bool MoveKept(uint8_t scan, int& kept, int limit) {
  if (scan == scanRight) {
    if (kept < limit) {
      ++kept;
    }
    return true;
  }
  if (scan == scanLeft) {
    if (kept > 0) {
      --kept;
    }
    return true;
  }
  return false;
}

void ShowYesNo(bool answer, int col, int row) {
  ShowText(answer ? "YES" : "NO ", col, row, 3, roleData);
}

void ShowHelpLine(int row, bool withHelpNote) {
  ShowText(toolkit.helpText.View(), 0, row, kPromptLineWidth, roleInfo);
  if (withHelpNote) {
    int noteLength = toolkit.helpNote.length;
    ShowText(toolkit.helpNote.View(), 78 - noteLength, row, noteLength, roleInfo);
  }
}

/// The help line Ask shows when the caller gave none.
std::string AutomaticHelp(int kind, int size) {
  if (kind == askText) {
    return "Enter a string of up to " + std::to_string(size) + " characters";
  }
  if (kind == askNumber) {
    return "Enter up to a " + std::to_string(size) + " digit number";
  }
  return "Press \"y\" or \"n\"";
}

}  // namespace

FieldKey ReadFieldKey() {
  FieldKey key;
  key.ch = ReadKey();
  if (key.ch == 0) {
    key.scan = ReadKey();
  }
  return key;
}

void TypeInto(TypedRun& run, uint8_t ch) {
  if (static_cast<int>(run.chars.size()) >= run.room) {
    Beep(1);
    return;
  }
  if (!run.started) {
    ShowText(std::string(run.room, '.'), run.col, run.row, run.room, roleData);
    run.started = true;
  }
  int at = run.col + static_cast<int>(run.chars.size());
  run.chars.push_back(static_cast<char>(ch));
  ShowText(std::string_view(&run.chars.back(), 1), at, run.row, 1, roleData);
  SetCursor(at + 1, run.row);
}

void EraseLast(TypedRun& run) {
  if (run.chars.empty()) {
    Beep(1);
    return;
  }
  run.chars.pop_back();
  int at = run.col + static_cast<int>(run.chars.size());
  ShowText(" ", at, run.row, 1, roleData);
  SetCursor(at, run.row);
}

int ShowPromptLines(bool compact, bool withHelpNote) {
  const int top = toolkit.areaTop;
  const int helpRow = compact ? top : top + 1;
  const int inputRow = compact ? top + 3 : top + 2;
  const int errorRow = compact ? top : top + 3;
  if (!compact) {
    ShowText(toolkit.promptText.View(), 0, top, kPromptLineWidth, roleInfo);
  }
  ShowHelpLine(helpRow, withHelpNote);
  if (!toolkit.errorText.Empty()) {
    ShowPendingError(errorRow);
    if (compact) {
      ShowHelpLine(helpRow, withHelpNote);
    }
  }
  ClearToLineEnd(0, inputRow);
  if (!compact) {
    ShowText(toolkit.statusText.View(), 0, top + 3, kPromptLineWidth, roleInfo);
  }
  HideCursor(kHiddenCursorCol, kHiddenCursorRow);
  return inputRow;
}

void Ask(int kind, int size, bool compact, bool& escaped) {
  HideCursor(kHiddenCursorCol, kHiddenCursorRow);
  if (toolkit.helpText.Empty()) {
    toolkit.helpText.Set(AutomaticHelp(kind, size));
  }
  int row = ShowPromptLines(compact, true);
  if (kind == askText) {
    EditText(escaped, 0, row, toolkit.textAnswer, size);
  } else if (kind == askNumber) {
    EditInteger(escaped, 0, row, toolkit.numberAnswer, size);
  } else {
    EditYesNo(escaped, 0, row, toolkit.yesNoAnswer);
  }
}

bool AskYesNoQuestion(std::string_view statusLine, std::string_view question, int beepKind) {
  toolkit.statusText.Set(statusLine);
  toolkit.promptText.Set(question);
  ClearFromRow(toolkit.areaTop);
  Beep(beepKind);
  toolkit.errorText.Clear();
  toolkit.helpText.Clear();
  toolkit.yesNoAnswer = false;
  bool escaped = false;
  Ask(askYesNo, 0, false, escaped);
  return toolkit.yesNoAnswer;
}

void EditText(bool& escaped, int col, int row, BoundedString<80>& s, int size) {
  escaped = false;
  const std::string old = s.Str();
  const int oldLength = static_cast<int>(old.size());
  ShowText(old, col, row, size, roleData);
  SetCursor(col, row);
  int kept = 0;  // characters of the old text that stay in front of the typed ones
  TypedRun run{col, row, size, {}, false};
  while (true) {
    FieldKey key = ReadFieldKey();
    if (key.Extended()) {
      if (!run.started && MoveKept(key.scan, kept, oldLength < size ? oldLength : size)) {
        run.col = col + kept;
        run.room = size - kept;
        SetCursor(run.col, row);
      } else {
        Beep(1);
      }
    } else if (key.ch == kEnter) {
      if (run.started) {
        s.Set(old.substr(0, kept) + run.chars);
      }
      break;
    } else if (IsEscape(key.ch)) {
      escaped = true;
      break;
    } else if (key.ch == kBackspace) {
      EraseLast(run);
    } else if (IsPrintable(key.ch)) {
      TypeInto(run, key.ch);
    } else {
      Beep(1);
    }
  }
  ShowText(s.View(), col, row, size, roleData);
}

void EditInteger(bool& escaped, int col, int row, int16_t& value, int size) {
  escaped = false;
  ShowText(std::to_string(value), col, row, size, roleData);
  SetCursor(col, row);
  TypedRun run{col, row, size, {}, false};
  while (true) {
    FieldKey key = ReadFieldKey();
    if (key.Extended()) {
      Beep(1);
    } else if (key.ch == kEnter) {
      if (!run.chars.empty()) {
        value = DigitsValue(run.chars, static_cast<int>(run.chars.size()));
      }
      break;
    } else if (IsEscape(key.ch)) {
      escaped = true;
      break;
    } else if (key.ch == kBackspace) {
      EraseLast(run);
    } else if (key.IsDigit()) {
      TypeInto(run, key.ch);
    } else {
      Beep(1);
    }
  }
  ShowText(std::to_string(value), col, row, size, roleData);
}

void EditYesNo(bool& escaped, int col, int row, bool& answer) {
  escaped = false;
  ShowYesNo(answer, col, row);
  SetCursor(col, row);
  while (true) {
    FieldKey key = ReadFieldKey();
    uint8_t ch = UpCase(key.ch);
    if (ch == 'Y' || ch == 'N') {
      answer = ch == 'Y';
      ShowYesNo(answer, col, row);
      return;
    }
    if (ch == kEnter) {
      return;
    }
    if (IsEscape(ch)) {
      // A yes or no ends the field at once, so the answer is still the one it started with.
      escaped = true;
      return;
    }
    Beep(1);
  }
}
