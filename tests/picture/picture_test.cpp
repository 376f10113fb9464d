// The picture of the plan read back as a program reads it: the SVG drawing and the web
// page parsed with libxml2, every job's bar found by its data attributes with the dates
// the CSV job table gives it (Start and Finish) and the place and width those dates give
// on the scale the drawing names, every step of a load chart as high as the load table
// says, and the page holding the job table, a style sheet for print and nothing that runs
// or is fetched.
#include "picture/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "exchange/exchange_test.h"

namespace {

struct Case {
  const char* what;
  Generated project;
  bool levelled;
  bool progress;  ///< work done on some jobs, others completed
};

const Case kCases[] = {
    {"days with holidays and weeks off",
     {"Days", {false, true, true, true, true, true, false}, 6, 2, 40, 3},
     false,
     false},
    {"weeks", {"Weeks", {false, true, true, true, true, false, false}, 0, 3, 30, 5}, false, false},
    {"levelled, with work done",
     {"Days", {false, true, true, true, true, true, false}, 3, 1, 60, 11},
     true,
     true},
    {"300 jobs, six working days",
     {"Days", {false, true, true, true, true, true, true}, 4, 2, 300, 17},
     false,
     true},
};

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

/// The day number of a date YYYY-MM-DD.
int DayOfIso(const std::string& iso) {
  const int year = std::atoi(iso.substr(0, 4).c_str());
  const Date date{static_cast<uint8_t>(std::atoi(iso.substr(5, 2).c_str())),
                  static_cast<uint8_t>(std::atoi(iso.substr(8, 2).c_str())),
                  static_cast<uint8_t>(year % 100), 0};
  return DayNumber(date);
}

std::string Property(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

double Number(xmlNode* node, const char* name) {
  return std::strtod(Property(node, name).c_str(), nullptr);
}

/// The elements an XPath expression finds, in document order.
std::vector<xmlNode*> Find(xmlDoc* document, const std::string& path) {
  std::vector<xmlNode*> nodes;
  xmlXPathContext* context = xmlXPathNewContext(document);
  xmlXPathRegisterNs(context, reinterpret_cast<const xmlChar*>("s"),
                     reinterpret_cast<const xmlChar*>("http://www.w3.org/2000/svg"));
  xmlXPathObject* found =
      xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(path.c_str()), context);
  if (found != nullptr && found->nodesetval != nullptr) {
    for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
      nodes.push_back(found->nodesetval->nodeTab[i]);
    }
  }
  xmlXPathFreeObject(found);
  xmlXPathFreeContext(context);
  return nodes;
}

