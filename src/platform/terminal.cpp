#include "platform/terminal.h"

bool TerminalPlatform::Open() { return false; }
void TerminalPlatform::Close() {}
void TerminalPlatform::WriteCells(int, int, const uint8_t*, const uint8_t*, int) {}
Cell TerminalPlatform::ReadCell(int, int) const { return Cell{}; }
void TerminalPlatform::SetCursor(int, int) {}
void TerminalPlatform::GetCursor(int& col, int& row) const { col = row = 0; }
bool TerminalPlatform::ColorCapable() const { return false; }
uint8_t TerminalPlatform::ReadKey() { return 0; }
bool TerminalPlatform::KeyWaiting() { return false; }
void TerminalPlatform::Sound(std::span<const ToneStep>) {}
ClockDate TerminalPlatform::GetDate() const { return ClockDate{1, 1, 1985}; }
