#include "tests/support/test_files.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

// The C library's wide open: the streams of the C++ library open by the
// ANSI code page, which cannot name every file.
namespace {

using TFile = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

TFile Open(const std::string& path, const wchar_t* mode)
{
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
    if (std::ferror(in.get()))
        throw std::runtime_error("cannot read " + path);
    return text;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    TFile out = Open(path, L"wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size() ||
        std::fclose(out.release()) != 0)
        throw std::runtime_error("cannot write " + path);
}
