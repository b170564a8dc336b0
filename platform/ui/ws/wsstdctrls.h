#pragma once
// The widgetset seam of labels, push buttons and one-line edits.

#include <memory>

#include "platform/ui/ws/wscontrols.h"

class TWSLabel : public TWSControl {
public:
    // The size the text needs in the label's font; '&' marks an accelerator, "&&" is an ampersand.
    virtual TWSSize TextSize() const = 0;
};

class TWSButton : public TWSControl {
public:
    virtual void SetDefault(bool isDefault) = 0; // drawn as the button Enter clicks
};

class TWSEdit : public TWSControl {
public:
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual void SelectAll() = 0;
};

class TWSStdCtrls {
public:
    virtual ~TWSStdCtrls() = default;
    virtual std::unique_ptr<TWSLabel> CreateLabel(TWSControl* parent, TWSControlEvents& events) = 0;
    virtual std::unique_ptr<TWSButton> CreateButton(TWSControl* parent, TWSControlEvents& events) = 0;
    virtual std::unique_ptr<TWSEdit> CreateEdit(TWSControl* parent, TWSControlEvents& events) = 0;
};

TWSStdCtrls& WSStdCtrls();
