// Display options: the colour setup in which the user picks the attribute of each menu
// colour role and each schedule colour role on a grid of all 128 colour combinations,
// and decides on leaving whether the new setup is kept.
//
// Called by the shell's "Options" command, only while the colour attributes are active.
// It includes only the toolkit; it is the one module besides the schedule chart that
// writes raw attributes.
#pragma once

#include <cstdint>

#include "toolkit/toolkit.h"

struct ColoursState {
  uint8_t workingColors[kRoleCount] = {};  ///< the setup being edited during one visit
};

extern ColoursState colours;

/// Puts the colour setup's state back to its state before any visit (tests call this).
void ResetColours();

/// The colour setup screen. Edits a copy of activeColors; when the user keeps the new
/// setup it becomes activeColors and colorSet (monoSet in monochrome mode).
void DisplayOptions();

/// The grid colour (0-127) one arrow step from colour: step is -1, 1, -16 or 16. The
/// result wraps by 128, and a colour whose foreground equals its background is passed
/// over by one more step in the same direction.
uint8_t StepGridColor(uint8_t colour, int step);
