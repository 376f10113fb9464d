// The CSV reader: a job table as the CSV export writes it, or as a spreadsheet saves it
// again, becomes the project in memory. The text is UTF-8 (a byte-order mark dropped) or
// else Windows-1252; the header line shows the separator (comma, semicolon or tab) and
// names the columns, in any order, in any case and with blanks around; the computed
// columns are left to the computation. A manpower column is "Manpower TITLE", "Manpower
// N" (skill N) or a skill's title alone; a column that is none of these is an error
// unless unknown columns are to be ignored. Dates are ISO (with hyphens or slashes),
// day.month.year, or month/day/year or day/month/year as the whole table allows. The table
// holds no calendar: the working week is Monday to Friday without holidays, and the
// project starts on the earliest early start, so dates are counted back into time units
// by that calendar.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/files.h"
#include "exchange/import_model.h"

namespace {

constexpr int kFirstCenturyYear = 77;  ///< two-digit years from here on are 19yy
constexpr int kLastMonth = 12;
constexpr std::string_view kManpowerPrefix = "manpower ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";
/// What separates prerequisites inside their field.
constexpr std::string_view kPrereqSeparators = " \t,;";
constexpr char kSeparators[] = {',', ';', '\t'};

enum Column : int {
  columnNumber,
  columnName,
  columnLength,
  columnPrerequisites,
  columnStart,
  columnFinish,
  columnEarlyStart,
  columnEarlyFinish,
  columnLateStart,
  columnLateFinish,
  columnTotalSlack,
  columnFreeSlack,
  columnSuccessors,
  columnEarliestStart,
  columnFixedStart,
  columnDeadline,
  columnWorkDone,
  columnCompleted,
  columnMilestone,
  columnDirectCost,
  columnCount
};

constexpr std::array<std::string_view, columnCount> kColumnNames = {
    "Number",      "Name",        "Length",       "Prerequisites",  "Start",
    "Finish",      "Early start", "Early finish", "Late start",     "Late finish",
    "Total slack", "Free slack",  "Successors",   "Earliest start", "Fixed start",
    "Deadline",    "Work done",   "Completed",    "Milestone",      "Direct cost"};

/// One row of fields and the line it starts on.
struct Row {
  int line = 0;
  std::vector<std::string> fields;
};

/// The table without its byte-order mark, and whether it is UTF-8: a table that is not is
/// read as Windows-1252, as spreadsheets save text in the West when not told otherwise,
/// each field once the rows are split (the bounds of the rows hold what that may cost).
std::string_view TableText(std::string_view document, bool& utf8, ImportResult& result) {
  if (document.starts_with(kByteOrderMark)) {
    document.remove_prefix(kByteOrderMark.size());
  }
  utf8 = IsUtf8(document);
  if (!utf8) {
    AddNote(result, "table", "", "not UTF-8; read as Windows-1252");
  }
  return document;
}

/// The field separator: the one of comma, semicolon and tab that the header line holds
/// most often outside quotes, the first of them on a tie; a comma when it holds none.
char FindSeparator(std::string_view text) {
  int counts[std::size(kSeparators)] = {};
  bool quoted = false;
  for (char ch : text) {
    if (ch == '"') {
      quoted = !quoted;
    } else if (!quoted && (ch == '\n' || ch == '\r')) {
      break;
    }
    for (size_t i = 0; i < std::size(kSeparators); ++i) {
      counts[i] += !quoted && ch == kSeparators[i] ? 1 : 0;
    }
  }
  const auto most = std::max_element(std::begin(counts), std::end(counts));
  return kSeparators[most - std::begin(counts)];
}

constexpr size_t kMostFields = 1024;   ///< in one row
constexpr size_t kLongestRow = 65536;  ///< characters of one row, line ends included

/// The rows of an RFC 4180 table: fields separated by the separator, quoted fields with
/// doubled quotes, rows ended by CR LF, LF or CR; rows with nothing in them (spreadsheets
/// save a blank row as separators alone) are skipped. False with the place of a
/// malformed quote, or of the bound a row broke (its length, its fields, a row past the
/// header and the jobs the project holds), found as the row is read.
bool SplitRows(std::string_view text, char separator, std::vector<Row>& rows, std::string& error) {
  Row row;
  std::string field;
  int line = 1;
  row.line = line;
  size_t rowStart = 0;
  bool quoted = false;
  bool wasQuoted = false;
  auto endField = [&] {
    row.fields.push_back(field);
    field.clear();
    wasQuoted = false;
    if (row.fields.size() > kMostFields) {
      error = "line " + std::to_string(row.line) + ": more than " + std::to_string(kMostFields) +
              " fields";
      return false;
    }
    return true;
  };
  auto endRow = [&](size_t next) {
    if (row.fields.empty() && field.empty() && !wasQuoted) {  // a blank line, passed quickly
      row.line = line;
      rowStart = next;
      return true;
    }
    if (!endField()) {
      return false;
    }
    if (!std::all_of(row.fields.begin(), row.fields.end(),
                     [](const std::string& f) { return f.empty(); })) {
      rows.push_back(row);
    }
    if (rows.size() > static_cast<size_t>(project.jobCapacity) + 1) {
      error = FileErrorMessage(kNoRoomInMemory) + ": more than " +
              std::to_string(project.jobCapacity) + " jobs, at line " + std::to_string(row.line);
      return false;
    }
    row = Row{};
    row.line = line;
    rowStart = next;
    return true;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (i - rowStart >= kLongestRow) {
      error = "line " + std::to_string(row.line) + ": a row longer than " +
              std::to_string(kLongestRow) + " characters";
      return false;
    }
    char ch = text[i];
    if (quoted) {
      if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field.push_back('"');
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        line += ch == '\n' ? 1 : 0;
        field.push_back(ch);
      }
    } else if (ch == '"') {
      if (!field.empty() || wasQuoted) {
        error = "line " + std::to_string(line) + ": a quote inside a field that is not quoted";
        return false;
      }
      quoted = true;
      wasQuoted = true;
    } else if (ch == separator) {
      if (!endField()) {
        return false;
      }
    } else if (ch == '\n' || ch == '\r') {
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
      ++line;
      if (!endRow(i + 1)) {
        return false;
      }
    } else if (wasQuoted) {
      error = "line " + std::to_string(line) + ": text after the closing quote of a field";
      return false;
    } else {
      field.push_back(ch);
    }
  }
  if (quoted) {
    error = "line " + std::to_string(row.line) + ": a quoted field is not closed";
    return false;
  }
  return (field.empty() && row.fields.empty() && !wasQuoted) || endRow(text.size());
}

