/*
 * Reads and writes whole files through binary streams, so line endings stay as they are, and
 * throws std::runtime_error naming the path on failure.
 */
#include "tests/support/test_files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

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
    // A failed open or write leaves the stream failed, so this check covers them too.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}
