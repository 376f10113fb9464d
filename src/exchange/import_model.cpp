// Imported jobs put into the model: loops and surplus prerequisites refused with a note,
// the two job orders linked, the schedule computed; and days turned into time units.
#include "exchange/import_model.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "files/files.h"

namespace {

using Graph = std::vector<std::vector<int>>;  ///< per job (index 1 on), its prerequisites
/// Per job, the jobs it depends on directly or through others.
using Ancestors = std::vector<std::bitset<kMaxJobCount + 1>>;

/// Records that `job` now depends on `prereq`: the job and every job that depends on it
/// take over what the prerequisite depends on.
void AddAncestry(const Graph& successors, Ancestors& ancestors, int job, int prereq) {
  std::bitset<kMaxJobCount + 1> gained = ancestors[static_cast<size_t>(prereq)];
  gained.set(static_cast<size_t>(prereq));
  std::vector<int> stack{job};
  while (!stack.empty()) {
    int at = stack.back();
    stack.pop_back();
    std::bitset<kMaxJobCount + 1>& known = ancestors[static_cast<size_t>(at)];
    if ((known | gained) == known) {
      continue;
    }
    known |= gained;
    for (int next : successors[static_cast<size_t>(at)]) {
      stack.push_back(next);
    }
  }
}

/// The prerequisites the jobs may keep: repeats dropped, and each link refused, with a
/// note, when the job it names depends on the job already (it would close a loop). Links
/// are taken job by job in list order, each job's in the order found.
Graph AcceptedLinks(const std::vector<ImportJob>& jobs, ImportResult& result) {
  Graph graph(jobs.size() + 1);
  Graph successors(jobs.size() + 1);
  Ancestors ancestors(jobs.size() + 1);
  for (size_t i = 0; i < jobs.size(); ++i) {
    int job = static_cast<int>(i) + 1;
    std::vector<int>& kept = graph[static_cast<size_t>(job)];
    for (int p : jobs[i].prereqs) {
      if (std::find(kept.begin(), kept.end(), p) != kept.end()) {
        continue;
      }
      if (p == job || ancestors[static_cast<size_t>(p)].test(static_cast<size_t>(job))) {
        AddNote(result, jobs[i].label, "prerequisite that would make a loop refused",
                "prerequisite " + jobs[static_cast<size_t>(p) - 1].label +
                    " refused: it would make a loop");
        continue;
      }
      kept.push_back(p);
      successors[static_cast<size_t>(p)].push_back(job);
      AddAncestry(successors, ancestors, job, p);
    }
  }
  return graph;
}

/// The jobs in an order in which every job follows its prerequisites.
std::vector<int> DependencyOrder(const Graph& graph) {
  std::vector<int> waiting(graph.size(), 0);
  Graph successors(graph.size());
  for (size_t job = 1; job < graph.size(); ++job) {
    waiting[job] = static_cast<int>(graph[job].size());
    for (int p : graph[job]) {
      successors[static_cast<size_t>(p)].push_back(static_cast<int>(job));
    }
  }
  std::vector<int> order;
  for (size_t job = 1; job < graph.size(); ++job) {
    if (waiting[job] == 0) {
      order.push_back(static_cast<int>(job));
    }
  }
  for (size_t i = 0; i < order.size(); ++i) {
    for (int next : successors[static_cast<size_t>(order[i])]) {
      if (--waiting[static_cast<size_t>(next)] == 0) {
        order.push_back(next);
      }
    }
  }
  return order;
}

/// Early finishes without the project's own limits, enough to rank prerequisites: each
/// job after all its prerequisites, from its earliest start.
std::vector<int> RoughEarlyFinishes(const std::vector<ImportJob>& jobs, const Graph& graph) {
  std::vector<int> finish(graph.size(), -1);
  for (size_t start = 1; start < graph.size(); ++start) {
    std::vector<int> stack{static_cast<int>(start)};
    while (!stack.empty()) {
      int job = stack.back();
      if (finish[static_cast<size_t>(job)] >= 0) {
        stack.pop_back();
        continue;
      }
      bool ready = true;
      int begin = jobs[static_cast<size_t>(job) - 1].record.earliestStart;
      for (int p : graph[static_cast<size_t>(job)]) {
        if (finish[static_cast<size_t>(p)] < 0) {
          stack.push_back(p);
          ready = false;
        } else {
          begin = std::max(begin, finish[static_cast<size_t>(p)]);
        }
      }
      if (ready) {
        finish[static_cast<size_t>(job)] = begin + jobs[static_cast<size_t>(job) - 1].record.length;
        stack.pop_back();
      }
    }
  }
  return finish;
}

/// Cuts every list of more than nine prerequisites: first the ones another prerequisite
/// of the job already depends on (they change no date), then the ones that finish first.
/// Jobs are taken after their prerequisites, so what a prerequisite depends on is known.
void KeepNinePrerequisites(const std::vector<ImportJob>& jobs, Graph& graph, ImportResult& result) {
  const std::vector<int> finish = RoughEarlyFinishes(jobs, graph);
  Ancestors ancestors(graph.size());
  for (int job : DependencyOrder(graph)) {
    std::vector<int>& prereqs = graph[static_cast<size_t>(job)];
    const std::string& label = jobs[static_cast<size_t>(job) - 1].label;
    for (size_t i = 0; prereqs.size() > kPrereqCount && i < prereqs.size();) {
      int p = prereqs[i];
      bool implied = std::any_of(prereqs.begin(), prereqs.end(), [&](int q) {
        return q != p && ancestors[static_cast<size_t>(q)].test(static_cast<size_t>(p));
      });
      if (implied) {
        AddNote(result, label, "prerequisite beyond the ninth left out",
                "prerequisite " + jobs[static_cast<size_t>(p) - 1].label +
                    " left out (more than nine); another prerequisite follows it");
        prereqs.erase(prereqs.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
    while (prereqs.size() > kPrereqCount) {
      auto first = std::min_element(prereqs.begin(), prereqs.end(), [&](int a, int b) {
        return finish[static_cast<size_t>(a)] < finish[static_cast<size_t>(b)];
      });
      AddNote(result, label, "prerequisite beyond the ninth left out",
              "prerequisite " + jobs[static_cast<size_t>(*first) - 1].label +
                  " left out (more than nine); it finishes before the others");
      prereqs.erase(first);
    }
    for (int p : prereqs) {
      ancestors[static_cast<size_t>(job)] |= ancestors[static_cast<size_t>(p)];
      ancestors[static_cast<size_t>(job)].set(static_cast<size_t>(p));
    }
  }
}

/// The number of each job: the ones the jobs ask for when they are all different and
/// within the table, else their places.
std::vector<int16_t> JobNumbers(const std::vector<ImportJob>& jobs) {
  std::vector<int16_t> numbers;
  std::vector<bool> taken(static_cast<size_t>(project.maxJobNumber) + 1, false);
  for (const ImportJob& job : jobs) {
    const int16_t n = job.record.number;
    if (n < 1 || n > project.maxJobNumber || taken[static_cast<size_t>(n)]) {
      numbers.clear();
      break;
    }
    taken[static_cast<size_t>(n)] = true;
    numbers.push_back(n);
  }
  for (size_t i = numbers.size(); i < jobs.size(); ++i) {
    numbers.push_back(static_cast<int16_t>(i + 1));
  }
  return numbers;
}

}  // namespace

bool StoreImportedJobs(std::vector<ImportJob>& jobs, ImportResult& result) {
  if (jobs.size() > static_cast<size_t>(project.jobCapacity)) {
    result.error = FileErrorMessage(kNoRoomInMemory);
    return false;
  }
  Graph graph = AcceptedLinks(jobs, result);
  KeepNinePrerequisites(jobs, graph, result);
  ClearJobStore();
  const std::vector<int16_t> numbers = JobNumbers(jobs);
  const size_t count = jobs.size();
  for (size_t i = 0; i < count; ++i) {
    const int16_t n = numbers[i];
    JobTableEntry& entry = project.jobTable[static_cast<size_t>(n)];
    JobRecord& job = entry.record;
    job = jobs[i].record;
    job.number = n;
    std::fill(std::begin(job.prereqs), std::end(job.prereqs), int16_t{0});
    const std::vector<int>& prereqs = graph[i + 1];
    for (size_t k = 0; k < prereqs.size(); ++k) {
      job.prereqs[k] = numbers[static_cast<size_t>(prereqs[k]) - 1];
    }
    job.noPrereqs = prereqs.empty();
    job.listPrev = i == 0 ? int16_t{0} : numbers[i - 1];
    job.listNext = i + 1 == count ? int16_t{0} : numbers[i + 1];
    job.schedulePrev = job.listPrev;
    job.scheduleNext = job.listNext;
    entry.inUse = true;
    entry.position = static_cast<int16_t>(i + 1);
  }
  JobRecord& head = project.jobTable[0].record;
  head.listNext = head.scheduleNext = count == 0 ? int16_t{0} : numbers.front();
  head.listPrev = head.schedulePrev = count == 0 ? int16_t{0} : numbers.back();
  project.jobCount = static_cast<int16_t>(count);
  SortScheduleByPrerequisites();
  computeSchedule();
  project.header.projectChanged = false;
  return true;
}

int UnitOfDay(const CalendarTables& tables, int dayNumber) {
  int low = 0;
  int high = INT16_MAX;
  if (DayNumber(dateOfTimeUnit(tables, high)) < dayNumber) {
    return -1;
  }
  while (low < high) {
    int middle = low + (high - low) / 2;
    if (DayNumber(dateOfTimeUnit(tables, middle)) >= dayNumber) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}