/// A manpower column: its field and the skill (1-9) it fills.
struct ManpowerColumn {
  size_t field = 0;
  int skill = 0;
};

/// The order of the dates that end in their year (6/24/1985), as the table shows it.
enum class DateOrder : uint8_t { monthFirst, dayFirst };

struct Reader {
  const ImportOptions& options;
  ImportResult& result;
  std::string error;
  char separator = ',';
  DateOrder dateOrder = DateOrder::monthFirst;
  std::array<int, columnCount> at{};     ///< field index of each known column, -1 when absent
  std::vector<ManpowerColumn> manpower;  ///< in the order of the header
  CalendarTables tables;
};

/// The text without the blanks around it.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

/// A name or value as it is compared: without the blanks around it, in lower case.
std::string Key(std::string_view text) {
  std::string key(Trimmed(text));
  std::transform(key.begin(), key.end(), key.begin(),
                 [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : ch; });
  return key;
}

/// A date split into its three numbers (each of 1 to 4 digits, one separator between).
struct DateParts {
  int numbers[3] = {};
  size_t digits[3] = {};
  char separator = 0;
};

bool SplitDate(std::string_view text, DateParts& parts) {
  size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (at >= text.size() ||
          (i == 1 ? std::string_view("-/.").find(text[at]) == std::string_view::npos
                  : text[at] != parts.separator)) {
        return false;
      }
      parts.separator = text[at++];
    }
    const size_t end = std::min(text.find_first_of("-/.", at), text.size());
    if (end == at || end - at > 4 ||
        !ReadWholeNumber(text.substr(at, end - at), 0, 9999, parts.numbers[i])) {
      return false;
    }
    parts.digits[i] = end - at;
    at = end;
  }
  return at == text.size();
}

/// Whether the date ends in its year and has its month and day in the table's order
/// (slashes or hyphens; day.month.year always has the day first).
bool OrderedByTable(const DateParts& parts) {
  return parts.digits[0] != 4 && parts.separator != '.';
}

