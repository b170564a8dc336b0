/*
 * Gives tests a folder of their own, raw file contents and a picture of a whole folder tree. A
 * test fills a TTempDir through WriteFile, runs the code under test and compares the map from
 * Snapshot with the one it expects, so lost, changed and extra files all show. Failed reads and
 * writes throw, while cleaning up stays silent.
 */
#include "tests/convert/test_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

TTempDir::TTempDir()
{
    // mkdtemp replaces the six X in this very string, so it must be writable.
    std::string pattern = (fs::temp_directory_path() / "ordinex-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TTempDir::~TTempDir()
{
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Written bytes may still sit in the stream's buffer; flushing brings out an error that the
    // destructor would swallow.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

bool Exists(const std::string& path)
{
    return fs::exists(fs::symlink_status(path));
}

std::string Fixture(const std::string& name)
{
    return ReadFile(std::string(ORDINEX_FIXTURES) + '/' + name);
}

std::string LargeCatalogue(std::size_t bytes)
{
    const std::string all = Fixture("sq.po") + Fixture("he.po") + Fixture("ja.po");
    std::string text;
    text.reserve(bytes + all.size());
    while (text.size() < bytes)
        text += all;
    return text;
}

std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        // Links are asked about first, because is_regular_file follows them and would report the
        // target.
        if (entry.is_symlink())
            names[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            names[name] = ReadFile(entry.path().string());
        else
            names[name] = "(folder or device)";
    }
    return names;
}

std::string Listing(const std::map<std::string, std::string>& snapshot)
{
    std::string text;
    for (const auto& [name, content] : snapshot)
        text += "  " + name + ": " + std::to_string(content.size()) + " bytes\n";
    return text;
}
