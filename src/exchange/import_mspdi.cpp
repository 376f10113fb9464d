// The MSPDI reader: an XML project interchange document, parsed by libxml2, becomes the
// project in memory. The project's title, manager and start; the working week and the
// nonworking days of its calendar; the tasks other than summaries as jobs in file order,
// with their lengths in working time, finish-to-start links, start constraints,
// milestones, progress and fixed costs; up to nine work resources as skills with their
// assignments as manpower. Anything else is left out or approximated with a note.
// The writer's dates are the floor: where the project cannot hold a task's own schedule
// (a manual or started task, a lag or another link type, a dropped constraint, a split,
// elapsed or fractional duration, a calendar of its own) the job starts no earlier than
// the task's Start, and on the Days scale it takes the span from Start to Finish, so that
// the jobs finish when the writer has them finish. Filler (empty elements, dates that the
// task's settings make meaningless) is ignored.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "files/files.h"
#include "exchange/import_model.h"

namespace {

constexpr const char* kNamespace = "http://schemas.microsoft.com/project";
constexpr double kDefaultMinutesPerDay = 480;
constexpr double kDefaultMinutesPerWeek = 2400;
constexpr int kMinutesPerHour = 60;
constexpr int kManpowerPerUnit = 10;
constexpr int kDaysPerWeek = 7;
constexpr int kLinkFinishStart = 1;
constexpr int kConstraintAsSoonAsPossible = 0;
constexpr int kConstraintAsLateAsPossible = 1;
constexpr int kConstraintMustStartOn = 2;
constexpr int kConstraintMustFinishOn = 3;
constexpr int kConstraintStartNoEarlier = 4;
constexpr int kConstraintStartNoLater = 5;
constexpr int kConstraintFinishNoEarlier = 6;
constexpr int kConstraintFinishNoLater = 7;
constexpr int kWorkResource = 1;
constexpr int kCalendarNesting = 8;
constexpr double kRatePrecision = 0.005;  ///< rates are written to the hundredth

/// Why reading stopped; thrown nowhere, carried back as the result of each step.
struct Failure {
  std::string text;
};

/// A moment of the document: a day number and the minutes into that day.
struct Moment {
  int day = 0;
  int minutes = 0;
};

struct Link {
  long predecessor = 0;
  int type = kLinkFinishStart;
  double lag = 0;  ///< tenths of minutes
  bool crossProject = false;
};

struct Task {
  int line = 0;
  long uid = 0;
  std::string shownId;
  std::string name;
  int level = 1;
  bool summaryFlag = false;
  bool summary = false;
  int parent = -1;  ///< index of the summary the task belongs to, -1 for none
  bool milestone = false;
  bool manual = false;  ///< scheduled by hand: its dates are the writer's, not computed
  double levelingDelay = 0;
  bool hasDuration = false;
  double duration = 0;  ///< minutes
  int durationFormat = 0;
  bool hasStart = false;
  Moment start;
  bool hasFinish = false;
  Moment finish;
  bool hasActualStart = false;
  Moment actualStart;
  int constraint = kConstraintAsSoonAsPossible;
  bool hasConstraintDate = false;
  Moment constraintDate;
  bool hasDeadline = false;
  Moment deadline;
  double percent = 0;
  bool hasActualDuration = false;
  double actualDuration = 0;
  double fixedCost = 0;
  long calendar = -1;
  std::vector<Link> links;
  int job = 0;  ///< job number of a task that is not a summary
};

struct Resource {
  long uid = 0;
  long id = -1;
  std::string name;
  double rate = 0;  ///< per hour
  double work = 0;  ///< minutes, over all assignments
  int skill = 0;    ///< 1-9 when it became a skill
};

struct Assignment {
  long task = 0;
  long resource = 0;
  double units = 1;
};

/// The working time of the chosen calendar and the document's units of work.
struct WorkTime {
  double minutesPerDay = kDefaultMinutesPerDay;
  double minutesPerWeek = kDefaultMinutesPerWeek;
  int dayStart = 8 * kMinutesPerHour;  ///< a finish at or before it ends the day before
  int dayEnd = 17 * kMinutesPerHour;   ///< a start at or after it begins the next day
};

// ---------------------------------------------------------------------------------------
// Elements and their text.

/// Every element the reader reads: the parse keeps these below the root and drops the
/// rest, whatever it holds, so that the tree never costs more than the reader needs.
constexpr std::string_view kReadElements[] = {
    "ActualDuration",
    "ActualStart",
    "Alias",
    "Assignment",
    "Assignments",
    "BaseCalendarUID",
    "Calendar",
    "CalendarUID",
    "Calendars",
    "ConstraintDate",
    "ConstraintType",
    "CreationDate",
    "CrossProject",
    "DayType",
    "DayWorking",
    "Deadline",
    "Duration",
    "DurationFormat",
    "Exception",
    "Exceptions",
    "ExtendedAttribute",
    "ExtendedAttributes",
    "FieldID",
    "Finish",
    "FixedCost",
    "FromDate",
    "FromTime",
    "ID",
    "IsNull",
    "LastSaved",
    "LevelingDelay",
    "LinkLag",
    "Manager",
    "Manual",
    "Milestone",
    "MinutesPerDay",
    "MinutesPerWeek",
    "Name",
    "Occurrences",
    "OutlineLevel",
    "PercentComplete",
    "PredecessorLink",
    "PredecessorUID",
    "Project",
    "Resource",
    "ResourceUID",
    "Resources",
    "Revision",
    "StandardRate",
    "Start",
    "StartDate",
    "StatusDate",
    "Summary",
    "Task",
    "TaskUID",
    "Tasks",
    "TimePeriod",
    "Title",
    "ToDate",
    "ToTime",
    "Type",
    "UID",
    "Units",
    "Value",
    "WeekDay",
    "WeekDays",
    "Work",
    "WorkingTime",
    "WorkingTimes",
};

constexpr bool IsReadElement(std::string_view name) {
  return std::find(std::begin(kReadElements), std::end(kReadElements), name) !=
         std::end(kReadElements);
}

/// Not constexpr: naming an element that kReadElements lacks calls it while compiling,
/// which stops the compiler.
void ElementNotInReadElements() {}

/// The name of an element the reader reads, checked against kReadElements as the program
/// is compiled.
struct ElementName {
  consteval ElementName(const char* name) : text(name) {  // NOLINT: taken from literals
    if (!IsReadElement(name)) {
      ElementNotInReadElements();
    }
  }
  const char* text;
};

bool IsElement(const xmlNode* node, ElementName name) {
  return node->type == XML_ELEMENT_NODE &&
         xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name.text)) == 0;
}

std::vector<xmlNode*> Children(xmlNode* parent, ElementName name) {
  std::vector<xmlNode*> found;
  for (xmlNode* node = parent ? parent->children : nullptr; node; node = node->next) {
    if (IsElement(node, name)) {
      found.push_back(node);
    }
  }
  return found;
}

xmlNode* Child(xmlNode* parent, ElementName name) {
  for (xmlNode* node = parent ? parent->children : nullptr; node; node = node->next) {
    if (IsElement(node, name)) {
      return node;
    }
  }
  return nullptr;
}

/// The element's text as it stands, blanks included: names and titles.
std::string RawText(const xmlNode* node) {
  std::string text;
  for (const xmlNode* part = node ? node->children : nullptr; part; part = part->next) {
    if ((part->type == XML_TEXT_NODE || part->type == XML_CDATA_SECTION_NODE) && part->content) {
      text += reinterpret_cast<const char*>(part->content);
    }
  }
  return text;
}

/// The element's text without the white space around it: numbers, dates and flags.
std::string Text(const xmlNode* node) {
  std::string text = RawText(node);
  size_t first = text.find_first_not_of(" \t\r\n");
  size_t last = text.find_last_not_of(" \t\r\n");
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::string Place(const xmlNode* node) {
  return "line " + std::to_string(xmlGetLineNo(node));
}

/// The child element that holds a value: an empty element, as some writers leave a
/// field they do not use, counts as absent.
xmlNode* ValueChild(xmlNode* parent, ElementName name) {
  xmlNode* node = Child(parent, name);
  return node && !Text(node).empty() ? node : nullptr;
}

Failure BadValue(const xmlNode* node, const std::string& why) {
  return Failure{Place(node) + ": <" + reinterpret_cast<const char*>(node->name) + "> " + why};
}

/// The element's text as a number; absent elements leave the value as it is.
bool ReadNumber(xmlNode* parent, ElementName name, double& value, Failure& failure) {
  xmlNode* node = ValueChild(parent, name);
  if (!node) {
    return true;
  }
  std::string text = Text(node);
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') {
    ++begin;
  }
  double parsed = 0;
  auto [stop, error] = std::from_chars(begin, end, parsed);
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(parsed)) {
    failure = BadValue(node, "is not a number: \"" + EchoedValue(text) + "\"");
    return false;
  }
  value = parsed;
  return true;
}

bool ReadInteger(xmlNode* parent, ElementName name, long& value, Failure& failure) {
  double number = static_cast<double>(value);
  if (!ReadNumber(parent, name, number, failure)) {
    return false;
  }
  if (number != std::floor(number) || std::fabs(number) > 1e9) {
    failure = BadValue(Child(parent, name), "is not a whole number");
    return false;
  }
  value = static_cast<long>(number);
  return true;
}

bool ReadInt(xmlNode* parent, ElementName name, int& value, Failure& failure) {
  long number = value;
  bool read = ReadInteger(parent, name, number, failure);
  value = static_cast<int>(number);
  return read;
}

bool ReadFlag(xmlNode* parent, ElementName name, bool& value, Failure& failure) {
  xmlNode* node = ValueChild(parent, name);
  if (!node) {
    return true;
  }
  std::string text = Text(node);
  if (text == "1" || text == "true") {
    value = true;
  } else if (text == "0" || text == "false") {
    value = false;
  } else {
    failure = BadValue(node, "is neither 0 nor 1: \"" + EchoedValue(text) + "\"");
    return false;
  }
  return true;
}

bool ParseDigits(std::string_view text, size_t at, size_t count, int& value) {
  return at + count <= text.size() && ReadWholeNumber(text.substr(at, count), 0, 999999, value);
}