/// A date within the years the project can hold, as its day number: YYYY-MM-DD or
/// YYYY/MM/DD, DD.MM.YYYY, or MM/DD/YYYY or DD/MM/YYYY by the table's order (with hyphens
/// alike); a two-digit year below 77 is 20yy, another 19yy.
bool ReadDay(std::string_view text, DateOrder order, int& day) {
  DateParts parts;
  if (!SplitDate(text, parts)) {
    return false;
  }
  int year = parts.numbers[2];
  int month = parts.numbers[1];
  int dayOfMonth = parts.numbers[0];
  if (parts.digits[0] == 4) {
    year = parts.numbers[0];
    dayOfMonth = parts.numbers[2];
  } else if (parts.digits[2] == 2) {
    year += year < kFirstCenturyYear ? 2000 : 1900;
  } else if (parts.digits[2] != 4) {
    return false;
  }
  if (OrderedByTable(parts) && order == DateOrder::monthFirst) {
    std::swap(month, dayOfMonth);
  }
  if (year < kFirstYear || year > kLastYear || month < 1 || month > kLastMonth || dayOfMonth < 1 ||
      dayOfMonth > MonthLength(month, year % 100)) {
    return false;
  }
  day = DayNumber(Date{static_cast<uint8_t>(month), static_cast<uint8_t>(dayOfMonth),
                       static_cast<uint8_t>(year % 100), 0});
  return true;
}

/// The skill a manpower column's name gives by number: "N", "Skill N" or "Skill # N"
/// (how the program calls a skill without a title) after "Manpower"; 0 for a title.
int NumberedSkill(std::string_view rest) {
  std::string key = Key(rest);
  for (std::string_view prefix : {"skill # ", "skill #", "skill "}) {
    if (key.starts_with(prefix)) {
      key.erase(0, prefix.size());
      break;
    }
  }
  int skill = 0;
  return ReadWholeNumber(key, 1, kSkillCount, skill) ? skill : 0;
}

/// A field as a number, a decimal comma taken as a point where the separator is not a
/// comma.
std::string DecimalText(const Reader& reader, std::string_view text) {
  std::string decimal(text);
  if (reader.separator != ',') {
    std::replace(decimal.begin(), decimal.end(), ',', '.');
  }
  return decimal;
}

/// Whether a column of unknown name holds manpower levels (and is so a skill named by its
/// title alone): a level from 0.0 to 999.9 in some row, and nothing else in any.
bool HoldsManpower(const Reader& reader, const std::vector<Row>& rows, size_t field) {
  bool some = false;
  for (size_t i = 1; i < rows.size(); ++i) {
    std::string_view text = Trimmed(rows[i].fields[field]);
    int16_t tenths = 0;
    if (!text.empty() && !parseSkillLevel(DecimalText(reader, text), tenths).empty()) {
      return false;
    }
    some = some || !text.empty();
  }
  return some;
}

/// The names the reader knows, for the error of a column it cannot place.
std::string KnownNames() {
  std::string names;
  for (std::string_view name : kColumnNames) {
    names += std::string(name) + ", ";
  }
  return names + "Manpower TITLE, Manpower N (skill N) and a skill's title alone";
}

/// How the notes and errors name a column.
std::string ColumnLabel(std::string_view name) {
  return "column \"" + EchoedValue(Trimmed(name)) + "\"";
}

/// Whether the column has nothing in any row.
bool EmptyColumn(const std::vector<Row>& rows, size_t field) {
  return std::all_of(rows.begin() + 1, rows.end(),
                     [&](const Row& row) { return Trimmed(row.fields[field]).empty(); });
}

/// Gives each manpower column its skill: a numbered one its own, the others the first
/// skills left in the order of the header; each skill is titled as its column says. Columns beyond
/// nine skills are noted and ignored.
bool PlaceSkills(Reader& reader, const Row& header, const std::vector<std::string>& titles) {
  bool taken[kSkillCount + 1] = {};
  for (const ManpowerColumn& column : reader.manpower) {
    if (column.skill != 0 && std::exchange(taken[column.skill], true)) {
      reader.error = "line " + std::to_string(header.line) + ": the manpower of skill " +
                     std::to_string(column.skill) + " twice";
      return false;
    }
  }
  std::vector<ManpowerColumn> placed;
  for (size_t i = 0; i < reader.manpower.size(); ++i) {
    ManpowerColumn column = reader.manpower[i];
    if (column.skill == 0) {
      const auto free = std::find(std::begin(taken) + 1, std::end(taken), false);
      if (free == std::end(taken)) {
        AddNote(reader.result, ColumnLabel(header.fields[column.field]),
                "manpower column beyond the ninth ignored", "ignored: there are nine skills");
        continue;
      }
      *free = true;
      column.skill = static_cast<int>(free - std::begin(taken));
    }
    SetImportedText(project.header.skills[column.skill].title, titles[i],
                    "skill " + std::to_string(column.skill), "title", reader.result);
    placed.push_back(column);
  }
  reader.manpower = placed;
  return true;
}

