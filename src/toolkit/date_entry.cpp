// AskDate and its editor EditDate: a date typed digit by digit, field by field, or moved
// from the date shown by so many days, weeks, months or years.
//
// The editor walks through nine states, three per field: the field's first digit, its
// second digit, and the field complete. Digits are only accepted where they can still
// lead to a real date from 1 January 1977 to 31 December 2065, so the answer is always a
// usable date.
#include <string>

#include "toolkit/toolkit.h"
#include "toolkit/typed_field.h"

namespace {

enum DateState : int {
  monthFirstDigit = 1,
  monthSecondDigit = 2,
  monthComplete = 3,
  dayFirstDigit = 4,
  daySecondDigit = 5,
  dayComplete = 6,
  yearFirstDigit = 7,
  yearSecondDigit = 8,
  yearComplete = 9,
};

/// 31 December 2065, the last usable date; a relative move that leaves the usable range
/// ends here.
constexpr Date kLastUsableDate{12, 31, 65, 0};

/// The number of a relative move has at most this many digits.
constexpr int kMoveDigits = 3;

/// The state in which the field starts: the first digit of the first field.
int FirstState() {
  return toolkit.dayFirst ? dayFirstDigit : monthFirstDigit;
}

/// The state "/" leads to: the first digit of the next field, or the year complete.
int NextFieldState(int state) {
  if (state >= yearFirstDigit) {
    return yearComplete;
  }
  bool inMonth = state <= monthComplete;
  if (toolkit.dayFirst) {
    return inMonth ? yearFirstDigit : monthFirstDigit;
  }
  return inMonth ? dayFirstDigit : yearFirstDigit;
}

/// The state Backspace leads to: one digit back, or into the previous field on the
/// digit it ended with.
int PreviousState(int state, const Date& date) {
  int monthEnd = date.month < 10 ? monthFirstDigit : monthSecondDigit;
  int dayEnd = date.day < 10 ? dayFirstDigit : daySecondDigit;
  switch (state) {
    case monthFirstDigit:
      return toolkit.dayFirst ? dayEnd : monthFirstDigit;
    case monthSecondDigit:
      return monthFirstDigit;
    case monthComplete:
      return monthEnd;
    case dayFirstDigit:
      return toolkit.dayFirst ? dayFirstDigit : monthEnd;
    case daySecondDigit:
      return dayFirstDigit;
    case dayComplete:
      return dayEnd;
    case yearFirstDigit:
      return toolkit.dayFirst ? monthEnd : dayEnd;
    default:  // the year's second digit and the year complete
      return state - 1;
  }
}

/// Column, within the unpadded text, of the character the state edits: the field's
/// first digit, the place of its second digit, the "/" behind it, or (year complete)
/// just behind the text.
int CursorColumn(int state, const Date& date) {
  bool shortMonth = date.month < 10;
  bool shortDay = date.day < 10;
  if (!toolkit.dayFirst) {
    int column = state - 1;
    if (state > monthSecondDigit && shortMonth) {
      --column;
    }
    if (state > daySecondDigit && shortDay) {
      --column;
    }
    return column;
  }
  int place = state >= yearFirstDigit ? state - 1 : state >= dayFirstDigit ? state - 4 : state + 2;
  int column = place;
  if (place > 4 && shortMonth) {
    --column;
  }
  if (place > 1 && shortDay) {
    --column;
  }
  return column;
}

/// The year with its units replaced by the digit. Only usable years come out: 66-69
/// become 65, 70-76 become 77.
int YearWithUnits(int year, int digit) {
  int tens = year / 10;
  if (tens == 6 && digit > 5) {
    return 65;
  }
  if (tens == 7 && digit < 7) {
    return 77;
  }
  return tens * 10 + digit;
}

/// Takes a digit typed in the state. Returns false, changing nothing, when the digit
/// cannot lead to a real date there.
bool TypeDigit(Date& date, int& state, int digit) {
  switch (state) {
    case monthFirstDigit:
      if (digit == 0) {
        return false;
      }
      date.month = static_cast<uint8_t>(digit);
      state = digit == 1 ? monthSecondDigit : monthComplete;
      return true;
    case monthSecondDigit:
      if (digit > 2) {
        return false;
      }
      date.month = static_cast<uint8_t>(10 + digit);
      state = monthComplete;
      return true;
    case dayFirstDigit: {
      if (digit == 0) {
        return false;
      }
      // A second digit can follow 1 and 2, and 3 except in February.
      bool moreToCome = digit <= 2 || (digit == 3 && date.month != 2);
      date.day = static_cast<uint8_t>(digit);
      state = moreToCome ? daySecondDigit : dayComplete;
      return true;
    }
    case daySecondDigit: {
      // The day so far is the tens digit: just typed, or the tens of a two-digit day
      // stepped back into.
      int tens = date.day < 10 ? date.day : date.day / 10;
      int day = tens * 10 + digit;
      if (day > MonthLength(date.month, date.year)) {
        return false;
      }
      date.day = static_cast<uint8_t>(day);
      state = dayComplete;
      return true;
    }
    case yearFirstDigit:
      date.year = static_cast<uint8_t>(10 * digit);
      state = yearSecondDigit;
      return true;
    case yearSecondDigit:
      date.year = static_cast<uint8_t>(YearWithUnits(date.year, digit));
      state = yearComplete;
      return true;
    default:  // a field is complete
      return false;
  }
}

/// Keeps the working date usable after each key: the year 70 (a first year digit of 7)
/// stands for 77, and the day is cut to the length of the month.
void FitDate(Date& date) {
  if (date.year == 70) {
    date.year = 77;
  }
  int length = MonthLength(date.month, date.year);
  if (date.day > length) {
    date.day = static_cast<uint8_t>(length);
  }
}

/// Shows the date as text in the field role; returns the column just behind it.
int ShowDateText(const Date& date, int col, int row) {
  std::string text = ShortDateText(date);
  int width = static_cast<int>(text.size());
  ShowText(text, col, row, width, roleData);
  return col + width;
}

/// Puts the cursor on the character the state edits.
void PlaceCursor(const Date& date, int state, int col, int row) {
  SetCursor(col + CursorColumn(state, date), row);
}

/// Shows the date again over whatever the last key left on the row: the text, the rest
/// of the row cleared, and one blank field cell behind the text.
void RedrawDate(const Date& date, int state, int col, int row) {
  int end = ShowDateText(date, col, row);
  ClearToLineEnd(end, row);
  ShowText("", end, row, 1, roleData);
  PlaceCursor(date, state, col, row);
}

bool InUsableRange(const Date& date) {
  int16_t n = DayNumber(date);
  return n >= 1 && n <= kLastDayNumber;
}

/// The year after or before, the two digits wrapping from 99 to 0 and back.
void StepYear(Date& date, bool forward) {
  date.year = static_cast<uint8_t>((date.year + (forward ? 1 : 99)) % 100);
}

/// One step of a relative move: a day (also for weeks), a month or a year. A month
/// step keeps the day, even where the month is shorter.
void StepDate(Date& date, uint8_t unit, bool forward) {
  if (unit == 'D' || unit == 'W') {
    if (forward) {
      NextDay(date);
    } else {
      PrevDay(date);
    }
  } else if (unit == 'M') {
    if (forward && date.month == 12) {
      date.month = 1;
      StepYear(date, forward);
    } else if (!forward && date.month == 1) {
      date.month = 12;
      StepYear(date, forward);
    } else {
      date.month = static_cast<uint8_t>(forward ? date.month + 1 : date.month - 1);
    }
  } else {
    StepYear(date, forward);
  }
}

/// Moves the date by count units. Two-digit years repeat every century, so the date is
/// checked at every step: a move that leaves the usable range at any point ends on the
/// last usable date instead of coming round into the range again from the other end.
void MoveDate(Date& date, uint8_t unit, int count, bool forward) {
  int steps = unit == 'W' ? 7 * count : count;
  for (int i = 0; i < steps && InUsableRange(date); ++i) {
    StepDate(date, unit, forward);
  }
  if (!InUsableRange(date)) {
    date = kLastUsableDate;
  }
}

bool IsMoveUnit(uint8_t ch) {
  return ch == 'D' || ch == 'W' || ch == 'M' || ch == 'Y';
}

/// A move typed after "+" or "-" at the cursor: up to three digits and the unit D, W, M
/// or Y. ENTER, ESC, or Backspace with no digit left end it without a move.
void RelativeEntry(Date& date, bool forward) {
  BlankAtCursor(8);
  int col = 0;
  int row = 0;
  GetCursor(col, row);
  ShowText(forward ? "+" : "-", col, row, 1, roleData);
  SetCursor(col + 1, row);
  TypedRun digits{col + 1, row, kMoveDigits, {}, false};
  while (true) {
    FieldKey key = ReadFieldKey();
    key.ch = UpCase(key.ch);
    if (key.IsDigit()) {
      TypeInto(digits, key.ch);
    } else if (key.Is(kBackspace) && !digits.chars.empty()) {
      EraseLast(digits);
    } else if (key.Is(kBackspace) || key.Is(kEnter) || key.Is(kEscape)) {
      return;
    } else if (IsMoveUnit(key.ch)) {
      int count = DigitsValue(digits.chars, static_cast<int>(digits.chars.size()));
      MoveDate(date, key.ch, count, forward);
      return;
    } else {
      Beep(1);
    }
  }
}

/// Acts on one key other than ENTER and ESC; a key with no meaning in the state beeps.
void TakeKey(const FieldKey& key, Date& date, int& state) {
  if (key.Is('/')) {
    state = NextFieldState(state);
  } else if (key.Is(kBackspace)) {
    state = PreviousState(state, date);
  } else if (key.IsDigit()) {
    if (!TypeDigit(date, state, key.ch - '0')) {
      Beep(1);
    }
  } else if ((key.Is('+') || key.Is('-')) && state == FirstState()) {
    RelativeEntry(date, key.ch == '+');
  } else {
    Beep(1);
  }
}

}  // namespace

void AskDate(int /*kind*/, int /*size*/, bool compact, bool& escaped) {
  if (toolkit.helpText.Empty()) {
    toolkit.helpText.Set("Enter a date in the form ");
    toolkit.helpText.Append(toolkit.dayFirst ? "\"DD/MM/YY\"" : "\"MM/DD/YY\"");
  }
  int row = ShowPromptLines(compact, false);
  EditDate(escaped, 0, row, toolkit.dateAnswer);
}

void EditDate(bool& escaped, int col, int row, Date& date) {
  Date working = date;
  int state = FirstState();
  ShowDateText(working, col, row);
  PlaceCursor(working, state, col, row);
  while (true) {
    FieldKey key = ReadFieldKey();
    if (key.Is(kEnter) || key.Is(kEscape)) {
      escaped = key.ch == kEscape;
      break;
    }
    TakeKey(key, working, state);
    FitDate(working);
    RedrawDate(working, state, col, row);
  }
  if (!escaped) {
    date = working;
  }
  ClearToLineEnd(ShowDateText(date, col, row), row);
}
