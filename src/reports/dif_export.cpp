// The export of the project's time-phased figures in the Data Interchange Format: one
// tuple per time unit holding the manpower of each selected skill, the project manpower
// level and cost, the direct cost, the total cost and the unit's number. The file goes
// into the data directory through the output channel, so that the run sequence closes
// it when the export is cut short.
#include <initializer_list>
#include <string>

#include "reports/reports.h"

namespace {

constexpr int kMaxVectors = kSkillCount + 5;
constexpr int kProgressCol = 8;  ///< where the first progress dot goes, after " Writing"

ReportOutput& out = reportOutput;

/// Which columns the table has and which time units it covers, from the jobs of the
/// report range. The skill filter chooses columns here; it drops no job.
struct DifSelection {
  bool skillSelected[kSkillCount + 1] = {};  ///< skills 1-9; entry 0 is not used
  bool manpowerColumns = false;              ///< some skill is selected
  bool directCostColumn = false;             ///< some job of the range has a direct cost
  int firstTime = 0;
  int lastTime = 0;
};

/// The sums of one tuple; manpower and the costs apart from the direct cost in tenths.
struct DifTuple {
  int32_t skill[kSkillCount + 1] = {};
  int32_t totalManpower = 0;
  int32_t manpowerCost = 0;
  int32_t directCost = 0;
  int32_t totalCost = 0;
};

DifSelection SelectionOfRange() {
  DifSelection selection;
  int first = INT16_MAX;
  int last = 0;
  const int16_t filter = reportOptions.skillFilter;
  for (int16_t n = FirstJobInRange(); n != 0; n = NextJobInRange(n)) {
    const JobRecord& job = JobAt(n);
    first = job.earlyStart < first ? job.earlyStart : first;
    last = job.lateFinish > last ? job.lateFinish : last;
    for (int k = 1; k <= kSkillCount; ++k) {
      if (job.manpower[k - 1] > 0 && (filter == 0 || filter == k)) {
        selection.skillSelected[k] = true;
        selection.manpowerColumns = true;
      }
    }
    selection.directCostColumn = selection.directCostColumn || job.directCost > 0;
  }
  selection.lastTime = last;
  selection.firstTime = first > last ? last : first;
  return selection;
}

bool TotalCostColumn(const DifSelection& selection) {
  return selection.manpowerColumns || selection.directCostColumn;
}

/// The labels of the vectors in their order; returns their number.
int VectorLabels(const DifSelection& selection, std::string (&labels)[kMaxVectors]) {
  int count = 0;
  for (int k = 1; k <= kSkillCount; ++k) {
    if (selection.skillSelected[k]) {
      labels[count++] = project.header.skills[k].title.Str();
    }
  }
  if (selection.manpowerColumns) {
    labels[count++] = "Total manpower level";
    labels[count++] = "Project manpower cost";
  }
  if (selection.directCostColumn) {
    labels[count++] = "Project direct cost";
  }
  if (TotalCostColumn(selection)) {
    labels[count++] = "Project total cost";
  }
  labels[count++] = project.header.timeScale.Str();
  return count;
}

/// The sums of time unit t over every job of the project, in range or not.
DifTuple TupleOfUnit(const DifSelection& selection, int t) {
  const ProjectHeader& header = project.header;
  DifTuple tuple;
  for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
    const JobRecord& job = JobAt(n);
    const int start = job.scheduledStart > job.earlyStart ? job.scheduledStart : job.earlyStart;
    if (start <= t && t < start + job.length) {
      for (int k = 1; k <= kSkillCount; ++k) {
        if (!selection.skillSelected[k]) {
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
  return "\"" + std::string(text) + "\"";
}

std::string TenthsValue(int32_t tenths) {
  return "0," + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string WholeValue(int32_t value) {
  return "0," + std::to_string(value);
}

/// Esc waiting at the keyboard; any other waiting key is read and dropped.
bool EscapeWaiting() {
  if (!KeyWaiting()) {
    return false;
  }
  const uint8_t key = ReadKey();
  if (key == 0) {
    ReadKey();
  }
  return IsEscape(key);
}

/// Writes the lines one at a time, each ended with carriage return and line feed. After
/// each a write failure or Esc stops the export; false once it is stopped.
bool WriteLines(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) {
    OutputText(line);
    OutputLineEnd();
    OutputChannel& channel = out.channel;
    if (out.outputError == 0 && channel.status != 0) {
      out.outputError = static_cast<int16_t>(FileErrorNumber(channel.status));
      channel.status = 0;
    }
    if (out.outputError != 0 || EscapeWaiting()) {
      out.abortRequested = true;
    }
    if (out.abortRequested) {
      return false;
    }
  }
  return true;
}

bool WriteHead(const DifSelection& selection) {
  std::string labels[kMaxVectors];
  const int vectors = VectorLabels(selection, labels);
  const int tuples = selection.lastTime - selection.firstTime + 1;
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

bool WriteTuple(const DifSelection& selection, int t) {
  const DifTuple tuple = TupleOfUnit(selection, t);
  if (!WriteLines({"-1,0", "BOT"})) {
    return false;
  }
  for (int k = 1; k <= kSkillCount; ++k) {
    if (selection.skillSelected[k] && !WriteValue(TenthsValue(tuple.skill[k]))) {
      return false;
    }
  }
  if (selection.manpowerColumns && (!WriteValue(TenthsValue(tuple.totalManpower)) ||
                                    !WriteValue(TenthsValue(tuple.manpowerCost)))) {
    return false;
  }
  if (selection.directCostColumn && !WriteValue(WholeValue(tuple.directCost))) {
    return false;
  }
  if (TotalCostColumn(selection) && !WriteValue(TenthsValue(tuple.totalCost))) {
    return false;
  }
  return WriteValue(WholeValue(t));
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
  OutputChannel& channel = out.channel;
  channel.toDevice = false;
  channel.status = 0;
  const int status = OpenFile(fileName, FileMode::create, channel.file);
  out.outputError = static_cast<int16_t>(FileErrorNumber(status));
  out.outputOpen = status == 0;
  return out.outputError == 0;
}

}  // namespace

void WriteDifFile() {
  // The file has no pages: nothing may ever be ejected into it.
  out.lineOnPage = 1;
  const std::string fileName =
      project.dataPath.Str().substr(0, 2) + reportOptions.difFileName.Str();
  if (!MayWrite(fileName) || !CreateDifFile(fileName)) {
    return;
  }
  ClearScreen();
  ShowText(" Writing", 0, toolkit.areaTop, kProgressCol, roleInfo);
  const DifSelection selection = SelectionOfRange();
  if (!WriteHead(selection) || !WriteLines({"DATA", "0,0", "\"\""})) {
    return;
  }
  int col = kProgressCol;
  int row = toolkit.areaTop;
  for (int t = selection.firstTime; t <= selection.lastTime; ++t) {
    ShowProgress(col, row);
    if (!WriteTuple(selection, t)) {
      return;
    }
  }
  if (WriteLines({"-1,0", "EOD"})) {
    CloseOutputChannel();
  }
}