class PictureTest : public ExchangeTest {
 protected:
  static void Build(const Case& c) {
    Generate(c.project);
    if (c.levelled) {
      project.header.skills[1].title.Set("Mason");
      levelSkill(1);
    }
    if (c.progress) {
      int i = 0;
      for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n), ++i) {
        JobRecord& job = JobAt(n);
        if (i % 3 == 0) {
          job.workDone = static_cast<int16_t>(job.length / 2);
        } else if (i % 7 == 0 && job.prereqs[0] == 0) {
          job.completed = true;
          job.workDone = job.length;
        }
      }
    }
    Prepare();
  }

  /// Checks every job's bar in the document: one per job, in list order, its dates the
  /// job's occupied span, its x and width those of its days on the document's scale.
  static void CheckBars(xmlDoc* document, const std::string& scalePath, const char* what) {
    const std::vector<xmlNode*> scales = Find(document, scalePath);
    ASSERT_FALSE(scales.empty()) << what;
    const int firstDay = DayOfIso(Property(scales[0], "data-first-day"));
    const int dayWidth = std::atoi(Property(scales[0], "data-day-width").c_str());
    EXPECT_EQ(dayWidth, project.header.timeScale == "Days" ? 16 : 4) << what;
    // The dates of each job as the CSV job table gives them.
    CsvRows rows;
    ASSERT_TRUE(ReadCsv(CsvJobTable(), rows));
    const auto column = [&rows](const char* name) {
      return std::find(rows[0].begin(), rows[0].end(), name) - rows[0].begin();
    };
    const auto startColumn = column("Start");
    const auto finishColumn = column("Finish");
    ASSERT_LT(finishColumn, static_cast<long>(rows[0].size())) << what;
    std::map<int, std::pair<std::string, std::string>> csvDates;
    for (size_t r = 1; r < rows.size(); ++r) {
      csvDates[std::atoi(rows[r][0].c_str())] = {rows[r][static_cast<size_t>(startColumn)],
                                                 rows[r][static_cast<size_t>(finishColumn)]};
    }
    double lastRowY = -1e9;
    xmlNode* lastRoot = nullptr;
    for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
      const JobRecord& job = JobAt(n);
      const std::vector<xmlNode*> bars =
          Find(document, "//*[@data-job='" + std::to_string(n) + "']");
      ASSERT_EQ(bars.size(), 1u) << what << ": job " << n;
      xmlNode* bar = bars[0];
      const auto& [startDate, finishDate] = csvDates[n];
      EXPECT_EQ(Property(bar, "data-start"), startDate) << what << ": job " << n;
      EXPECT_EQ(Property(bar, "data-finish"), finishDate) << what << ": job " << n;
      const int start = DayOfIso(startDate);
      const int finish = DayOfIso(finishDate);
      const double x = kPictureLabelWidth + (start - firstDay) * dayWidth;
      double y = 0;
      if (job.length > 0) {
        EXPECT_EQ(Number(bar, "x"), x) << what << ": job " << n;
        EXPECT_EQ(Number(bar, "width"), (finish - start + 1) * dayWidth) << what << ": job " << n;
        EXPECT_EQ(Number(bar, "height"), kPictureBarHeight);
        y = Number(bar, "y");
      } else {
        // A diamond: its left, top, right and bottom corners around the start day's edge.
        const std::string points = Property(bar, "points");
        const double left = std::strtod(points.c_str(), nullptr);
        EXPECT_EQ(left, x - 6) << what << ": job " << n << " " << points;
        EXPECT_EQ(start, finish) << what << ": job " << n;
        y = std::strtod(points.substr(points.find(',') + 1).c_str(), nullptr) -
            kPictureBarHeight / 2;
      }
      // Rows go down in list order within each drawing (each part of the page has its own).
      xmlNode* root = bar;
      while (root->parent != nullptr && root->parent->type == XML_ELEMENT_NODE) {
        root = root->parent;
        if (xmlStrcmp(root->name, reinterpret_cast<const xmlChar*>("svg")) == 0) {
          break;
        }
      }
      if (root == lastRoot) {
        EXPECT_EQ(y - lastRowY, kPictureRowHeight) << what << ": job " << n;
      }
      lastRoot = root;
      lastRowY = y;
    }
  }

  /// Checks the load charts against the load table: a chart per series but the time unit's
  /// number, a step per row, its unit and value those of the row, its height the value
  /// against the series' greatest value.
  static void CheckLoad(xmlDoc* document, const char* what) {
    CsvRows rows;
    ASSERT_TRUE(ReadCsv(CsvLoadTable(), rows));
    const size_t series = rows[0].size() - 2;
    const std::vector<xmlNode*> charts = Find(document, "//*[@class='load']");
    ASSERT_EQ(charts.size(), series) << what;
    for (size_t v = 0; v < series; ++v) {
      double greatest = 0;
      for (size_t r = 1; r < rows.size(); ++r) {
        greatest = std::max(greatest, std::strtod(rows[r][v + 1].c_str(), nullptr));
      }
      const std::vector<xmlNode*> steps =
          Find(document, "(//*[@class='load'])[" + std::to_string(v + 1) + "]/*[@data-unit]");
      ASSERT_EQ(steps.size(), rows.size() - 1) << what << ": " << rows[0][v + 1];
      for (size_t r = 1; r < rows.size(); ++r) {
        xmlNode* step = steps[r - 1];
        EXPECT_EQ(Property(step, "data-unit"), rows[r][0]) << what;
        EXPECT_EQ(Property(step, "data-value"), rows[r][v + 1]) << what << ": " << rows[0][v + 1];
        const double value = std::strtod(rows[r][v + 1].c_str(), nullptr);
        const double height = greatest > 0 ? value / greatest * kPictureLoadHeight : 0;
        EXPECT_NEAR(Number(step, "height"), height, 0.006) << what << ": " << rows[0][v + 1];
        const int x = kPictureLabelWidth;
        EXPECT_GE(Number(step, "x"), x) << what;
      }
    }
  }
};

