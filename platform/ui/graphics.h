#pragma once
// Colours and fonts as controls and templates name them.

#include <string>

#include "platform/ui/classes.h"
#include "platform/ui/ws/wsvalues.h"

// TColor, system colours, clNone and clDefault: platform/ui/ws/wsvalues.h.
constexpr TColor clScrollBar = SystemColor(0), clBackground = SystemColor(1), clActiveCaption = SystemColor(2),
                 clInactiveCaption = SystemColor(3), clMenu = SystemColor(4), clWindow = SystemColor(5),
                 clWindowFrame = SystemColor(6), clMenuText = SystemColor(7), clWindowText = SystemColor(8),
                 clCaptionText = SystemColor(9), clActiveBorder = SystemColor(10), clInactiveBorder = SystemColor(11),
                 clAppWorkSpace = SystemColor(12), clHighlight = SystemColor(13), clHighlightText = SystemColor(14),
                 clBtnFace = SystemColor(15), clBtnShadow = SystemColor(16), clGrayText = SystemColor(17),
                 clBtnText = SystemColor(18), clInactiveCaptionText = SystemColor(19), clBtnHighlight = SystemColor(20),
                 cl3DDkShadow = SystemColor(21), cl3DLight = SystemColor(22), clInfoText = SystemColor(23),
                 clInfoBk = SystemColor(24);

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080, clNavy = 0x800000,
                 clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080, clSilver = 0xC0C0C0, clRed = 0x0000FF,
                 clLime = 0x00FF00, clYellow = 0x00FFFF, clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00,
                 clWhite = 0xFFFFFF;

// The colour names a Color property accepts in templates.
extern const TIdentMap ColorIdents;

// Character sets as fonts name them.
constexpr int ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, MAC_CHARSET = 77, SHIFTJIS_CHARSET = 128,
              HANGEUL_CHARSET = 129, GB2312_CHARSET = 134, CHINESEBIG5_CHARSET = 136, OEM_CHARSET = 255,
              JOHAB_CHARSET = 130, HEBREW_CHARSET = 177, ARABIC_CHARSET = 178, GREEK_CHARSET = 161,
              TURKISH_CHARSET = 162, VIETNAMESE_CHARSET = 163, THAI_CHARSET = 222, EASTEUROPE_CHARSET = 238,
              RUSSIAN_CHARSET = 204, BALTIC_CHARSET = 186;
extern const TIdentMap CharsetIdents;

inline constexpr std::string_view TFontStyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
inline constexpr TEnumType TFontStyleType{"TFontStyle", TFontStyleNames};

// A control's font. Height is in pixels; a negative height is the character height
// without internal leading, which is how templates store it. OnChange tells the
// control that owns the font.
class TFont : public TPersistent {
public:
    TFont();
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }
    void Assign(const TPersistent* source) override;

    int GetCharset() const { return charset_; }
    void SetCharset(int charset);
    TColor GetColor() const { return color_; }
    void SetColor(TColor color);
    int GetHeight() const { return height_; }
    void SetHeight(int height);
    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name);
    int GetSize() const; // points at 96 pixels per inch
    void SetSize(int points);
    TFontStyles GetStyle() const { return style_; }
    void SetStyle(TFontStyles style);

    bool operator==(const TFont& other) const;
    // The font as a widgetset is given it.
    TWSFont Value() const { return {name_, height_, charset_, color_, style_}; }

    TNotifyEvent OnChange;

private:
    void Changed();

    int charset_ = DEFAULT_CHARSET;
    TColor color_ = clWindowText;
    int height_ = -11;
    std::string name_ = "Tahoma";
    TFontStyles style_;
};
