// What the files of the picture share: the scale of the calendar axis, the kinds of
// calendar days, the jobs' occupied days, and the drawings the page and the standalone
// SVG are made of.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "project/project.h"
#include "picture/picture.h"

/// The calendar axis: calendar days from firstDay to lastDay (day numbers), dayWidth
/// pixels each, right of the job labels.
struct PictureScale {
  int firstDay = 0;
  int lastDay = 0;
  int dayWidth = 0;
};

enum class DayKind { working, weekdayOff, holiday, weekOff };

/// The days a job occupies: from its start (the fixed or levelled start applied) to its
/// last working day, as day numbers; a job of length 0 starts and finishes on one day.
struct OccupiedDays {
  int start = 0;
  int finish = 0;
};

/// The scale that holds every job, its slack and the load table's time units.
PictureScale ScaleOfProject();
/// The x of the left edge of a calendar day.
int DayX(const PictureScale& scale, int day);
/// The width of a chart on the scale.
int ChartWidth(const PictureScale& scale);
/// What kind of day a day number is by the reports' calendar.
DayKind KindOfDay(int day);
/// The day number of the date of a time unit, as the reports date it.
int DayOfUnit(int timeUnit);
/// The last working day before a day number.
int LastWorkingDayBefore(int day);
/// The day number of a date YYYY-MM-DD as the exports write it.
int DayOfIsoDate(const std::string& iso);
/// The days a job occupies, as the exports date them.
OccupiedDays OccupiedDaysOf(const JobRecord& job);
/// The ISO date of a day number.
std::string IsoDateOfDay(int day);
/// The jobs of the project in list order.
std::vector<int16_t> JobsInListOrder();

/// The SVG drawing of the Gantt chart for the jobs from index `from` to before `to` in
/// list order: its axis, the shaded calendar days, the bars and the links. top is the y it
/// starts at; height is set to the height it takes.
std::string GanttDrawing(const PictureScale& scale, const std::vector<int16_t>& jobs, size_t from,
                         size_t to, int top, int& height);
/// The load charts from top on: one step chart per series of the load table (each skill,
/// the manpower level and the costs); height is set to the height they take.
std::string LoadDrawing(const PictureScale& scale, int top, int& height);
/// The legend in words and swatches, from top on; height is set to its height.
std::string LegendDrawing(int top, int& height);
/// An <svg> element of the width and height around the content, with the scale on it.
std::string SvgElement(const PictureScale& scale, int height, std::string_view cssClass,
                       std::string_view content, bool standalone);
/// The style sheet of the charts, for the page and the standalone drawing alike.
extern const char* const kChartStyle;