/// A date and time "2027-01-04T08:00:00" (the time may be left out) within the years the
/// project can hold. Given outOfRange, a date outside those years is set there and left
/// absent instead of stopping the import.
bool ReadMoment(xmlNode* parent, ElementName name, bool& present, Moment& moment, Failure& failure,
                bool* outOfRange = nullptr) {
  xmlNode* node = ValueChild(parent, name);
  if (!node) {
    return true;
  }
  std::string text = Text(node);
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  bool dateRead = ParseDigits(text, 0, 4, year) && text.size() >= 10 && text[4] == '-' &&
                  ParseDigits(text, 5, 2, month) && text[7] == '-' && ParseDigits(text, 8, 2, day);
  bool timeRead =
      text.size() == 10 ||
      (text.size() >= 16 && text[10] == 'T' && ParseDigits(text, 11, 2, hour) && text[13] == ':' &&
       ParseDigits(text, 14, 2, minute) && hour <= 24 && minute < 60);
  if (!dateRead || !timeRead || month < 1 || month > 12 || day < 1 ||
      day > MonthLength(month, year % 100)) {
    failure = BadValue(node, "is not a date: \"" + EchoedValue(text) + "\"");
    return false;
  }
  if ((year < kFirstYear || year > kLastYear) && outOfRange) {
    *outOfRange = true;
    return true;
  }
  if (year < kFirstYear || year > kLastYear) {
    failure = BadValue(node, "is out of range: " + EchoedValue(text) + " is not from 1977 to 2065");
    return false;
  }
  Date date{static_cast<uint8_t>(month), static_cast<uint8_t>(day),
            static_cast<uint8_t>(year % 100), 0};
  moment = Moment{DayNumber(date), hour * kMinutesPerHour + minute};
  present = true;
  return true;
}

/// An ISO 8601 duration such as "PT16H0M0S" in minutes; days and weeks count 24 hours a
/// day.
bool ReadDuration(xmlNode* parent, ElementName name, bool& present, double& minutes,
                  Failure& failure) {
  xmlNode* node = ValueChild(parent, name);
  if (!node) {
    return true;
  }
  std::string text = Text(node);
  size_t at = 0;
  bool negative = at < text.size() && text[at] == '-';
  at += negative ? 1 : 0;
  bool valid = at < text.size() && text[at] == 'P';
  ++at;
  bool inTime = false;
  double total = 0;
  while (valid && at < text.size()) {
    if (text[at] == 'T' && !inTime) {
      inTime = true;
      ++at;
      continue;
    }
    double amount = 0;
    auto [stop, error] = std::from_chars(text.data() + at, text.data() + text.size(), amount);
    if (error != std::errc() || stop == text.data() + text.size() || amount < 0) {
      valid = false;
      break;
    }
    at = static_cast<size_t>(stop - text.data());
    char unit = text[at++];
    double factor = !inTime && unit == 'W'   ? 7.0 * 24 * 60
                    : !inTime && unit == 'D' ? 24.0 * 60
                    : inTime && unit == 'H'  ? 60.0
                    : inTime && unit == 'M'  ? 1.0
                    : inTime && unit == 'S'  ? 1.0 / 60
                                             : 0;
    valid = factor > 0;
    total += amount * factor;
  }
  if (!valid || !std::isfinite(total) || total > 1e9) {
    failure = BadValue(node, "is not a duration: \"" + EchoedValue(text) + "\"");
    return false;
  }
  minutes = negative ? -total : total;
  present = true;
  return true;
}

// ---------------------------------------------------------------------------------------
// The reader's state.

struct Reader {
  const ImportOptions& options;
  ImportResult& result;
  Failure failure;
  WorkTime work;
  CalendarTables tables;
  std::vector<Task> tasks;
  std::map<long, size_t> taskByUid;
  std::vector<Resource> resources;
  std::vector<Assignment> assignments;
  std::map<std::pair<int, bool>, std::vector<int>> ends;  ///< Ends of summaries, once found
  int planEnd = 0;                                        ///< the day the last task finishes
  long calendarUid = -1;                                  ///< the project's calendar
  std::vector<int> taskOfJob;                             ///< per job number, the index of its task
  /// This program's own extended attributes (exchange.h) of each task, by the task's UID
  /// and the attribute's alias: the ExtendedAttribute element, which holds the Value.
  std::map<long, std::map<std::string, xmlNode*>> own;
  /// The document defines those attributes: it is this program's export, whose "must start
  /// on" is a fixed start and whose status date is the slip date. In a document of another
  /// tool they are a start the tool computed and the date it was written.
  bool ownDocument = false;
  int16_t directScale = -1;    ///< the scales of this program's export; -1: chosen
  int16_t manpowerScale = -1;  ///< from the amounts
  /// The project counts in weeks: asked for, or the time scale of this program's export.
  bool weeks = false;

  /// The own attribute of the task; nullptr when it has none.
  xmlNode* Own(long uid, const char* alias) const {
    const auto task = own.find(uid);
    if (task == own.end()) {
      return nullptr;
    }
    const auto value = task->second.find(alias);
    return value == task->second.end() ? nullptr : value->second;
  }

  void Note(const std::string& subject, const std::string& kind, const std::string& text) {
    AddNote(result, subject, kind, text);
  }
  /// A case that changes nothing, shown only as the count of its kind.
  void Count(const std::string& subject, const std::string& kind, const std::string& text) {
    result.notes.push_back(ImportNote{subject, kind, text, true});
  }
};

std::string TaskLabel(const Task& task) {
  std::string label =
      "task " + (task.shownId.empty() ? std::to_string(task.uid) : EchoedValue(task.shownId));
  return label + " \"" + EchoedValue(task.name) + "\"";
}

/// Minutes of the document's work time in one time unit.
double MinutesPerUnit(const Reader& reader) {
  return reader.weeks ? reader.work.minutesPerWeek : reader.work.minutesPerDay;
}

const char* UnitName(const Reader& reader) {
  return reader.weeks ? "week" : "day";
}

/// The time unit in which a task starting at the moment begins.
int StartUnit(const Reader& reader, const Moment& moment) {
  int day = moment.day + (moment.minutes >= reader.work.dayEnd ? 1 : 0);
  return UnitOfDay(reader.tables, day);
}

/// The time unit after the one in which a task finishing at the moment ends.
int FinishUnit(const Reader& reader, const Moment& moment) {
  int day = moment.day + (moment.minutes <= reader.work.dayStart ? 0 : 1);
  return UnitOfDay(reader.tables, day);
}

// ---------------------------------------------------------------------------------------
// The project and its calendar.

/// The calendars by UID, for the base calendars of derived ones.
using Calendars = std::map<long, xmlNode*>;

xmlNode* ChosenCalendar(xmlNode* root, const Calendars& calendars, Failure& failure) {
  long uid = -1;
  if (!ReadInteger(root, "CalendarUID", uid, failure)) {
    return nullptr;
  }
  auto found = calendars.find(uid);
  if (found != calendars.end()) {
    return found->second;
  }
  for (const auto& [id, calendar] : calendars) {
    if (Text(Child(calendar, "Name")) == "Standard") {
      return calendar;
    }
  }
  return calendars.empty() ? nullptr : calendars.begin()->second;
}

/// Minutes of the day since midnight of a time "09:00:00".
int TimeOfDay(const std::string& text) {
  int hour = 0;
  int minute = 0;
  if (!ParseDigits(text, 0, 2, hour) || !ParseDigits(text, 3, 2, minute)) {
    return -1;
  }
  return hour * kMinutesPerHour + minute;
}

/// Nonworking days of a calendar: day ranges, first and last day.
using DayRanges = std::vector<std::pair<int, int>>;

/// Whether a calendar day lies after every task's finish (any day, for a plan without
/// tasks), where it changes nothing.
bool AfterPlan(const Reader& reader, int day) {
  return (reader.tasks.empty() || reader.planEnd > 0) && day > reader.planEnd;
}

/// One exception period: its days, nonworking ones added to the ranges, working ones noted.
bool TakePeriod(Reader& reader, xmlNode* holder, xmlNode* period, bool working, DayRanges& off) {
  bool hasFrom = false;
  bool hasTo = false;
  Moment from;
  Moment to;
  bool outOfRange = false;
  if (!ReadMoment(period, "FromDate", hasFrom, from, reader.failure, &outOfRange) ||
      !ReadMoment(period, "ToDate", hasTo, to, reader.failure, &outOfRange)) {
    return false;
  }
  if (outOfRange) {
    reader.Count("calendar", "days off outside the years 1977 to 2065 left out",
                 Place(period) + ": days off outside the years 1977 to 2065 left out");
    return true;
  }
  if (!hasFrom) {
    return true;
  }
  int last = !hasTo ? from.day : (to.minutes == 0 && to.day > from.day ? to.day - 1 : to.day);
  if (working) {
    const std::string text = "working time on days off (" + IsoDate(dateOfDayNumber(from.day)) +
                             " to " + IsoDate(dateOfDayNumber(last)) + ") left out";
    if (last < DayNumber(project.header.startDate) || AfterPlan(reader, from.day)) {
      reader.Count("calendar", "working days outside the plan left out",
                   Place(holder) + ": " + text);
    } else {
      reader.Note("calendar, " + Place(holder), "working time on days off left out", text);
    }
    return true;
  }
  off.emplace_back(from.day, std::max(from.day, last));
  return true;
}

/// The working week and the exceptions of a calendar and of the calendars it derives from.
bool TakeCalendar(Reader& reader, xmlNode* calendar, const Calendars& calendars, int depth,
                  DayRanges& off) {
  long base = -1;
  if (!ReadInteger(calendar, "BaseCalendarUID", base, reader.failure)) {
    return false;
  }
  auto found = calendars.find(base);
  if (depth < kCalendarNesting && found != calendars.end() && found->second != calendar &&
      !TakeCalendar(reader, found->second, calendars, depth + 1, off)) {
    return false;
  }
  ProjectHeader& header = project.header;
  for (xmlNode* weekDay : Children(Child(calendar, "WeekDays"), "WeekDay")) {
    int type = 0;
    bool working = false;
    if (!ReadInt(weekDay, "DayType", type, reader.failure) ||
        !ReadFlag(weekDay, "DayWorking", working, reader.failure)) {
      return false;
    }
    if (type >= 1 && type <= kDaysPerWeek) {
      header.workingDays[type - 1] = working;
      for (xmlNode* time : Children(Child(weekDay, "WorkingTimes"), "WorkingTime")) {
        int from = TimeOfDay(Text(Child(time, "FromTime")));
        int to = TimeOfDay(Text(Child(time, "ToTime")));
        reader.work.dayStart =
            from >= 0 ? std::min(reader.work.dayStart, from) : reader.work.dayStart;
        reader.work.dayEnd = to > 0 ? std::max(reader.work.dayEnd, to) : reader.work.dayEnd;
      }
    } else if (type == 0) {
      xmlNode* period = Child(weekDay, "TimePeriod");
      if (period && !TakePeriod(reader, weekDay, period, working, off)) {
        return false;
      }
    }
  }
  for (xmlNode* exception : Children(Child(calendar, "Exceptions"), "Exception")) {
    bool working = false;
    long occurrences = 1;
    if (!ReadFlag(exception, "DayWorking", working, reader.failure) ||
        !ReadInteger(exception, "Occurrences", occurrences, reader.failure)) {
      return false;
    }
    if (occurrences > 1) {
      reader.Note("calendar, " + Place(exception), "repeating exception taken once",
                  "a repeating exception is taken for its first period only");
    }
    xmlNode* period = Child(exception, "TimePeriod");
    if (period && !TakePeriod(reader, exception, period, working, off)) {
      return false;
    }
  }
  return true;
}

