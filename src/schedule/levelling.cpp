// "Level": smooths the load of one skill by delaying jobs within their slack, greedily,
// the heaviest user of the skill first, each to the latest start of least load against
// the other jobs at their current places (the plan core places each job), with a progress
// mark per job; skill 0 undoes the levelling and, on request, every fixed start.

#include "schedule/schedule.h"

namespace {

constexpr int kAreaTop = 20;
constexpr int kFirstDotCol = 8;
constexpr int kLastDotRow = 23;
constexpr int kLastCol = 79;

/// Where the next progress mark goes.
struct ProgressMarks {
  int col = kFirstDotCol;
  int row = kAreaTop;
};

void showProgressMark(ProgressMarks& marks) {
  ShowText(".", marks.col, marks.row, 1, roleInfo);
  if (++marks.col > kLastCol) {
    marks.col = 0;
    if (++marks.row > kLastDotRow) {
      marks.row = kAreaTop;
    }
  }
}

/// The undo question of skill 0: false after Esc, else the answer in yesNoAnswer.
bool askUndoScheduling() {
  ClearFromRow(kAreaTop);
  toolkit.promptText.Set("Want to \"undo\" scheduling too?");
  toolkit.statusText.Clear();
  toolkit.errorText.Clear();
  toolkit.helpText.Clear();
  toolkit.yesNoAnswer = false;
  bool escaped = false;
  Ask(askYesNo, 0, false, escaped);
  return !escaped;
}

/// The skill question: false after Esc, else the answer in numberAnswer.
bool askSkillToLevel() {
  toolkit.areaTop = kAreaTop;
  toolkit.errorText.Clear();
  toolkit.statusText.Set("Use 0 to \"undo\" leveling, Esc to quit");
  toolkit.helpText.Set("Enter a number between 1 and 9");
  ClearFromRow(kAreaTop);
  toolkit.promptText.Set("Which skill do you want to level?");
  toolkit.numberAnswer = 1;
  bool escaped = false;
  Ask(askNumber, 1, false, escaped);
  return !escaped;
}

}  // namespace

void levelSkill(int skill) {
  releaseSkillLevelling(skill);
  ProgressMarks marks;
  for (int16_t n = nextJobToLevel(skill); n != 0; n = nextJobToLevel(skill)) {
    levelJob(n, skill);
    showProgressMark(marks);
  }
}

void levelManpower() {
  if (!askSkillToLevel()) {
    return;
  }
  const int skill = toolkit.numberAnswer;
  if (skill == 0) {
    if (!askUndoScheduling()) {
      return;
    }
    undoLevelling(toolkit.yesNoAnswer);
  } else {
    ClearFromRow(kAreaTop);
    ShowText("Leveling", 0, kAreaTop, 8, roleInfo);
    levelSkill(skill);
  }
  timeScreen.recomputeRequested = true;
}
