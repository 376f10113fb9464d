// CSV job tables read back: what the CSV export writes comes back job for job, the
// columns found by their header names in any order; tables as spreadsheets save them
// (other separators, decimal commas, encodings, date forms, header spellings) come in as
// the program's own; unknown columns are refused unless ignored, and malformed tables are
// refused with their place, leaving a new project.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "exchange_test.h"
#include "generated_projects.h"
#include "imported_table.h"

namespace {

// Each test hands table text to Import and then reads two places: the global project, which
// ImportCsv fills, and result, which holds the error and the notes. Because the project is global,
// tests that import more than once call StartTestProject between most tables, so that nothing of
// one table can pass for the work of the next.
class CsvImportTest : public ExchangeTest {
 protected:
  /// The Days or Weeks scale, Monday to Friday without holidays: the calendar the table
  /// is read with.
  static void PlainCalendar(bool weeks) {
    // Dates in the table turn back into the same units only if export and import count the same
    // working days; a holiday left in here would shift every date after it by one unit.
    project.header.holidayCount = 0;
    project.header.timeScale.Set(weeks ? "Weeks" : "Days");
    project.header.manUnitName.Set(weeks ? "Man-Week" : "Man-Day");
  }

  // Runs the import with the given options and returns its verdict. The outcome lands in the
  // shared result member, and tests that import in a loop count on each call replacing the notes
  // and error of the one before.
  bool Import(const std::string& table, bool weeks = false, bool ignoreUnknown = false) {
    ImportOptions options;
    options.weeks = weeks;
    options.ignoreUnknown = ignoreUnknown;
    return ImportCsv(table, options, result);
  }

  /// How many notes hold the text.
  size_t NotesWith(const std::string& text) const {
    // Matches against the line NoteLine builds, not the raw fields of the note, so a text may
    // include the place in front of the message, as "table: not UTF-8" does.
    return static_cast<size_t>(std::count_if(
        result.notes.begin(), result.notes.end(),
        [&](const ImportNote& note) { return NoteLine(note).find(text) != std::string::npos; }));
  }

  /// The table in the form written before the Start and Finish columns: without them.
  static std::string WithoutStartAndFinish(const std::string& table) {
    CsvRows rows;
    EXPECT_TRUE(ReadCsv(table, rows));
    // Guards the fixed positions erased below: if the export's column order changes, this fails
    // here instead of the wrong two columns being dropped without a word.
    EXPECT_EQ(rows[0][4] + "," + rows[0][5], "Start,Finish");
    std::string old;
    for (std::vector<std::string>& row : rows) {
      row.erase(row.begin() + 4, row.begin() + 6);
      for (size_t i = 0; i < row.size(); ++i) {
        // ReadCsv has taken the quoting off, so each field must be quoted afresh; a generated name
        // with a comma or a quote would otherwise split its row or make it malformed.
        old += (i > 0 ? "," : "") + CsvField(row[i]);
      }
      old += "\r\n";
    }
    return old;
  }

