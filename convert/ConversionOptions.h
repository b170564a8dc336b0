#pragma once
// What the command may ask of a conversion beyond the window's rule: the
// positional forms, the line breaks written, what becomes of the entries
// marked with format flags, and a backup of the text replaced.

#include <string>

#include "convert/PositionalForms.h"

enum class TLineBreaks {
    lbCrLf, // every line ends in CR LF, as the window writes them
    lbLf,
};

struct TConversionOptions {
    TPositionalForms positional = TPositionalForms::pfKept;
    TLineBreaks lineBreaks = TLineBreaks::lbCrLf;
    bool keepNoCFormat = false; // an entry marked no-c-format keeps its lines
    bool formatFlags = false;   // c-format becomes qt-format on the entries changed
    // The replaced file's old text is first kept under its name with this
    // added; empty: not kept.
    std::string backupSuffix;

    // Whether the text is the renumbering pass's own, as the window writes it.
    bool PassAlone() const { return lineBreaks == TLineBreaks::lbCrLf && !keepNoCFormat && !formatFlags; }
    // Whether the text is made line by line, with no entry judged whole.
    bool LineByLine() const { return !keepNoCFormat && !formatFlags; }
};
