// The Microsoft Project XML export checked by GNOME Planner's importer: every export is
// well-formed XML in the MSPDI namespace, Planner's stylesheet turns it into a Planner
// project that its DTD accepts, and that project's tasks, names, durations, links and
// resources are the project's; the calendar is read from the export itself, since the
// stylesheet writes a calendar of its own.
#include <cstdlib>
#include <fstream>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "exchange_test.h"

namespace {

// Builds a project in memory, writes its MSPDI export to a file and lets command-line tools check
// it and convert it to a Planner project, then compares both parsed documents with the project.
// ExportAndConvert does the writing, checking and parsing, and Values pulls lists of texts or
// attributes out of a document by XPath. Tasks, links and resources are read from the converted
// document, title and calendar from the export. The tests need xmllint, xsltproc and the two
// Planner files at these paths.
const std::string kStylesheet = "/usr/share/planner/stylesheets/msp2planner.xsl";
const std::string kPlannerDtd = "/usr/share/planner/dtd/mrproject-0.6.dtd";

/// The attribute or the text of each node an XPath expression finds.
std::vector<std::string> Values(xmlDocPtr doc, const std::string& path,
                                const char* attribute = nullptr) {
  std::vector<std::string> values;
  xmlXPathContextPtr context = xmlXPathNewContext(doc);
  // XPath has no default namespace, so the export's elements are found only through a prefix bound
  // here. The Planner document is queried with plain names.
  xmlXPathRegisterNs(context, BAD_CAST "ms", BAD_CAST "http://schemas.microsoft.com/project");
  xmlXPathObjectPtr found = xmlXPathEvalExpression(BAD_CAST path.c_str(), context);
  // A path that cannot be evaluated or finds nothing gives an empty list.
  if (found != nullptr && found->nodesetval != nullptr) {
    for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
      xmlNodePtr node = found->nodesetval->nodeTab[i];
      xmlChar* value =
          attribute != nullptr ? xmlGetProp(node, BAD_CAST attribute) : xmlNodeGetContent(node);
      // A missing attribute becomes an empty string instead of being skipped, so lists taken from
      // the same nodes with different attributes stay aligned by index. The value is copied before
      // libxml's own string is freed.
      values.emplace_back(value != nullptr ? reinterpret_cast<const char*>(value) : "");
      xmlFree(value);
    }
  }
  xmlXPathFreeObject(found);
  xmlXPathFreeContext(context);
  return values;
}

class MspdiExportTest : public ExchangeTest {
 protected:
  std::string Path(const std::string& name) const { return screen.startDir + "/" + name; }

  /// Runs a shell command in the test's directory; its messages go to the file messages.
  int Run(const std::string& command) const {
    // The change of directory lets commands name their files without a path. Each run overwrites
    // the messages, so they have to be read before the next one.
    return std::system(("cd '" + screen.startDir + "' && " + command + " 2>messages").c_str());
  }

