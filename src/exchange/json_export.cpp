// The project text form: every stored field of the project in JSON, in a fixed order of
// keys, the header one field a line, each skill and each job on a line of its own (jobs
// by number), the two orders as lists of job numbers and the computed values last, one
// line per job. Texts are UTF-8, dates ISO 8601. The layout is described in exchange.h.
#include <cstdio>
#include <string>

#include "exchange/exchange.h"
#include "exchange/json_value.h"

namespace {

/// A JSON string of code page 437 text.
std::string JsonText(std::string_view cp437) {
  return JsonString(Utf8FromCp437(cp437));
}

std::string JsonDate(const Date& date) {
  return "\"" + IsoDate(date) + "\"";
}

std::string JsonFlag(bool value) {
  return value ? "true" : "false";
}

/// "key": value
std::string Member(std::string_view key, const std::string& value) {
  return "\"" + std::string(key) + "\": " + value;
}

std::string Member(std::string_view key, long value) {
  return Member(key, std::to_string(value));
}

/// The values separated by ", " between brackets.
std::string List(const std::vector<std::string>& values, char open = '[', char close = ']') {
  std::string text(1, open);
  for (size_t i = 0; i < values.size(); ++i) {
    text += (i == 0 ? "" : ", ") + values[i];
  }
  return text + close;
}

std::string Object(const std::vector<std::string>& members) {
  return List(members, '{', '}');
}

/// The lines of a block, each indented and all but the last followed by a comma.
std::string Lines(const std::vector<std::string>& lines, std::string_view indent) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    text += std::string(indent) + lines[i] + (i + 1 < lines.size() ? ",\n" : "\n");
  }
  return text;
}

/// A block of lines between the brackets: "key": { or [, the lines, then } or ].
std::string Block(std::string_view key, const std::vector<std::string>& lines, bool object) {
  if (lines.empty()) {
    return Member(key, object ? "{}" : "[]");
  }
  return Member(key, object ? "{\n" : "[\n") + Lines(lines, "    ") + (object ? "  }" : "  ]");
}

std::string Header() {
  const ProjectHeader& h = project.header;
  return Block(
      "header",
      {Member("formatVersion", h.formatVersion), Member("title", JsonText(h.title.View())),
       Member("leader", JsonText(h.leader.View())),
       Member("timeScale", JsonText(h.timeScale.View())),
       Member("manUnitName", JsonText(h.manUnitName.View())),
       Member("startDate", JsonDate(h.startDate)), Member("dateStamp", JsonDate(h.dateStamp)),
       Member("slipDate", h.slipDate), Member("directCostUnit", JsonText(h.directCostUnit.View())),
       Member("directCostScale", h.directCostScale),
       Member("manpowerCostUnit", JsonText(h.manpowerCostUnit.View())),
       Member("manpowerCostScale", h.manpowerCostScale),
       Member("findCriticalPath", JsonFlag(h.findCriticalPath)),
       Member("revisionDate", JsonDate(h.revisionDate)),
       Member("revisionNumber", h.revisionNumber)},
      true);
}

std::string Skills() {
  std::vector<std::string> lines;
  for (int k = 1; k <= kSkillCount; ++k) {
    const SkillRecord& skill = project.header.skills[k];
    lines.push_back(
        Object({Member("title", JsonText(skill.title.View())), Member("salary", skill.salary)}));
  }
  return Block("skills", lines, false);
}

std::string Dates(const Date (&dates)[kListLimit + 1], int16_t count) {
  std::vector<std::string> values;
  for (int k = 1; k <= count && k <= kListLimit; ++k) {
    values.push_back(JsonDate(dates[k]));
  }
  return List(values);
}

std::string Calendar() {
  const ProjectHeader& h = project.header;
  std::vector<std::string> days;
  for (int day = 0; day < 7; ++day) {
    days.push_back(Member(kJsonWeekdays[day], JsonFlag(h.workingDays[day])));
  }
  return Block(
      "calendar",
      {Member("workingDays", Object(days)), Member("holidays", Dates(h.holidays, h.holidayCount)),
       Member("nonworkingWeeks", Dates(h.nonworkingWeeks, h.nonworkingWeekCount))},
      true);
}

std::string Numbers(const int16_t* values, int count, bool packed) {
  std::vector<std::string> texts;
  for (int i = 0; i < count && !(packed && values[i] == 0); ++i) {
    texts.push_back(std::to_string(values[i]));
  }
  return List(texts);
}

std::string Job(const JobRecord& job) {
  return Object(
      {Member("number", job.number), Member("name", JsonText(job.name.View())),
       Member("length", job.length), Member("prereqs", Numbers(job.prereqs, kPrereqCount, true)),
       Member("earliestStart", job.earliestStart), Member("scheduledStart", job.scheduledStart),
       Member("deadline", job.deadline), Member("workDone", job.workDone),
       Member("completed", JsonFlag(job.completed)),
       Member("milestoneAtStart", JsonFlag(job.milestoneAtStart)),
       Member("milestoneAtEnd", JsonFlag(job.milestoneAtEnd)), Member("directCost", job.directCost),
       Member("manpower", Numbers(job.manpower, kSkillCount, false)),
       Member("noPrereqs", JsonFlag(job.noPrereqs)), Member("levelled", JsonFlag(job.levelled))});
}

std::string Computed(const JobRecord& job) {
  return Object({Member("number", job.number), Member("earlyStart", job.earlyStart),
                 Member("earlyFinish", job.earlyFinish), Member("lateStart", job.lateStart),
                 Member("lateFinish", job.lateFinish), Member("totalSlack", job.totalSlack),
                 Member("freeSlack", job.freeSlack), Member("successorCount", job.successorCount)});
}

/// One line per job in use, by number.
std::string JobLines(std::string_view key, std::string (*line)(const JobRecord& job)) {
  std::vector<std::string> lines;
  for (int16_t n = 1; n <= project.maxJobNumber; ++n) {
    if (project.jobTable[static_cast<size_t>(n)].inUse) {
      lines.push_back(line(JobAt(n)));
    }
  }
  return Block(key, lines, false);
}

std::string Order(JobOrder order) {
  std::vector<std::string> numbers;
  for (int16_t n = NextJob(order, 0); n != 0; n = NextJob(order, n)) {
    numbers.push_back(std::to_string(n));
  }
  return List(numbers);
}

}  // namespace

const char* const kJsonWeekdays[7] = {"sunday",   "monday", "tuesday", "wednesday",
                                      "thursday", "friday", "saturday"};

std::string JsonProject() {
  return "{\n" +
         Lines({Member("format", JsonText(kJsonFormatName)), Member("version", kJsonVersion),
                Header(), Skills(), Calendar(), JobLines("jobs", Job),
                Member("listOrder", Order(JobOrder::list)),
                Member("scheduleOrder", Order(JobOrder::schedule)), JobLines("computed", Computed)},
               "  ") +
         "}\n";
}