/// Places field i of the header: a known column by its name, a manpower one by its name
/// or its levels (the title its skill takes added to titles). False for a
/// column the reader cannot place; a known one twice is an error.
bool PlaceColumn(Reader& reader, const std::vector<Row>& rows, size_t i,
                 std::vector<std::string>& titles) {
  const std::string& name = rows[0].fields[i];
  const std::string key = Key(name);
  auto known = std::find_if(kColumnNames.begin(), kColumnNames.end(),
                            [&](std::string_view column) { return Key(column) == key; });
  if (known != kColumnNames.end()) {
    int& slot = reader.at[static_cast<size_t>(known - kColumnNames.begin())];
    if (slot >= 0) {
      reader.error = "line " + std::to_string(rows[0].line) + ": the column \"" +
                     std::string(*known) + "\" twice";
    }
    slot = static_cast<int>(i);
  } else if (key.starts_with(kManpowerPrefix) && key.size() > kManpowerPrefix.size()) {
    const std::string_view rest = Trimmed(Trimmed(name).substr(kManpowerPrefix.size()));
    const int skill = NumberedSkill(rest);
    // "Skill # N" is the title a new project gives skill N; "N" and "Skill N" name a skill
    // without a title, as the export does.
    const bool untitled = skill != 0 && rest.find('#') == std::string_view::npos;
    reader.manpower.push_back(ManpowerColumn{i, skill});
    titles.emplace_back(untitled ? std::string_view() : rest);
  } else if (!key.empty() && HoldsManpower(reader, rows, i)) {
    reader.manpower.push_back(ManpowerColumn{i, 0});
    titles.emplace_back(Trimmed(name));
    AddNote(reader.result, ColumnLabel(name), "manpower column named by the title alone",
            "holds manpower levels; taken as the skill of that title");
  } else {
    return key.empty() && EmptyColumn(rows, i);  // a blank column beside the table
  }
  return true;
}

/// The unknown columns as the refusal names them: the first ten, then how many more.
std::string UnknownColumnList(const std::vector<std::string>& unknown) {
  constexpr size_t kNamed = 10;
  std::string list;
  for (size_t i = 0; i < unknown.size() && i < kNamed; ++i) {
    list += (i == 0 ? "" : ", ") + unknown[i];
  }
  if (unknown.size() > kNamed) {
    list += " and " + std::to_string(unknown.size() - kNamed) + " more";
  }
  return list;
}

/// Finds every column of the header. A column the reader cannot place is an error unless
/// unknown columns are ignored, when it is noted.
bool TakeHeader(Reader& reader, const std::vector<Row>& rows) {
  const Row& header = rows[0];
  reader.at.fill(-1);
  std::vector<std::string> titles;  ///< of each manpower column's skill
  std::vector<std::string> unknown;
  for (size_t i = 0; i < header.fields.size() && reader.error.empty(); ++i) {
    if (!PlaceColumn(reader, rows, i, titles)) {
      unknown.push_back(ColumnLabel(header.fields[i]));
    }
  }
  if (!reader.error.empty()) {
    return false;
  }
  if (reader.options.ignoreUnknown) {
    for (const std::string& label : unknown) {
      AddNote(reader.result, label, "unknown column ignored", "unknown; ignored");
    }
  } else if (!unknown.empty()) {
    reader.error = "line " + std::to_string(header.line) + ": " + UnknownColumnList(unknown) +
                   " unknown; the columns known are " + KnownNames();
    reader.result.unknownColumn = true;
    return false;
  }
  for (Column required : {columnNumber, columnName, columnLength}) {
    if (reader.at[required] < 0) {
      reader.error = "line " + std::to_string(header.line) + ": no column \"" +
                     std::string(kColumnNames[required]) + "\"";
      return false;
    }
  }
  return PlaceSkills(reader, header, titles);
}