TEST_F(PictureTest, TheDrawingPlacesEveryBarAndStepAsTheScheduleAndLoadTableSay) {
  for (const Case& c : kCases) {
    Build(c);
    const std::string svg = PictureSvg();
    Document document(
        xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "picture.svg", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    ASSERT_NE(document, nullptr) << c.what << ": the drawing is not well-formed XML";
    CheckBars(document.get(), "/s:svg", c.what);
    CheckLoad(document.get(), c.what);
  }
}

TEST_F(PictureTest, ThePageHoldsTheBarsInPartsTheJobTableAndNothingThatRunsOrIsFetched) {
  for (const Case& c : kCases) {
    Build(c);
    const std::string page = PicturePage();
    Document document(
        htmlReadMemory(page.data(), static_cast<int>(page.size()), "picture.html", "UTF-8",
                       HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING),
        xmlFreeDoc);
    ASSERT_NE(document, nullptr) << c.what;
    CheckBars(document.get(), "(//svg[@data-first-day])[1]", c.what);
    CheckLoad(document.get(), c.what);
    // Every part of the chart has its own axis, so that each printed page shows its dates.
    CsvRows rows;
    ASSERT_TRUE(ReadCsv(CsvJobTable(), rows));
    const size_t parts = (rows.size() - 1 + kPictureRowsPerPart - 1) / kPictureRowsPerPart;
    EXPECT_EQ(Find(document.get(), "//section[@class='gantt']//*[@class='axis']").size(), parts)
        << c.what;
    // The job table is the CSV job table, cell for cell.
    const std::vector<xmlNode*> tableRows = Find(document.get(), "//table[@class='jobs']//tr");
    ASSERT_EQ(tableRows.size(), rows.size()) << c.what;
    for (size_t r = 0; r < rows.size(); r += 37) {
      size_t column = 0;
      for (xmlNode* cell = tableRows[r]->children; cell != nullptr; cell = cell->next) {
        if (cell->type != XML_ELEMENT_NODE) {
          continue;
        }
        xmlChar* text = xmlNodeGetContent(cell);
        ASSERT_LT(column, rows[r].size());
        EXPECT_EQ(reinterpret_cast<const char*>(text), rows[r][column]) << c.what << " row " << r;
        xmlFree(text);
        ++column;
      }
      EXPECT_EQ(column, rows[r].size()) << c.what;
    }
    EXPECT_TRUE(Find(document.get(), "//script | //*[@src] | //*[@href] | //link").empty())
        << c.what;
    EXPECT_EQ(page.find("url("), std::string::npos) << c.what;
    EXPECT_NE(page.find("@media print"), std::string::npos);
    EXPECT_NE(page.find("landscape"), std::string::npos);
  }
}

TEST_F(PictureTest, TheHeadGivesTheTotalsOfTheProjectDescriptionReport) {
  Build(kCases[0]);
  project.header.leader.Set("R\x94sli & <Co>");
  const std::string page = PicturePage();
  std::string summary;
  RunReportsToText(kindSummary, summary);
  for (const char* label :
       {"Total manpower = ", "Manpower cost = ", "Direct cost = ", "Total cost = "}) {
    const size_t at = summary.find(label);
    ASSERT_NE(at, std::string::npos) << label;
    const size_t from = at + std::string(label).size();
    const std::string value = summary.substr(from, summary.find("\r\n", from) - from);
    const std::string term = std::string(label).substr(0, std::string(label).size() - 3);
    EXPECT_NE(page.find("<dt>" + term + "</dt><dd>" + value + "</dd>"), std::string::npos)
        << term << value;
  }
  EXPECT_NE(page.find("<dt>Leader</dt><dd>R\xc3\xb6sli &amp; &lt;Co&gt;</dd>"), std::string::npos);
  // The project's end is the day after its last working day, so it is not called a finish
  // beside the jobs' finishes, which are their last working days.
  const std::string end = IsoDate(projectTotals.completionDate);
  EXPECT_NE(page.find("<dt>Completion date</dt><dd><time datetime=\"" + end + "\">"),
            std::string::npos)
      << end;
  EXPECT_EQ(page.find("<dt>Finish</dt>"), std::string::npos);
}

TEST_F(PictureTest, APlanWithoutManpowerOrCostsSaysSoInsteadOfEmptyCharts) {
  AddJob(1, 3);
  AddJob(2, 0, {1});
  Prepare();
  const std::string page = PicturePage();
  EXPECT_NE(page.find("<p>The jobs use no manpower and have no costs.</p>"), std::string::npos);
  EXPECT_EQ(page.find("class=\"load\""), std::string::npos);
  EXPECT_NE(page.find("data-job=\"2\""), std::string::npos);
}

}  // namespace
