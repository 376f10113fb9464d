// The job schedule: the critical-path computation over the two job orders, the time
// schedule screen with its chart, menus and calendar tables, and (as they land) the job
// commands and manpower levelling.
//
// The program body runs scheduleScreen when the Modify menu hands over; the reports use
// the computation and the calendar tables. It includes the project model, the toolkit and
// the platform.
#pragma once

#include "project/project.h"

// ---------------------------------------------------------------------------------------
// Schedule computation.

// ---------------------------------------------------------------------------------------
// Time schedule screen and calendar tables.
