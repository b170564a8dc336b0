/*
 * Reads, writes and lists files under wide names, with the C library for contents and the Windows
 * API for folders. Each failure throws with the name as the caller gave it.
 */
#include <windows.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "tests/support/test_files.h"

// The C library's wide open: the streams of the C++ library open by the
// ANSI code page, which cannot name every file.
namespace {

using TFile = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

TFile Open(const std::string& path, const wchar_t* mode)
{
    // A failed open gives an empty pointer, for which fclose is not called.
    return TFile(_wfopen(PathOf(path).c_str(), mode), &std::fclose);
}

} // namespace

std::string ReadFile(const std::string& path)
{
    const TFile in = Open(path, L"rb");
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::string text;
    char block[65536];
    for (std::size_t count; (count = std::fread(block, 1, sizeof block, in.get())) > 0;)
        text.append(block, count);
    // fread returns 0 at the end and on an error alike; only ferror tells them apart.
    if (std::ferror(in.get()))
        throw std::runtime_error("cannot read " + path);
    return text;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    TFile out = Open(path, L"wb");
    // fclose writes out what is still buffered, so its result counts too. release() hands the file
    // over, so that it is not closed a second time.
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size() ||
        std::fclose(out.release()) != 0)
        throw std::runtime_error("cannot write " + path);
}

// With FindFirstFileW and the prefix of long names: the C library's folder
// walk stops at MAX_PATH.
std::map<std::string, std::string> FolderEntries(const std::string& folder)
{
    namespace fs = std::filesystem;
    // The prefix turns off the resolving of relative names, so the path must be absolute first:
    // C:\t is searched as \\?\C:\t\*. Names that begin with two backslashes, such as shares, stay
    // unprefixed.
    const std::wstring full = fs::absolute(PathOf(folder)).wstring();
    const std::wstring prefixed = full.starts_with(L"\\\\") ? full : L"\\\\?\\" + full;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((prefixed + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot list " + folder);
    std::map<std::string, std::string> entries;
    // FindFirstFileW has already filled in the first entry.
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const DWORD attributes = found.dwFileAttributes;
        // A link to a folder has the folder attribute too, so the reparse point is tested first.
        entries[Utf8Of(name)] = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0
                                    ? "-> " + Utf8Of(fs::read_symlink(fs::path(prefixed) / name))
                                : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? "/"
                                : (attributes & FILE_ATTRIBUTE_DEVICE) != 0    ? "?"
                                                                               : "";
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}