bool IsWorkingWeekDay(int day) {
  return project.header.workingDays[WeekDay(dateOfDayNumber(day))];
}

void AddCalendarDate(Reader& reader, bool week, int day) {
  ProjectHeader& header = project.header;
  Date date = dateOfDayNumber(day);
  const std::string what = week ? "week off from " : "holiday ";
  if (day < DayNumber(header.startDate)) {
    reader.Count("calendar", "days off before the project start left out",
                 what + IsoDate(date) + " lies before the project start; left out");
    return;
  }
  int16_t& count = week ? header.nonworkingWeekCount : header.holidayCount;
  const Date* dates = week ? header.nonworkingWeeks : header.holidays;
  if (std::find(dates + 1, dates + 1 + count, date) != dates + 1 + count) {
    return;  // the same day off twice
  }
  if (count == kListLimit) {
    const std::string text = what + IsoDate(date) + " left out; the list holds 24 dates";
    if (AfterPlan(reader, day)) {
      reader.Count("calendar", "days off after the plan's end left out", text);
    } else {
      reader.Note("calendar", "days off beyond the 24 a list holds left out", text);
    }
    return;
  }
  if (!week && reader.weeks) {
    reader.Note("calendar", "holidays that count only on the Days scale",
                "holiday " + IsoDate(date) + " kept, but holidays count only on the Days scale");
  }
  InsertDate(week ? header.nonworkingWeeks : header.holidays, count, date);
}

/// Whether every working weekday of the seven days from `first` lies within the range.
bool WholeWeekOff(int first, int last) {
  for (int day = first; day < first + kDaysPerWeek; ++day) {
    if (day > last && IsWorkingWeekDay(day)) {
      return false;
    }
  }
  return true;
}

/// Each exception's days off: from its first day on, every seven days whose working days
/// are all off make a nonworking week from that day, and the working days left over are
/// holidays; a single day off is a holiday whatever its weekday.
void TakeDaysOff(Reader& reader, DayRanges off) {
  std::sort(off.begin(), off.end());
  for (const auto& [first, last] : off) {
    for (int day = first; day <= last;) {
      if (WholeWeekOff(day, last)) {
        AddCalendarDate(reader, true, day);
        day += kDaysPerWeek;
      } else {
        if (first == last || IsWorkingWeekDay(day)) {
          AddCalendarDate(reader, false, day);
        }
        ++day;
      }
    }
  }
}

/// The project start: StartDate, or the earliest Start or actual start of a task when that
/// lies before it or there is no StartDate (noted); today for a plan without either and
/// without tasks. The plan's end is the latest day a task finishes.
bool TakeStart(Reader& reader, xmlNode* root) {
  bool hasStart = false;
  Moment start;
  if (!ReadMoment(root, "StartDate", hasStart, start, reader.failure)) {
    return false;
  }
  int earliest = INT32_MAX;
  for (const Task& task : reader.tasks) {
    earliest = task.hasStart ? std::min(earliest, task.start.day) : earliest;
    earliest = task.hasActualStart ? std::min(earliest, task.actualStart.day) : earliest;
    reader.planEnd = task.hasFinish ? std::max(reader.planEnd, task.finish.day) : reader.planEnd;
  }
  ProjectHeader& header = project.header;
  if (!hasStart && earliest == INT32_MAX && !reader.tasks.empty()) {
    reader.failure =
        Failure{Place(root) + ": the project has no <StartDate> and its tasks no <Start>"};
    return false;
  }
  if (!hasStart && earliest == INT32_MAX) {
    reader.Note("project", "", "no <StartDate> and no tasks; the project starts today");
    return true;
  }
  if (!hasStart) {
    start.day = earliest;
    reader.Note("project", "",
                "no <StartDate>; the project starts on " + IsoDate(dateOfDayNumber(earliest)) +
                    ", when its first task starts");
  } else if (earliest < start.day) {
    reader.Note("project", "",
                "tasks start from " + IsoDate(dateOfDayNumber(earliest)) +
                    ", before its <StartDate> " + IsoDate(dateOfDayNumber(start.day)) +
                    "; the project starts on " + IsoDate(dateOfDayNumber(earliest)));
    start.day = earliest;
  }
  header.startDate = dateOfDayNumber(start.day);
  return true;
}

/// The extended attributes this program writes, where the document defines them by their
/// aliases: each task's values by its UID. Other attributes are left out unnoted.
bool ReadOwnAttributes(Reader& reader, xmlNode* root) {
  std::map<std::string, std::string> aliases;  // FieldID to alias
  for (xmlNode* definition : Children(Child(root, "ExtendedAttributes"), "ExtendedAttribute")) {
    const std::string alias = RawText(Child(definition, "Alias"));
    for (const OwnMspdiAttribute& attribute : kOwnMspdiAttributes) {
      if (alias == attribute.alias) {
        aliases[Text(Child(definition, "FieldID"))] = alias;
      }
    }
  }
  reader.ownDocument = !aliases.empty();
  if (aliases.empty()) {
    return true;
  }
  for (xmlNode* node : Children(Child(root, "Tasks"), "Task")) {
    long uid = 0;
    if (!ReadInteger(node, "UID", uid, reader.failure)) {
      return false;
    }
    for (xmlNode* value : Children(node, "ExtendedAttribute")) {
      const auto found = aliases.find(Text(Child(value, "FieldID")));
      if (found != aliases.end()) {
        reader.own[uid][found->second] = value;
      }
    }
  }
  xmlNode* timeScale = reader.Own(0, kMspdiTimeScale.alias);
  if (timeScale != nullptr) {
    reader.weeks = Text(Child(timeScale, "Value")) == "Weeks";
  }
  return true;
}

/// The holidays of a project on the Weeks scale, kept on the project summary task: dates
/// YYYYMMDD separated by blanks, each after the one before.
void TakeKeptHolidays(const Reader& reader) {
  xmlNode* kept = reader.Own(0, kMspdiHolidays.alias);
  const std::string text = kept ? Text(Child(kept, "Value")) : "";
  ProjectHeader& header = project.header;
  Date dates[kListLimit + 1];
  int16_t count = 0;
  for (size_t at = 0; at + 8 <= text.size() && count < kListLimit; at += 9) {
    int year = 0;
    int month = 0;
    int day = 0;
    if (!ParseDigits(text, at, 4, year) || !ParseDigits(text, at + 4, 2, month) ||
        !ParseDigits(text, at + 6, 2, day) || year < kFirstYear || year > kLastYear) {
      return;
    }
    const Date date{static_cast<uint8_t>(month), static_cast<uint8_t>(day),
                    static_cast<uint8_t>(year % 100), 0};
    if (!IsCalendarDate(date) || (count > 0 && DayNumber(date) <= DayNumber(dates[count]))) {
      return;
    }
    dates[++count] = date;
  }
  if (count == 0 || header.holidayCount != 0) {
    return;
  }
  std::copy(std::begin(dates), std::end(dates), std::begin(header.holidays));
  header.holidayCount = count;
}

/// A date of the project element, taken when it is given and within the years a project
/// holds.
bool ReadProjectDate(Reader& reader, xmlNode* root, ElementName name, Date& date, bool& present) {
  bool outOfRange = false;
  Moment moment;
  if (!ReadMoment(root, name, present, moment, reader.failure, &outOfRange)) {
    return false;
  }
  if (present && !outOfRange) {
    date = dateOfDayNumber(moment.day);
  }
  present = present && !outOfRange;
  return true;
}

/// The project values of this program's export that other tools' documents mean
/// otherwise: the slip date as the status date, the creation date, the revision and its
/// date, and the critical path switch from the project summary task.
bool TakeOwnProjectValues(Reader& reader, xmlNode* root) {
  if (!reader.ownDocument) {
    return true;
  }
  ProjectHeader& header = project.header;
  Date status;
  bool hasStatus = false;
  bool given = false;
  long revision = 0;
  if (!ReadProjectDate(reader, root, "StatusDate", status, hasStatus) ||
      !ReadProjectDate(reader, root, "CreationDate", header.dateStamp, given) ||
      !ReadProjectDate(reader, root, "LastSaved", header.revisionDate, given) ||
      !ReadInteger(root, "Revision", revision, reader.failure)) {
    return false;
  }
  const int unit = hasStatus ? UnitOfDay(reader.tables, DayNumber(status)) : 0;
  header.slipDate = static_cast<int16_t>(std::clamp<int>(unit, 0, kLastTimeUnit));
  header.revisionNumber = static_cast<int16_t>(std::clamp<long>(revision, 0L, kLastRevision));
  xmlNode* criticalPath = reader.Own(0, kMspdiCriticalPath.alias);
  header.findCriticalPath = criticalPath == nullptr || Text(Child(criticalPath, "Value")) != "no";
  xmlNode* manUnit = reader.Own(0, kMspdiManUnit.alias);
  if (manUnit != nullptr) {
    SetImportedText(header.manUnitName, RawText(Child(manUnit, "Value")), "project", "man-unit",
                    reader.result);
  }
  TakeKeptHolidays(reader);
  xmlNode* scales = reader.Own(0, kMspdiCostScales.alias);
  const std::string pair = scales ? Text(Child(scales, "Value")) : "";
  auto isScale = [](char ch) { return ch == '0' || ch == '3' || ch == '6'; };
  if (pair.size() == 3 && isScale(pair[0]) && pair[1] == ' ' && isScale(pair[2])) {
    reader.directScale = static_cast<int16_t>(pair[0] - '0');
    reader.manpowerScale = static_cast<int16_t>(pair[2] - '0');
  }
  return true;
}

