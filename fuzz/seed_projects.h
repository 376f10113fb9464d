// Projects for the fuzz targets and their seed corpus, built in memory through the model:
// a new project as the start-up leaves it, and jobs added to both job orders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class HeadlessPlatform;

/// A new project in memory, as after the start-up.
void StartAfresh();
/// Jobs 1 to count in schedule order, each needing the one before it, listed last to
/// first.
void BuildChainOfJobs(int16_t count);
/// A project that fills most fields: skills, a calendar with one more holiday and a week
/// off (on the headless platform's date in 1985), and seven jobs with several prerequisites each,
/// milestones, manpower and costs, listed in an order of their own.
void BuildFullProject();

// Files of the fuzz targets, in the start directory of one headless platform.

/// One headless platform for the whole run, made the active one; removed with its start
/// directory at exit.
HeadlessPlatform& FuzzPlatform();
/// The path of a file in the platform's start directory.
std::string FuzzPath(const std::string& name);
void WriteBytes(const std::string& path, const uint8_t* data, size_t size);
std::vector<uint8_t> ReadBytes(const std::string& path);
/// The file of BuildFullProject as the program writes it, made once.
const std::vector<uint8_t>& FullProjectFile();
/// The file with the bytes taken as changes of three bytes each: an offset of two bytes
/// and the new value; so that runs without a fuzzing engine also reach past the reader's
/// first checks.
std::vector<uint8_t> ChangedFile(const std::vector<uint8_t>& file, const uint8_t* data,
                                 size_t size);
