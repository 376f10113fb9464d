// The option scanner over getopt_long: options and their arguments in every spelling,
// refusals named as they were typed, operands behind the options, and a scan that does
// not depend on the one before.
#include "platform/options.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr std::array<LongOption, 3> kOptions = {{
    {"output", true, 'o'},
    {"weeks", false, 'w'},
    {"force", false, 'f'},
}};

/// What a whole scan found: "o=NAME", "w", "?-x", ":--output", then the operands as
/// "+OPERAND", in that order.
std::vector<std::string> Scan(std::vector<std::string> arguments, bool stopAtOperand = false) {
  arguments.insert(arguments.begin(), "command");
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  OptionScan scan = StartOptionScan(static_cast<int>(arguments.size()), argv.data(), "o:wf",
                                    kOptions, stopAtOperand);
  std::vector<std::string> found;
  for (int code = NextOption(scan); code != kOptionsEnd; code = NextOption(scan)) {
    if (code == kUnknownOption || code == kMissingArgument) {
      found.push_back(std::string(1, static_cast<char>(code)) + scan.offending);
    } else if (code == 'o') {
      found.push_back("o=" + scan.argument);
    } else {
      found.push_back(std::string(1, static_cast<char>(code)));
    }
  }
  for (int i = scan.nextIndex; i < static_cast<int>(arguments.size()); ++i) {
    found.push_back("+" + std::string(argv[static_cast<size_t>(i)]));
  }
  return found;
}

using Found = std::vector<std::string>;

TEST(OptionScan, OptionsArgumentsAndOperands) {
  struct Case {
    std::vector<std::string> arguments;
    Found found;
  };
  const std::vector<Case> cases = {
      {{"-o", "A.DAT", "IN.XML"}, {"o=A.DAT", "+IN.XML"}},
      {{"-oA.DAT"}, {"o=A.DAT"}},
      {{"--output=A.DAT"}, {"o=A.DAT"}},
      {{"--output", "A.DAT"}, {"o=A.DAT"}},
      {{"--out=A.DAT"}, {"o=A.DAT"}},  // an unambiguous abbreviation
      {{"-wf"}, {"w", "f"}},
      {{"IN.XML", "--weeks", "-o", "A.DAT"}, {"w", "o=A.DAT", "+IN.XML"}},
      {{"--", "-o"}, {"+-o"}},
      {{"-x"}, {"?-x"}},
      {{"-wx"}, {"w", "?-x"}},
      {{"--colour"}, {"?--colour"}},
      {{"--colour=red"}, {"?--colour"}},
      {{"--weeks=2"}, {"?--weeks"}},
      {{"-o"}, {":-o"}},
      {{"--output"}, {":--output"}},
      {{"IN.XML", "-o"}, {":-o", "+IN.XML"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Scan(c.arguments), c.found) << c.arguments[0];
  }
}

TEST(OptionScan, StopAtTheFirstOperandLeavesTheRestAlone) {
  EXPECT_EQ(Scan({"-w", "report", "-f", "--bogus"}, true),
            (Found{"w", "+report", "+-f", "+--bogus"}));
}

TEST(OptionScan, EachScanStartsAfresh) {
  // A scan left in the middle of a cluster must not leak into the next one.
  std::string program = "command";
  std::string cluster = "-wfx";
  std::array<char*, 3> first = {program.data(), cluster.data(), nullptr};
  OptionScan scan = StartOptionScan(2, first.data(), "o:wf", kOptions);
  EXPECT_EQ(NextOption(scan), 'w');
  EXPECT_EQ(Scan({"-o", "B.DAT"}), (Found{"o=B.DAT"}));
  EXPECT_EQ(Scan({"-f", "IN.XML"}), (Found{"f", "+IN.XML"}));
}

}  // namespace