/// The job numbers by the place of their tasks: entry k is the job of the k-th task that
/// is no summary (entry 0 is 0), as the jobs stand in list order.
std::vector<int16_t> JobsByPlace() {
  std::vector<int16_t> numbers(1, 0);
  for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
    numbers.push_back(n);
  }
  return numbers;
}

/// The schedule order of this program's export, when every job has its place and they
/// make an order the prerequisites allow; the schedule is then computed again.
void TakeOwnScheduleOrder(const Reader& reader) {
  const std::vector<int16_t> numbers = JobsByPlace();
  std::vector<int16_t> order(numbers.size() - 1, 0);
  for (const Task& task : reader.tasks) {
    if (task.summary) {
      continue;
    }
    xmlNode* place = reader.Own(task.uid, kMspdiSchedulePlace.alias);
    const std::string text = place ? Text(Child(place, "Value")) : "";
    size_t at = 0;
    for (char ch : text) {
      at = ch >= '0' && ch <= '9' && at <= order.size() ? 10 * at + static_cast<size_t>(ch - '0')
                                                        : order.size() + 1;
    }
    const size_t job = static_cast<size_t>(task.job);
    if (at < 1 || at > order.size() || order[at - 1] != 0 || job < 1 || job >= numbers.size()) {
      return;
    }
    order[at - 1] = numbers[job];
  }
  std::vector<int16_t> was;
  for (int16_t n = NextJob(JobOrder::schedule, 0); n != 0; n = NextJob(JobOrder::schedule, n)) {
    was.push_back(n);
  }
  LinkScheduleOrder(order);
  if (!ProjectIsConsistent()) {
    LinkScheduleOrder(was);
  }
  computeSchedule();
}

bool TakeProject(Reader& reader, xmlNode* root) {
  ProjectHeader& header = project.header;
  std::string title = RawText(Child(root, "Title"));
  if (title.empty()) {
    title = RawText(Child(root, "Name"));
    if (title.size() > 4 && title.substr(title.size() - 4) == ".xml") {
      title.resize(title.size() - 4);
    }
  }
  SetImportedText(header.title, title, "project", "title", reader.result);
  SetImportedText(header.leader, RawText(Child(root, "Manager")), "project", "manager",
                  reader.result);
  header.timeScale.Set(reader.weeks ? "Weeks" : "Days");
  header.manUnitName.Set("Man-" + SingularUnit(header.timeScale.View()));
  if (!ReadNumber(root, "MinutesPerDay", reader.work.minutesPerDay, reader.failure) ||
      !ReadNumber(root, "MinutesPerWeek", reader.work.minutesPerWeek, reader.failure)) {
    return false;
  }
  if (reader.work.minutesPerDay <= 0 || reader.work.minutesPerWeek <= 0) {
    reader.failure = BadValue(Child(root, "MinutesPerDay"), "must be above 0");
    return false;
  }
  if (!TakeStart(reader, root)) {
    return false;
  }
  header.revisionDate = project.today;
  for (bool& working : header.workingDays) {
    working = false;
  }
  header.holidayCount = 0;
  header.nonworkingWeekCount = 0;
  Calendars calendars;
  for (xmlNode* calendar : Children(Child(root, "Calendars"), "Calendar")) {
    long uid = 0;
    if (!ReadInteger(calendar, "UID", uid, reader.failure)) {
      return false;
    }
    calendars.emplace(uid, calendar);
  }
  xmlNode* calendar = ChosenCalendar(root, calendars, reader.failure);
  if (!reader.failure.text.empty()) {
    return false;
  }
  for (const auto& [uid, node] : calendars) {
    reader.calendarUid = node == calendar ? uid : reader.calendarUid;
  }
  DayRanges off;
  if (calendar && !TakeCalendar(reader, calendar, calendars, 0, off)) {
    return false;
  }
  if (std::none_of(std::begin(header.workingDays), std::end(header.workingDays),
                   [](bool working) { return working; })) {
    if (calendar) {
      reader.Note("calendar", "", "no working weekday; Monday to Friday taken");
    }
    for (int day = 1; day <= 5; ++day) {
      header.workingDays[day] = true;
    }
  }
  TakeDaysOff(reader, off);
  buildCalendarTables(reader.tables);
  return TakeOwnProjectValues(reader, root);
}

// ---------------------------------------------------------------------------------------
// Tasks.

bool ReadLinks(Reader& reader, xmlNode* node, Task& task) {
  for (xmlNode* linkNode : Children(node, "PredecessorLink")) {
    Link link;
    if (!ReadInteger(linkNode, "PredecessorUID", link.predecessor, reader.failure) ||
        !ReadInt(linkNode, "Type", link.type, reader.failure) ||
        !ReadNumber(linkNode, "LinkLag", link.lag, reader.failure) ||
        !ReadFlag(linkNode, "CrossProject", link.crossProject, reader.failure)) {
      return false;
    }
    task.links.push_back(link);
  }
  return true;
}

/// Dates that only filler may leave out of range (a deadline, a constraint date, an
/// actual start): such a date is left out with a note.
bool ReadTaskDate(Reader& reader, xmlNode* node, ElementName name, const Task& task, bool& present,
                  Moment& moment) {
  bool outOfRange = false;
  if (!ReadMoment(node, name, present, moment, reader.failure, &outOfRange)) {
    return false;
  }
  if (outOfRange) {
    reader.Note(TaskLabel(task), "dates outside the years 1977 to 2065 left out",
                "<" + std::string(name.text) + "> outside the years 1977 to 2065 left out");
  }
  return true;
}

/// Reads a task; skip tells a task that is no job nor summary of jobs: a null task, or the
/// project summary task (UID 0), whatever its other fields say. (Outline level 0 alone
/// does not tell it: some writers put every top-level task there; ReadTasks takes the one
/// task of level 0 that holds the others for the project summary.)
bool ReadTask(Reader& reader, xmlNode* node, bool& skip, Task& task) {
  Failure& f = reader.failure;
  task.line = static_cast<int>(xmlGetLineNo(node));
  task.shownId = Text(Child(node, "ID"));
  task.name = RawText(Child(node, "Name"));
  bool isNull = false;
  if (!ReadInteger(node, "UID", task.uid, f) || !ReadFlag(node, "IsNull", isNull, f) ||
      !ReadInt(node, "OutlineLevel", task.level, f)) {
    return false;
  }
  skip = isNull || task.uid == 0;
  if (skip) {
    return true;
  }
  double percent = 0;
  if (!ReadFlag(node, "Summary", task.summaryFlag, f) ||
      !ReadFlag(node, "Milestone", task.milestone, f) ||
      !ReadFlag(node, "Manual", task.manual, f) ||
      !ReadDuration(node, "Duration", task.hasDuration, task.duration, f) ||
      !ReadInt(node, "DurationFormat", task.durationFormat, f) ||
      !ReadMoment(node, "Start", task.hasStart, task.start, f) ||
      !ReadMoment(node, "Finish", task.hasFinish, task.finish, f) ||
      !ReadTaskDate(reader, node, "ActualStart", task, task.hasActualStart, task.actualStart) ||
      !ReadInt(node, "ConstraintType", task.constraint, f) ||
      !ReadTaskDate(reader, node, "Deadline", task, task.hasDeadline, task.deadline) ||
      !ReadNumber(node, "PercentComplete", percent, f) ||
      !ReadDuration(node, "ActualDuration", task.hasActualDuration, task.actualDuration, f) ||
      !ReadNumber(node, "FixedCost", task.fixedCost, f) ||
      !ReadNumber(node, "LevelingDelay", task.levelingDelay, f) ||
      !ReadInteger(node, "CalendarUID", task.calendar, f) || !ReadLinks(reader, node, task)) {
    return false;
  }
  // A constraint date under "as soon as possible" or "as late as possible" means nothing.
  bool dated = task.constraint != kConstraintAsSoonAsPossible &&
               task.constraint != kConstraintAsLateAsPossible;
  if (dated && !ReadTaskDate(reader, node, "ConstraintDate", task, task.hasConstraintDate,
                             task.constraintDate)) {
    return false;
  }
  if (percent < 0 || percent > 100) {
    f = BadValue(Child(node, "PercentComplete"), "is out of range: not from 0 to 100");
    return false;
  }
  if (task.fixedCost < 0) {
    f = BadValue(Child(node, "FixedCost"), "is out of range: below 0");
    return false;
  }
  task.percent = percent;
  return true;
}

/// The one task of outline level 0 that comes first, with every other task at a deeper
/// level, is the project summary, whatever its Summary flag says: left out.
void DropProjectSummary(Reader& reader) {
  std::vector<Task>& tasks = reader.tasks;
  bool holdsAll =
      tasks.size() > 1 && tasks.front().level == 0 &&
      std::all_of(tasks.begin() + 1, tasks.end(), [](const Task& task) { return task.level > 0; });
  if (!holdsAll) {
    return;
  }
  tasks.erase(tasks.begin());
  reader.taskByUid.clear();
  for (size_t i = 0; i < tasks.size(); ++i) {
    reader.taskByUid.emplace(tasks[i].uid, i);
  }
}

/// The tasks in file order, null tasks left out; summaries are the tasks marked so and
/// those followed by a task of a deeper outline level. Jobs are numbered in file order.
bool ReadTasks(Reader& reader, xmlNode* root) {
  for (xmlNode* node : Children(Child(root, "Tasks"), "Task")) {
    Task task;
    bool skip = false;
    if (!ReadTask(reader, node, skip, task)) {
      return false;
    }
    if (skip) {
      continue;
    }
    if (!reader.taskByUid.emplace(task.uid, reader.tasks.size()).second) {
      reader.failure = Failure{"line " + std::to_string(task.line) + ": a second task with UID " +
                               std::to_string(task.uid)};
      return false;
    }
    reader.tasks.push_back(task);
  }
  DropProjectSummary(reader);
  std::vector<int> open;  // the summaries enclosing the current task, outermost first
  for (size_t i = 0; i < reader.tasks.size(); ++i) {
    Task& task = reader.tasks[i];
    while (!open.empty() && reader.tasks[static_cast<size_t>(open.back())].level >= task.level) {
      open.pop_back();
    }
    task.parent = open.empty() ? -1 : open.back();
    bool deeperNext = i + 1 < reader.tasks.size() && reader.tasks[i + 1].level > task.level;
    task.summary = task.summaryFlag || deeperNext;
    if (task.summary) {
      open.push_back(static_cast<int>(i));
    }
  }
  int jobs = 0;
  reader.taskOfJob.assign(1, -1);
  for (size_t i = 0; i < reader.tasks.size(); ++i) {
    Task& task = reader.tasks[i];
    task.job = task.summary ? 0 : ++jobs;
    if (!task.summary) {
      reader.taskOfJob.push_back(static_cast<int>(i));
    }
  }
  if (jobs > project.jobCapacity) {
    reader.failure = Failure{FileErrorMessage(kNoRoomInMemory) + ": " + std::to_string(jobs) +
                             " tasks, at most " + std::to_string(project.jobCapacity)};
    return false;
  }
  return true;
}

