// The contents of the chart, built in memory before anything is drawn: the column dates
// with their break flags and one job's bar with its colour roles, by the bar rules over
// positions 1 to 60, three a time unit.
#include <cstdint>

#include "chart/chart.h"

namespace {

// Bar positions count 1 to 60 as the bar rules do; a position off the bar is ignored.

bool onBar(int pos) {
  return pos >= 1 && pos <= kChartBarWidth;
}

void putChar(ChartBar& bar, int pos, char ch) {
  if (onBar(pos)) {
    bar.chars[pos - 1] = static_cast<uint8_t>(ch);
  }
}

void setRole(ChartBar& bar, int pos, int role) {
  if (onBar(pos)) {
    bar.roles[pos - 1] = static_cast<uint8_t>(role);
  }
}

void putCell(ChartBar& bar, int pos, char ch, int role) {
  putChar(bar, pos, ch);
  setRole(bar, pos, role);
}

/// Fills from..to (both inclusive, cut to the bar) with the character in the role.
void fill(ChartBar& bar, int from, int to, char ch, int role) {
  for (int pos = from < 1 ? 1 : from; pos <= to && pos <= kChartBarWidth; ++pos) {
    putCell(bar, pos, ch, role);
  }
}

bool blankAt(const ChartBar& bar, int pos) {
  return onBar(pos) && bar.chars[pos - 1] == ' ';
}

/// Where the parts of a job's bar begin and end, as bar positions (three a time unit).
struct BarPlaces {
  int earlyStart;   ///< a: the early start
  int actualStart;  ///< b: after the delay of a fixed start
  int doneEnd;      ///< w: end of the completed part
  int durationEnd;  ///< c: end of the duration
  int slackEnd;     ///< e: end of the slack left after the delay
};

BarPlaces placesOf(const JobRecord& job, int firstTimeUnit) {
  BarPlaces p{};
  p.earlyStart = (job.earlyStart - firstTimeUnit) * 3 + 1;
  int delay = job.scheduledStart - job.earlyStart;
  delay = delay > 0 ? delay : 0;
  p.actualStart = p.earlyStart + 3 * delay;
  p.doneEnd = p.actualStart + 3 * job.workDone;
  p.durationEnd = p.actualStart + 3 * job.length;
  int slack = job.totalSlack - delay;
  p.slackEnd = p.durationEnd + 3 * (slack > 0 ? slack : 0);
  return p;
}

/// The marks after the duration: slack up to its end, then "X" for a job without
/// successors or ">" for one with successors. Without the critical path only blanks.
void drawSlackEnd(ChartBar& bar, const JobRecord& job, const BarPlaces& p, bool findCriticalPath) {
  const int b = p.actualStart;
  const int c = p.durationEnd;
  const int e = p.slackEnd;
  if (!findCriticalPath) {
    fill(bar, c + 1, kChartBarWidth, ' ', roleNoncrit);
    return;
  }
  fill(bar, c + 1, kChartBarWidth, '.', roleSlack);
  if (e > kChartBarWidth) {
    return;
  }
  if (job.successorCount == 0) {
    putChar(bar, e, 'X');
    if (c == b) {
      setRole(bar, e, job.completed ? roleFinished : roleCritical);
    }
  } else if (e != c) {
    putChar(bar, e, '>');
  }
  fill(bar, e + 1, kChartBarWidth, ' ', roleNoncrit);
}

/// The bar itself from its actual start; false when nothing more is drawn after it.
bool drawDuration(ChartBar& bar, const JobRecord& job, const BarPlaces& p, bool findCriticalPath) {
  const int a = p.earlyStart;
  const int b = p.actualStart;
  if (b > kChartBarWidth) {
    return false;
  }
  if (b > 0) {
    if (job.length == 0) {
      putChar(bar, b, '*');
      if (job.completed) {
        setRole(bar, b, roleFinished);
      }
    } else if (!(b == a && findCriticalPath)) {
      putChar(bar, b, '>');
    }
  }
  const bool critical = findCriticalPath && job.totalSlack == 0;
  fill(bar, b + 1, kChartBarWidth, critical ? '=' : '-', critical ? roleCritical : roleNoncrit);
  fill(bar, b + 1, p.doneEnd, ':', roleFinished);
  // The start mark takes the colour of the cell behind it. A start always falls on the
  // first cell of a time unit, so on the bar it is at most cell 58.
  if (a > 0 && a != p.slackEnd) {
    setRole(bar, a, bar.roles[a]);
  }
  const int c = p.durationEnd;
  if (c > kChartBarWidth) {
    return false;
  }
  if (c > 0 && c != b) {
    putChar(bar, c, '>');
  }
  return true;
}

void drawJobBar(ChartBar& bar, const JobRecord& job, int firstTimeUnit, bool findCriticalPath) {
  const BarPlaces p = placesOf(job, firstTimeUnit);
  const int a = p.earlyStart;
  if (a > kChartBarWidth || p.slackEnd < 1) {
    return;
  }
  if (findCriticalPath) {
    if (a > 0) {
      putChar(bar, a, job.noPrereqs ? 'O' : '>');
    }
    fill(bar, a + 1, kChartBarWidth, '.', roleSlack);
  }
  if (drawDuration(bar, job, p, findCriticalPath)) {
    drawSlackEnd(bar, job, p, findCriticalPath);
  }
}

void drawDeadline(ChartBar& bar, const JobRecord& job, int firstTimeUnit) {
  if (job.deadline <= 0) {
    return;
  }
  int p = (job.deadline - firstTimeUnit) * 3 + 1;
  if (p > 0 && p < kChartBarWidth) {
    putChar(bar, p, '+');
  }
}

void drawBreaks(ChartBar& bar, const ChartHeader& header) {
  if (!header.anyBreak) {
    return;
  }
  for (int k = 0; k < kChartColumns; ++k) {
    int pos = 3 * k + 1;
    if (header.breakFlags[k] && blankAt(bar, pos)) {
      putCell(bar, pos, '!', roleBreak);
    }
  }
}

}  // namespace

void buildChartHeader(const CalendarTables& tables, int firstTimeUnit, ChartHeader& header) {
  const int factor = project.header.timeScale == "Days" ? 1 : tables.workingDaysPerWeek;
  header.anyBreak = false;
  header.columnDates[0] = dateOfTimeUnit(tables, firstTimeUnit);
  header.breakFlags[0] = false;
  for (int c = 1; c < kChartColumns; ++c) {
    bool skipped = false;
    header.columnDates[c] = advanceWorkingDays(tables, header.columnDates[c - 1], factor, skipped);
    header.breakFlags[c] = skipped;
    header.anyBreak = header.anyBreak || skipped;
  }
}

void buildChartBar(const JobRecord& job, int firstTimeUnit, bool findCriticalPath,
                   const ChartHeader& header, ChartBar& bar) {
  fill(bar, 1, kChartBarWidth, ' ', roleNoncrit);
  drawJobBar(bar, job, firstTimeUnit, findCriticalPath);
  drawDeadline(bar, job, firstTimeUnit);
  drawBreaks(bar, header);
}
