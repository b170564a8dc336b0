#pragma once
// How many threads a pass over the parts of a large text starts beside the
// caller's: one for each processor beyond the caller's, at most three (two
// keep pace with reading and writing; a third covers a busy processor).
// None where the processor has a single core. Asked of the system once:
// too slow to ask for each of many small catalogues.
unsigned ThreadsBeside();
