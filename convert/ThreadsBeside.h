#pragma once
// How many threads a pass over the parts of a large text starts beside the
// caller's: one for each processor beyond the caller's, at most `most`, and
// none where the processor has a single core. The processors are asked of
// the system once: too slow to ask for each of many small catalogues.
unsigned ThreadsBeside(unsigned most);

// The conversion's renumbering: two keep pace with reading and writing, a
// third covers a busy processor.
constexpr unsigned kRenumberThreads = 3;
// The check, whose time goes to looking at every line, not to reading: as
// many again as keep it close to the conversion's time.
constexpr unsigned kCheckThreads = 5;
