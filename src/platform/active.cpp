#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace {
Platform* activePlatform = nullptr;
}

Platform& ActivePlatform() {
  if (activePlatform == nullptr) {
    std::fputs("no platform is active\n", stderr);
    std::abort();
  }
  return *activePlatform;
}

void SetActivePlatform(Platform* p) {
  activePlatform = p;
}