/// Whether the task lies within the summary, at any depth.
bool IsWithin(const Reader& reader, int task, int summary) {
  for (int at = reader.tasks[static_cast<size_t>(task)].parent; at >= 0;
       at = reader.tasks[static_cast<size_t>(at)].parent) {
    if (at == summary) {
      return true;
    }
  }
  return false;
}

/// The task and the summaries around it up to (not including) the summary.
std::vector<int> ChainBelow(const Reader& reader, int task, int summary) {
  std::vector<int> chain;
  for (int at = task; at >= 0 && at != summary; at = reader.tasks[static_cast<size_t>(at)].parent) {
    chain.push_back(at);
  }
  return chain;
}

int TaskIndex(const Reader& reader, long uid) {
  auto found = reader.taskByUid.find(uid);
  return found == reader.taskByUid.end() ? -1 : static_cast<int>(found->second);
}

/// The jobs that begin a task: the task itself, or for a summary the jobs within it that
/// wait for nothing else within it.
std::vector<int> FindEnds(const Reader& reader, int task, bool starts) {
  const Task& t = reader.tasks[static_cast<size_t>(task)];
  if (!t.summary) {
    return {t.job};
  }
  std::vector<int> jobs;
  for (size_t i = 0; i < reader.tasks.size(); ++i) {
    int leaf = static_cast<int>(i);
    if (reader.tasks[i].summary || !IsWithin(reader, leaf, task)) {
      continue;
    }
    std::vector<int> chain = ChainBelow(reader, leaf, task);
    bool linkedInside = false;
    if (starts) {
      for (int member : chain) {
        for (const Link& link : reader.tasks[static_cast<size_t>(member)].links) {
          int p = TaskIndex(reader, link.predecessor);
          linkedInside = linkedInside || (p >= 0 && IsWithin(reader, p, task));
        }
      }
    } else {
      for (size_t j = 0; j < reader.tasks.size() && !linkedInside; ++j) {
        if (!IsWithin(reader, static_cast<int>(j), task)) {
          continue;
        }
        for (const Link& link : reader.tasks[j].links) {
          int p = TaskIndex(reader, link.predecessor);
          linkedInside = linkedInside || std::find(chain.begin(), chain.end(), p) != chain.end();
        }
      }
    }
    if (!linkedInside) {
      jobs.push_back(reader.tasks[i].job);
    }
  }
  return jobs;
}

/// Ends, each summary's found once.
const std::vector<int>& Ends(Reader& reader, int task, bool starts) {
  auto key = std::make_pair(task, starts);
  auto found = reader.ends.find(key);
  if (found == reader.ends.end()) {
    found = reader.ends.emplace(key, FindEnds(reader, task, starts)).first;
  }
  return found->second;
}

const char* LinkTypeName(int type) {
  switch (type) {
    case 0:
      return "finish-to-finish";
    case 1:
      return "finish-to-start";
    case 2:
      return "start-to-finish";
    case 3:
      return "start-to-start";
    default:
      return "unknown";
  }
}

/// Holds the job no earlier than the task's Start, the writer's date, as its earliest
/// start: for a task whose own schedule the project cannot hold. The words the note of the
/// case ends with; empty when the task has no Start the project can hold.
std::string HoldAtStart(const Reader& reader, const Task& task, JobRecord& job) {
  const int unit = task.hasStart ? StartUnit(reader, task.start) : -1;
  if (unit < 0 || unit > kLastTimeUnit) {
    return "";
  }
  job.earliestStart = std::max(job.earliestStart, static_cast<int16_t>(unit));
  return "; it starts no earlier than its Start " + IsoDate(dateOfTimeUnit(reader.tables, unit));
}

/// Whether the writer's own dates start the task before its predecessor ends, so that the
/// link taken as finish-to-start would move it (Days scale; on Weeks tasks share a unit).
bool WriterOverlaps(const Reader& reader, const Task& before, const Task& after) {
  return !reader.weeks && before.hasFinish && after.hasStart &&
         FinishUnit(reader, before.finish) > StartUnit(reader, after.start);
}

/// The note and the holds of a link the project cannot keep as it is: one the writer's
/// dates overlap is left out; another type becomes finish-to-start and a lag is left out.
/// The jobs that begin the task are held at their Starts. False when the link is left out.
bool TakeLinkKind(Reader& reader, const Link& link, const Task& from, const Task& task,
                  const std::vector<int>& after, std::vector<ImportJob>& jobs) {
  const bool overlaps = WriterOverlaps(reader, from, task);
  if (link.type == kLinkFinishStart && link.lag == 0 && !overlaps) {
    return true;
  }
  std::string hold;
  for (int job : after) {
    const Task& own = reader.tasks[static_cast<size_t>(reader.taskOfJob[static_cast<size_t>(job)])];
    std::string words = HoldAtStart(reader, own, jobs[static_cast<size_t>(job) - 1].record);
    hold = &own == &task ? words : hold;
  }
  const std::string type = LinkTypeName(link.type);
  const std::string label = TaskLabel(task);
  const std::string other = TaskLabel(from);
  if (overlaps) {
    reader.Note(label, "link its writer's dates overlap left out",
                type + " link from " + other + " left out: the writer starts it before " + other +
                    " ends" + hold);
    return false;
  }
  if (link.type != kLinkFinishStart) {
    reader.Note(label, type + " link taken as finish-to-start",
                type + " link from " + other + " taken as finish-to-start" + hold);
  }
  if (link.lag != 0) {
    reader.Note(label, "lag on a link left out",
                "lag of " + Counted(link.lag / 10 / MinutesPerUnit(reader), UnitName(reader)) +
                    " on the link from " + other + " left out" + hold);
  }
  return true;
}

/// The prerequisites of every job from the links: a link to or from a summary is handed to
/// the jobs that begin or end it; what TakeLinkKind cannot keep is noted.
void TakeLinks(Reader& reader, std::vector<ImportJob>& jobs) {
  for (size_t i = 0; i < reader.tasks.size(); ++i) {
    const Task& task = reader.tasks[i];
    std::string label = TaskLabel(task);
    for (const Link& link : task.links) {
      int p = TaskIndex(reader, link.predecessor);
      if (link.crossProject || p < 0) {
        reader.Note(label, "link from outside the project left out",
                    "link from task UID " + std::to_string(link.predecessor) +
                        " outside the project left out");
        continue;
      }
      const Task& from = reader.tasks[static_cast<size_t>(p)];
      if (IsWithin(reader, static_cast<int>(i), p) || IsWithin(reader, p, static_cast<int>(i))) {
        reader.Note(label, "link between a summary and its own tasks left out",
                    "link from " + TaskLabel(from) + ", which holds it or is held by it, left out");
        continue;
      }
      const std::vector<int> before = Ends(reader, p, false);
      const std::vector<int> after = Ends(reader, static_cast<int>(i), true);
      if (before.empty() || after.empty()) {
        reader.Note(label, "link to a summary without tasks left out",
                    "link from " + TaskLabel(from) + " left out; a summary without tasks");
      }
      if (!TakeLinkKind(reader, link, from, task, after, jobs)) {
        continue;
      }
      for (int job : after) {
        for (int prereq : before) {
          jobs[static_cast<size_t>(job) - 1].prereqs.push_back(prereq);
        }
      }
    }
  }
}

bool IsElapsed(const Task& task) {
  return task.durationFormat % 2 == 0 && task.durationFormat >= 4 && task.durationFormat != 20 &&
         task.durationFormat <= 44;
}

/// The time units an elapsed duration covers: the working ones of the calendar time from
/// the task's Start (or the project start) on.
double ElapsedUnits(const Reader& reader, const Task& task) {
  constexpr int kMinutesPerDay = 24 * kMinutesPerHour;
  const Moment from = task.hasStart
                          ? task.start
                          : Moment{DayNumber(project.header.startDate), reader.work.dayStart};
  const double minutes = from.minutes + task.duration;
  const int days = static_cast<int>(std::floor(minutes / kMinutesPerDay));
  const Moment to{from.day + days, static_cast<int>(std::lround(minutes)) - days * kMinutesPerDay};
  const int last = FinishUnit(reader, to);
  return last < 0 ? kLongestJob + 1 : std::max(0, last - StartUnit(reader, from));
}

/// Whether the task keeps a calendar other than the project's.
bool HasOwnCalendar(const Reader& reader, const Task& task) {
  return task.calendar >= 0 && task.calendar != reader.calendarUid;
}

