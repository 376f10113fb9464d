// What the description of the terminal in use (terminfo) says, for the terminal
// platform: the control sequences the stream sends (terminal_stream.h), how each code
// page 437 byte is drawn in the locale's encoding or the terminal's line-drawing set, and
// the flags that say how the terminal wraps. Used inside the platform layer only.
#pragma once

#include <string>

#include "platform/terminal_colours.h"
#include "platform/terminal_stream.h"

/// Makes the description of the terminal type the one in use without a terminal, as
/// tests and benchmarks want it; false when the type is unknown. The terminal platform
/// has its description from curses when it opens the terminal.
bool UseTerminalDescription(const char* type);

/// A sequence of the description without its padding, empty when it has none.
std::string DescribedSequence(const char* name);
/// A sequence of the description with its parameters filled in.
std::string DescribedSequence(const char* name, int first, int second = 0);
bool DescribedFlag(const char* name);

/// Fills newly made sequences (as a TerminalSequences is made) with those of the
/// description for a terminal of the size given, in the colours of the depth given; in
/// place, since they are too large to be made on the stack and moved.
void DescribeSequences(TerminalSequences& seq, ColourDepth depth, int width, int height);

/// Whether a reset of the video (sgr0) also leaves the line-drawing set: it holds the
/// sequence that leaves it, or a select graphic rendition with its parameters (ESC [ 0 ;
/// 10 m ends the set as ESC [ 10 m does).
bool ResetEndsLineDrawing(const std::string& reset, const std::string& lineDrawingOff);

/// The byte the terminal's line-drawing set shows for a line-drawing letter, by the
/// description's pairs of letter and byte (acsc); 0 where the pairs lack it.
char LineDrawingByte(const char* pairs, char letter);

/// How each code page 437 byte is drawn, in the normal look: as itself where the
/// locale's encoding holds it, otherwise by a stand-in.
void DescribedGlyphs(StreamCell (&glyphs)[256]);

/// The column of the grid's bottom row that cannot be written without scrolling the
/// terminal (which wraps at once after its last cell); -1 when every cell can be written.
int UnwritableCol(int width, int height);
