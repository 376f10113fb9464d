// The reader of the project text form: the JSON parsed within its bounds, then every
// member checked as the project file reader checks the field it becomes, each refusal
// naming the member by its path; the jobs put into the job table and the two orders as
// listed, the schedule computed afresh.
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "project/project.h"
#include "exchange/exchange.h"
#include "exchange/json_value.h"
#include "plan/plan.h"

namespace {

using Kind = JsonValue::Kind;

/// A stored date's two-digit year reaches 2076 (years 0 to 76 are 20yy), beyond the last
/// usable date, and the text form keeps whatever a project file holds.
constexpr int kLastStoredYear = 2076;

/// The first refusal, "path: why"; the walk stops at it.
struct Walk {
  // Empty until a check fails. ParseJson writes its own message here too, and ImportJson copies
  // whichever one it finds into the result.
  std::string error;
};

// The result is false in every case, so a check can end with "return Refuse(...)" or hang it
// behind an || as the failing branch. It overwrites any earlier message, so callers must stop at
// the first false to keep the first refusal.
bool Refuse(Walk& walk, const std::string& path, const std::string& why) {
  walk.error = path + ": " + why;
  return false;
}

/// A text of the document as the messages show it: as a JSON string, cut after 40
/// characters.
std::string Quoted(const std::string& text) {
  constexpr size_t kShown = 40;
  size_t end = 0;
  // Counts characters, not bytes: each pass steps over one lead byte and then over the
  // continuation bytes (10xxxxxx) behind it. The cut therefore never falls inside a character; a
  // two-byte letter such as C3 A9 takes one pass and moves end by 2.
  for (size_t characters = 0; end < text.size() && characters < kShown; ++characters) {
    do {
      ++end;
    } while (end < text.size() && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80);
  }
  // The dots stand outside the closing quote, so they can't be taken for part of the text. A text
  // of exactly 40 characters gets none.
  return JsonString(text.substr(0, end)) + (end < text.size() ? "..." : "");
}

bool WantKind(Walk& walk, const JsonValue& value, const std::string& path, Kind kind) {
  if (value.kind == kind) {
    return true;
  }
  // Reached only on a mismatch; the switch does no more than choose the wording. A wanted object
  // falls to the default.
  switch (kind) {
    case Kind::number:
      return Refuse(walk, path, "a number is wanted");
    case Kind::boolean:
      return Refuse(walk, path, "true or false is wanted");
    case Kind::string:
      return Refuse(walk, path, "a text is wanted");
    case Kind::array:
      return Refuse(walk, path, "a list is wanted");
    default:
      return Refuse(walk, path, "an object is wanted");
  }
}

/// An object with each of the names once and no other member; those in optional may be
/// left out.
bool WantMembers(Walk& walk, const JsonValue& object, const std::string& path,
                 std::initializer_list<std::string_view> names,
                 std::initializer_list<std::string_view> optional = {}) {
  if (!WantKind(walk, object, path, Kind::object)) {
    return false;
  }
  // The root object comes with an empty path, so its members are named "header" and not ".header".
  const std::string prefix = path.empty() ? "" : path + ".";
  for (size_t i = 0; i < object.keys.size(); ++i) {
    const std::string& key = object.keys[i];
    bool known = false;
    for (auto list : {names, optional}) {
      for (std::string_view name : list) {
        known = known || key == name;
      }
    }
    // Unknown names are refused before missing ones are looked for, so a misspelt "titel" in the
    // header is reported as header.titel, not as a missing header.title.
    if (!known) {
      return Refuse(walk, prefix + key, "not a field of the project text form");
    }
    // Refusing a repeated key is what lets Get take the first match. The pairwise search stays
    // short, because every key that got this far is known and distinct, so the walk can't go
    // further than one key past the number of known names.
    for (size_t j = 0; j < i; ++j) {
      if (object.keys[j] == key) {
        return Refuse(walk, prefix + key, "given twice");
      }
    }
  }
  // Only names is searched here; a name in optional may be absent, and the caller then has to
  // expect nullptr from Get.
  for (std::string_view name : names) {
    bool found = false;
    for (const std::string& key : object.keys) {
      found = found || key == name;
    }
    if (!found) {
      return Refuse(walk, prefix + std::string(name), "missing");
    }
  }
  return true;
}

/// The member of a checked object; nullptr for an optional one left out.
const JsonValue* Get(const JsonValue& object, std::string_view name) {
  // The keys and items of an object run in parallel: keys[i] names the value items[i].
  for (size_t i = 0; i < object.keys.size(); ++i) {
    if (object.keys[i] == name) {
      return &object.items[i];
    }
  }
  // The Read functions dereference the result without a test. That holds only for names that
  // WantMembers has already required of the same object, so a new field must be added to its list
  // there as well as read.
  return nullptr;
}

// The two overloads build the places named in messages: a member gives "header.title", a list item
// gives "jobs[3]". Indexes count from 0, as the list stands in the document, even where the
// project stores the item from 1.
std::string Path(const std::string& path, std::string_view name) {
  return path.empty() ? std::string(name) : path + "." + std::string(name);
}

std::string Path(const std::string& path, size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

bool ReadWhole(Walk& walk, const JsonValue& value, const std::string& path, int low, int high,
               int& out) {
  if (!WantKind(walk, value, path, Kind::number)) {
    return false;
  }
  // The number is read as a double, so other spellings of a whole number pass: 5.0 gives 5 and 1e2
  // gives 100, while 2.5 differs from its floor and is refused.
  double number = 0;
  const char* end = value.text.data() + value.text.size();
  const auto [stop, error] = std::from_chars(value.text.data(), end, number);
  // The whole text must be used up, and a number too large for a double, such as 1e999, ends here
  // through the error code.
  if (error != std::errc() || stop != end || std::floor(number) != number) {
    return Refuse(walk, path, value.text + " is not a whole number");
  }
  // Both bounds are compared while the value is still a double. Converting a double beyond the
  // range of int is undefined, so the cast below must stay after these two tests.
  if (number > high) {
    return Refuse(walk, path, value.text + " is more than " + std::to_string(high));
  }
  if (number < low) {
    return Refuse(walk, path, value.text + " is less than " + std::to_string(low));
  }
  out = static_cast<int>(number);
  return true;
}

// The range given by the caller must fit int16_t, since the narrowing below is not checked again.
// The member must exist, as Get is dereferenced.
bool ReadNumber(Walk& walk, const JsonValue& object, const std::string& path, std::string_view name,
                int low, int high, int16_t& out) {
  int number = 0;
  if (!ReadWhole(walk, *Get(object, name), Path(path, name), low, high, number)) {
    return false;
  }
  out = static_cast<int16_t>(number);
  return true;
}

bool ReadFlag(Walk& walk, const JsonValue& object, const std::string& path, std::string_view name,
              bool& out) {
  const JsonValue& value = *Get(object, name);
  if (!WantKind(walk, value, Path(path, name), Kind::boolean)) {
    return false;
  }
  out = value.boolean;
  return true;
}

/// The code page 437 byte of a character, the one that shows it, from the blank on and
/// without 7Fh; false for any other character.
bool Cp437ByteOf(char32_t ch, char& byte) {
  // The counter is an int because a uint8_t would wrap from FFh to 0 and the loop would not end.
  // Should two bytes show the same character, the lower one is taken.
  for (int b = 0x20; b <= 0xFF; ++b) {
    if (b != 0x7F && Cp437ToUnicode(static_cast<uint8_t>(b)) == ch) {
      byte = static_cast<char>(b);
      return true;
    }
  }
  return false;
}

/// The code page 437 text of UTF-8 text (which the parser has checked), character for
/// character; false when a character has no byte.
bool Cp437OfText(std::string_view utf8, std::string& text) {
  // The loop has no step of its own: DecodeUtf8 gets the position and moves it past the character
  // it decodes.
  for (size_t at = 0; at < utf8.size();) {
    char32_t ch = 0;
    char byte = 0;
    // On failure text keeps the bytes converted so far, so a caller must not use it; ReadText
    // drops it.
    if (!DecodeUtf8(utf8, at, ch) || !Cp437ByteOf(ch, byte)) {
      return false;
    }
    text.push_back(byte);
  }
  return true;
}

/// A text as code page 437 characters the keyboard can type, at most room of them.
template <size_t N>
bool ReadText(Walk& walk, const JsonValue& object, const std::string& path, std::string_view name,
              BoundedString<N>& out) {
  const JsonValue& value = *Get(object, name);
  const std::string place = Path(path, name);
  if (!WantKind(walk, value, place, Kind::string)) {
    return false;
  }
  std::string text;
  if (!Cp437OfText(value.text, text)) {
    return Refuse(walk, place, Quoted(value.text) + " has a character the project cannot hold");
  }
  // The length is measured after the conversion, when one character is one byte. An accented
  // letter that takes two bytes in UTF-8 counts once against N.
  if (text.size() > N) {
    return Refuse(walk, place,
                  Quoted(value.text) + " is longer than " + std::to_string(N) + " characters");
  }
  out.Set(text);
  return true;
}

// The position must lie within the text, since substr throws beyond its end; ReadDate tests the
// length first. The bound 9999 is the largest number of four digits.
bool TakeDigits(std::string_view text, size_t at, size_t count, int& value) {
  return ReadWholeNumber(text.substr(at, count), 0, 9999, value);
}

/// A date YYYY-MM-DD of the years a project file can hold.
bool ReadDate(Walk& walk, const JsonValue& value, const std::string& path, Date& out) {
  if (!WantKind(walk, value, path, Kind::string)) {
    return false;
  }
  const std::string& text = value.text;
  int year = 0;
  int month = 0;
  int day = 0;
  // The length comes first in the chain, which makes the indexes 4 and 7 and the cuts below it
  // valid. "2024-03-09" gives year 2024, month 3 and day 9.
  const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-' &&
                      TakeDigits(text, 0, 4, year) && TakeDigits(text, 5, 2, month) &&
                      TakeDigits(text, 8, 2, day);
  // The century is lost here (2024 becomes 24), so the range test below has to use the full year.
  // The date is built even from a badly shaped text, but it reaches out only after all the tests
  // have passed.
  const Date date{static_cast<uint8_t>(month), static_cast<uint8_t>(day),
                  static_cast<uint8_t>(year % 100), 0};
  if (!shaped || year < kFirstYear || year > kLastStoredYear || !IsCalendarDate(date)) {
    return Refuse(walk, path,
                  Quoted(text) + " is not a date YYYY-MM-DD from " + std::to_string(kFirstYear) +
                      " to " + std::to_string(kLastStoredYear));
  }
  out = date;
  return true;
}

// Sets only the upper limit. A caller that needs an exact count tests for too few itself, as
// ReadSkills and ReadNumbers do. The word in what is the plural noun for the message.
bool WantList(Walk& walk, const JsonValue& value, const std::string& path, size_t most,
              std::string_view what) {
  if (!WantKind(walk, value, path, Kind::array)) {
    return false;
  }
  if (value.items.size() > most) {
    return Refuse(walk, path,
                  std::to_string(value.items.size()) + " " + std::string(what) + " are more than " +
                      std::to_string(most));
  }
  return true;
}

/// A list of at most 24 dates, each after the one before.
bool ReadDates(Walk& walk, const JsonValue& object, const std::string& path, std::string_view name,
               Date (&dates)[kListLimit + 1], int16_t& count) {
  const JsonValue& list = *Get(object, name);
  const std::string place = Path(path, name);
  if (!WantList(walk, list, place, kListLimit, "dates")) {
    return false;
  }
  count = 0;
  for (size_t i = 0; i < list.items.size(); ++i) {
    // The dates are stored from index 1, which is why the array has one element more than the
    // limit. Item i goes to dates[i + 1], so dates[i] is the item before it.
    Date& date = dates[i + 1];
    if (!ReadDate(walk, list.items[i], Path(place, i), date)) {
      return false;
    }
    // Equal dates are refused too, so the stored list is strictly rising and free of duplicates.
    // The test on i keeps the unfilled dates[0] out of the comparison.
    if (i > 0 && DayNumber(date) <= DayNumber(dates[i])) {
      return Refuse(
          walk, Path(place, i),
          Quoted(list.items[i].text) + " does not come after " + Quoted(list.items[i - 1].text));
    }
    ++count;
  }
  return true;
}

bool ReadScale(Walk& walk, const JsonValue& object, const std::string& path, std::string_view name,
               int16_t& out) {
  if (!ReadNumber(walk, object, path, name, 0, 6, out)) {
    return false;
  }
  // ReadNumber has already held the value to 0 to 6, so divisibility by 3 leaves just 0, 3 and 6.
  // A 4 gets here and is refused with remainder 1; a 7 was refused above as more than 6.
  return out % 3 == 0 ||
         Refuse(walk, Path(path, name), Get(object, name)->text + " is not 0, 3 or 6");
}

bool ReadHeader(Walk& walk, const JsonValue& value, ProjectHeader& h) {
  const std::string path = "header";
  if (!WantMembers(
          walk, value, path,
          {"formatVersion", "title", "leader", "timeScale", "manUnitName", "startDate", "dateStamp",
           "slipDate", "directCostUnit", "directCostScale", "manpowerCostUnit", "manpowerCostScale",
           "findCriticalPath", "revisionDate", "revisionNumber"})) {
    return false;
  }
  // The chain stops at the first member that fails, so its message stays in walk and the members
  // after it are not read. Fields read before the failure are already in h; ImportJson clears them
  // by starting a new project.
  const bool read =
      ReadNumber(walk, value, path, "formatVersion", 1, 255, h.formatVersion) &&
      ReadText(walk, value, path, "title", h.title) &&
      ReadText(walk, value, path, "leader", h.leader) &&
      ReadText(walk, value, path, "timeScale", h.timeScale) &&
      ReadText(walk, value, path, "manUnitName", h.manUnitName) &&
      ReadDate(walk, *Get(value, "startDate"), Path(path, "startDate"), h.startDate) &&
      ReadDate(walk, *Get(value, "dateStamp"), Path(path, "dateStamp"), h.dateStamp) &&
      ReadNumber(walk, value, path, "slipDate", 0, kLastTimeUnit, h.slipDate) &&
      ReadText(walk, value, path, "directCostUnit", h.directCostUnit) &&
      ReadScale(walk, value, path, "directCostScale", h.directCostScale) &&
      ReadText(walk, value, path, "manpowerCostUnit", h.manpowerCostUnit) &&
      ReadScale(walk, value, path, "manpowerCostScale", h.manpowerCostScale) &&
      ReadFlag(walk, value, path, "findCriticalPath", h.findCriticalPath) &&
      ReadDate(walk, *Get(value, "revisionDate"), Path(path, "revisionDate"), h.revisionDate) &&
      ReadNumber(walk, value, path, "revisionNumber", -kLastRevision, kLastRevision,
                 h.revisionNumber);
  // The test on read matters: without it a header that already failed could have its first message
  // replaced by this one. The same holds for the cost units below.
  if (read && !(h.timeScale == "Days" || h.timeScale == "Weeks")) {
    return Refuse(walk, Path(path, "timeScale"),
                  Quoted(Get(value, "timeScale")->text) + " is not \"Days\" or \"Weeks\"");
  }
  for (const char* unit : {"directCostUnit", "manpowerCostUnit"}) {
    if (read && Get(value, unit)->text.empty()) {
      return Refuse(walk, Path(path, unit), "a cost unit is never empty");
    }
  }
  return read;
}

bool ReadSkills(Walk& walk, const JsonValue& list, ProjectHeader& h) {
  const std::string path = "skills";
  if (!WantList(walk, list, path, kSkillCount, "skills")) {
    return false;
  }
  // Together with the limit in WantList this demands exactly kSkillCount skills. The 9 in the
  // message is written out and has to follow that constant.
  if (list.items.size() < kSkillCount) {
    return Refuse(walk, path, std::to_string(list.items.size()) + " skills are fewer than 9");
  }
  for (size_t k = 0; k < list.items.size(); ++k) {
    const JsonValue& skill = list.items[k];
    const std::string place = Path(path, k);
    // Skills are stored from index 1: skills[0] of the document becomes h.skills[1], while
    // messages keep the document's index.
    SkillRecord& record = h.skills[k + 1];
    if (!WantMembers(walk, skill, place, {"title", "salary"}) ||
        !ReadText(walk, skill, place, "title", record.title) ||
        !ReadNumber(walk, skill, place, "salary", 0, kLargestAmount, record.salary)) {
      return false;
    }
  }
  return true;
}

bool ReadCalendar(Walk& walk, const JsonValue& value, ProjectHeader& h) {
  const std::string path = "calendar";
  if (!WantMembers(walk, value, path, {"workingDays", "holidays", "nonworkingWeeks"})) {
    return false;
  }
  const JsonValue& days = *Get(value, "workingDays");
  const std::string place = Path(path, "workingDays");
  // The same name table gives the required members here and the lookups below, so workingDays[day]
  // belongs to kJsonWeekdays[day] whatever order the document lists the days in.
  if (!WantMembers(walk, days, place,
                   {kJsonWeekdays[0], kJsonWeekdays[1], kJsonWeekdays[2], kJsonWeekdays[3],
                    kJsonWeekdays[4], kJsonWeekdays[5], kJsonWeekdays[6]})) {
    return false;
  }
  bool anyWorkingDay = false;
  for (int day = 0; day < 7; ++day) {
    if (!ReadFlag(walk, days, place, kJsonWeekdays[day], h.workingDays[day])) {
      return false;
    }
    // Gathered over all seven days, since the calendar is refused only when every one of them is
    // false.
    anyWorkingDay = anyWorkingDay || h.workingDays[day];
  }
  if (!anyWorkingDay) {
    return Refuse(walk, place, "no day is a working day");
  }
  return ReadDates(walk, value, path, "holidays", h.holidays, h.holidayCount) &&
         ReadDates(walk, value, path, "nonworkingWeeks", h.nonworkingWeeks, h.nonworkingWeekCount);
}

/// A list of exactly count numbers from low to high.
bool ReadNumbers(Walk& walk, const JsonValue& object, const std::string& path,
                 std::string_view name, int low, int high, int16_t* values, size_t count) {
  const JsonValue& list = *Get(object, name);
  const std::string place = Path(path, name);
  if (!WantList(walk, list, place, count, "numbers")) {
    return false;
  }
  if (list.items.size() < count) {
    return Refuse(
        walk, place,
        std::to_string(list.items.size()) + " numbers are fewer than " + std::to_string(count));
  }
  for (size_t i = 0; i < count; ++i) {
    int number = 0;
    if (!ReadWhole(walk, list.items[i], Path(place, i), low, high, number)) {
      return false;
    }
    values[i] = static_cast<int16_t>(number);
  }
  return true;
}

/// A list of job numbers, each once; false for a number that is no job of the table.
bool ReadJobNumbers(Walk& walk, const JsonValue& list, const std::string& path, size_t most,
                    std::vector<int16_t>& numbers) {
  if (!WantList(walk, list, path, most, "job numbers")) {
    return false;
  }
  numbers.clear();
  for (size_t i = 0; i < list.items.size(); ++i) {
    int number = 0;
    // Only the range is checked here, which makes the number a valid index into the job table.
    // Whether such a job exists is tested later, by ReadJobs for prerequisites and by ReadOrder
    // for the orders.
    if (!ReadWhole(walk, list.items[i], Path(path, i), 1, project.maxJobNumber, number)) {
      return false;
    }
    for (int16_t before : numbers) {
      if (before == number) {
        return Refuse(walk, Path(path, i), "job " + std::to_string(number) + " is listed twice");
      }
    }
    numbers.push_back(static_cast<int16_t>(number));
  }
  return true;
}

bool ReadJob(Walk& walk, const JsonValue& value, const std::string& path, JobRecord& job) {
  if (!WantMembers(walk, value, path,
                   {"number", "name", "length", "prereqs", "earliestStart", "scheduledStart",
                    "deadline", "workDone", "completed", "milestoneAtStart", "milestoneAtEnd",
                    "directCost", "manpower", "noPrereqs", "levelled"})) {
    return false;
  }
  // Prerequisites are collected here first, because ReadJobNumbers fills a vector and looks back
  // through it for duplicates.
  std::vector<int16_t> prereqs;
  const bool read =
      ReadNumber(walk, value, path, "number", 1, project.maxJobNumber, job.number) &&
      ReadText(walk, value, path, "name", job.name) &&
      ReadNumber(walk, value, path, "length", 0, kLongestJob, job.length) &&
      ReadJobNumbers(walk, *Get(value, "prereqs"), Path(path, "prereqs"), kPrereqCount, prereqs) &&
      ReadNumber(walk, value, path, "earliestStart", 0, kLastTimeUnit, job.earliestStart) &&
      ReadNumber(walk, value, path, "scheduledStart", 0, kLastTimeUnit, job.scheduledStart) &&
      ReadNumber(walk, value, path, "deadline", 0, kLastTimeUnit, job.deadline) &&
      ReadNumber(walk, value, path, "workDone", 0, kLongestJob, job.workDone) &&
      ReadFlag(walk, value, path, "completed", job.completed) &&
      ReadFlag(walk, value, path, "milestoneAtStart", job.milestoneAtStart) &&
      ReadFlag(walk, value, path, "milestoneAtEnd", job.milestoneAtEnd) &&
      ReadNumber(walk, value, path, "directCost", 0, kLargestAmount, job.directCost) &&
      ReadNumbers(walk, value, path, "manpower", 0, kMostManpower, job.manpower, kSkillCount) &&
      ReadFlag(walk, value, path, "noPrereqs", job.noPrereqs) &&
      ReadFlag(walk, value, path, "levelled", job.levelled);
  if (!read) {
    return false;
  }
  // Waits until both fields have been read, so their order in the document doesn't matter. With a
  // length of 5, a workDone of 5 passes and 7 is refused.
  if (job.workDone > job.length) {
    return Refuse(
        walk, Path(path, "workDone"),
        std::to_string(job.workDone) + " is more than the length " + std::to_string(job.length));
  }
  // Fills the slots from the front without gaps; kPrereqCount was the limit while reading, so they
  // fit. ReadJobs takes the first 0 as the end, so the unused slots must be 0 in a fresh
  // JobRecord.
  for (size_t i = 0; i < prereqs.size(); ++i) {
    job.prereqs[i] = prereqs[i];
  }
  return true;
}

/// The jobs into the job table; each number once, each prerequisite a job of the list.
bool ReadJobs(Walk& walk, const JsonValue& list) {
  const std::string path = "jobs";
  if (!WantList(walk, list, path, static_cast<size_t>(project.jobCapacity), "jobs")) {
    return false;
  }
  std::vector<int16_t> numbers;
  for (size_t i = 0; i < list.items.size(); ++i) {
    JobRecord job;
    if (!ReadJob(walk, list.items[i], Path(path, i), job)) {
      return false;
    }
    JobTableEntry& entry = project.jobTable[static_cast<size_t>(job.number)];
    // The inUse mark doubles as the test for duplicates, so the table must hold no job when the
    // reading starts. ImportJson calls NewProject before it for that.
    if (entry.inUse) {
      return Refuse(walk, Path(Path(path, i), "number"),
                    "job " + std::to_string(job.number) + " is given twice");
    }
    // Record, mark and count change together; ReadOrder later relies on jobCount being the number
    // of entries in use.
    entry.record = job;
    entry.inUse = true;
    ++project.jobCount;
    numbers.push_back(job.number);
  }
  // A second pass, because a prerequisite may stand further down the list: job 5 can come first
  // and name job 8. The numbers keep the document's order, so i is still the index to show in the
  // path.
  for (size_t i = 0; i < numbers.size(); ++i) {
    const JobRecord& job = JobAt(numbers[i]);
    for (size_t p = 0; p < kPrereqCount && job.prereqs[p] != 0; ++p) {
      if (!project.jobTable[static_cast<size_t>(job.prereqs[p])].inUse) {
        return Refuse(walk, Path(Path(Path(path, i), "prereqs"), p),
                      "job " + std::to_string(job.prereqs[p]) + " is not in the project");
      }
    }
  }
  return true;
}

/// An order of the jobs: every job of the project once.
bool ReadOrder(Walk& walk, const JsonValue& list, const std::string& path,
               std::vector<int16_t>& numbers) {
  if (!ReadJobNumbers(walk, list, path, static_cast<size_t>(project.jobCapacity), numbers)) {
    return false;
  }
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (!project.jobTable[static_cast<size_t>(numbers[i])].inUse) {
      return Refuse(walk, Path(path, i),
                    "job " + std::to_string(numbers[i]) + " is not in the project");
    }
  }
  // The numbers are distinct and all in use by now, so a list as long as jobCount must hold every
  // job and the search can be skipped. A shorter one lacks at least one, and the lowest is named:
  // with jobs 1, 2 and 5, the list [5, 1] gives "job 2 is missing".
  if (numbers.size() < static_cast<size_t>(project.jobCount)) {
    for (int16_t n = 1; n <= project.maxJobNumber; ++n) {
      bool listed = false;
      for (int16_t number : numbers) {
        listed = listed || number == n;
      }
      if (project.jobTable[static_cast<size_t>(n)].inUse && !listed) {
        return Refuse(walk, path, "job " + std::to_string(n) + " is missing");
      }
    }
  }
  return true;
}

void LinkListOrder(const std::vector<int16_t>& numbers) {
  // Job numbers start at 1, so 0 stands for no job before. The list [4, 2] links 4 after 0 and
  // then 2 after 4. The numbers must have passed ReadOrder, so that each is a job in use and is
  // linked once.
  int16_t after = 0;
  for (int16_t n : numbers) {
    LinkJobAfter(JobOrder::list, n, after);
    after = n;
  }
}

bool ReadDocument(Walk& walk, const JsonValue& root) {
  if (!WantMembers(walk, root, "",
                   {"format", "version", "header", "skills", "calendar", "jobs", "listOrder",
                    "scheduleOrder"},
                   {"computed"})) {
    return false;
  }
  const JsonValue& format = *Get(root, "format");
  // The format name is tested before the version, so a document of another kind is refused for
  // what it is and not for its version number.
  if (format.kind != Kind::string || format.text != kJsonFormatName) {
    return Refuse(walk, "format", "\"" + std::string(kJsonFormatName) + "\" is wanted");
  }
  int version = 0;
  // The low and high bounds are the same, so only kJsonVersion itself passes. The value is not
  // needed afterwards.
  if (!ReadWhole(walk, *Get(root, "version"), "version", kJsonVersion, kJsonVersion, version)) {
    return false;
  }
  ProjectHeader& header = project.header;
  std::vector<int16_t> list;
  std::vector<int16_t> schedule;
  // The jobs must be read before the two orders, since ReadOrder checks against the job table and
  // jobCount.
  if (!ReadHeader(walk, *Get(root, "header"), header) ||
      !ReadSkills(walk, *Get(root, "skills"), header) ||
      !ReadCalendar(walk, *Get(root, "calendar"), header) || !ReadJobs(walk, *Get(root, "jobs")) ||
      !ReadOrder(walk, *Get(root, "listOrder"), "listOrder", list) ||
      !ReadOrder(walk, *Get(root, "scheduleOrder"), "scheduleOrder", schedule)) {
    return false;
  }
  // Only checked to be a list. Its items are not looked at, since the schedule is worked out again
  // below, so edits to them have no effect.
  const JsonValue* computed = Get(root, "computed");
  if (computed != nullptr && !WantKind(walk, *computed, "computed", Kind::array)) {
    return false;
  }
  // The orders are linked only after the whole document has been read, when both are known to name
  // each job once. The schedule order must be linked before it is sorted, and sorted before the
  // schedule is computed.
  LinkListOrder(list);
  LinkScheduleOrder(schedule);
  if (!SortScheduleByPrerequisites()) {
    return Refuse(walk, "jobs", "the prerequisites make a loop");
  }
  computeSchedule();
  // The checks above look at one member or one relation at a time; this last one judges the
  // finished project as a whole, so it has to come after the schedule is computed.
  return ProjectIsConsistent() || Refuse(walk, "jobs", "not a project the program could build");
}

}  // namespace

bool ImportJson(std::string_view document, ImportResult& result) {
  // The reading fills the global project directly, so it has to start from a new one. The project
  // that was open is gone from here on, even if the import fails.
  NewProject();
  JsonValue root;
  Walk walk;
  // A parse error skips the walk, so walk.error holds the message of whichever step failed.
  if (!ParseJson(document, JsonLimits{}, root, walk.error) || !ReadDocument(walk, root)) {
    result.error = walk.error;
    // Drops the jobs and header fields read before the refusal, so a failed import leaves a new
    // project and not a half-filled one.
    NewProject();
    return false;
  }
  return true;
}
