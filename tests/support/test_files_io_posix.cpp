/*
 * Reads, writes and lists files through the C++ library's streams and folder walk, in binary so
 * that line ends stay as they are. Failures to open, write or list throw.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/support/test_files.h"

std::string ReadFile(const std::string& path)
{
    std::ifstream in(PathOf(path), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Small writes may sit in the buffer until here, so only the flush shows whether they reached
    // the file.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

std::map<std::string, std::string> FolderEntries(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> entries;
    // The link test comes first because is_directory and is_regular_file follow links and would
    // report the target's kind.
    for (const fs::directory_entry& entry : fs::directory_iterator(PathOf(folder)))
        entries[Utf8Of(entry.path().filename())] = entry.is_symlink()        ? "-> " + Utf8Of(fs::read_symlink(entry))
                                                   : entry.is_directory()    ? "/"
                                                   : entry.is_regular_file() ? ""
                                                                             : "?";
    return entries;
}
