#include "platform/rtl/strings.h"

#include "platform/rtl/linebreaks.h"

void TStringList::Add(std::string_view line)
{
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
    const std::size_t pairs = ForEachBreakEnd(text, [this](std::size_t end) { ends_.push_back(end); });
    const std::size_t breaks = ends_.size();
    breakBytes_ = breaks + pairs;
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
