// The picture of the plan: the project as one web page to show and print (its head, a
// Gantt chart, the load charts of manpower and costs, the job table) and the charts alone
// as an SVG drawing, for people who do not use the program.
//
// Called by the command line (src/cli, `export html` and `export svg`). It sits above the
// exchange formats and draws the figures they write (the job table, the load table and
// the jobs' dates), read through the reports' calendar; nothing below it includes it, and
// it includes no curses or POSIX header. The page needs no script and fetches nothing:
// its style sheet and drawings are inside it.
//
// The charts run along a calendar axis, one column of dayWidth pixels per calendar day,
// so that non-working days, holidays and weeks off show as shaded columns. Every job's
// bar (a diamond for a job of length 0) carries data-job, data-start and data-finish (the
// job's occupied dates as the CSV job table gives them), every step of a load chart
// data-unit (the time unit's date) and data-value (its value in the load table), and each
// chart's root names the scale: data-first-day (the date of the first column) and
// data-day-width.
//
// Files: layout.cpp (the scale and the calendar columns), chart.cpp (the Gantt chart and
// the load charts in SVG), page.cpp (the web page and the standalone drawing).
#pragma once

#include <string>

/// The room the charts give each part, in pixels.
constexpr int kPictureLabelWidth = 300;  ///< job number and name left of the bars
constexpr int kPictureAxisHeight = 44;   ///< the two lines of the date axis
constexpr int kPictureRowHeight = 20;    ///< one job
constexpr int kPictureBarHeight = 12;    ///< a bar within its row
constexpr int kPictureLoadHeight = 60;   ///< the tallest step of a load chart
constexpr int kPictureLoadGap = 28;      ///< above each load chart, for its title
/// Jobs per chart part on the page: each part has its own axis, so that a printed chart
/// continued over pages shows its dates on every page.
constexpr int kPictureRowsPerPart = 20;

/// The standalone SVG drawing: the whole Gantt chart with its load charts under it.
std::string PictureSvg();
/// The web page (HTML5, UTF-8): the project head, the Gantt chart in parts, the load
/// charts, the legend and the job table, with a screen and a print style sheet.
std::string PicturePage();