/// The length of a task in whole time units: its duration, rounded up, in working time
/// (an elapsed one counts the working units it covers), or without one the working time
/// from its Start to its Finish. On the Days scale a task whose span from Start to Finish
/// differs from that (split, on a calendar of its own, rounded up) takes the span, so that
/// it finishes when the writer has it finish. Each case is noted, and the job held at its
/// Start.
bool TakeLength(Reader& reader, const Task& task, const std::string& label, JobRecord& job) {
  double units = 0;
  const bool elapsed = task.hasDuration && IsElapsed(task);
  if (task.hasDuration && task.duration < 0) {
    reader.failure =
        Failure{"line " + std::to_string(task.line) + ": " + label + " has a duration below 0"};
    return false;
  }
  const int first = task.hasStart ? StartUnit(reader, task.start) : -1;
  const int last = task.hasFinish ? FinishUnit(reader, task.finish) : -1;
  const int span = first >= 0 && last >= 0 ? std::max(0, last - first) : 0;
  const bool spanned = !reader.weeks && first >= 0 && last >= 0;
  if (elapsed) {
    units = ElapsedUnits(reader, task);
  } else if (task.hasDuration) {
    units = task.duration / MinutesPerUnit(reader);
  } else {
    units = span;
  }
  double rounded = std::ceil(units - 1e-9);
  const bool fractional = std::fabs(rounded - units) > 1e-9;
  const bool takesSpan = spanned && span != rounded;
  const std::string spanWords =
      "its span from Start to Finish, " + Counted(span, UnitName(reader)) + ", taken as the length";
  if (HasOwnCalendar(reader, task)) {
    reader.Note(label, "calendar of a task left out",
                "calendar of its own left out" +
                    (takesSpan ? "; " + spanWords : "; the project's calendar counts") +
                    HoldAtStart(reader, task, job));
  } else if (elapsed) {
    reader.Note(
        label, "elapsed duration counted in working time",
        "elapsed duration of " + Counted(task.duration / (24.0 * kMinutesPerHour), "day") +
            " taken as the " +
            Counted(takesSpan ? span : rounded, std::string("working ") + UnitName(reader)) +
            " it covers" + HoldAtStart(reader, task, job));
  } else if (fractional) {
    reader.Note(label, "fractional duration rounded",
                "duration of " + Counted(units, UnitName(reader)) +
                    (takesSpan ? "; " + spanWords : " rounded up to " + NumberText(rounded)) +
                    HoldAtStart(reader, task, job));
  } else if (takesSpan) {
    reader.Note(label, "length taken from Start to Finish",
                std::string(span > rounded ? "split, or its dates span more than its duration; "
                                           : "its dates span less than its duration; ") +
                    spanWords + HoldAtStart(reader, task, job));
  }
  rounded = takesSpan ? span : rounded;
  if (rounded > kLongestJob) {
    reader.Note(label, "length held at 999",
                "length of " + Counted(rounded, UnitName(reader)) +
                    " held at 999, the longest a job takes");
    rounded = kLongestJob;
  }
  job.length = static_cast<int16_t>(rounded);
  return true;
}

/// A time unit for a field of at most four digits; out of range stops the import.
bool TimeUnitField(Reader& reader, const Task& task, const std::string& label, const char* what,
                   int unit, int16_t& field) {
  if (unit < 0 || unit > kLastTimeUnit) {
    reader.failure = Failure{"line " + std::to_string(task.line) + ": " + label + ": " + what +
                             " is out of range (beyond time unit 9999)"};
    return false;
  }
  field = static_cast<int16_t>(unit);
  return true;
}

/// A time unit for a date the job can do without (a constraint, a deadline): one beyond
/// what the field holds is left out with a note.
void OptionalUnitField(Reader& reader, const std::string& label, const char* what, int unit,
                       int16_t& field) {
  if (unit < 0 || unit > kLastTimeUnit) {
    reader.Note(label, "dates beyond time unit 9999 left out",
                std::string(what) + " beyond time unit 9999 left out");
    return;
  }
  field = static_cast<int16_t>(unit);
}

/// The constraint of a task or of the summaries around it, as earliest start or deadline.
void TakeConstraint(Reader& reader, const Task& task, const Task& leaf, JobRecord& job) {
  const std::string label = TaskLabel(task);
  // A constraint the project cannot hold keeps the job at the writer's Start.
  auto hold = [&] {
    std::string words = HoldAtStart(reader, leaf, job);
    return &task == &leaf ? words : "; the tasks within start no earlier than their Starts";
  };
  if (task.constraint == kConstraintAsLateAsPossible) {
    reader.Note(label, "\"as late as possible\" left out",
                "\"as late as possible\" left out" + hold());
    return;
  }
  if (!task.hasConstraintDate || task.constraint == kConstraintAsSoonAsPossible) {
    return;
  }
  const Moment& date = task.constraintDate;
  switch (task.constraint) {
    case kConstraintMustStartOn:
      if (reader.ownDocument) {
        // The fixed start of a job of this program's export.
        OptionalUnitField(reader, label, "start constraint", StartUnit(reader, date),
                          job.scheduledStart);
        return;
      }
      reader.Note(label, "\"must start on\" taken as \"start no earlier than\"",
                  "\"must start on\" taken as \"start no earlier than\"");
      [[fallthrough]];
    case kConstraintStartNoEarlier: {
      int16_t unit = 0;
      OptionalUnitField(reader, label, "start constraint", StartUnit(reader, date), unit);
      job.earliestStart = std::max(job.earliestStart, unit);
      return;
    }
    case kConstraintFinishNoEarlier: {
      reader.Note(label, "\"finish no earlier than\" taken as a start",
                  "\"finish no earlier than\" taken as a start no earlier than its "
                  "date less the length");
      const int finish = FinishUnit(reader, date);
      int16_t start = 0;
      OptionalUnitField(reader, label, "finish constraint",
                        finish < 0 ? finish : std::max(0, finish - job.length), start);
      job.earliestStart = std::max(job.earliestStart, start);
      return;
    }
    case kConstraintMustFinishOn:
    case kConstraintFinishNoLater:
      reader.Note(label, "finish constraint taken as the deadline",
                  "finish constraint taken as the deadline" + hold());
      OptionalUnitField(reader, label, "finish constraint", FinishUnit(reader, date), job.deadline);
      return;
    case kConstraintStartNoLater:
      reader.Note(label, "\"start no later than\" left out",
                  "\"start no later than\" left out" + hold());
      return;
    default:
      reader.Note(label, "constraint of unknown type left out",
                  "constraint of type " + std::to_string(task.constraint) + " left out" + hold());
      return;
  }
}

/// A started task (some of it done, not all) is fixed at its actual start, and held at its
/// Start.
bool TakeActualStart(Reader& reader, const Task& task, const std::string& label, JobRecord& job) {
  if (!task.hasActualStart) {
    return true;
  }
  if (!TimeUnitField(reader, task, label, "actual start", StartUnit(reader, task.actualStart),
                     job.scheduledStart)) {
    return false;
  }
  reader.Note(label, "started task fixed at its actual start",
              "started " + IsoDate(dateOfTimeUnit(reader.tables, job.scheduledStart)) +
                  ": its start fixed there, " + Counted(job.workDone, UnitName(reader)) +
                  " of work done" + HoldAtStart(reader, task, job));
  return true;
}

/// Progress: percent complete as work done, all of it as a completed job that keeps its
/// start; a started task keeps its actual start as its fixed start.
bool TakeProgress(Reader& reader, const Task& task, const std::string& label, JobRecord& job) {
  if (task.percent <= 0) {
    return true;  // an actual start without progress, as some writers give every task
  }
  if (task.percent >= 100) {
    job.completed = true;
    job.workDone = job.length;
    const Moment& start = task.hasActualStart ? task.actualStart : task.start;
    return !(task.hasStart || task.hasActualStart) ||
           TimeUnitField(reader, task, label, "start", StartUnit(reader, start), job.earlyStart);
  }
  // A percentage is taken up: one cut down from the work done gives that work back.
  double done = task.hasActualDuration ? task.actualDuration / MinutesPerUnit(reader)
                                       : task.percent * job.length / 100;
  int units = static_cast<int>(std::ceil(done - 1e-9));
  job.workDone = static_cast<int16_t>(std::clamp(units, 0, std::max(0, job.length - 1)));
  return TakeActualStart(reader, task, label, job);
}

/// A milestone marks the end of its task, or what this program's own attribute says; the
/// earliest start of a task with a fixed start, and whether levelling chose that start, are
/// in own attributes too.
bool TakeMilestoneAndEarliestStart(Reader& reader, const Task& task, const std::string& label,
                                   JobRecord& job) {
  xmlNode* levelledNode = reader.Own(task.uid, kMspdiLevelled.alias);
  job.levelled = levelledNode != nullptr && Text(Child(levelledNode, "Value")) == "yes";
  xmlNode* marksNode = reader.Own(task.uid, kMspdiMilestoneMarks.alias);
  const std::string marks = marksNode ? Text(Child(marksNode, "Value")) : "end";
  job.milestoneAtEnd = task.milestone && marks != "start";
  job.milestoneAtStart = task.milestone && (marks == "start" || marks == "both");
  bool hasEarliest = false;
  Moment earliest;
  xmlNode* earliestNode = reader.Own(task.uid, kMspdiEarliestStart.alias);
  if (!earliestNode || !ReadMoment(earliestNode, "Value", hasEarliest, earliest, reader.failure)) {
    return earliestNode == nullptr;
  }
  return !hasEarliest || TimeUnitField(reader, task, label, "earliest start",
                                       StartUnit(reader, earliest), job.earliestStart);
}

