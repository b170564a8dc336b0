#pragma once
// Which file a stream opened, and what it held then.

#include <cstdint>
#include <string>
#include <vector>

// What tells one file from another, whatever name it is reached by.
struct TFileIdentity {
    std::uint64_t volume = 0, file = 0;
    bool operator==(const TFileIdentity&) const = default;
};

// A file at one moment: which file, and by its size and the system's time
// of its last change (which any write moves) what it held then.
struct TFileState {
    TFileIdentity identity;
    std::uint64_t size = 0, changed = 0;
    bool operator==(const TFileState&) const = default;
};

// Which regular file a stream read, as it was when opened, and the names (in
// full) that led to it then. A stream that writes that file anew takes it
// (ConfirmWritesOver), so that it writes only that file, as it was read.
struct TLoadedText {
    TFileState file; // identity all zero: no file read
    std::vector<std::string> names;
};
