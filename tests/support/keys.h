// Key scripts for the headless platform: characters as they are, extended keys as a 0
// byte followed by the PC scan code.
#pragma once

#include <cstdint>
#include <string>

namespace keys {

inline std::string Ext(uint8_t scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

inline const std::string Enter = "\r";
inline const std::string Esc = "\x1b";
inline const std::string Backspace = "\b";
inline const std::string Up = Ext(0x48);
inline const std::string Down = Ext(0x50);
inline const std::string Left = Ext(0x4B);
inline const std::string Right = Ext(0x4D);
inline const std::string PgUp = Ext(0x49);
inline const std::string PgDn = Ext(0x51);
inline const std::string Home = Ext(0x47);
inline const std::string End = Ext(0x4F);
inline const std::string Ins = Ext(0x52);
inline const std::string Del = Ext(0x53);
inline const std::string CtrlLeft = Ext(0x73);
inline std::string F(int n) {
  return Ext(static_cast<uint8_t>(0x3B + n - 1));
}

}  // namespace keys