bool TakeJobs(Reader& reader, std::vector<ImportJob>& jobs) {
  std::set<int> noted;  // summaries whose constraint has been noted
  for (const Task& task : reader.tasks) {
    std::string label = TaskLabel(task);
    if (task.summary) {
      if (task.fixedCost > 0) {
        reader.Note(label, "fixed cost of a summary task left out",
                    "fixed cost of a summary task left out");
      }
      continue;
    }
    ImportJob imported;
    imported.label = label;
    JobRecord& job = imported.record;
    SetImportedText(job.name, task.name, label, "name", reader.result);
    if (!TakeLength(reader, task, label, job)) {
      return false;
    }
    // This program's export keeps the job numbers as the tasks' UIDs.
    if (reader.ownDocument && task.uid >= 1 && task.uid <= kMaxJobCount) {
      job.number = static_cast<int16_t>(task.uid);
    }
    if (!TakeMilestoneAndEarliestStart(reader, task, label, job)) {
      return false;
    }
    if (task.manual) {
      reader.Note(label, "manually scheduled task held at its Start",
                  "manually scheduled" + HoldAtStart(reader, task, job));
    }
    if (task.levelingDelay > 0) {
      reader.Note(label, "levelling delay held at the Start",
                  "levelling delay" + HoldAtStart(reader, task, job));
    }
    for (int at = static_cast<int>(&task - reader.tasks.data()); at >= 0;
         at = reader.tasks[static_cast<size_t>(at)].parent) {
      const Task& holder = reader.tasks[static_cast<size_t>(at)];
      // A summary's constraint holds for every task within it; its notes are given once.
      size_t notesBefore = reader.result.notes.size();
      TakeConstraint(reader, holder, task, job);
      if (holder.summary && !noted.insert(at).second) {
        reader.result.notes.resize(notesBefore);
      }
    }
    // The deadline is the earlier of the task's own and a finish constraint's.
    int16_t deadline = 0;
    if (task.hasDeadline) {
      OptionalUnitField(reader, label, "deadline", FinishUnit(reader, task.deadline), deadline);
    }
    if (deadline > 0 && (job.deadline == 0 || deadline < job.deadline)) {
      job.deadline = deadline;
    }
    if (!TakeProgress(reader, task, label, job)) {
      return false;
    }
    jobs.push_back(imported);
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Resources and assignments.

bool ReadResources(Reader& reader, xmlNode* root) {
  Failure& f = reader.failure;
  for (xmlNode* node : Children(Child(root, "Resources"), "Resource")) {
    Resource resource;
    int type = kWorkResource;
    if (!ReadInteger(node, "UID", resource.uid, f) || !ReadInteger(node, "ID", resource.id, f) ||
        !ReadInt(node, "Type", type, f) || !ReadNumber(node, "StandardRate", resource.rate, f)) {
      return false;
    }
    resource.name = RawText(Child(node, "Name"));
    if (resource.rate < 0) {
      f = BadValue(Child(node, "StandardRate"), "is out of range: below 0");
      return false;
    }
    if (type != kWorkResource) {
      reader.Note("resource \"" + EchoedValue(resource.name) + "\"",
                  "resource that is not a work resource left out",
                  "not a work resource; left out with its assignments");
      continue;
    }
    reader.resources.push_back(resource);
  }
  for (xmlNode* node : Children(Child(root, "Assignments"), "Assignment")) {
    Assignment assignment;
    bool hasWork = false;
    double work = 0;
    if (!ReadInteger(node, "TaskUID", assignment.task, f) ||
        !ReadInteger(node, "ResourceUID", assignment.resource, f) ||
        !ReadNumber(node, "Units", assignment.units, f) ||
        !ReadDuration(node, "Work", hasWork, work, f)) {
      return false;
    }
    if (assignment.units < 0) {
      f = BadValue(Child(node, "Units"), "is out of range: below 0");
      return false;
    }
    int task = TaskIndex(reader, assignment.task);
    for (Resource& resource : reader.resources) {
      if (resource.uid == assignment.resource && task >= 0) {
        resource.work += hasWork ? work : 0;
      }
    }
    reader.assignments.push_back(assignment);
  }
  return true;
}

/// Up to nine resources with the most work become skills: numbered by their IDs when those
/// are nine or fewer different numbers from 1 to 9, else in file order.
void ChooseSkills(Reader& reader, const std::vector<ImportJob>& jobs) {
  for (Resource& resource : reader.resources) {
    if (resource.work > 0) {
      continue;
    }
    for (const Assignment& assignment : reader.assignments) {
      int task = TaskIndex(reader, assignment.task);
      if (assignment.resource == resource.uid && task >= 0 &&
          !reader.tasks[static_cast<size_t>(task)].summary) {
        resource.work += assignment.units *
                         jobs[static_cast<size_t>(reader.tasks[static_cast<size_t>(task)].job) - 1]
                             .record.length;
      }
    }
  }
  std::vector<size_t> order(reader.resources.size());
  for (size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
  }
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return reader.resources[a].work > reader.resources[b].work;
  });
  std::vector<size_t> chosen;
  for (size_t i = 0; i < order.size(); ++i) {
    Resource& resource = reader.resources[order[i]];
    if (resource.name.empty() && resource.work <= 0) {
      continue;  // an empty placeholder resource carries nothing
    }
    if (chosen.size() == kSkillCount) {
      reader.Note("resource \"" + EchoedValue(resource.name) + "\"",
                  "resource beyond the ninth left out",
                  "left out with its assignments; there are nine skills");
      continue;
    }
    chosen.push_back(order[i]);
  }
  std::sort(chosen.begin(), chosen.end());
  std::set<long> ids;
  for (size_t i : chosen) {
    long id = reader.resources[i].id;
    if (id >= 1 && id <= kSkillCount) {
      ids.insert(id);
    }
  }
  bool byId = ids.size() == chosen.size();
  for (size_t k = 0; k < chosen.size(); ++k) {
    Resource& resource = reader.resources[chosen[k]];
    resource.skill = byId ? static_cast<int>(resource.id) : static_cast<int>(k) + 1;
  }
}

void TakeSkills(Reader& reader, std::vector<ImportJob>& jobs) {
  ChooseSkills(reader, jobs);
  ProjectHeader& header = project.header;
  double hours = MinutesPerUnit(reader) / kMinutesPerHour;
  std::vector<double> salaries;
  for (const Resource& resource : reader.resources) {
    if (resource.skill > 0) {
      salaries.push_back(resource.rate * hours);
    }
  }
  header.manpowerCostScale =
      reader.manpowerScale >= 0 ? reader.manpowerScale : ChooseCostScale(salaries, 0);
  header.manpowerCostUnit.Set(CostUnitText(header.manpowerCostScale));
  for (const Resource& resource : reader.resources) {
    if (resource.skill == 0) {
      continue;
    }
    SkillRecord& skill = header.skills[resource.skill];
    std::string label = "resource \"" + EchoedValue(resource.name) + "\"";
    SetImportedText(skill.title, resource.name, label, "name", reader.result);
    skill.salary = ScaledAmount(resource.rate * hours, header.manpowerCostScale, label, "salary",
                                reader.result, kRatePrecision * hours);
  }
  for (const Assignment& assignment : reader.assignments) {
    int task = TaskIndex(reader, assignment.task);
    auto resource = std::find_if(reader.resources.begin(), reader.resources.end(),
                                 [&](const Resource& r) { return r.uid == assignment.resource; });
    if (task < 0 || resource == reader.resources.end() || resource->skill == 0) {
      continue;  // noted with the resource, or an assignment without a resource
    }
    const Task& t = reader.tasks[static_cast<size_t>(task)];
    if (t.summary) {
      reader.Note(
          TaskLabel(t), "assignment to a summary task left out",
          "assignment of \"" + EchoedValue(resource->name) + "\" to a summary task left out");
      continue;
    }
    ImportJob& job = jobs[static_cast<size_t>(t.job) - 1];
    double tenths = assignment.units * kManpowerPerUnit;
    int16_t& manpower = job.record.manpower[resource->skill - 1];
    double total = manpower + std::round(tenths);
    if (std::fabs(std::round(tenths) - tenths) > 1e-6) {
      reader.Note(job.label, "manpower rounded to tenths",
                  "manpower of " + NumberText(tenths / kManpowerPerUnit) + " rounded to tenths");
    }
    if (total > kMostManpower) {
      reader.Note(job.label, "manpower above 999.9", "manpower above 999.9 held at 999.9");
      total = kMostManpower;
    }
    manpower = static_cast<int16_t>(total);
  }
}

void TakeCosts(Reader& reader, std::vector<ImportJob>& jobs) {
  std::vector<double> costs;
  for (const Task& task : reader.tasks) {
    if (!task.summary) {
      costs.push_back(task.fixedCost);
    }
  }
  ProjectHeader& header = project.header;
  header.directCostScale = reader.directScale >= 0 ? reader.directScale : ChooseCostScale(costs, 3);
  header.directCostUnit.Set(CostUnitText(header.directCostScale));
  for (const Task& task : reader.tasks) {
    if (!task.summary) {
      ImportJob& job = jobs[static_cast<size_t>(task.job) - 1];
      job.record.directCost = ScaledAmount(task.fixedCost, header.directCostScale, job.label,
                                           "fixed cost", reader.result);
    }
  }
}

/// After the computation: a job the writer starts later than its links and constraints
/// require (a gap the writer left, levelling, a calendar the project cannot hold) is held
/// at its Start, noted, and the schedule computed again, until no job starts before the
/// writer has it start.
void HoldLaterStarts(Reader& reader) {
  // The jobs stand in list order as their tasks do; their numbers need not be their places.
  const std::vector<int16_t> numbers = JobsByPlace();
  std::vector<bool> held(reader.taskOfJob.size(), false);
  for (bool moved = true; moved;) {
    moved = false;
    for (size_t n = 1; n < reader.taskOfJob.size() && n < numbers.size(); ++n) {
      const Task& task = reader.tasks[static_cast<size_t>(reader.taskOfJob[n])];
      JobRecord& job = JobAt(numbers[n]);
      const int unit = task.hasStart ? StartUnit(reader, task.start) : -1;
      if (held[n] || job.completed || unit <= job.earlyStart || unit > kLastTimeUnit) {
        continue;
      }
      held[n] = true;
      moved = true;
      job.earliestStart = static_cast<int16_t>(unit);
      reader.Note(TaskLabel(task), "start held later than its links require",
                  "starts on its Start " + IsoDate(dateOfTimeUnit(reader.tables, unit)) +
                      ", later than its links require, as the writer planned");
    }
    if (moved) {
      computeSchedule();
    }
  }
  project.header.projectChanged = false;
}

// ---------------------------------------------------------------------------------------
// The document.

