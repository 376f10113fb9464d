// Runs a fuzz target without a fuzzing engine: over the files named on the command line,
// or else over a fixed series of pseudo-random inputs, so that the targets are built and
// exercised by every test run (under the sanitizers in CI).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

uint32_t NextRandom(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    for (int i = 1; i < argc; ++i) {
      std::ifstream in(argv[i], std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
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
