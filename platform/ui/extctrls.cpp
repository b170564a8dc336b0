/*
 * Implements a notebook's list of page names and the choice of its current page. The current page
 * is stored as an index, and ActivePage is translated to and from it through the names. Every
 * change of page goes through SetPageIndex, which does the range check.
 */
#include "platform/ui/extctrls.h"

TClass TNotebookPages::StaticClass()
{
    static const TClassInfo info = TPublished<TNotebookPages, TPersistent>("TNotebookPages")
                                       .String("Text", &TNotebookPages::GetText, &TNotebookPages::SetText);
    return &info;
}

void TNotebookPages::Assign(const TPersistent* source)
{
    // Names are copied as text; any other source type, or null, is left to the base class.
    if (const auto* pages = dynamic_cast<const TNotebookPages*>(source))
        names_.SetText(pages->names_.GetText());
    else
        TPersistent::Assign(source);
}

int TNotebookPages::IndexOf(const std::string& name) const
{
    // With duplicate names the lowest index wins.
    for (int i = 0; i < Count(); ++i)
        if (names_[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

// A new notebook has one page, so the initial index 0 is valid.
TNotebook::TNotebook(TComponent* owner) : TWinControl(owner) { pages_->Add("Default"); }

TClass TNotebook::StaticClass()
{
    static const TClassInfo info = TPublished<TNotebook, TWinControl>("TNotebook")
                                       .Object("Pages", &TNotebook::GetPages)
                                       .Integer("PageIndex", &TNotebook::GetPageIndex, &TNotebook::SetPageIndex)
                                       .String("ActivePage", &TNotebook::GetActivePage, &TNotebook::SetActivePage);
    return &info;
}

void TNotebook::SetPageIndex(int index)
{
    if (index >= 0 && index < pages_->Count())
        pageIndex_ = index;
}

std::string TNotebook::GetActivePage() const
{
    // The list can shrink without pageIndex_ being adjusted, hence the check.
    return pageIndex_ < pages_->Count() ? (*pages_)[pageIndex_] : std::string();
}

// An unknown name gives -1, which SetPageIndex ignores, so the current page stays.
void TNotebook::SetActivePage(const std::string& name) { SetPageIndex(pages_->IndexOf(name)); }
