/*
 * Reads a recorded trace into a list of calls and judges the order of writes, flushes and renames
 * in it. A call's index in the list serves as its time, and -1 means that no such call was found.
 * Each check first finds an anchor by file name, such as the last rename to that name, then
 * follows the file's identity to its last write and looks for a flush strictly between two
 * indices. An empty string means that the order holds; otherwise the text says what is missing
 * and, where there is one, at which call. The list is filled once by the constructor and only read
 * afterwards.
 */
#include "tests/cli/call_trace.h"

#include <set>
#include <sstream>

#include "tests/support/test_files.h"

namespace {

// Accepts both kinds of separator. Without one, find_last_of gives npos, and npos + 1 wraps to 0,
// so the whole path is returned.
std::string BaseName(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

// The folder of `path`, with "/" between its parts and none at the end.
std::string FolderPart(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    // A path with no separator has no folder part, so everything is erased: "a/b.po" gives "a",
    // "b.po" gives an empty string.
    path.erase(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
    return path;
}

// Brings a recorded folder's path to the form FolderPart gives, so that the two compare as
// strings: "C:\out\" becomes "C:/out". A lone "/" is kept.
std::string Trimmed(std::string folder)
{
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// A write or a change of length: what alters a file.
bool Changes(const TTracedCall& call) { return call.kind == "write" || call.kind == "size"; }

// The safety copy of `name`'s old text, under the name it is kept by.
bool NamesCopyOf(const std::string& path, const std::string& name)
{
    // The name may stand anywhere before the ending, so both "output.po.ordinex-old" and
    // "output.po.1.ordinex-old" count as copies of "output.po".
    const std::string base = BaseName(path), end = ".ordinex-old";
    return base.size() > end.size() && base.ends_with(end) && base.find(name) != std::string::npos;
}

} // namespace

// Splits each line at its tabs into, in this order, kind, call, file identity, "d" for a folder,
// path, new path and flags.
std::vector<TTracedCall> TracedCalls(const std::string& text)
{
    std::vector<TTracedCall> calls;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        // Makes the seven reads below valid for a shorter line, whose absent fields become empty;
        // fields past the seventh are dropped.
        fields.resize(7);
        calls.push_back({fields[0], fields[1], fields[2], fields[3] == "d", fields[4], fields[5], fields[6]});
    }
    return calls;
}

// A trace file that doesn't exist gives an empty list and no error; the checks then report that
// the rename or write they need is absent.
TCallTrace::TCallTrace(const std::string& traceFile)
    : calls_(TracedCalls(Exists(traceFile) ? ReadFile(traceFile) : std::string()))
{}

long TCallTrace::RenameTo(const std::string& name) const
{
    // The index is signed so that the loop can end below 0; an empty list starts at -1 and returns
    // that at once.
    for (long i = static_cast<long>(calls_.size()) - 1; i >= 0; --i)
        if (calls_[i].kind == "rename" && BaseName(calls_[i].to) == name)
            return i;
    return -1;
}

long TCallTrace::LastWrite(const std::string& file, long before) const
{
    for (long i = before - 1; i >= 0; --i)
        if (Changes(calls_[i]) && calls_[i].file == file)
            return i;
    return -1;
}

bool TCallTrace::FlushedBetween(const std::string& file, long after, long before) const
{
    for (long i = after + 1; i < before; ++i)
        if (calls_[i].kind == "flush" && calls_[i].file == file)
            return true;
    return false;
}

bool TCallTrace::FolderFlushedBetween(const std::string& path, long after, long before) const
{
    // The folder is matched by path, because a rename's record carries the identity of the file
    // and not that of its folder.
    const std::string folder = FolderPart(path);
    for (long i = after + 1; i < before; ++i)
        if (calls_[i].kind == "flush" && calls_[i].folder && Trimmed(calls_[i].path) == folder)
            return true;
    return false;
}

std::string TCallTrace::NewTextFlushedBeforeItsName(const std::string& name) const
{
    const long rename = RenameTo(name);
    if (rename < 0)
        return "no rename gives " + name + " its text";
    // Searched by identity, since the text was written before the file had this name. With a write
    // at 3, a flush at 4 and the rename at 5 the check passes; without the flush it reports calls
    // 3 and 5.
    const long write = LastWrite(calls_[rename].file, rename);
    if (write < 0)
        return "the file renamed to " + name + " (call " + std::to_string(rename) + ") was never written";
    if (!FlushedBetween(calls_[rename].file, write, rename))
        return "the new text of " + name + " is not flushed between its last write (call " + std::to_string(write) +
               ") and its rename (call " + std::to_string(rename) + ")";
    return {};
}

std::string TCallTrace::NameMadeDurable(const std::string& name) const
{
    const long rename = RenameTo(name);
    if (rename < 0)
        return "no rename gives " + name + " its text";
    // Either is enough: a rename flagged as written through, or a flush of the target's folder at
    // any later point of the trace.
    if (calls_[rename].flags.find("through") != std::string::npos ||
        FolderFlushedBetween(calls_[rename].to, rename, static_cast<long>(calls_.size())))
        return {};
    return "the rename that gives " + name + " its text (call " + std::to_string(rename) +
           ") is neither written through nor followed by a flush of its folder";
}

std::string TCallTrace::CopyFlushedBeforeOverwrite(const std::string& name, bool foldersFlushed) const
{
    // The first change made under the name itself is the moment the old text is at risk, so only
    // calls before it can count for the copy.
    long first = -1;
    for (long i = 0; i < static_cast<long>(calls_.size()) && first < 0; ++i)
        if (Changes(calls_[i]) && BaseName(calls_[i].path) == name)
            first = i;
    if (first < 0)
        return name + " is never written in place";
    // The copy is the file that is, or is renamed to, NAME.ordinex-old; where
    // it got that name, and by which call.
    std::set<std::string> copies;
    long named = -1;
    bool namedThrough = false;
    std::string copyPath;
    for (long i = 0; i < first; ++i) {
        const TTracedCall& call = calls_[i];
        // A copy written under another name gets its own by a rename, and a later such rename
        // replaces what was noted before.
        if (call.kind == "rename" && NamesCopyOf(call.to, name)) {
            copies.insert(call.file);
            named = i;
            namedThrough = call.flags.find("through") != std::string::npos;
            copyPath = call.to;
        } else if (call.kind != "rename" && NamesCopyOf(call.path, name) && !copies.contains(call.file)) {
            // A copy created directly under its name is noted at its first call only; the contains
            // test above keeps its later writes and flushes from moving the moment of naming.
            copies.insert(call.file);
            named = i;
            namedThrough = false;
            copyPath = call.path;
        }
    }
    if (copies.empty())
        return "no copy of the old text of " + name + " is made before its first write (call " + std::to_string(first) +
               ")";
    bool flushed = false;
    // One properly flushed copy is enough. A copy with no recorded write before the overwrite does
    // not count, even if it was flushed.
    for (const std::string& copy : copies) {
        const long write = LastWrite(copy, first);
        flushed = flushed || (write >= 0 && FlushedBetween(copy, write, first));
    }
    if (!flushed)
        return "the copy of the old text of " + name +
               " is not flushed after its last write and before the first "
               "write to " +
               name + " (call " + std::to_string(first) + ")";
    // Flushing the copy's contents does not secure its folder entry, so the name needs a rename
    // written through, or a folder flush between the naming and the overwrite.
    if (foldersFlushed && !namedThrough && !FolderFlushedBetween(copyPath, named, first))
        return "the name of the copy of the old text of " + name + " (given by call " + std::to_string(named) +
               ") is not made durable before the first write to " + name + " (call " + std::to_string(first) + ")";
    return {};
}

std::string TCallTrace::OverwriteFlushed(const std::string& name) const
{
    long last = -1;
    for (long i = 0; i < static_cast<long>(calls_.size()); ++i)
        if (Changes(calls_[i]) && BaseName(calls_[i].path) == name)
            last = i;
    if (last < 0)
        return name + " is never written in place";
    // The flush may come anywhere up to the end of the trace, and is matched by identity, whatever
    // path it was recorded under.
    if (!FlushedBetween(calls_[last].file, last, static_cast<long>(calls_.size())))
        return name + " is not flushed after its last write (call " + std::to_string(last) + ")";
    return {};
}

// The number before each call is the index that the checks' messages quote, so a message can be
// looked up in the listing.
std::string TCallTrace::Listing() const
{
    std::string text;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        const TTracedCall& c = calls_[i];
        text += std::to_string(i) + ": " + c.kind + " " + c.call + " " + c.file + (c.folder ? " folder " : " ") +
                c.path + (c.to.empty() ? "" : " -> " + c.to) + (c.flags.empty() ? "" : " [" + c.flags + "]") + "\n";
    }
    return text;
}
