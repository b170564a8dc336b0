/*
 * Gives tests temporary folders, large catalogues and snapshots of folder trees. Names stay UTF-8
 * strings and become library paths through PathOf only where the file system is called. Snapshot
 * walks a tree by AddBelow, which relies on FolderEntries for the kind of each name and on
 * ReadFile for contents. LargeCatalogue and LargeCatalogueConverted must join the same fixtures in
 * the same order, or their results no longer match.
 */
#include "tests/support/test_files.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string Utf8Of(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

TTempDir::TTempDir()
{
    std::random_device seed;
    std::mt19937_64 random((std::uint64_t{seed()} << 32) ^ seed());
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("ordinex-test-" + std::to_string(random() % 1000000000));
        // False means that the name is already a folder, perhaps another test's, so a new number
        // is tried; other errors throw.
        if (fs::create_directory(candidate)) {
            path_ = Utf8Of(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TTempDir::~TTempDir()
{
    std::error_code ignored;
    // With an error code remove_all reports failures there instead of throwing out of the
    // destructor.
    fs::remove_all(PathOf(path_), ignored);
}

bool Exists(const std::string& path) { return fs::exists(fs::symlink_status(PathOf(path))); }

std::string Fixture(const std::string& name) { return ReadFile(std::string(ORDINEX_FIXTURES) + '/' + name); }

std::string LargeCatalogue(std::size_t bytes)
{
    const std::string all = Fixture("sq.po") + Fixture("he.po") + Fixture("ja.po");
    std::string text;
    text.reserve(bytes + all.size());
    // Adds whole rounds only: with 300 bytes a round, 1000 asked for give four rounds, 1200 bytes.
    while (text.size() < bytes)
        text += all;
    return text;
}

namespace {

void AddBelow(const std::string& folder, const std::string& prefix, std::map<std::string, std::string>& names)
{
    for (const auto& [entry, kind] : FolderEntries(folder)) {
        const std::string name = prefix + entry, path = folder + kSeparator + entry;
        // Links are recorded, not followed, so a link to a folder above cannot make the walk
        // endless.
        if (kind.starts_with("->"))
            names[name] = kind;
        else if (kind.empty())
            names[name] = ReadFile(path);
        else
            names[name] = "(folder or device)";
        if (kind == "/")
            AddBelow(path, name + kSeparator, names);
    }
}

} // namespace

std::function<std::size_t(char* data, std::size_t count)> TextReader(std::string_view text, std::size_t& at,
                                                                     std::size_t given)
{
    return [text, &at, given](char* data, std::size_t count) {
        // Ten bytes with `given` 4 come as 4, 4, 2 and then 0 for the end. `at` and the text are
        // the caller's and must outlive the returned function.
        const std::size_t n = std::min({count, given, text.size() - at});
        std::memcpy(data, text.data() + at, n);
        at += n;
        return n;
    };
}

std::string LargeCatalogueConverted(std::size_t bytes)
{
    const std::size_t each = LargeCatalogue(1).size();
    const std::string all = Fixture("expected/sq.po") + Fixture("expected/he.po") + Fixture("expected/ja.po");
    std::string text;
    // Counts rounds by the size of the unconverted fixtures, since conversion changes lengths:
    // 1000 bytes at 300 a round again make four.
    for (std::size_t written = 0; written < bytes; written += each)
        text += all;
    return text;
}

std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> names;
    AddBelow(folder, "", names);
    return names;
}

std::string Listing(const std::map<std::string, std::string>& snapshot)
{
    std::string text;
    for (const auto& [name, content] : snapshot)
        text += "  " + name + ": " + std::to_string(content.size()) + " bytes\n";
    return text;
}