  ImportResult result;
};

/// A job's manpower by the skill's title: the table keeps only the skills in use, so they
/// may come back at other places.
std::map<std::string, int> ManpowerByTitle(const JobRecord& job) {
  // Skills at zero are left out, as the table has no column for a skill no job uses. Titles serve
  // as keys, so the skills in use need distinct names; two alike would fall into one entry.
  std::map<std::string, int> manpower;
  for (int k = 1; k <= kSkillCount; ++k) {
    if (job.manpower[k - 1] > 0) {
      manpower[SkillName(k)] = job.manpower[k - 1];
    }
  }
  return manpower;
}

TEST_F(CsvImportTest, ExportedTablesComeBackJobForJob) {
  for (bool weeks : {false, true}) {
    // The twelve seeds give projects from 5 jobs (seed 6: 42 % 40 = 2, plus 3) to 40 jobs (seed
    // 11: 77 % 40 = 37, plus 3).
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      StartTestProject();
      project.header.startDate = Date{6, 17, 85, 0};
      PlainCalendar(weeks);
      std::vector<int16_t> order = GenerateJobs(seed, 3 + static_cast<int>(seed * 7 % 40));
      Prepare();
      // Copies are taken before the import because it overwrites the same global project;
      // references to its jobs would then show the imported values and compare them with
      // themselves.
      std::vector<std::vector<int>> before;
      std::vector<std::string> names;
      std::vector<std::map<std::string, int>> manpower;
      for (int16_t n : order) {
        before.push_back(CarriedFields(JobAt(n)));
        names.push_back(JobAt(n).name.Str());
        manpower.push_back(ManpowerByTitle(JobAt(n)));
      }
      const std::string table = CsvJobTable();
      // Both forms must give the same jobs, which shows that the import needs nothing from the
      // Start and Finish columns to restore a fixed start.
      for (const std::string& form : {table, WithoutStartAndFinish(table)}) {
        StartTestProject();
        ASSERT_TRUE(Import(form, weeks)) << result.error << "\n" << form;
        EXPECT_EQ(result.notes.size(), 1u) << NoteLine(result.notes.back());  // the calendar taken
        // An ASSERT, since the loop below looks up each job by its number and pairs it with the
        // copies by position.
        ASSERT_EQ(JobsInOrder(JobOrder::list), order) << "seed " << seed;
        for (size_t i = 0; i < order.size(); ++i) {
          const JobRecord& job = JobAt(order[i]);
          EXPECT_EQ(CarriedFields(job), before[i]) << "seed " << seed << " job " << order[i];
          EXPECT_EQ(ManpowerByTitle(job), manpower[i]) << "seed " << seed << " job " << order[i];
          EXPECT_EQ(job.name.Str(), names[i]);
        }
      }
      EXPECT_EQ(project.header.timeScale.Str(), weeks ? "Weeks" : "Days");
      EXPECT_TRUE(ProjectIsConsistent());
    }
  }
}

TEST_F(CsvImportTest, ColumnsAreFoundByNameAndUnknownOnesIgnoredWhenAsked) {
  // Job 7 stands before job 4 and the columns are out of their usual order, so neither number
  // order nor column position can give the right answer. Early start is a known column, hence
  // absent from the error that names Remarks and Colour.
  const std::string table =
      "Length,Remarks,Name,Number,Prerequisites,Manpower Mason,Earliest start,Colour,Early "
      "start\r\n"
      "3,first,\"Dig, \"\"deep\"\"\",7,,2.5,,red,1985-06-17\r\n"
      "2,,Caf\xC3\xA9,4,7,0.5,1985-06-24,,1985-06-24\r\n";
  EXPECT_FALSE(Import(table));
  EXPECT_TRUE(result.unknownColumn);
  EXPECT_EQ(result.error.rfind("line 1: column \"Remarks\", column \"Colour\" unknown; the "
                               "columns known are Number, Name, Length, ",
                               0),
            0u)
      << result.error;
  EXPECT_NE(result.error.find("Manpower TITLE, Manpower N (skill N) and a skill's title alone"),
            std::string::npos);
  ASSERT_TRUE(Import(table, false, true)) << result.error;
  ASSERT_EQ(JobsInOrder(JobOrder::list), (std::vector<int16_t>{7, 4}));
  EXPECT_EQ(JobAt(7).name.Str(), "Dig, \"deep\"");
  EXPECT_EQ(JobAt(4).name.Str(), "Caf\x82");
  EXPECT_EQ(JobAt(4).prereqs[0], 7);
  // Units count working days from 0 at the project start: Monday 17 June is 0, so Monday 24 June
  // is 5.
  EXPECT_EQ(JobAt(4).earliestStart, 5);
  // Manpower is held in tenths: 2.5 in the table is 25 in the job.
  EXPECT_EQ(JobAt(7).manpower[0], 25);
  EXPECT_EQ(project.header.skills[1].title.Str(), "Mason");
  EXPECT_EQ(project.header.startDate, (Date{6, 17, 85, 0}));
  EXPECT_EQ(NotesWith("unknown; ignored"), 2u);
}

