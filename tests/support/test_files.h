#pragma once
// Files and folders for tests: a temporary folder, whole-file reads and writes.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

// A one-line catalogue, and what it converts to.
inline const std::string kEntry = "msgid \"%s\"\n";
inline const std::string kEntryConverted = "msgid \"%1\"\r\n";

// Paths are UTF-8 strings, as the program's are; these make them the
// library's paths and back, whatever the system's own encoding.
std::filesystem::path PathOf(const std::string& utf8);
std::string Utf8Of(const std::filesystem::path& path);

// The system's separator of folder and file name: "/", or "\" on Windows.
inline constexpr char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

// A fresh folder under the system's temporary folder, removed with all it holds.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + kSeparator + name; }

private:
    std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path); // the name itself, a dangling link included

// A catalogue of tests/fixtures, e.g. "sq.po" or "expected/sq.po".
std::string Fixture(const std::string& name);
// The fixture catalogues one after another, repeated to at least `bytes` bytes.
std::string LargeCatalogue(std::size_t bytes);
// Reads `text` as a stream's Read does, giving at most `given` bytes a call;
// `at` counts the bytes given.
std::function<std::size_t(char* data, std::size_t count)> TextReader(std::string_view text, std::size_t& at,
                                                                     std::size_t given);
// What LargeCatalogue(bytes) converts to: the fixtures' expected conversions
// one after another as often (each fixture begins with lines that hold no
// placeholder, so that its numbers start afresh as they do alone).
std::string LargeCatalogueConverted(std::size_t bytes);

// The names in `folder` itself, each with what it names: "" for a file, "->
// TARGET" for a symbolic link, "/" for a folder, "?" for anything else. On
// Windows names longer than MAX_PATH in full are listed too.
std::map<std::string, std::string> FolderEntries(const std::string& folder);

// Every name below `folder` with the content of the files and the target of
// the links: compared before and after, it shows what changed or was left.
std::map<std::string, std::string> Snapshot(const std::string& folder);

// The names of a snapshot with the size of each file, for a failure message:
// large files are not printed whole.
std::string Listing(const std::map<std::string, std::string>& snapshot);

// The message of the error of type E that `run` raises; a failure if none.
template <class E> std::string MessageOf(const std::function<void()>& run)
{
    try {
        run();
        ADD_FAILURE() << "no error raised";
    } catch (const E& e) {
        return e.what();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "another error raised: " << e.what();
    }
    return {};
}
