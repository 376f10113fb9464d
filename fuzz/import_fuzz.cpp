// Feeds bytes to the two import readers, the MSPDI reader and the CSV reader, twice: as
// they are, and as changes to the export of a valid project in that format
// (BuildFullProject), so that runs without a fuzzing engine also reach past the first
// checks. Whatever the bytes, a reader either refuses them with a message, leaving a new
// project, or leaves a project the job commands could have built; that project, written
// as a project file, is read back by the file reader without complaint. Every note and
// error stays on its line with no control character in it, whatever the document held,
// and as printed in each encoding it sends the terminal no raw control byte.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless.h"
#include "platform/host_text.h"
#include "project/project.h"
#include "files/files.h"
#include "reports/reports.h"
#include "exchange/exchange.h"
#include "fuzz_checks.h"
#include "seed_projects.h"

namespace {

using Reader = bool (*)(std::string_view, const ImportOptions&, ImportResult&);

/// The full project in each format, as the exports write it.
const std::string& SeedDocument(bool mspdi) {
  static const std::vector<std::string> seeds = [] {
    StartAfresh();
    BuildFullProject();
    computeSchedule();
    EnterReportOptions();
    return std::vector<std::string>{CsvJobTable(), MspdiProject()};
  }();
  return seeds[mspdi ? 1 : 0];
}

/// Whether the text holds a control character: C0 but the line feed that ends it, DEL, and
/// C1 (as UTF-8 in the UTF-8 text, as a byte in the others).
bool HoldsControl(std::string_view text, HostEncoding encoding) {
  for (size_t at = 0; at < text.size();) {
    const auto byte = static_cast<uint8_t>(text[at]);
    char32_t ch = byte;
    if (encoding != HostEncoding::utf8) {
      ++at;
    } else if (!DecodeUtf8(text, at, ch)) {
      return true;  // not UTF-8: a terminal would take its bytes one by one
    }
    const bool lineEnd = ch == '\n' && at == text.size();
    if ((ch < 0x20 && !lineEnd) || (ch >= 0x7F && ch <= 0x9F)) {
      return true;
    }
  }
  return false;
}

/// The notes and the error as the command line prints them.
void CheckPrintedText(const ImportResult& result) {
  std::vector<std::string> lines = NoteLines(result.notes, true);
  lines.push_back(result.error);
  for (const std::string& line : lines) {
    Require(!HoldsControl(line, HostEncoding::utf8) && line.size() < 4096);
    for (HostEncoding encoding : {HostEncoding::utf8, HostEncoding::latin1, HostEncoding::ascii}) {
      Require(!HoldsControl(HostText(line + "\n", PrintedKind::message, encoding), encoding));
    }
  }
}

void ImportAndCheck(Reader read, std::string_view document, bool weeks) {
  StartAfresh();
  ImportOptions options;
  options.weeks = weeks;
  ImportResult result;
  const bool imported = read(document, options, result);
  Require(ProjectIsConsistent());
  CheckPrintedText(result);
  if (!imported) {
    Require(!result.error.empty() && project.jobCount == 0);
    return;
  }
  Require(result.error.empty());
  project.header.projectLoaded = true;
  Require(WriteNewProjectFile("B:IMPORTED.DAT") == 0);
  const int16_t jobs = project.jobCount;
  StartAfresh();
  Require(ReadProject("B:IMPORTED.DAT") == 0);
  Require(project.jobCount == jobs && ProjectIsConsistent());
  Require(DeleteFile("B:IMPORTED.DAT") == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzPlatform();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool weeks = size > 0 && (data[0] & 1) != 0;
  ImportAndCheck(ImportMspdi, bytes, weeks);
  ImportAndCheck(ImportCsv, bytes, weeks);
  ImportAndCheck(ImportMspdi, ChangedSeed(SeedDocument(true), data, size), weeks);
  ImportAndCheck(ImportCsv, ChangedSeed(SeedDocument(false), data, size), weeks);
  return 0;
}
