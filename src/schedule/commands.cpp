// The commands of the schedule menu and the "Other" menu that change jobs, fixed starts,
// the slip date and the display. A command that is not available yet does nothing, so the
// screen shows its menu again.
#include "schedule/schedule.h"

