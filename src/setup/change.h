// Marking the project changed: every editor of this module goes through here, so that
// the unsaved-changes flag is set by real changes only.
#pragma once

#include "project/project.h"

/// Sets projectChanged when the value the user gave differs from the one it replaces.
inline void MarkChangedWhen(bool differs) {
  if (differs) {
    project.header.projectChanged = true;
  }
}
