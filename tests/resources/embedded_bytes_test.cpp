/*
 * Compares the resources built into the program with the files they came from. ResourceNames gives
 * the names to walk, FindResource gives a pointer to the bytes or null, and ReadDataFile reads the
 * same name below TEST_DATA_DIR as the reference.
 */
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/rtl/resources.h"

namespace {

std::string ReadDataFile(const std::string& name)
{
    // Binary mode, since text mode on Windows would turn "\r\n" into "\n" and the comparison would
    // fail.
    std::ifstream in(std::string(TEST_DATA_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmbeddedResources, NamesAreTheFilesBelowTheFolderSorted)
{
    EXPECT_EQ(ResourceNames(), (std::vector<std::string>{"bytes.bin", "empty.txt", "sub/name with space.txt"}));
}

TEST(EmbeddedResources, BytesRoundTripExactly)
{
    // Every byte value, then line breaks, quotes, a backslash and a NUL inside.
    std::string expected;
    for (int b = 0; b < 256; ++b)
        expected += static_cast<char>(b);
    // The length 10 is needed: without it the string would end at the NUL, after five characters.
    expected += std::string("\r\n'\"\\\0end\r", 10);

    const std::string* bytes = FindResource("bytes.bin");
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(*bytes, expected);
    EXPECT_EQ(*bytes, ReadDataFile("bytes.bin"));
}

TEST(EmbeddedResources, EveryResourceMatchesItsFile)
{
    for (const std::string& name : ResourceNames()) {
        const std::string* bytes = FindResource(name);
        ASSERT_NE(bytes, nullptr) << name;
        EXPECT_EQ(*bytes, ReadDataFile(name)) << name;
    }
    ASSERT_NE(FindResource("empty.txt"), nullptr);
    EXPECT_TRUE(FindResource("empty.txt")->empty());
}

TEST(EmbeddedResources, UnknownNamesFindNothing)
{
    // A lookup takes the exact name only: no folder, other case, trailing space or leading slash.
    for (const char* name : {"", "missing.txt", "sub", "sub/", "BYTES.BIN", "bytes.bin ", "/bytes.bin"})
        EXPECT_EQ(FindResource(name), nullptr) << '"' << name << '"';
}

TEST(EmbeddedResources, LookupsReturnTheSameLastingString)
{
    const std::string* first = FindResource(std::string("sub/name with space.txt"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, FindResource("sub/name with space.txt"));
    EXPECT_EQ(*first, "nested\n");
}

} // namespace
