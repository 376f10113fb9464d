// ztk export FORMAT FILE.DAT: the project file in an exchange format (DIF as the Reports
// menu writes it, CSV, TaskJuggler, Microsoft Project XML, the JSON text form) or as a
// picture (a web page, an SVG drawing).
#include <algorithm>
#include <array>
#include <string>

#include "reports/reports.h"
#include "cli/commands.h"
#include "exchange/exchange.h"
#include "picture/picture.h"

namespace {

// Checks an export request in full before opening the project, then turns the loaded project into
// one string. ScanProjectCommand fills the shared command line and passes the options it does not
// handle itself to the callback in RunExportCommand, which then refuses combinations the chosen
// format has no use for. RunOnProjectFile loads the project and calls back for the text, which
// Produce makes, and then delivers it. The producers get no project as an argument, so they must
// run inside that callback, after the load and after the range is applied.
constexpr std::string_view kCommand = "export";
constexpr int codeLoad = 'l';

// The shared options fill the front and the two added slots follow: --load right behind them,
// --encoding in the last. Another option needs a larger array as well, or it would overwrite one
// of these.
constexpr auto kOptions = [] {
  std::array<LongOption, std::size(kProjectOptions) + 2> options{};
  std::copy(std::begin(kProjectOptions), std::end(kProjectOptions), options.begin());
  options[std::size(kProjectOptions)] = LongOption{"load", false, codeLoad};
  options.back() = kEncodingOption;
  return options;
}();

// The values are positions in kFormats, so both lists must keep the same order: "tjp" is found at
// index 2, which is formatTjp.
enum ExportFormat : int {
  formatDif,
  formatCsv,
  formatTjp,
  formatMspdi,
  formatHtml,
  formatSvg,
  formatJson
};
constexpr std::array<std::string_view, 7> kFormats = {"dif",  "csv", "tjp", "mspdi",
                                                      "html", "svg", "json"};

void WriteUsage(const CommandStreams& streams) {
  WriteCommandUsage(streams, *FindBatchCommand(kCommand));
  PrintText(streams.out,
            "FORMAT is one of:\n"
            "  dif    the DIF export, as the Reports menu writes it, as text in the\n"
            "         locale's encoding\n"
            "  csv    one row per job under named columns (UTF-8); with --load the\n"
            "         time-phased manpower and costs, one row per time unit\n"
            "  tjp    a TaskJuggler project\n"
            "  mspdi  Microsoft Project XML\n"
            "  html   one web page: the project head, a Gantt chart, the manpower and\n"
            "         costs per time unit and the job table (prints landscape)\n"
            "  svg    the Gantt chart and the load charts as one SVG drawing\n"
            "  json   every stored field of the project file as JSON text, one job a\n"
            "         line, which ztk import json turns back into the same file\n"
            "\n"
            "Options:\n"
            "  --first N, --last N, --skill N\n"
            "                     the jobs and skill of dif and csv --load, as in the\n"
            "                     report options form\n"
            "  --load             csv: the load table instead of the job table\n"
            "  --encoding cp437   dif: the bytes of the .DIF file the Reports menu writes\n"
            "                     (--encoding locale: text in the locale's encoding)\n"
            "  -o, --output FILE  writes FILE, which must not exist yet\n"
            "  --force            lets -o replace an existing file\n");
}

/// The file in the format.
std::string Produce(int format, bool load) {
  std::string text;
  switch (format) {
    case formatDif:
      RunReportsToText(kindDifData, text);
      return text;
    case formatCsv:
      return load ? CsvLoadTable() : CsvJobTable();
    case formatTjp:
      return TjpProject();
    case formatHtml:
      return PicturePage();
    case formatSvg:
      return PictureSvg();
    case formatMspdi:
      return MspdiProject();
    // JSON has no case of its own, so a format added to the enum without a case would come out as
    // JSON.
    default:
      return JsonProject();
  }
}

}  // namespace

int RunExportCommand(const CommandArguments& arguments, const CommandStreams& streams) {
  bool load = false;
  bool encodingGiven = false;
  ProjectCommandLine line;
  // Set before the scan, because --encoding may change the kind while the options are read.
  line.output.kind = PrintedKind::report;
  const int status = ScanProjectCommand(
      arguments, streams, kCommand, kOptions, WriteUsage,
      [&](int code, const std::string& argument) {
        // The callback runs once per option, so the flag is or-ed to survive a later --encoding.
        load = load || code == codeLoad;
        if (code == codeEncoding) {
          encodingGiven = true;
          return ReadEncoding(streams, kCommand, argument, line.output);
        }
        return code == codeLoad ? kExitSuccess : kExitUsage;
      },
      line);
  // After --help the status is success but the format and file were never read, so the command
  // must stop here too.
  if (status != kExitSuccess || line.helpShown) {
    return status;
  }
  const auto found = std::find(kFormats.begin(), kFormats.end(), line.word);
  if (found == kFormats.end()) {
    return UsageError(streams, kCommand,
                      "unknown format '" + EchoedArgument(line.word) +
                          "' (dif, csv, tjp, mspdi, html, svg, json)");
  }
  const int format = static_cast<int>(found - kFormats.begin());
  if (load && format != formatCsv) {
    return UsageError(streams, kCommand, "--load is an option of csv");
  }
  if (encodingGiven && format != formatDif) {
    return UsageError(streams, kCommand, "--encoding is an option of dif");
  }
  // Only dif keeps the kind chosen by default or by --encoding.
  if (format != formatDif) {
    line.output.kind = PrintedKind::utf8File;
  }
  const bool ranged = format == formatDif || (format == formatCsv && load);
  if (line.rangeGiven && !ranged) {
    return UsageError(streams, kCommand, "--first, --last and --skill apply to dif and csv --load");
  }
  return RunOnProjectFile(line.file, line.output, streams, [&](std::string& text) {
    // Job numbers can be checked only against the loaded project, hence inside the callback; a
    // refusal here means that no output is written.
    if (!ApplyRangeChoice(line.range, streams, kCommand)) {
      return kExitUsage;
    }
    text = Produce(format, load);
    return kExitSuccess;
  });
}