TEST_F(CsvImportTest, TablesAsSpreadsheetsSaveThemComeInAsTheProgramsOwn) {
  const std::string own =
      "Number,Name,Length,Prerequisites,Earliest start,Deadline,Manpower Mason,Manpower "
      "Carpenter\r\n"
      "1,Caf\xC3\xA9,3,,1985-06-17,,2.5,0.0\r\n"
      "2,Wall,2,1,1985-06-24,1985-07-15,0.5,1.5\r\n"
      "3,Roof,4,1 2,,,0.0,3.0\r\n";
  // Each table says the same as the one above in another dialect. The slash dates can be told
  // apart by their values: in 6/17/85 and 17/06/1985 the 17 can't be a month, so only one order
  // fits.
  const struct {
    const char* what;
    std::string table;
    const char* note;  // the note the dialect gives, "" for none
  } cases[] = {
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + own, ""},
      {"semicolons, decimal commas, LF, prerequisites with a comma",
       "Number;Name;Length;Prerequisites;Earliest start;Deadline;Manpower Mason;Manpower "
       "Carpenter\n"
       "1;Caf\xC3\xA9;3;;1985-06-17;;2,5;0\n"
       "2;Wall;2;1;1985-06-24;1985-07-15;0,5;1,5\n"
       "3;Roof;4;1,2;;;0;3\n",
       ""},
      {"tabs, Windows-1252, day.month.year, a blank row",
       "Number\tName\tLength\tPrerequisites\tEarliest start\tDeadline\tManpower "
       "Mason\tManpower Carpenter\r\n"
       "1\tCaf\xE9\t3\t\t17.06.1985\t\t2,5\t0\r\n"
       "2\tWall\t2\t1\t24.6.1985\t15.07.1985\t0.5\t1,5\r\n"
       "3\tRoof\t4\t1;2\t\t\t0\t3\r\n"
       "\t\t\t\t\t\t\t\r\n",
       "dates read as day.month.year"},
      {"names in any case with blanks, a skill by its title alone, ISO dates with slashes",
       " number ,NAME,Length , prerequisites,EARLIEST START,deadline,manpower Mason, Carpenter\n"
       "1,Caf\xC3\xA9, 3 ,,1985/06/17,,2.5,0\n"
       "2,Wall,2,1,1985/06/24,1985/07/15,0.5,1.5\n"
       "3,Roof,4,\"1, 2\",,,0,3\n",
       "column \"Carpenter\": holds manpower levels; taken as the skill of that title"},
      {"month/day/year with two-digit years",
       "Number,Name,Length,Prerequisites,Earliest start,Deadline,Manpower Mason,Manpower "
       "Carpenter\n"
       "1,Caf\xC3\xA9,3,,6/17/85,,2.5,0\n"
       "2,Wall,2,1,6/24/1985,7/15/1985,0.5,1.5\n"
       "3,Roof,4,1 2,,,0,3\n",
       "dates read as month/day/year"},
      {"day/month/year",
       "Number,Name,Length,Prerequisites,Earliest start,Deadline,Manpower Mason,Manpower "
       "Carpenter\n"
       "1,Caf\xC3\xA9,3,,17/06/1985,,2.5,0\n"
       "2,Wall,2,1,24/06/1985,15/07/1985,0.5,1.5\n"
       "3,Roof,4,1 2,,,0,3\n",
       "dates read as day/month/year"},
  };
  ASSERT_TRUE(Import(own)) << result.error;
  const std::vector<std::string> expected = ImportedTable();
  // These two checks pin the reference itself to known values; without them, a mistake made alike
  // in every dialect would still compare equal.
  EXPECT_EQ(JobAt(3).manpower[1], 30);
  EXPECT_EQ(project.header.skills[2].title.Str(), "Carpenter");
  for (const auto& c : cases) {
    StartTestProject();
    ASSERT_TRUE(Import(c.table)) << c.what << ": " << result.error;
    EXPECT_EQ(ImportedTable(), expected) << c.what;
    // An empty text is found in every note, so NotesWith would count them all; cases without a
    // note of their own must skip the check.
    if (*c.note != '\0') {
      EXPECT_EQ(NotesWith(c.note), 1u) << c.what;
    }
  }
}

