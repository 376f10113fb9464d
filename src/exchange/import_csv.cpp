// The CSV reader: a job table as the CSV export writes it becomes the project in memory.
// The header row names the columns, in any order; the computed columns are left to the
// computation, unknown ones noted and ignored. The table holds no calendar: the working
// week is Monday to Friday without holidays, and the project starts on the earliest
// early start, so dates are counted back into time units by that calendar.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/files.h"
#include "exchange/import_model.h"

namespace {

constexpr int kLargestLength = 999;
constexpr int kLargestTimeUnit = 9999;
constexpr int kLargestCost = 9999;
constexpr int kFirstYear = 1977;
constexpr int kLastYear = 2065;
constexpr std::string_view kManpowerPrefix = "Manpower ";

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

constexpr size_t kMostFields = 1024;   ///< in one row
constexpr size_t kLongestRow = 65536;  ///< characters of one row, line ends included

/// The rows of an RFC 4180 table: fields separated by commas, quoted fields with doubled
/// quotes, rows ended by CR LF or LF; empty rows are skipped. False with the place of a
/// malformed quote, or of the bound a row broke (its length, its fields, a row past the
/// header and the jobs the project holds), found as the row is read.
bool SplitRows(std::string_view text, std::vector<Row>& rows, std::string& error) {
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
    if (!endField()) {
      return false;
    }
    if (!(row.fields.size() == 1 && row.fields[0].empty())) {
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
    } else if (ch == ',') {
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

struct Reader {
  const ImportOptions& options;
  ImportResult& result;
  std::string error;
  std::array<int, columnCount> at{};  ///< field index of each known column, -1 when absent
  std::vector<int> manpowerAt;        ///< field index of skill 1, 2, ...
  CalendarTables tables;
};

/// A date YYYY-MM-DD within the years the project can hold, as its day number.
bool ReadDay(std::string_view text, int& day) {
  int year = 0;
  int month = 0;
  int dayOfMonth = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
      !ReadWholeNumber(text.substr(0, 4), kFirstYear, kLastYear, year) ||
      !ReadWholeNumber(text.substr(5, 2), 1, 12, month) ||
      !ReadWholeNumber(text.substr(8, 2), 1, MonthLength(month, year % 100), dayOfMonth)) {
    return false;
  }
  day = DayNumber(Date{static_cast<uint8_t>(month), static_cast<uint8_t>(dayOfMonth),
                       static_cast<uint8_t>(year % 100), 0});
  return true;
}

bool TakeHeader(Reader& reader, const Row& header) {
  reader.at.fill(-1);
  ProjectHeader& h = project.header;
  for (size_t i = 0; i < header.fields.size(); ++i) {
    const std::string& name = header.fields[i];
    auto known = std::find(kColumnNames.begin(), kColumnNames.end(), name);
    if (known != kColumnNames.end()) {
      int& slot = reader.at[static_cast<size_t>(known - kColumnNames.begin())];
      if (slot >= 0) {
        reader.error = "line " + std::to_string(header.line) + ": the column \"" +
                       EchoedValue(name) + "\" twice";
        return false;
      }
      slot = static_cast<int>(i);
    } else if (name.rfind(kManpowerPrefix, 0) == 0 && name.size() > kManpowerPrefix.size()) {
      if (reader.manpowerAt.size() == kSkillCount) {
        AddNote(reader.result, "column \"" + EchoedValue(name) + "\"",
                "manpower column beyond the ninth ignored", "ignored: there are nine skills");
        continue;
      }
      reader.manpowerAt.push_back(static_cast<int>(i));
      SkillRecord& skill = h.skills[reader.manpowerAt.size()];
      SetImportedText(skill.title, name.substr(kManpowerPrefix.size()),
                      "skill " + std::to_string(reader.manpowerAt.size()), "title", reader.result);
    } else {
      AddNote(reader.result, "column \"" + EchoedValue(name) + "\"", "unknown column ignored",
              "unknown; ignored");
    }
  }
  for (Column required : {columnNumber, columnName, columnLength}) {
    if (reader.at[required] < 0) {
      reader.error = "line " + std::to_string(header.line) + ": no column \"" +
                     std::string(kColumnNames[required]) + "\"";
      return false;
    }
  }
  return true;
}

const std::string& Field(const Reader& reader, const Row& row, Column column) {
  static const std::string kAbsent;
  int index = reader.at[column];
  return index < 0 ? kAbsent : row.fields[static_cast<size_t>(index)];
}

std::string Place(const Row& row, Column column) {
  return "line " + std::to_string(row.line) + ", " + std::string(kColumnNames[column]);
}

/// The project start: the earliest early start of the table, or else the earliest date of
/// the first date column that has one.
void TakeStart(Reader& reader, const std::vector<Row>& rows) {
  int start = 0;
  for (Column column :
       {columnEarlyStart, columnStart, columnEarliestStart, columnFixedStart, columnDeadline}) {
    for (const Row& row : rows) {
      int day = 0;
      if (ReadDay(Field(reader, row, column), day) && (start == 0 || day < start)) {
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
  if (!ReadDay(text, day)) {
    reader.error = Place(row, column) + ": not a date from 1977-01-01 to 2065-12-31: \"" +
                   EchoedValue(text) + "\"";
    return false;
  }
  int value = UnitOfDay(reader.tables, day);
  if (value < 0 || value > kLargestTimeUnit) {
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
    if (text == option) {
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
  if (!TakeWhole(reader, row, columnLength, kLargestLength, job.length) ||
      !TakeUnit(reader, row, columnEarliestStart, job.earliestStart) ||
      !TakeUnit(reader, row, columnFixedStart, job.scheduledStart) ||
      !TakeUnit(reader, row, columnDeadline, job.deadline) ||
      !TakeWhole(reader, row, columnWorkDone, kLargestLength, job.workDone) ||
      !TakeWhole(reader, row, columnDirectCost, kLargestCost, job.directCost) ||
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
  for (size_t k = 0; k < reader.manpowerAt.size(); ++k) {
    const std::string& text = row.fields[static_cast<size_t>(reader.manpowerAt[k])];
    if (!parseSkillLevel(text, job.manpower[k]).empty()) {
      reader.error = "line " + std::to_string(row.line) + ", Manpower of skill " +
                     std::to_string(k + 1) + ": not a manpower from 0.0 to 999.9: \"" +
                     EchoedValue(text) + "\"";
      return false;
    }
  }
  return true;
}

/// The prerequisites by place in the table; a number that is no job of the table stops.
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
      size_t end = text.find(' ', from);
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
    if (!ReadDay(said, day)) {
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
  std::vector<Row> rows;
  if (!SplitRows(document, rows, reader.error)) {
    return false;
  }
  if (rows.empty()) {
    reader.error = "no header row";
    return false;
  }
  if (!TakeHeader(reader, rows[0])) {
    return false;
  }
  if (rows.size() - 1 > static_cast<size_t>(project.jobCapacity)) {
    reader.error = FileErrorMessage(kNoRoomInMemory) + ": " + std::to_string(rows.size() - 1) +
                   " jobs, at most " + std::to_string(project.jobCapacity);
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
  Reader reader{options, result, {}, {}, {}, CalendarTables{}};
  if (!ReadTable(reader, document)) {
    NewProject();
    result.error = reader.error;
    return false;
  }
  return true;
}