  /// The export, checked as XML and turned into a Planner project that its DTD accepts;
  /// both parsed.
  void ExportAndConvert(xmlDocPtr& mspdi, xmlDocPtr& planner) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before xmllint opens it.
    std::ofstream(Path("plan.xml"), std::ios::binary) << MspdiProject();
    EXPECT_EQ(Run("xmllint --noout plan.xml"), 0) << FileText(Path("messages"));
    EXPECT_EQ(Run("xsltproc " + kStylesheet + " plan.xml > plan.planner"), 0)
        << FileText(Path("messages"));
    EXPECT_EQ(Run("xmllint --noout --dtdvalid " + kPlannerDtd + " plan.planner"), 0)
        << FileText(Path("messages"));
    mspdi = xmlReadFile(Path("plan.xml").c_str(), nullptr, XML_PARSE_NONET);
    planner = xmlReadFile(Path("plan.planner").c_str(), nullptr, XML_PARSE_NONET);
    // A failed assertion leaves this function but not its caller, which therefore has to check
    // both pointers itself.
    ASSERT_NE(mspdi, nullptr);
    ASSERT_NE(planner, nullptr);
  }

  void ExpectTheProjectsTasksAndResources(const Generated& g) {
    Generate(g);
    xmlDocPtr mspdi = nullptr;
    xmlDocPtr planner = nullptr;
    ExportAndConvert(mspdi, planner);
    if (mspdi == nullptr || planner == nullptr) {
      return;
    }
    EXPECT_EQ(Values(mspdi, "/ms:Project/ms:Title"),
              std::vector<std::string>{Utf8FromCp437(project.header.title.View())});
    // Tasks in list order with their names, durations in working seconds and links.
    const std::vector<std::string> ids = Values(planner, "//task", "id");
    // These lists run parallel to the ids, one entry for each task in document order.
    const std::vector<std::string> names = Values(planner, "//task", "name");
    const std::vector<std::string> durations = Values(planner, "//task", "duration");
    const std::vector<std::string> types = Values(planner, "//task", "type");
    std::vector<std::string> expectedIds;
    size_t i = 0;
    for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n), ++i) {
      const JobRecord& job = JobAt(n);
      expectedIds.push_back(std::to_string(n));
      // With fewer tasks than jobs the loop stops before it would index past the lists. The job's
      // number has already been added, so the comparison of ids after the loop still fails.
      if (i >= ids.size()) {
        break;
      }
      SCOPED_TRACE("job " + std::to_string(n));
      EXPECT_EQ(names[i], Utf8FromCp437(job.name.View()));
      // In seconds of eight-hour days: 3 units of one working day each give 3 * 8 * 3600 = 86400.
      EXPECT_EQ(durations[i], std::to_string(job.length * WorkingDaysPerUnit() * 8 * 3600));
      EXPECT_EQ(types[i], job.length == 0 ? "milestone" : "normal");
      std::set<std::string> expectedLinks;
      for (int16_t prereq : job.prereqs) {
        if (prereq != 0) {
          expectedLinks.insert(std::to_string(prereq));
        }
      }
      const std::string task = "//task[@id='" + std::to_string(n) + "']/predecessors/predecessor";
      const std::vector<std::string> links = Values(planner, task, "predecessor-id");
      EXPECT_EQ(std::set<std::string>(links.begin(), links.end()), expectedLinks);
      // The set hides a link that was written twice; the count reveals it.
      EXPECT_EQ(links.size(), expectedLinks.size());
      for (const std::string& type : Values(planner, task, "type")) {
        EXPECT_EQ(type, "FS");
      }
      // The later of the earliest and the fixed start is the one that binds, and 0 means that the
      // job has neither. The converted time is the date without dashes at eight o'clock, such as
      // 19850624T080000Z.
      const int limit = std::max(job.earliestStart, job.scheduledStart);
      const std::vector<std::string> constraint =
          Values(planner, "//task[@id='" + std::to_string(n) + "']/constraint", "time");
      EXPECT_EQ(constraint.size(), limit > 0 ? 1u : 0u);
      if (limit > 0 && !constraint.empty()) {
        std::string date = IsoDateOfUnit(limit);
        date.erase(std::remove(date.begin(), date.end(), '-'), date.end());
        EXPECT_EQ(constraint[0], date + "T080000Z");
      }
    }
    EXPECT_EQ(ids, expectedIds);
    // The skills as resources, the manpower as allocations in percent.
    std::vector<std::string> skillNames;
    for (int k = 1; k <= kSkillCount; ++k) {
      skillNames.push_back(Utf8FromCp437(SkillName(k)));
    }
    EXPECT_EQ(Values(planner, "//resource", "name"), skillNames);
    // A multiset, because the order of the allocations does not matter but a repeated one does.
    // Manpower is in tenths of a person, so 25 becomes 250 percent.
    std::multiset<std::string> allocations;
    for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
      for (int k = 1; k <= kSkillCount; ++k) {
        if (JobAt(n).manpower[k - 1] > 0) {
          allocations.insert(std::to_string(n) + "/" + std::to_string(k) + "/" +
                             std::to_string(JobAt(n).manpower[k - 1] * 10));
        }
      }
    }
    const std::vector<std::string> tasks = Values(planner, "//allocation", "task-id");
    const std::vector<std::string> resources = Values(planner, "//allocation", "resource-id");
    const std::vector<std::string> units = Values(planner, "//allocation", "units");
    std::multiset<std::string> converted;
    for (size_t a = 0; a < tasks.size(); ++a) {
      converted.insert(tasks[a] + "/" + resources[a] + "/" + units[a]);
    }
    EXPECT_EQ(converted, allocations);
    // The calendar: the working week and an exception for every day off.
    const ProjectHeader& header = project.header;
    for (int day = 0; day < 7; ++day) {
      // MSPDI numbers the days from 1 for Sunday, the project from 0. Day type 0, used further
      // down, marks an exception.
      EXPECT_EQ(
          Values(mspdi, "//ms:WeekDay[ms:DayType=" + std::to_string(day + 1) + "]/ms:DayWorking"),
          std::vector<std::string>{header.workingDays[day] ? "1" : "0"});
    }
    std::vector<std::string> daysOff;
    // Holidays are expected only if HolidaysCount() says so, weeks off in either case. The list is
    // compared in order, holidays first.
    if (HolidaysCount()) {
      for (int h = 1; h <= header.holidayCount; ++h) {
        daysOff.push_back(IsoDate(header.holidays[h]) + "T00:00:00");
      }
    }
    for (int w = 1; w <= header.nonworkingWeekCount; ++w) {
      daysOff.push_back(IsoDate(header.nonworkingWeeks[w]) + "T00:00:00");
    }
    EXPECT_EQ(Values(mspdi, "//ms:WeekDay[ms:DayType=0]/ms:TimePeriod/ms:FromDate"), daysOff);
    xmlFreeDoc(mspdi);
    xmlFreeDoc(planner);
  }
};

