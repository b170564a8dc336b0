/*
 * Supplies the colour and character set names that templates use, and the font object behind a
 * control's font properties. Each font setter stores its value through Update and calls Changed
 * only when the value differs, so OnChange does not fire for repeated assignments. Size has no
 * field of its own: it is converted to and from height_.
 */
#include "platform/ui/graphics.h"

#include <cmath>

namespace {

constexpr TIdent kColors[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
    {"clNone", clNone},
    {"clDefault", clDefault},
};

constexpr TIdent kCharsets[] = {
    {"ANSI_CHARSET", ANSI_CHARSET},
    {"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {"SYMBOL_CHARSET", SYMBOL_CHARSET},
    {"MAC_CHARSET", MAC_CHARSET},
    {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
    {"HANGEUL_CHARSET", HANGEUL_CHARSET},
    {"JOHAB_CHARSET", JOHAB_CHARSET},
    {"GB2312_CHARSET", GB2312_CHARSET},
    {"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET},
    {"GREEK_CHARSET", GREEK_CHARSET},
    {"TURKISH_CHARSET", TURKISH_CHARSET},
    {"VIETNAMESE_CHARSET", VIETNAMESE_CHARSET},
    {"HEBREW_CHARSET", HEBREW_CHARSET},
    {"ARABIC_CHARSET", ARABIC_CHARSET},
    {"BALTIC_CHARSET", BALTIC_CHARSET},
    {"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
    {"THAI_CHARSET", THAI_CHARSET},
    {"EASTEUROPE_CHARSET", EASTEUROPE_CHARSET},
    {"OEM_CHARSET", OEM_CHARSET},
};

// Fixed, whatever the screen: a font whose height was scaled up for a denser screen also reports a
// larger Size.
constexpr int kPixelsPerInch = 96;

} // namespace

const TIdentMap ColorIdents = kColors;
const TIdentMap CharsetIdents = kCharsets;

TClass TFont::StaticClass()
{
    // Height and Size both write height_, so when a template gives both, the one read last wins.
    static const TClassInfo info = TPublished<TFont, TPersistent>("TFont")
                                       .Integer("Charset", &TFont::GetCharset, &TFont::SetCharset, CharsetIdents)
                                       .Integer("Color", &TFont::GetColor, &TFont::SetColor, ColorIdents)
                                       .Integer("Height", &TFont::GetHeight, &TFont::SetHeight)
                                       .String("Name", &TFont::GetName, &TFont::SetName)
                                       .Integer("Size", &TFont::GetSize, &TFont::SetSize)
                                       .Set("Style", &TFont::GetStyle, &TFont::SetStyle, TFontStyleType);
    return &info;
}

TFont::TFont() = default;

// Copies the five font values but not OnChange, which stays with the receiving font's owner. A
// source that is no TFont is left to the base class.
void TFont::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TFont*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    if (*this == *other)
        return;
    charset_ = other->charset_;
    color_ = other->color_;
    height_ = other->height_;
    name_ = other->name_;
    style_ = other->style_;
    // The fields are written directly and not through the setters, so the owner hears of one
    // change instead of up to five.
    Changed();
}

bool TFont::operator==(const TFont& other) const
{
    return charset_ == other.charset_ && color_ == other.color_ && height_ == other.height_ && name_ == other.name_ &&
           style_ == other.style_;
}

void TFont::Changed()
{
    if (OnChange)
        OnChange(this);
}

namespace {

template <class T> bool Update(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void TFont::SetCharset(int charset)
{
    if (Update(charset_, charset))
        Changed();
}

void TFont::SetColor(TColor color)
{
    if (Update(color_, color))
        Changed();
}

void TFont::SetHeight(int height)
{
    if (Update(height_, height))
        Changed();
}

void TFont::SetName(const std::string& name)
{
    if (Update(name_, name))
        Changed();
}

void TFont::SetStyle(TFontStyles style)
{
    if (Update(style_, style))
        Changed();
}

// Height -11 gives 11 * 72 / 96 = 8.25, so 8 points. A positive height gives a negative size.
// Several heights can share a size: -10 gives 7.5, which also rounds to 8.
int TFont::GetSize() const { return static_cast<int>(std::lround(-height_ * 72.0 / kPixelsPerInch)); }

// 8 points give 8 * 96 / 72 = 10.67, rounded to 11 and stored as -11. Writing back a size just
// read can therefore change the height: -10 reads as 8 and becomes -11.
void TFont::SetSize(int points) { SetHeight(-static_cast<int>(std::lround(points * kPixelsPerInch / 72.0))); }