TEST_F(CsvImportTest, TheNotesSayHowTheTableWasRead) {
  // The lone E9h byte is not valid UTF-8, which sends the whole table to Windows-1252, where 96h
  // is a dash. The date fits both orders and is taken as month first: 4 March.
  ASSERT_TRUE(Import("Number,Name,Length,Earliest start\n1,Caf\xE9 \x96 \x81,2,03/04/1985\n"))
      << result.error;
  EXPECT_EQ(JobAt(1).name.Str(), "Caf\x82 - ?");  // the undefined byte 81h as "?"
  // The table's only date becomes the project start, so the job's earliest start is unit 0.
  EXPECT_EQ(JobAt(1).earliestStart, 0);
  EXPECT_EQ(project.header.startDate, (Date{3, 4, 85, 0}));
  EXPECT_EQ(NotesWith("table: not UTF-8; read as Windows-1252"), 1u);
  EXPECT_EQ(NotesWith("table: dates read as month/day/year (each would read as day/month/year "
                      "as well)"),
            1u);
  // Numbered skills keep their numbers; titled ones take the first skills left.
  ASSERT_TRUE(
      Import("Number,Name,Length,Manpower Mason,Manpower 1,Manpower Skill # 3\n"
             "1,A,2,1.5,2,3\n"))
      << result.error;
  // The numbered columns claim skills 1 and 3 although Mason's column comes first; Mason then gets
  // skill 2, the first one left.
  EXPECT_EQ(JobAt(1).manpower[0], 20);
  EXPECT_EQ(JobAt(1).manpower[1], 15);
  EXPECT_EQ(JobAt(1).manpower[2], 30);
  EXPECT_EQ(project.header.skills[2].title.Str(), "Mason");
  EXPECT_EQ(project.header.skills[1].title.Str(), "");  // "Manpower 1": untitled
  EXPECT_EQ(project.header.skills[3].title.Str(), "Skill # 3");
  EXPECT_EQ(result.notes.size(), 1u);  // the calendar taken
}

TEST_F(CsvImportTest, MalformedTablesAreRefusedWithTheirPlace) {
  struct Case {
    std::string table;
    std::string error;
  };
  const std::string header = "Number,Name,Length,Prerequisites,Earliest start\r\n";
  const Case cases[] = {
      {"", "no header row"},
      {"Number,Name\r\n1,A\r\n", "no column \"Length\""},
      {header + "1,A,3,,\r\n2,\"B,4,,\r\n", "line 3: a quoted field is not closed"},
      {header + "1,A\"x,3,,\r\n", "line 2: a quote inside a field"},
      {header + "1,A,3,,\r\n2,B,4,\r\n", "line 3: 4 fields, the header has 5"},
      {header + "1,A,1000,,\r\n", "line 2, Length: not a whole number from 0 to 999"},
      {header + "0,A,3,,\r\n", "line 2, Number: not a job number"},
      {header + "1,A,3,,\r\n1,B,3,,\r\n", "line 3, Number: job 1 a second time"},
      {header + "1,A,3,9,\r\n", "line 2, Prerequisites: \"9\" is no job of the table"},
      {header + "1,A,3,,13/06/1985\r\n2,B,3,,06/13/1985\r\n",
       "line 3: a date month/day/year, where line 2 has one day/month/year"},
      {header + "1,A,3,,1985-6-17x\r\n", "line 2, Earliest start: not a date"},
      {"Number,Name,Length,Manpower 2,Manpower Skill 2\r\n1,A,3,1,1\r\n",
       "line 1: the manpower of skill 2 twice"},
      {"Number,Name,LENGTH,length\r\n1,A,3,3\r\n", "line 1: the column \"Length\" twice"},
      {header + "1,A,3,,2070-01-01\r\n", "line 2, Earliest start: not a date"},
      {header + "1,A,3,,1985-06-17\r\n2,B,3,,2065-12-01\r\n",
       "line 3, Earliest start: 2065-12-01 is out of range"},
  };
  for (const Case& c : cases) {
    StartTestProject();
    EXPECT_FALSE(Import(c.table)) << c.table;
    EXPECT_NE(result.error.find(c.error), std::string::npos)
        << result.error << "\nwanted: " << c.error;
    // Several tables have a good row before the bad one; that row's job must not stay behind
    // either.
    EXPECT_EQ(project.jobCount, 0);
  }
  std::string many = header;
  // The numbers run 2 to 300, then 1, then 2 again. Row 301 is thus both one job too many and a
  // repeated number, and the error expected is the one for room.
  for (int n = 1; n <= 301; ++n) {
    many += std::to_string(n % 300 + 1) + ",J,1,,\r\n";
  }
  EXPECT_FALSE(Import(many));
  EXPECT_EQ(result.error.rfind("E22-No more room in memory", 0), 0u) << result.error;
}