TEST_F(MspdiExportTest, DaysWithAMondayWednesdayFridayWeekHolidaysAndWeeksOff) {
  ExpectTheProjectsTasksAndResources(
      Generated{"Days", {false, true, false, true, false, true, false}, 12, 4, 40, 7});
}

TEST_F(MspdiExportTest, WeeksWithWeeksOff) {
  ExpectTheProjectsTasksAndResources(
      Generated{"Weeks", {false, true, true, true, true, true, false}, 6, 5, 30, 11});
}

TEST_F(MspdiExportTest, TextIsEscapedAndTheRootIsInTheProjectNamespace) {
  // The title holds all five characters that XML escapes, so the exact text can be checked here
  // and the unescaped name again after the conversion.
  project.header.title.Set("R&D <\"phase\" 'one'>");
  project.header.leader.Set("M\x81ller");
  AddJob(1, 2).name.Set("a<b & c>d");
  Prepare();
  const std::string text = MspdiProject();
  EXPECT_NE(text.find("<Project xmlns=\"http://schemas.microsoft.com/project\">"),
            std::string::npos);
  EXPECT_NE(text.find("<Title>R&amp;D &lt;&quot;phase&quot; &apos;one&apos;&gt;</Title>"),
            std::string::npos);
  // Code page 437 letter 81 leaves as the UTF-8 pair C3 BC.
  EXPECT_NE(text.find("<Manager>M\xc3\xbcller</Manager>"), std::string::npos);
  xmlDocPtr mspdi = nullptr;
  xmlDocPtr planner = nullptr;
  ExportAndConvert(mspdi, planner);
  if (planner != nullptr) {
    EXPECT_EQ(Values(planner, "/project", "name"),
              std::vector<std::string>{"R&D <\"phase\" 'one'>"});
    EXPECT_EQ(Values(planner, "//task", "name"), std::vector<std::string>{"a<b & c>d"});
  }
  // Either pointer may still be null if parsing failed; xmlFreeDoc accepts that.
  xmlFreeDoc(mspdi);
  xmlFreeDoc(planner);
}

}  // namespace
