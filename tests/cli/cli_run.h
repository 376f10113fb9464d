// Runs the command line in the test's process and keeps what it wrote to stdout and
// stderr.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"

/// What one run of the command line wrote and decided.
struct CommandLineRun {
  CommandLineOutcome outcome;
  std::string out;
  std::string err;
};

inline std::string ReadBack(std::FILE* stream) {
  std::string text;
  std::rewind(stream);
  for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) {
    text += static_cast<char>(c);
  }
  std::fclose(stream);
  return text;
}

inline CommandLineRun RunWith(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "ztk");
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  CommandStreams streams{.out = std::tmpfile(), .err = std::tmpfile()};
  CommandLineRun run;
  run.outcome = RunCommandLine(static_cast<int>(arguments.size()), argv.data(), streams);
  run.out = ReadBack(streams.out);
  run.err = ReadBack(streams.err);
  return run;
}
