// Formatting a data diskette: the main menu's Format command. It asks for the drive,
// formats and verifies every track of side 0 of a 40-track diskette, marks the clusters
// of bad tracks in the file allocation table, and writes the two copies of the table,
// an empty root directory and a boot sector: a single-sided 160 KB diskette (media byte
// FEh) that holds project files.
//
// Called by the shell. It includes the toolkit and the platform's diskette operations.
#pragma once

/// Formats a data diskette in a drive the user chooses. Failures are left in the pending
/// error for the menu that follows; with no diskette drive it does nothing.
void FormatDisk();
