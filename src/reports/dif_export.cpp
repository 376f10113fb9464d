// The export of the project's time-phased figures in the Data Interchange Format: one
// tuple per time unit holding the manpower of each selected skill, the project manpower
// level and cost, the direct cost, the total cost and the unit's number. The file goes
// into the data directory through the output channel, so that the run sequence closes
// it when the export is cut short.
#include <initializer_list>
#include <string>

#include "reports/reports.h"

namespace {

constexpr int kProgressCol = 8;  ///< where the first progress dot goes, after " Writing"

ReportOutput& out = reportOutput;

/// The sums of one tuple; manpower and the costs apart from the direct cost in tenths.
struct DifTuple {
  int32_t skill[kSkillCount + 1] = {};
  int32_t totalManpower = 0;
  int32_t manpowerCost = 0;
  int32_t directCost = 0;
  int32_t totalCost = 0;
};

bool TotalCostColumn(const RangeSpan& selection) {
  return selection.anySkill || selection.anyDirectCost;
}

/// The sums of time unit t over every job of the project, in range or not.
DifTuple TupleOfUnit(const RangeSpan& selection, int t) {
  const ProjectHeader& header = project.header;
  DifTuple tuple;
  for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
    const JobRecord& job = JobAt(n);
    const int start = WorkStart(job);
    if (start <= t && t < start + job.length) {
      for (int k = 1; k <= kSkillCount; ++k) {
        if (!selection.skillUsed[k]) {
          continue;
        }
        const int16_t tenths = job.manpower[k - 1];
        AddScaled(tuple.skill[k], tenths, 0, 1);
        AddScaled(tuple.totalManpower, tenths, 0, 1);
        AddScaled(tuple.manpowerCost, tenths, header.manpowerCostScale, header.skills[k].salary);
      }
    }
    if (t == start) {
      AddScaled(tuple.directCost, job.directCost, header.directCostScale, 1);
    }
  }
  // The total is in tenths like the manpower cost: the direct cost counts ten times.
  tuple.totalCost = tuple.manpowerCost;
  AddScaled(tuple.totalCost, tuple.directCost, 1, 1);
  return tuple;
}

std::string Quoted(std::string_view text) {
  return std::string("\"").append(text).append("\"");
}

std::string WholeValue(int32_t value) {
  return "0," + std::to_string(value);
}

/// Writes the lines one at a time, each ended with carriage return and line feed. After
/// each a write failure or Esc stops the export; false once it is stopped.
bool WriteLines(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) {
    OutputText(line);
    OutputLineEnd();
    TakeChannelError();
    NoticeEscape();
    if (out.abortRequested) {
      return false;
    }
  }
  return true;
}

bool WriteHead(const RangeSpan& selection) {
  std::string labels[kDifMaxVectors];
  const int vectors = DifVectorLabels(selection, labels);
  const int tuples = selection.lastUnit - selection.firstUnit + 1;
  if (!WriteLines({"TABLE", "0,1", Quoted(project.header.title.View()), "VECTORS",
                   WholeValue(vectors), "\"\"", "TUPLES", WholeValue(tuples), "\"\""})) {
    return false;
  }
  for (int i = 0; i < vectors; ++i) {
    if (!WriteLines({"LABEL", std::to_string(i + 1) + ",1", Quoted(labels[i])})) {
      return false;
    }
  }
  return true;
}

/// Writes one value and its "V".
bool WriteValue(const std::string& value) {
  return WriteLines({value, "V"});
}

bool WriteTuple(const RangeSpan& selection, int t) {
  std::string values[kDifMaxVectors];
  const int count = DifTupleValues(selection, t, values);
  if (!WriteLines({"-1,0", "BOT"})) {
    return false;
  }
  for (int i = 0; i < count; ++i) {
    if (!WriteValue("0," + values[i])) {
      return false;
    }
  }
  return true;
}

/// A dot per tuple in the prompt area, from column 8 of its top row, row after row.
void ShowProgress(int& col, int& row) {
  ShowText(".", col, row, 1, roleInfo);
  if (++col >= kScreenCols) {
    col = 0;
    ++row;
  }
}

/// Whether the file may be written: it does not exist yet, or the user agrees to
/// overwrite it.
bool MayWrite(const std::string& fileName) {
  FileHandle existing;
  if (OpenFile(fileName, FileMode::read, existing) != 0) {
    return true;
  }
  (void)CloseFile(existing);
  return AskYesNoQuestion("Do you want to overwrite file",
                          reportOptions.difFileName.Str() + " file exists", 2);
}

/// Creates the file as the output channel; false with outputError set when it failed. A
/// file that was created is closed by the run sequence either way.
bool CreateDifFile(const std::string& fileName) {
  const int status = OpenFileOutput(fileName, FileMode::create);
  out.outputError = static_cast<int16_t>(FileErrorNumber(status));
  out.outputOpen = status == 0;
  return out.outputError == 0;
}

}  // namespace

int DifVectorLabels(const RangeSpan& selection, std::string (&labels)[kDifMaxVectors]) {
  int count = 0;
  for (int k = 1; k <= kSkillCount; ++k) {
    if (selection.skillUsed[k]) {
      labels[count++] = project.header.skills[k].title.Str();
    }
  }
  if (selection.anySkill) {
    labels[count++] = "Total manpower level";
    labels[count++] = "Project manpower cost";
  }
  if (selection.anyDirectCost) {
    labels[count++] = "Project direct cost";
  }
  if (TotalCostColumn(selection)) {
    labels[count++] = "Project total cost";
  }
  labels[count++] = project.header.timeScale.Str();
  return count;
}

int DifTupleValues(const RangeSpan& selection, int t, std::string (&values)[kDifMaxVectors]) {
  const DifTuple tuple = TupleOfUnit(selection, t);
  int count = 0;
  for (int k = 1; k <= kSkillCount; ++k) {
    if (selection.skillUsed[k]) {
      values[count++] = TenthsText(tuple.skill[k]);
    }
  }
  if (selection.anySkill) {
    values[count++] = TenthsText(tuple.totalManpower);
    values[count++] = TenthsText(tuple.manpowerCost);
  }
  if (selection.anyDirectCost) {
    values[count++] = std::to_string(tuple.directCost);
  }
  if (TotalCostColumn(selection)) {
    values[count++] = TenthsText(tuple.totalCost);
  }
  values[count++] = std::to_string(t);
  return count;
}

void WriteDifFile() {
  const std::string fileName =
      project.dataPath.Str().substr(0, 2) + reportOptions.difFileName.Str();
  if (!MayWrite(fileName) || !CreateDifFile(fileName)) {
    return;
  }
  if (WriteDifData()) {
    CloseOutputChannel();
  }
}

bool WriteDifData() {
  // The file has no pages: nothing may ever be ejected into it.
  out.lineOnPage = 1;
  ClearScreen();
  ShowText(" Writing", 0, toolkit.areaTop, kProgressCol, roleInfo);
  // The skill filter chooses columns here; it drops no job.
  const RangeSpan selection = SpanOfRange(false);
  if (!WriteHead(selection) || !WriteLines({"DATA", "0,0", "\"\""})) {
    return false;
  }
  int col = kProgressCol;
  int row = toolkit.areaTop;
  for (int t = selection.firstUnit; t <= selection.lastUnit; ++t) {
    ShowProgress(col, row);
    if (!WriteTuple(selection, t)) {
      return false;
    }
  }
  return WriteLines({"-1,0", "EOD"});
}
