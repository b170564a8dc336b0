#pragma once
// The platform's string list: an ordered list of 8-bit lines, kept in one
// buffer that holds each line followed by its line break (as read, or CR LF),
// plus where each break ends: four bytes a line besides the text itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/bytebuffer.h"
#include "platform/rtl/filestate.h"
#include "platform/rtl/offsets.h"

class TFileStream;

class TStringList {
public:
    std::size_t Count() const { return ends_.size(); }
    // Valid until the list changes.
    std::string_view operator[](std::size_t index) const
    {
        return Line(index == 0 ? 0 : ends_[index - 1], ends_[index]);
    }
    // The bytes of all lines, breaks not counted.
    std::uint64_t ByteCount() const { return bytes_.size() - breakBytes_; }

    void Add(std::string_view line);
    void Clear();

    // Replaces every line, first to last, by the bytes that
    // `write(std::string_view line, TByteBuffer& bytes)` appends to `bytes`.
    // The list's index is reused, so a second one is never needed.
    template <class Write> void ReplaceAll(Write&& write)
    {
        TByteBuffer replaced;
        replaced.reserve(ReplacedSizeGuess());
        ends_.RewriteAll([&](std::uint64_t begin, std::uint64_t end) {
            write(Line(begin, end), replaced);
            replaced.append(kLineBreak);
            return replaced.size();
        });
        bytes_ = std::move(replaced);
        breakBytes_ = kLineBreak.size() * Count();
        crlfOnly_ = true;
    }
    // Text to lines: a line ends at CR, at LF or at CR LF; LF CR ends a line
    // and then an empty one. A last line without a break is a line; a break at
    // the very end adds none. Every other byte, NUL included, is line content.
    void SetText(std::string_view text);
    // Lines to text: every line followed by CR LF, the last one included.
    std::string GetText() const;
    std::uint64_t TextSize() const { return ByteCount() + kLineBreak.size() * Count(); }

    // Loads with TFileStream's fmOpenRead and the text-to-lines rule.
    void LoadFromFile(const std::string& fileName);
    void LoadFromStream(TFileStream& stream);
    // Saves with TFileStream's fmCreate and the lines-to-text rule; the old
    // content survives a failed write. A file loaded and changed only by
    // ReplaceAll is saved only over that file as it was loaded
    // (TFileStream::ConfirmWritesOver).
    void SaveToFile(const std::string& fileName) const;
    void SaveToStream(TFileStream& stream) const;

private:
    static constexpr std::string_view kLineBreak = "\r\n";

    // The line that ends its break at `end`, without the break.
    std::string_view Line(std::uint64_t begin, std::uint64_t end) const
    {
        const char* bytes = bytes_.data();
        if (end > begin && bytes[end - 1] == '\n')
            --end;
        if (end > begin && bytes[end - 1] == '\r')
            --end;
        return {bytes + begin, static_cast<std::size_t>(end - begin)};
    }
    void SplitLines();
    // Room for the text of a ReplaceAll, mostly enough.
    std::size_t ReplacedSizeGuess() const { return ByteCount() + ByteCount() / 16 + kLineBreak.size() * Count() + 64; }
    TByteBuffer bytes_;
    TOffsetList<> ends_; // where each line's break ends
    std::uint64_t breakBytes_ = 0;
    bool crlfOnly_ = true;   // every break is CR LF: bytes_ is the text
    TLoadedText loadedText_; // the file LoadFromFile read
};