/// Every value but the names without the blanks around it.
void TrimValues(const Reader& reader, std::vector<Row>& rows) {
  for (size_t i = 1; i < rows.size(); ++i) {
    for (size_t f = 0; f < rows[i].fields.size(); ++f) {
      if (static_cast<int>(f) != reader.at[columnName]) {
        rows[i].fields[f] = std::string(Trimmed(rows[i].fields[f]));
      }
    }
  }
}

const std::string& Field(const Reader& reader, const Row& row, Column column) {
  static const std::string kAbsent;
  int index = reader.at[column];
  return index < 0 ? kAbsent : row.fields[static_cast<size_t>(index)];
}

std::string Place(const Row& row, Column column) {
  return "line " + std::to_string(row.line) + ", " + std::string(kColumnNames[column]);
}

constexpr Column kDateColumns[] = {columnStart,         columnFinish,     columnEarlyStart,
                                   columnEarlyFinish,   columnLateStart,  columnLateFinish,
                                   columnEarliestStart, columnFixedStart, columnDeadline};

/// The order of the dates that end in their year: day first when one of them can only be
/// read so, else month first; an error when others can then only be read month first. One
/// note says how the dates that are not ISO were read.
bool FindDateOrder(Reader& reader, const std::vector<Row>& rows) {
  const Row* dayFirst = nullptr;
  const Row* monthFirst = nullptr;
  bool ordered = false;
  bool dotted = false;
  for (Column column : kDateColumns) {
    for (size_t i = 1; i < rows.size(); ++i) {
      DateParts parts;
      if (!SplitDate(Field(reader, rows[i], column), parts) || parts.digits[0] == 4) {
        continue;
      }
      dotted = dotted || !OrderedByTable(parts);
      ordered = ordered || OrderedByTable(parts);
      if (OrderedByTable(parts) && parts.numbers[0] > kLastMonth) {
        dayFirst = dayFirst ? dayFirst : &rows[i];
      }
      if (OrderedByTable(parts) && parts.numbers[1] > kLastMonth) {
        monthFirst = monthFirst ? monthFirst : &rows[i];
      }
    }
  }
  if (dayFirst && monthFirst) {
    reader.error = "line " + std::to_string(monthFirst->line) +
                   ": a date month/day/year, where line " + std::to_string(dayFirst->line) +
                   " has one day/month/year";
    return false;
  }
  reader.dateOrder = dayFirst ? DateOrder::dayFirst : DateOrder::monthFirst;
  std::string forms = dotted ? "day.month.year" : "";
  if (ordered) {
    forms += std::string(dotted ? " and " : "") + (dayFirst ? "day/month/year" : "month/day/year") +
             (dayFirst || monthFirst ? "" : " (each would read as day/month/year as well)");
  }
  if (!forms.empty()) {
    AddNote(reader.result, "table", "", "dates read as " + forms);
  }
  return true;
}

/// The project start: the earliest early start of the table, or else the earliest date of
/// the first date column that has one.
void TakeStart(Reader& reader, const std::vector<Row>& rows) {
  int start = 0;
  for (Column column :
       {columnEarlyStart, columnStart, columnEarliestStart, columnFixedStart, columnDeadline}) {
    for (const Row& row : rows) {
      int day = 0;
      if (ReadDay(Field(reader, row, column), reader.dateOrder, day) &&
          (start == 0 || day < start)) {
        start = day;
      }
    }
    if (start != 0) {
      break;
    }
  }
  ProjectHeader& header = project.header;
  if (start != 0) {
    header.startDate = dateOfDayNumber(start);
  }
  header.holidayCount = 0;
  header.nonworkingWeekCount = 0;
  header.timeScale.Set(reader.options.weeks ? "Weeks" : "Days");
  header.manUnitName.Set("Man-" + SingularUnit(header.timeScale.View()));
  buildCalendarTables(reader.tables);
  AddNote(reader.result, "calendar", "",
          "the table holds none; Monday to Friday without holidays from " +
              IsoDate(header.startDate) + " taken");
}

/// A date column as a time unit, 0 when empty.
bool TakeUnit(Reader& reader, const Row& row, Column column, int16_t& unit) {
  const std::string& text = Field(reader, row, column);
  if (text.empty()) {
    unit = 0;
    return true;
  }
  int day = 0;
  if (!ReadDay(text, reader.dateOrder, day)) {
    reader.error = Place(row, column) + ": not a date from 1977-01-01 to 2065-12-31: \"" +
                   EchoedValue(text) + "\"";
    return false;
  }
  int value = UnitOfDay(reader.tables, day);
  if (value < 0 || value > kLastTimeUnit) {
    reader.error =
        Place(row, column) + ": " + EchoedValue(text) + " is out of range (beyond time unit 9999)";
    return false;
  }
  unit = static_cast<int16_t>(value);
  return true;
}