struct DocumentDeleter {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct ContextDeleter {
  void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

// Reading within bounds. Before libxml2 sees a byte, a scan counts the attributes of every
// start tag, since libxml2 checks them for duplicates pair by pair. libxml2 then parses with
// handlers of ours that build the tree the reader reads: the elements of kReadElements
// below the root, each with at most kKeptText bytes of its text; every other element is
// passed over with what it holds. Elements are counted, and the tasks as each one ends, so
// that a document no project can hold is refused where it is read, and a larger tree than
// the reader needs is never built.

constexpr size_t kMostAttributes = 64;          ///< on one start tag
constexpr size_t kMostElements = 1000000;       ///< in the document
constexpr size_t kMostKeptElements = 100000;    ///< of those the reader reads
constexpr int kKeptText = 1024;                 ///< bytes of an element's text
constexpr unsigned kLargestLineNumber = 65535;  ///< the most a tree node holds
constexpr size_t kPushedPiece = 64u << 10;      ///< bytes handed to the parser at a time

/// Refuses a start tag of more than kMostAttributes attributes (the '=' outside quotes
/// within it), without parsing it; comments, CDATA sections, processing instructions and
/// declarations are passed over.
bool AttributesWithinBounds(std::string_view document, Failure& failure) {
  auto skipTo = [&](size_t from, std::string_view end) {
    const size_t found = document.find(end, from);
    return found == std::string_view::npos ? document.size() : found + end.size();
  };
  size_t at = 0;
  while ((at = document.find('<', at)) != std::string_view::npos) {
    const std::string_view rest = document.substr(at);
    if (rest.starts_with("<!--")) {
      at = skipTo(at + 4, "-->");
    } else if (rest.starts_with("<![CDATA[")) {
      at = skipTo(at + 9, "]]>");
    } else if (rest.starts_with("<?")) {
      at = skipTo(at + 2, "?>");
    } else if (rest.starts_with("<!") || rest.starts_with("</")) {
      at = skipTo(at + 2, ">");
    } else {
      size_t attributes = 0;
      char quote = 0;
      const size_t tag = at;
      for (++at; at < document.size() && (quote != 0 || document[at] != '>'); ++at) {
        const char ch = document[at];
        if (quote != 0) {
          quote = ch == quote ? 0 : quote;
        } else if (ch == '"' || ch == '\'') {
          quote = ch;
        } else if (ch == '=' && ++attributes > kMostAttributes) {
          const auto line = std::count(document.begin(), document.begin() + tag, '\n') + 1;
          failure = Failure{"line " + std::to_string(line) + ": a start tag of more than " +
                            std::to_string(kMostAttributes) + " attributes"};
          return false;
        }
      }
    }
  }
  return true;
}

/// The tasks read so far that are jobs for certain: a task that is not null nor the
/// project's own is one unless it is marked a summary or the next such task is deeper.
struct TaskCount {
  int jobs = 0;
  bool lastMayBeJob = false;
  long lastLevel = 0;
};

/// The tree being built and what the bounds have counted.
struct TreeBuilder {
  xmlParserCtxt* context = nullptr;
  xmlDoc* doc = nullptr;
  xmlNode* current = nullptr;  ///< the kept element being read; nullptr outside the root
  size_t passedDepth = 0;      ///< how deep within an element that is passed over
  size_t elements = 0;
  size_t kept = 0;
  TaskCount tasks;
  Failure failure;  ///< why a bound stopped the parse; empty while none did
};

TreeBuilder& BuilderOf(void* context) {
  return *static_cast<TreeBuilder*>(static_cast<xmlParserCtxt*>(context)->_private);
}

void StopParse(TreeBuilder& builder, const std::string& why) {
  builder.failure =
      Failure{"line " + std::to_string(xmlSAX2GetLineNumber(builder.context)) + ": " + why};
  xmlStopParser(builder.context);
}

/// A task of the project's task list has ended: counted, and the document refused once
/// more of them are jobs than the project holds.
void CountTask(TreeBuilder& builder, xmlNode* node) {
  Failure ignored;  // a faulty value is the reader's to report
  bool isNull = false;
  bool summary = false;
  long uid = -1;
  long level = 1;
  ReadFlag(node, "IsNull", isNull, ignored);
  ReadInteger(node, "UID", uid, ignored);
  if (isNull || uid == 0) {
    return;
  }
  ReadInteger(node, "OutlineLevel", level, ignored);
  ReadFlag(node, "Summary", summary, ignored);
  TaskCount& count = builder.tasks;
  count.jobs += count.lastMayBeJob && level <= count.lastLevel ? 1 : 0;
  count.lastMayBeJob = !summary;
  count.lastLevel = level;
  if (count.jobs > project.jobCapacity) {
    StopParse(builder, FileErrorMessage(kNoRoomInMemory) + ": more than " +
                           std::to_string(project.jobCapacity) + " tasks");
  }
}

void StartElement(void* context, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri,
                  int, const xmlChar**, int, int, const xmlChar**) {
  TreeBuilder& builder = BuilderOf(context);
  if (++builder.elements > kMostElements) {
    StopParse(builder, "more than " + std::to_string(kMostElements) + " elements");
    return;
  }
  const bool read = IsReadElement(reinterpret_cast<const char*>(name));
  if (builder.passedDepth > 0 || (builder.current != nullptr && !read)) {
    ++builder.passedDepth;
    return;
  }
  if (++builder.kept > kMostKeptElements) {
    StopParse(builder, "more than " + std::to_string(kMostKeptElements) + " elements to read");
    return;
  }
  xmlNode* node = xmlNewDocNode(builder.doc, nullptr, name, nullptr);
  node->line = static_cast<unsigned short>(std::min<unsigned>(
      static_cast<unsigned>(xmlSAX2GetLineNumber(builder.context)), kLargestLineNumber));
  if (builder.current == nullptr) {
    xmlDocSetRootElement(builder.doc, node);
    if (uri != nullptr) {
      xmlSetNs(node, xmlNewNs(node, uri, prefix));
    }
  } else {
    xmlAddChild(builder.current, node);
  }
  builder.current = node;
}

void EndElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  TreeBuilder& builder = BuilderOf(context);
  if (builder.passedDepth > 0) {
    --builder.passedDepth;
    return;
  }
  xmlNode* node = builder.current;
  xmlNode* parent = node->parent;
  if (IsElement(node, "Task") && parent != nullptr && IsElement(parent, "Tasks") &&
      parent->parent == xmlDocGetRootElement(builder.doc)) {
    CountTask(builder, node);
  }
  builder.current = parent != nullptr && parent->type == XML_ELEMENT_NODE ? parent : nullptr;
}

/// Text is kept up to kKeptText bytes, in an element that holds no kept element before
/// it (the blanks between elements are never read).
void TakeText(void* context, const xmlChar* text, int length) {
  TreeBuilder& builder = BuilderOf(context);
  xmlNode* node = builder.current;
  if (builder.passedDepth > 0 || node == nullptr ||
      (node->last != nullptr && node->last->type != XML_TEXT_NODE)) {
    return;
  }
  const int held = node->last != nullptr ? xmlStrlen(node->last->content) : 0;
  const int taken = std::min(length, kKeptText - held);
  if (taken <= 0) {
    return;
  }
  if (node->last != nullptr) {
    xmlNodeAddContentLen(node->last, text, taken);
  } else {
    xmlAddChild(node, xmlNewDocTextLen(builder.doc, text, taken));
  }
}

void RefuseDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  TreeBuilder& builder = BuilderOf(context);
  builder.failure = Failure{"not an MSPDI document: it has a document type declaration"};
  xmlStopParser(builder.context);
}

/// The handlers: libxml2's own for the document's start and its entities, ours for the
/// tree; comments and processing instructions are dropped.
xmlSAXHandler TreeHandlers() {
  xmlSAXHandler handlers{};
  xmlSAXVersion(&handlers, 2);
  handlers.internalSubset = RefuseDocumentType;
  handlers.startElementNs = StartElement;
  handlers.endElementNs = EndElement;
  handlers.characters = TakeText;
  handlers.ignorableWhitespace = TakeText;
  handlers.cdataBlock = TakeText;
  handlers.reference = nullptr;
  handlers.comment = nullptr;
  handlers.processingInstruction = nullptr;
  return handlers;
}

/// The tree the reader reads, or the parser's complaint with its line, or the bound the
/// document broke. Network access, entity expansion and document type declarations are
/// refused.
std::unique_ptr<xmlDoc, DocumentDeleter> Parse(std::string_view document, Failure& failure) {
  if (document.size() > static_cast<size_t>(INT32_MAX)) {
    failure = Failure{"not an XML document: too large"};
    return nullptr;
  }
  if (!AttributesWithinBounds(document, failure)) {
    return nullptr;
  }
  // Pushed in pieces, so that the parser holds a piece of the document, never a copy.
  xmlSAXHandler handlers = TreeHandlers();
  std::unique_ptr<xmlParserCtxt, ContextDeleter> context(
      xmlCreatePushParserCtxt(&handlers, nullptr, nullptr, 0, nullptr));
  std::unique_ptr<xmlDoc, DocumentDeleter> doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  if (!context || !doc) {
    failure = Failure{"not an XML document: too large"};
    return nullptr;
  }
  xmlCtxtUseOptions(context.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  TreeBuilder builder;
  builder.context = context.get();
  builder.doc = doc.get();
  doc->dict = context->dict;  // the element names are shared with the parser's
  xmlDictReference(doc->dict);
  context->_private = &builder;
  for (size_t at = 0; builder.failure.text.empty();) {
    const size_t piece = std::min(kPushedPiece, document.size() - at);
    const bool last = at + piece == document.size();
    if (xmlParseChunk(context.get(), document.data() + at, static_cast<int>(piece), last) != 0 ||
        last) {
      break;
    }
    at += piece;
  }
  // The parser's own document, made by its start handler, holds nothing of the tree.
  xmlFreeDoc(context->myDoc);
  context->myDoc = nullptr;
  if (!builder.failure.text.empty()) {
    failure = builder.failure;
    return nullptr;
  }
  if (!context->wellFormed) {
    const xmlError* error = xmlCtxtGetLastError(context.get());
    std::string message = error && error->message ? error->message : "unreadable";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
      message.pop_back();
    }
    failure = Failure{"not an XML document: line " + std::to_string(error ? error->line : 0) +
                      ": " + EchoedValue(message)};
    return nullptr;
  }
  return doc;
}

bool ReadDocument(Reader& reader, std::string_view document) {
  auto doc = Parse(document, reader.failure);
  if (!doc) {
    return false;
  }
  xmlNode* root = xmlDocGetRootElement(doc.get());
  bool inNamespace =
      root &&
      (!root->ns || xmlStrcmp(root->ns->href, reinterpret_cast<const xmlChar*>(kNamespace)) == 0);
  if (!root || !IsElement(root, "Project") || !inNamespace) {
    reader.failure = Failure{"not an MSPDI document: the root element is not <Project> of " +
                             std::string(kNamespace)};
    return false;
  }
  std::vector<ImportJob> jobs;
  if (!ReadOwnAttributes(reader, root) || !ReadTasks(reader, root) || !TakeProject(reader, root) ||
      !TakeJobs(reader, jobs) || !ReadResources(reader, root)) {
    return false;
  }
  TakeLinks(reader, jobs);
  TakeSkills(reader, jobs);
  TakeCosts(reader, jobs);
  if (!StoreImportedJobs(jobs, reader.result)) {
    reader.failure = Failure{reader.result.error};
    return false;
  }
  // This program's own dates are the schedule its stored fields give again.
  if (!reader.ownDocument) {
    HoldLaterStarts(reader);
  }
  if (reader.ownDocument) {
    TakeOwnScheduleOrder(reader);
  }
  return true;
}

}  // namespace

bool ImportMspdi(std::string_view document, const ImportOptions& options, ImportResult& result) {
  result = ImportResult{};
  NewProject();
  Reader reader{
      options, result, Failure{}, WorkTime{}, CalendarTables{}, {}, {}, {}, {}, {}, 0, -1, {},
      {},      false,  -1,        -1,         options.weeks};
  if (!ReadDocument(reader, document)) {
    NewProject();
    result.error = reader.failure.text.empty() ? "not an MSPDI document" : reader.failure.text;
    return false;
  }
  return true;
}
