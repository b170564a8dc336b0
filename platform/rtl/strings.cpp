/*
 * Keeps all lines as one run of bytes and notes only where each break ends. SetText and
 * LoadFromStream clear the list, fill the bytes and then call SplitLines; GetText and SaveToStream
 * pass the bytes on whole while crlfOnly_ holds, and otherwise rebuild each line with CR LF.
 */
#include "platform/rtl/strings.h"

#include "platform/rtl/filestream.h"
#include "platform/rtl/linebreaks.h"

void TStringList::Add(std::string_view line)
{
    loadedText_ = {};
    bytes_.append(line);
    bytes_.append(kLineBreak);
    breakBytes_ += kLineBreak.size();
    ends_.push_back(bytes_.size());
}

void TStringList::Clear()
{
    bytes_.clear();
    ends_.clear();
    breakBytes_ = 0;
    crlfOnly_ = true;
    loadedText_ = {};
}

void TStringList::SetText(std::string_view text)
{
    Clear();
    bytes_.append(text);
    SplitLines();
}

void TStringList::SplitLines()
{
    // The bytes stay where they are; only where each break ends is noted.
    const std::string_view text = bytes_.view();
    const std::size_t pairs = FindBreakEnds(text, ends_);
    const std::size_t breaks = ends_.size();
    // A CR LF is one break of two bytes: "a\r\nb\n" has 2 breaks and 1 pair, so 3 break bytes.
    breakBytes_ = breaks + pairs;
    // Without a break this is 0 == 0, right for an empty text; an unbroken last line resets it
    // below.
    crlfOnly_ = pairs == breaks;
    if (text.size() > (breaks == 0 ? 0 : ends_.back())) { // a last line without a break
        ends_.push_back(text.size());
        crlfOnly_ = false;
    }
}

std::string TStringList::GetText() const
{
    if (crlfOnly_)
        return std::string(bytes_.view());
    std::string text;
    text.reserve(TextSize());
    for (std::size_t i = 0; i < Count(); ++i)
        text.append((*this)[i]).append(kLineBreak);
    return text;
}

void TStringList::LoadFromFile(const std::string& fileName)
{
    TFileStream stream(fileName, TFileMode::fmOpenRead);
    LoadFromStream(stream);
    // Set last, because the Clear() within LoadFromStream empties it.
    loadedText_ = stream.Loaded();
}

void TStringList::LoadFromStream(TFileStream& stream)
{
    Clear();
    stream.ReadToEnd(bytes_);
    SplitLines();
}

void TStringList::SaveToFile(const std::string& fileName) const
{
    TFileStream stream(fileName, TFileMode::fmCreate);
    // Has to come before SaveToStream, which ends by committing.
    stream.ConfirmWritesOver(loadedText_);
    SaveToStream(stream);
}

void TStringList::SaveToStream(TFileStream& stream) const
{
    stream.Reserve(TextSize());
    if (crlfOnly_) {
        stream.WriteBuffer(bytes_.data(), bytes_.size());
    } else {
        // Breaks other than CR LF are rewritten through a small block.
        constexpr std::size_t kBlock = std::size_t{1} << 18;
        std::string block;
        block.reserve(kBlock);
        for (std::size_t i = 0; i < Count(); ++i) {
            std::string_view line = (*this)[i];
            if (block.size() + line.size() + kLineBreak.size() > kBlock) {
                stream.WriteBuffer(block.data(), block.size());
                block.clear();
                // A line of 262144 bytes or more goes straight from the list to the stream; only
                // its CR LF then enters the emptied block.
                if (line.size() >= kBlock) {
                    stream.WriteBuffer(line.data(), line.size());
                    line = {};
                }
            }
            block.append(line).append(kLineBreak);
        }
        stream.WriteBuffer(block.data(), block.size());
    }
    stream.Commit();
}