bool TakeWhole(Reader& reader, const Row& row, Column column, int high, int16_t& value) {
  const std::string& text = Field(reader, row, column);
  int number = 0;
  if (!text.empty() && !ReadWholeNumber(text, 0, high, number)) {
    reader.error = Place(row, column) + ": not a whole number from 0 to " + std::to_string(high) +
                   ": \"" + EchoedValue(text) + "\"";
    return false;
  }
  value = static_cast<int16_t>(number);
  return true;
}

bool TakeChoice(Reader& reader, const Row& row, Column column,
                std::initializer_list<std::string_view> choices, int& choice) {
  const std::string& text = Field(reader, row, column);
  choice = 0;
  if (text.empty()) {
    return true;
  }
  for (std::string_view option : choices) {
    if (Key(text) == option) {
      return true;
    }
    ++choice;
  }
  std::string wanted;
  for (std::string_view option : choices) {
    wanted += (wanted.empty() ? "" : ", ") + std::string(option);
  }
  reader.error = Place(row, column) + ": \"" + EchoedValue(text) + "\" is not one of " + wanted;
  return false;
}

bool TakeJob(Reader& reader, const Row& row, ImportJob& imported) {
  JobRecord& job = imported.record;
  int number = 0;
  const std::string& numberText = Field(reader, row, columnNumber);
  if (!ReadWholeNumber(numberText, 1, kMaxJobCount, number)) {
    reader.error = Place(row, columnNumber) + ": not a job number from 1 to 300: \"" +
                   EchoedValue(numberText) + "\"";
    return false;
  }
  job.number = static_cast<int16_t>(number);
  imported.label =
      "job " + EchoedValue(numberText) + " \"" + EchoedValue(Field(reader, row, columnName)) + "\"";
  SetImportedText(job.name, Field(reader, row, columnName), imported.label, "name", reader.result);
  int milestone = 0;
  int completed = 0;
  if (!TakeWhole(reader, row, columnLength, kLongestJob, job.length) ||
      !TakeUnit(reader, row, columnEarliestStart, job.earliestStart) ||
      !TakeUnit(reader, row, columnFixedStart, job.scheduledStart) ||
      !TakeUnit(reader, row, columnDeadline, job.deadline) ||
      !TakeWhole(reader, row, columnWorkDone, kLongestJob, job.workDone) ||
      !TakeWhole(reader, row, columnDirectCost, kLargestAmount, job.directCost) ||
      !TakeChoice(reader, row, columnCompleted, {"no", "yes"}, completed) ||
      !TakeChoice(reader, row, columnMilestone, {"no", "start", "end", "both"}, milestone)) {
    return false;
  }
  job.completed = completed == 1;
  job.milestoneAtStart = milestone == 1 || milestone == 3;
  job.milestoneAtEnd = milestone >= 2;
  if (job.workDone > job.length) {
    AddNote(reader.result, imported.label, "work done above the length",
            "work done above the length taken as the length");
    job.workDone = job.length;
  }
  if (job.completed && !TakeUnit(reader, row, columnEarlyStart, job.earlyStart)) {
    return false;
  }
  for (const ManpowerColumn& column : reader.manpower) {
    const std::string& text = row.fields[column.field];
    if (!parseSkillLevel(DecimalText(reader, text), job.manpower[column.skill - 1]).empty()) {
      reader.error = "line " + std::to_string(row.line) + ", Manpower of skill " +
                     std::to_string(column.skill) + ": not a manpower from 0.0 to 999.9: \"" +
                     EchoedValue(text) + "\"";
      return false;
    }
  }
  return true;
}

