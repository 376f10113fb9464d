// A project file drawn as the picture of the plan: the bytes are loaded as a project (as
// they are and as changes to a valid project); an accepted project is computed and drawn
// as the standalone SVG and as the web page. Whatever the project holds, the drawing must
// be well-formed XML with exactly one bar per job, and the page must hold every bar.
#include <cstdint>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"
#include "project/project.h"
#include "files/files.h"
#include "reports/reports.h"
#include "fuzz_checks.h"
#include "picture/picture.h"
#include "plan/plan.h"
#include "seed_projects.h"

namespace {

/// The number of elements of the document that carry data-job.
int BarCount(xmlDoc* document) {
  xmlXPathContext* context = xmlXPathNewContext(document);
  xmlXPathObject* found =
      xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>("//*[@data-job]"), context);
  const int count =
      found != nullptr && found->nodesetval != nullptr ? found->nodesetval->nodeNr : -1;
  xmlXPathFreeObject(found);
  xmlXPathFreeContext(context);
  return count;
}

void DrawAndCheck(const uint8_t* data, size_t size) {
  StartAfresh();
  project.dataPath.Set("B:\\");
  WriteBytes(FuzzPath("DRAWN.DAT"), data, size);
  if (ReadProject("B:DRAWN.DAT") != 0) {
    return;
  }
  computeSchedule();
  EnterReportOptions();
  const std::string svg = PictureSvg();
  xmlDoc* document = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "drawn.svg", nullptr,
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  Require(document != nullptr);
  Require(BarCount(document) == project.jobCount);
  xmlFreeDoc(document);
  const std::string page = PicturePage();
  size_t bars = 0;
  for (size_t at = page.find("data-job="); at != std::string::npos;
       at = page.find("data-job=", at + 1)) {
    ++bars;
  }
  Require(bars == static_cast<size_t>(project.jobCount));
  LeaveReportOptions();
  Require(ProjectIsConsistent());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzPlatform();
  DrawAndCheck(data, size);
  const std::vector<uint8_t> changed = ChangedFile(FullProjectFile(), data, size);
  DrawAndCheck(changed.data(), changed.size());
  return 0;
}
