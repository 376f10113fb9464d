// Runs a fuzz target without a fuzzing engine: over the files named on the command line
// (every file of a directory named there, such as the target's seed corpus), or else over
// a fixed series of pseudo-random inputs, so that the targets are built and exercised by
// every test run (under the sanitizers in CI).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void RunFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

/// The files an argument names: the file itself, or the files of the directory in order
/// of their names. False when it names neither.
bool FilesOf(const std::filesystem::path& argument, std::vector<std::filesystem::path>& files) {
  std::error_code failed;
  if (!std::filesystem::is_directory(argument, failed)) {
    files.push_back(argument);
    return std::filesystem::is_regular_file(argument, failed);
  }
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(argument, failed)) {
    found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  files.insert(files.end(), found.begin(), found.end());
  return !found.empty();
}

uint32_t NextRandom(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
      if (!FilesOf(argv[i], files)) {
        std::fprintf(stderr, "fuzz driver: no input in %s\n", argv[i]);
        return 2;
      }
    }
    for (const auto& file : files) {
      RunFile(file);
    }
    std::printf("fuzz driver: %zu files run\n", files.size());
    return 0;
  }
  uint32_t state = 0x2545F491u;
  std::vector<uint8_t> bytes;
  for (int run = 0; run < 2000; ++run) {
    bytes.resize(NextRandom(state) % 700);
    // Mostly small byte values, so that lengths and markers take interesting values.
    for (uint8_t& b : bytes) {
      uint32_t r = NextRandom(state);
      b = static_cast<uint8_t>((r & 3) == 0 ? r >> 8 : (r >> 8) % 3);
    }
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
  std::puts("fuzz driver: 2000 inputs run");
  return 0;
}
