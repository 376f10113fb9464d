// What the two import readers share: the jobs they found, put into the model with their
// prerequisites; the calendar arithmetic from dates to time units; texts taken from UTF-8
// into code page 437; and the choice of a cost scale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_text.h"
#include "project/project.h"
#include "exchange/exchange.h"
#include "plan/plan.h"

/// A job as a reader found it: every field of the record but its number, its
/// prerequisites and the links of the two orders, which StoreImportedJobs sets.
struct ImportJob {
  JobRecord record;  ///< record.number: the job number wanted, 0 for its place
  std::vector<int>
      prereqs;        ///< places of the prerequisites (1 is the first job), in the order found
  std::string label;  ///< how the notes name it: task 4 "Design"
};

/// Puts the jobs into the project in memory in list order, numbered as they ask when
/// every one asks for a different number from 1 to 300, else 1, 2, ... in order: a
/// prerequisite that would close a loop is refused, more than nine prerequisites are cut
/// to the nine that finish last, each case noted; the schedule order is made topological
/// and the schedule computed. The header must already be set. False with the error when
/// there are more jobs than the project holds.
bool StoreImportedJobs(std::vector<ImportJob>& jobs, ImportResult& result);

/// The time unit of a day (a day number): the first time unit that starts on that day or
/// later, by the project's calendar. -1 when it lies beyond the last time unit.
int UnitOfDay(const CalendarTables& tables, int dayNumber);

/// Whether the text is UTF-8 throughout.
bool IsUtf8(std::string_view text);
/// Windows-1252 text as UTF-8 (text.cpp); the bytes it leaves undefined become U+FFFD.
std::string Utf8FromWindows1252(std::string_view text);
/// Code page 437 text of UTF-8 text: a character code page 437 lacks takes its plain form
/// (Cp437TextOf); one without, and a byte that is not UTF-8, becomes "?", and a control
/// character a blank; lossy tells whether any did.
std::string Cp437FromUtf8(std::string_view utf8, bool& lossy);
/// Sets a text field from UTF-8 text, noting a text cut to the field's length and one with
/// letters code page 437 lacks. what names the field in the note ("name").
template <size_t N>
void SetImportedText(BoundedString<N>& field, std::string_view utf8, const std::string& label,
                     const char* what, ImportResult& result);
void NoteText(const std::string& label, const char* what, size_t length, size_t room, bool lossy,
              ImportResult& result);

template <size_t N>
void SetImportedText(BoundedString<N>& field, std::string_view utf8, const std::string& label,
                     const char* what, ImportResult& result) {
  bool lossy = false;
  std::string text = Cp437FromUtf8(utf8, lossy);
  field.Set(text);
  NoteText(label, what, text.size(), N, lossy, result);
}

/// Adds a note about the subject (the label of a task or job, "calendar", "project") of a
/// kind (the words its notes are gathered under, see NoteLines).
void AddNote(ImportResult& result, const std::string& subject, const std::string& kind,
             const std::string& text);

/// The power of ten (0, 3 or 6) at which every amount, rounded to whole units, is at most
/// 9999; 6 when none is; fallback when there are no amounts above 0.
int16_t ChooseCostScale(const std::vector<double>& amounts, int16_t fallback);
/// The amount in units of the power of ten, rounded and held at 0 to 9999, with a note
/// when that changed it by more than the precision the amount was given with.
int16_t ScaledAmount(double amount, int16_t scale, const std::string& label, const char* what,
                     ImportResult& result, double precision = 0);
/// A number as the notes show it: at most two decimals, none when it is whole.
std::string NumberText(double value);
/// The cost unit text of a scale with the currency symbol: "$", "K$" or "M$".
std::string CostUnitText(int16_t scale);
