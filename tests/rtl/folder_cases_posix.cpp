#include "tests/rtl/folder_cases.h"

#include <filesystem>

#include "tests/support/test_files.h"

std::vector<TFolderCase> SystemFolderCases()
{
    const std::string greek = "\xCE\xBA\xCE\xB1\xCF\x84\xCE\xAC\xCE\xBB\xCE\xBF\xCE\xB3\xCE\xBF\xCF\x82";
    const auto link = [greek](const std::string& dir) {
        std::filesystem::create_directory_symlink(PathOf(dir + "/" + greek), PathOf(dir + "/link"));
    };
    const auto folder = [](const std::string& dir) { std::filesystem::create_directory(PathOf(dir + "/gone")); };
    // Deeper than any fixed buffer of the usual path length.
    std::string deep;
    for (int i = 0; i < 12; ++i)
        deep += "/" + std::string(40, static_cast<char>('a' + i));
    const auto deepFolders = [deep](const std::string& dir) {
        std::filesystem::create_directories(PathOf(dir + deep));
    };
    return {
        // A link is followed; the working folder is the folder it leads to.
        {"LinkToAFolder", link, "@/link", true, "@/" + greek},
        {"DeeperThanAnyFixedBuffer", deepFolders, "@" + deep, true, "@" + deep},
        // Linux lets the working folder go: there is none then.
        {"RemovedWhileTheWorkingFolder", folder, "@/gone", true, "@/gone", true},
    };
}