/// The prerequisites by place in the table, separated by blanks, commas or semicolons; a
/// number that is no job of the table stops.
bool TakePrerequisites(Reader& reader, const std::vector<Row>& rows, std::vector<ImportJob>& jobs) {
  std::map<int, int> placeOf;
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (!placeOf.emplace(jobs[i].record.number, static_cast<int>(i) + 1).second) {
      reader.error = Place(rows[i + 1], columnNumber) + ": job " +
                     std::to_string(jobs[i].record.number) + " a second time";
      return false;
    }
  }
  for (size_t i = 0; i < jobs.size(); ++i) {
    const std::string& text = Field(reader, rows[i + 1], columnPrerequisites);
    size_t from = 0;
    while (from < text.size()) {
      size_t end = text.find_first_of(kPrereqSeparators, from);
      std::string item =
          text.substr(from, end == std::string::npos ? std::string::npos : end - from);
      from = end == std::string::npos ? text.size() : end + 1;
      if (item.empty()) {
        continue;
      }
      int number = 0;
      if (!ReadWholeNumber(item, 1, kMaxJobCount, number) || !placeOf.count(number)) {
        reader.error = Place(rows[i + 1], columnPrerequisites) + ": \"" + EchoedValue(item) +
                       "\" is no job of the table";
        return false;
      }
      jobs[i].prereqs.push_back(placeOf[number]);
    }
  }
  return true;
}

/// After the computation: a job whose early start falls on another date than the table
/// says shows that the project's calendar was not the one taken.
void NoteMovedStarts(const Reader& reader, const std::vector<Row>& rows,
                     const std::vector<ImportJob>& jobs) {
  for (size_t i = 0; i < jobs.size(); ++i) {
    const std::string& said = Field(reader, rows[i + 1], columnEarlyStart);
    int day = 0;
    if (!ReadDay(said, reader.dateOrder, day)) {
      continue;
    }
    const JobRecord& job = JobAt(jobs[i].record.number);
    int computed = DayNumber(dateOfTimeUnit(reader.tables, job.earlyStart));
    if (computed != day) {
      AddNote(reader.result, jobs[i].label, "early start computed on another date",
              "early start computed on " + IsoDate(dateOfDayNumber(computed)) + ", the table has " +
                  said);
    }
  }
}

bool ReadTable(Reader& reader, std::string_view document) {
  bool utf8 = true;
  const std::string_view text = TableText(document, utf8, reader.result);
  reader.separator = FindSeparator(text);
  std::vector<Row> rows;
  if (!SplitRows(text, reader.separator, rows, reader.error)) {
    return false;
  }
  for (Row& row : rows) {
    for (std::string& field : row.fields) {
      if (!utf8) {
        field = Utf8FromWindows1252(field);
      }
    }
  }
  if (rows.empty()) {
    reader.error = "no header row";
    return false;
  }
  for (size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].fields.size() != rows[0].fields.size()) {
      reader.error = "line " + std::to_string(rows[i].line) + ": " +
                     std::to_string(rows[i].fields.size()) + " fields, the header has " +
                     std::to_string(rows[0].fields.size());
      return false;
    }
  }
  if (!TakeHeader(reader, rows)) {
    return false;
  }
  if (rows.size() - 1 > static_cast<size_t>(project.jobCapacity)) {
    reader.error = FileErrorMessage(kNoRoomInMemory) + ": " + std::to_string(rows.size() - 1) +
                   " jobs, at most " + std::to_string(project.jobCapacity);
    return false;
  }
  TrimValues(reader, rows);
  if (!FindDateOrder(reader, rows)) {
    return false;
  }
  std::vector<Row> jobRows(rows.begin() + 1, rows.end());
  TakeStart(reader, jobRows);
  std::vector<ImportJob> jobs;
  for (const Row& row : jobRows) {
    ImportJob job;
    if (!TakeJob(reader, row, job)) {
      return false;
    }
    jobs.push_back(job);
  }
  if (!TakePrerequisites(reader, rows, jobs) || !StoreImportedJobs(jobs, reader.result)) {
    reader.error = reader.error.empty() ? reader.result.error : reader.error;
    return false;
  }
  NoteMovedStarts(reader, rows, jobs);
  return true;
}

}  // namespace

bool ImportCsv(std::string_view document, const ImportOptions& options, ImportResult& result) {
  result = ImportResult{};
  NewProject();
  Reader reader{options, result, {}, ',', DateOrder::monthFirst, {}, {}, CalendarTables{}};
  if (!ReadTable(reader, document)) {
    NewProject();
    result.error = reader.error;
    return false;
  }
  return true;
}

std::vector<std::vector<std::string>> CsvTableRows(std::string_view text) {
  std::vector<Row> rows;
  std::string error;
  (void)SplitRows(text, ',', rows, error);
  std::vector<std::vector<std::string>> fields;
  for (Row& row : rows) {
    fields.push_back(std::move(row.fields));
  }
  return fields;
}
