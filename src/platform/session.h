// The session of a run in the user's terminal, for the terminal platform: the lock that
// keeps a second run out of the start directory, the signals the program ignores or
// takes as a request to end, and what a signal sets off (the terminal given back from
// the handler of a fatal signal, the wait for input woken for a request to end, the
// process ended as the request asked once the program has kept its work). Used inside
// the platform layer only.
#pragma once

#include <cstddef>
#include <string>

class TerminalPlatform;

/// The longest sequence a fatal signal writes to give the terminal back.
constexpr size_t kSignalRestoreLimit = 256;

/// Locks the start directory for the run; false, with a message on stderr naming the
/// process that holds it, when another run has it.
bool LockForRun();

/// Keeps the terminal modes from before the program takes the terminal over, for the
/// handlers of fatal signals to put back.
void KeepTerminalModes();

/// Makes the keys that raise signals keys like any other and the failures of a write
/// failures of that write, never an end of the program. Called before curses sets the
/// terminal up, so that curses leaves them so.
void IgnoreKeySignals();

/// Starts the session of an open terminal: `terminal` is closed at exit when the
/// program did not close it, a hangup or a termination request becomes a request to end
/// (EndRequest) that wakes WaitForInput, and a fatal signal writes `restore` to the
/// terminal and puts the kept modes back before it takes its course.
void StartSession(TerminalPlatform& terminal, const std::string& restore);
/// Replaces what a fatal signal writes to the terminal (after a resize, say); of a
/// sequence longer than kSignalRestoreLimit, nothing is written.
void SetSignalRestore(const std::string& restore);
/// Ends the session once the terminal is given back: a fatal signal writes nothing more
/// and a request to end takes its default course again.
void EndSession();

/// Waits until input can be read or a signal arrives. False when the input has ended: a
/// hangup or termination request came, or the input is closed (it reports itself
/// readable with nothing to read, or as hung up).
bool WaitForInput();

/// Ends the process once the terminal is given back after the end of its input: as the
/// signal of the request to end does, other than a hangup; with status 1 otherwise.
[[noreturn]] void EndAsRequested(int request);
