// The schedule computation and reordering in their plain form, job record by job record
// along the linked schedule order, with the reordering as a literal insertion sort that
// examines again every job it passed after each move. The tests compare the computation
// of the job schedule with these on many projects, result for result.
#pragma once

/// One pass; after a pass that found a prerequisite out of order, the reordering and
/// one more pass.
void ReferenceComputeSchedule();
/// The forward pass, the order check with successor counts and error beeps, and the
/// backward pass; true when a prerequisite stood at or after its job.
bool ReferenceSchedulePass();
/// The insertion sort by key, finished by the reference topological sort when it left a
/// prerequisite behind its job.
void ReferenceReorderSchedule();
