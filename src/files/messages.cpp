// The file error messages that the whole program uses.
#include <string>

#include "toolkit/toolkit.h"
#include "files/files.h"

// Turns a file error number into the message the user sees, either returned as text or set as the
// toolkit's pending error. The E number shown can differ from n, since several numbers share one
// text.
std::string FileErrorMessage(int n) {
  switch (n) {
    case 2:
      return "E2-Illegal device name";
    case 3:
      return "E3-Illegal operation";
    case 4:
      return "E4-Hardware error";
    case 5:
    case 9:
      return "E5-Disk drive is disabled";
    case 6:
    case 10:
      return "E6-File not found";
    case 7:
      return "E7-Illegal filename";
    case 8:
      return "E8-No room -- insufficient space on disk";
    case 11:
      return "E11-Output file already exists";
    case 12:
      return "E12-Attempt to open an already open file";
    case 13:
      return "E13-Attempt to access a closed file";
    case 14:
    // The project reader returns 21 (kBadInputFormat) for contents it refuses, which shows as E14.
    case 21:
      return "E14-Bad input format";
    case 15:
      return "E15-Line too long -- buffer overflow";
    case 16:
      return "E16-Disk is write protected";
    case 22:
      return "E22-No more room in memory";
    default:
      break;
  }
  // Zero and negative numbers also land here, so callers must test for success first; 23 falls
  // through to "System error number 23".
  if (n <= 1) {
    return "E1-Cannot read disk";
  }
  return "System error number " + std::to_string(n);
}

void ShowFileError(int n) {
  toolkit.errorText.Set(FileErrorMessage(n));
}
