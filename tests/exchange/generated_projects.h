// Generated projects for the round trips of the exchange formats: jobs with random
// numbers, names with commas, quotes and code page 437 letters, lengths, prerequisites,
// earliest and fixed starts, deadlines, progress, milestones, direct costs and manpower,
// the list order shuffled away from the schedule order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/project_builder.h"

/// A small deterministic random source.
struct RandomSource {
  uint32_t state;
  int Below(int bound) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<int>(state % static_cast<uint32_t>(bound));
  }
};

/// Adds jobs to the project in memory (its header already set); each job's prerequisites
/// come before it in schedule order. Returns the job numbers in list order.
inline std::vector<int16_t> GenerateJobs(uint32_t seed, int count) {
  RandomSource random{seed * 2654435761u + 1};
  const std::string letters = "abc XYZ,\"\x82\x81\x9a-";
  std::vector<bool> taken(kMaxJobCount + 1, false);
  std::vector<int16_t> numbers;
  for (int i = 0; i < count; ++i) {
    int16_t number = 0;
    do {
      number = static_cast<int16_t>(1 + random.Below(kMaxJobCount));
    } while (taken[static_cast<size_t>(number)]);
    taken[static_cast<size_t>(number)] = true;
    std::vector<int16_t> prereqs;
    for (int p = random.Below(4); p > 0 && i > 0; --p) {
      int16_t prereq = numbers[static_cast<size_t>(random.Below(i))];
      if (std::find(prereqs.begin(), prereqs.end(), prereq) == prereqs.end()) {
        prereqs.push_back(prereq);
      }
    }
    JobRecord& job =
        AddJob(number, static_cast<int16_t>(i == 0 ? 1 + random.Below(9) : random.Below(25)));
    for (size_t k = 0; k < prereqs.size(); ++k) {
      job.prereqs[k] = prereqs[k];
    }
    job.noPrereqs = prereqs.empty();
    std::string name;
    for (int c = 1 + random.Below(30); c > 0; --c) {
      name.push_back(letters[static_cast<size_t>(random.Below(static_cast<int>(letters.size())))]);
    }
    job.name.Set(name);
    if (i > 0 && random.Below(3) == 0) {
      job.earliestStart = static_cast<int16_t>(1 + random.Below(40));
    }
    if (i > 0 && random.Below(5) == 0) {
      job.scheduledStart = static_cast<int16_t>(1 + random.Below(60));
    }
    if (random.Below(4) == 0) {
      job.deadline = static_cast<int16_t>(1 + random.Below(200));
    }
    if (job.length > 0 && random.Below(4) == 0) {
      job.workDone = static_cast<int16_t>(random.Below(job.length));
    }
    if (i > 0 && random.Below(6) == 0 && job.prereqs[0] == 0) {
      job.completed = true;
      job.workDone = job.length;
    }
    job.milestoneAtStart = random.Below(5) == 0;
    job.milestoneAtEnd = random.Below(5) == 0;
    job.directCost = static_cast<int16_t>(random.Below(3) == 0 ? 0 : random.Below(10000));
    for (int16_t& manpower : job.manpower) {
      manpower = static_cast<int16_t>(random.Below(3) == 0 ? random.Below(10000) : 0);
    }
    numbers.push_back(number);
  }
  // Move some jobs to other places of the list order.
  for (int moves = count / 3; moves > 0; --moves) {
    int16_t job = numbers[static_cast<size_t>(random.Below(count))];
    int16_t after = numbers[static_cast<size_t>(random.Below(count))];
    if (job != after) {
      UnlinkJob(JobOrder::list, job);
      LinkJobAfter(JobOrder::list, job, random.Below(4) == 0 ? int16_t{0} : after);
    }
  }
  return JobsInOrder(JobOrder::list);
}
