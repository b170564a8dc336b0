#pragma once
// The calls a recording build of ordinex-convert wrote down (record_calls.cpp
// on Linux, recorded_calls_win32.cpp on Windows), and the orders among them
// that keep a file's text through a crash. Each check returns what is wrong,
// or nothing where the order holds; files are told apart by their identity,
// not by their names, so a file keeps its history through renames.

#include <string>
#include <vector>

struct TTracedCall {
    std::string kind; // write, size, flush, rename (and open, close, ... where recorded)
    std::string call; // the system call made
    std::string file; // the file's identity; for a rename, of the file renamed
    bool folder = false;
    std::string path, to, flags; // to and flags: renames only
};

// The calls of a trace's text, one a line.
std::vector<TTracedCall> TracedCalls(const std::string& text);

class TCallTrace {
public:
    explicit TCallTrace(const std::string& traceFile);

    // Whether a rename gives `name` a file.
    bool Renamed(const std::string& name) const { return RenameTo(name) >= 0; }
    // The file that takes `name` by a rename was flushed after its last write
    // (or change of length) and before that rename.
    std::string NewTextFlushedBeforeItsName(const std::string& name) const;
    // That rename outlasts a crash: written through, or its folder flushed after it.
    std::string NameMadeDurable(const std::string& name) const;
    // Before the first write to (or change of length of) the file named
    // `name` itself, the copy of its
    // old text (NAME.ordinex-old, whatever name it was written under) was
    // flushed after its last write, and, where `foldersFlushed`, the name the
    // copy has was made durable too.
    std::string CopyFlushedBeforeOverwrite(const std::string& name, bool foldersFlushed) const;
    // The file named `name`, written in place, was flushed after its last write.
    std::string OverwriteFlushed(const std::string& name) const;

    // Every call, one a line, for a failure's message.
    std::string Listing() const;

private:
    std::vector<TTracedCall> calls_;

    // The index of the last rename that gives `name` a file, or -1.
    long RenameTo(const std::string& name) const;
    // The index of the last write to, or change of length of, `file` before `before`, or -1.
    long LastWrite(const std::string& file, long before) const;
    // Whether `file` was flushed after `after` and before `before`.
    bool FlushedBetween(const std::string& file, long after, long before) const;
    // Whether the folder of `path` was flushed after `after` and before `before`.
    bool FolderFlushedBetween(const std::string& path, long after, long before) const;
};