// A table's cost is bounded as its rows are read: the fields of a row, the length of a row
// and the rows past the header and the 300 jobs.
TEST_F(CsvImportTest, TablesBeyondTheBoundsAreRefusedWhereTheyAreRead) {
  std::string columns = "Number,Name,Length";
  // Three named columns and 1021 more make 1024 fields, exactly the most a row may have.
  for (int i = 0; i < 1021; ++i) {
    columns += ",x" + std::to_string(i);
  }
  std::string jobs;
  for (int n = 1; n <= 400; ++n) {
    jobs += std::to_string(n) + ",J,1\n";
  }
  struct Case {
    std::string table;
    std::string error;  ///< empty: imported
  };
  // The long names test the whole row, not the field: 65520 letters plus six other characters make
  // 65526, within 65536, while 65536 letters make 65542.
  const Case cases[] = {
      {columns + "\n1,A,2" + std::string(1021, ',') + "\n", ""},
      {columns + ",one too many\n1,A,2\n", "line 1: more than 1024 fields"},
      {"Number,Name,Length\n1,\"" + std::string(65520, 'n') + "\",2\n", ""},
      {"Number,Name,Length\n1,\"" + std::string(65536, 'n') + "\",2\n",
       "line 2: a row longer than 65536 characters"},
      {"Number,Name,Length\n" + jobs,
       "E22-No more room in memory: more than 300 jobs, at line 302"},
  };
  for (const Case& c : cases) {
    StartTestProject();
    ImportOptions options;
    // The filler columns x0 to x1020 are unknown, so without this the table at the field limit
    // would be refused for its names.
    options.ignoreUnknown = true;
    EXPECT_EQ(ImportCsv(c.table, options, result), c.error.empty()) << result.error;
    // Compares the whole text, so a table that is imported must also leave the error empty after
    // an earlier one was refused.
    EXPECT_EQ(result.error, c.error);
  }
}

TEST_F(CsvImportTest, APrerequisiteThatWouldMakeALoopIsRefusedWithItsJob) {
  // Job 1 takes job 2 first; job 2 asking for job 1 would then close a loop, and job 3 asks for
  // itself. Only those two prerequisites are dropped, each with a note, and the import still
  // succeeds.
  ASSERT_TRUE(Import("Number,Name,Length,Prerequisites\n1,A,2,2\n2,B,3,1\n3,C,1,3\n"))
      << result.error;
  EXPECT_EQ(JobAt(1).prereqs[0], 2);
  EXPECT_EQ(JobAt(2).prereqs[0], 0);
  EXPECT_EQ(JobAt(3).prereqs[0], 0);
  EXPECT_EQ(std::count_if(result.notes.begin(), result.notes.end(),
                          [](const ImportNote& note) {
                            return NoteLine(note).find("loop") != std::string::npos;
                          }),
            2);
  EXPECT_TRUE(ProjectIsConsistent());
}

TEST_F(CsvImportTest, LettersCodePage437LacksTakeTheirPlainFormBeforeAQuestionMark) {
  const struct {
    // The literals are split after some escapes because a hex escape takes in every hex digit that
    // follows: "\xB3d" would be read as one escape.
    const char* utf8;
    const char* name;
    bool noted;  // the note that letters became "?"
  } cases[] = {
      {"\xE2\x80\x9C"
       "Dig\xE2\x80\x9D \xE2\x80\x93 it\xE2\x80\x99s\xE2\x80\xA6",
       "\"Dig\" - it's...", false},  // “Dig” – it’s…
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA\xC2\xA0\xC4\x8D"
       "ap \xC5\x91r",
       "L\xA2"
       "dz cap or",
       false},  // Łódź čap őr with a no-break space
      {"Caf\xC3\xA9 \xE2\x82\xAC"
       "5",
       "Caf\x82 ?5", true},  // € has no plain form
  };
  for (const auto& c : cases) {
    StartTestProject();
    // The curly quotes must become plain ones only after the row is split into fields; earlier,
    // the first name would read as a quoted field with text after its closing quote.
    ASSERT_TRUE(Import(std::string("Number,Name,Length\n1,") + c.utf8 + ",2\n")) << result.error;
    // A letter the code page has keeps its own code, as ó does at A2h; only the others fall back
    // to a plain letter, as Ł does to L.
    EXPECT_EQ(JobAt(1).name.Str(), c.name);
    EXPECT_EQ(std::count_if(result.notes.begin(), result.notes.end(),
                            [](const ImportNote& note) {
                              return NoteLine(note).find("code page 437 lacks") !=
                                     std::string::npos;
                            }),
              c.noted ? 1 : 0)
        << c.name;
  }
}

}  // namespace
