// The CSV export: the job table with the schedule of every job, and the load table with
// the time-phased manpower and costs of the DIF export.
#include <string>

#include "reports/reports.h"
#include "exchange/exchange.h"

namespace {

// Builds two CSV texts in memory and returns them as strings, each a header row followed by data
// rows. Each row is gathered field by field in a CsvRow and closed with CR LF, the last one
// included. The job table has fixed columns followed by one for each used skill, so header and
// rows must test the skills alike. The load table has one row for each time unit of the selected
// span.
constexpr const char* kRowEnd = "\r\n";

// JobRow adds its fields in exactly this order; a column added, dropped or moved here needs the
// same change there.
const char* const kJobColumns[] = {"Number",     "Name",           "Length",      "Prerequisites",
                                   "Start",      "Finish",         "Early start", "Early finish",
                                   "Late start", "Late finish",    "Total slack", "Free slack",
                                   "Successors", "Earliest start", "Fixed start", "Deadline",
                                   "Work done",  "Completed",      "Milestone",   "Direct cost"};

/// A row of fields being joined by commas.
struct CsvRow {
  std::string text;
  // Kept apart from text because a first field may itself be empty: "" and then "a" must give
  // ",a", which text.empty() could not tell.
  bool empty = true;
};

// Appends the field as it stands, so text that may hold commas or quotes has to go through
// CsvField first.
void AddField(CsvRow& row, std::string_view field) {
  if (!row.empty) {
    row.text.push_back(',');
  }
  row.empty = false;
  row.text.append(field);
}

void AddField(CsvRow& row, int value) {
  AddField(row, std::to_string(value));
}

std::string EndRow(const CsvRow& row) {
  return row.text + kRowEnd;
}

// Blanks separate the numbers so that the list stays one CSV field. The first 0 ends it: 3, 7, 0
// gives "3 7".
std::string Prerequisites(const JobRecord& job) {
  std::string numbers;
  for (int16_t prereq : job.prereqs) {
    if (prereq == 0) {
      break;
    }
    if (!numbers.empty()) {
      numbers.push_back(' ');
    }
    numbers += std::to_string(prereq);
  }
  return numbers;
}

/// The date of a time unit that is set, or nothing for 0.
std::string OptionalDate(int16_t timeUnit) {
  return timeUnit > 0 ? IsoDateOfUnit(timeUnit) : std::string();
}

const char* Milestone(const JobRecord& job) {
  if (job.milestoneAtStart && job.milestoneAtEnd) {
    return "both";
  }
  if (job.milestoneAtStart) {
    return "start";
  }
  return job.milestoneAtEnd ? "end" : "no";
}

std::string JobRow(const JobRecord& job) {
  CsvRow row;
  AddField(row, job.number);
  AddField(row, CsvField(Utf8FromCp437(job.name.View())));
  AddField(row, job.length);
  AddField(row, Prerequisites(job));
  const JobSpan span = OccupiedSpan(job);
  AddField(row, span.start);
  AddField(row, span.finish);
  for (int16_t unit : {job.earlyStart, job.earlyFinish, job.lateStart, job.lateFinish}) {
    AddField(row, IsoDateOfUnit(unit));
  }
  for (int16_t value : {job.totalSlack, job.freeSlack, job.successorCount}) {
    AddField(row, value);
  }
  for (int16_t unit : {job.earliestStart, job.scheduledStart, job.deadline}) {
    // An unset date still adds an empty field, which keeps the later columns in place.
    AddField(row, OptionalDate(unit));
  }
  AddField(row, job.workDone);
  AddField(row, job.completed ? "yes" : "no");
  AddField(row, Milestone(job));
  AddField(row, job.directCost);
  for (int k = 1; k <= kSkillCount; ++k) {
    if (SkillIsUsed(k)) {
      // Skills count from 1, the manpower array from 0.
      AddField(row, TenthsText(job.manpower[k - 1]));
    }
  }
  return EndRow(row);
}

}  // namespace

std::string CsvJobHeader() {
  CsvRow row;
  for (const char* column : kJobColumns) {
    AddField(row, column);
  }
  for (int k = 1; k <= kSkillCount; ++k) {
    if (SkillIsUsed(k)) {
      AddField(row, CsvField("Manpower " + Utf8FromCp437(SkillName(k))));
    }
  }
  return EndRow(row);
}

std::string CsvJobTable() {
  std::string text = CsvJobHeader();
  // Job number 0 both starts the walk and marks its end, so an empty list yields the header alone.
  for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
    text += JobRow(JobAt(n));
  }
  return text;
}

std::string CsvLoadTable() {
  const RangeSpan selection = SpanOfRange(false);
  std::string labels[kDifMaxVectors];
  const int vectors = DifVectorLabels(selection, labels);
  CsvRow header;
  AddField(header, "Date");
  for (int i = 0; i < vectors; ++i) {
    AddField(header, CsvField(Utf8FromCp437(labels[i])));
  }
  std::string text = EndRow(header);
  // The last unit is included: units 5 to 7 give three rows.
  for (int t = selection.firstUnit; t <= selection.lastUnit; ++t) {
    std::string values[kDifMaxVectors];
    const int count = DifTupleValues(selection, t, values);
    CsvRow row;
    AddField(row, IsoDateOfUnit(t));
    for (int i = 0; i < count; ++i) {
      AddField(row, values[i]);
    }
    text += EndRow(row);
  }
  return text;
}
