// The program-wide platform state every platform shares (platform.h): the active
// platform, the hook run at the end of input, and the request to end that a signal
// handler records.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace {
Platform* activePlatform = nullptr;
EndOfInputHook endOfInputHook = nullptr;
// The type and volatile let a signal handler store this while ordinary code polls it.
volatile std::sig_atomic_t endRequest = 0;
}  // namespace

Platform& ActivePlatform() {
  if (activePlatform == nullptr) {
    std::fputs("no platform is active\n", stderr);
    std::abort();
  }
  return *activePlatform;
}

void SetActivePlatform(Platform* p) {
  // Not owned: the object must outlive its use through ActivePlatform.
  activePlatform = p;
}

void SetEndOfInputHook(EndOfInputHook hook) {
  endOfInputHook = hook;
}

std::string RunEndOfInputHook() {
  EndOfInputHook hook = endOfInputHook;
  endOfInputHook = nullptr;  // the end comes once, whatever the hook does
  return hook != nullptr ? hook() : std::string();
}

int EndRequest() {
  return endRequest;
}

void SetEndRequest(int sig) {
  endRequest = sig;
}
