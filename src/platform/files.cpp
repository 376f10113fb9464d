#include "platform/platform.h"

namespace {
std::string startDirectory;
}

void SetStartDirectory(const std::string& hostPath) { startDirectory = hostPath; }
const std::string& StartDirectory() { return startDirectory; }
