// Import notes as a person reads them: many of a kind gathered into one line naming the
// first three subjects, cases that change nothing only counted, never more than 39 lines
// without --verbose, and every note with it.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "exchange/exchange.h"

namespace {

// All these notes share one kind and differ in their subject, so they are candidates for
// gathering; the false in the last field marks them as cases that do change the plan.
std::vector<ImportNote> Lags(int count) {
  std::vector<ImportNote> notes;
  for (int k = 1; k <= count; ++k) {
    notes.push_back(ImportNote{"task " + std::to_string(k), "lag on a link left out",
                               "lag of 1 day on the link from task 0 left out", false});
  }
  return notes;
}

TEST(ImportNotesTest, TenOfAKindAreShownAndMoreAreGathered) {
  EXPECT_EQ(NoteLines(Lags(10), false).size(), 10u);
  std::vector<ImportNote> notes = Lags(11);
  // Notes without a kind stand on either side of the group, which pins the order: the gathered
  // line takes the place of its group and the single notes stay around it. With --verbose the
  // count is 1 + 11 + 1 = 13, and index 1 is task 1.
  notes.insert(notes.begin(), ImportNote{"project", "", "starts 2027-01-04", false});
  notes.push_back(ImportNote{"task 12", "", "elapsed duration", false});
  EXPECT_EQ(NoteLines(notes, false),
            (std::vector<std::string>{
                "project: starts 2027-01-04",
                "lag on a link left out: 11 notes, the first for task 1, task 2, task 3",
                "task 12: elapsed duration"}));
  const std::vector<std::string> all = NoteLines(notes, true);
  ASSERT_EQ(all.size(), 13u);
  EXPECT_EQ(all[1], "task 1: lag of 1 day on the link from task 0 left out");
}

TEST(ImportNotesTest, CasesThatChangeNothingAreOnlyCounted) {
  std::vector<ImportNote> notes;
  for (int k = 0; k < 2582; ++k) {
    notes.push_back(ImportNote{"calendar", "days off before the project start left out",
                               "week off from 2000-01-02 lies before the project start", true});
  }
  EXPECT_EQ(
      NoteLines(notes, false),
      (std::vector<std::string>{"calendar: 2582 days off before the project start left out"}));
  // With a single note left there is nothing to count, so the note's own text is expected instead
  // of the name of its kind.
  notes.resize(1);
  EXPECT_EQ(NoteLines(notes, false),
            (std::vector<std::string>{
                "calendar: week off from 2000-01-02 lies before the project start"}));
}

TEST(ImportNotesTest, NoMoreThanThirtyNineLinesWithoutVerbose) {
  std::vector<ImportNote> notes;
  // Each note has a kind of its own, so nothing can be gathered and the limit itself has to cut
  // the list.
  for (int k = 0; k < 60; ++k) {
    notes.push_back(
        ImportNote{"task " + std::to_string(k), "case " + std::to_string(k), "x", false});
  }
  const std::vector<std::string> lines = NoteLines(notes, false);
  ASSERT_EQ(lines.size(), kMostNoteLines);
  // The closing line counts towards the limit: 38 notes and this line make 39, and 60 - 38 = 22
  // notes remain.
  EXPECT_EQ(lines.back(), "and 22 more lines of notes (--verbose lists every note)");
  EXPECT_EQ(NoteLines(notes, true).size(), 60u);
}

TEST(ImportNotesTest, CountsTakeTheirNounInTheRightNumber) {
  EXPECT_EQ(Counted(1, "day"), "1 day");
  EXPECT_EQ(Counted(0, "day"), "0 days");
  EXPECT_EQ(Counted(1.5, "week"), "1.5 weeks");
}

}  // namespace
