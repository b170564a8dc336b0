// TNotebook's pages and TAction's execution.
#include <gtest/gtest.h>

#include "platform/ui/actnlist.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/layerclasses.h"

namespace {

// Checks a notebook, whose pages are the lines of a text with one of them current, and an action,
// which runs its handler on request. Both are also driven through properties set by name and
// looked up as registered classes.
TEST(Notebook, PagesAreNamedByTextAndOneIsCurrent)
{
    TNotebook notebook(nullptr);
    EXPECT_EQ(notebook.GetPages()->Count(), 1);
    EXPECT_EQ(notebook.GetActivePage(), "Default");
    // Reading accepts both line endings, while the text read back ends every line with CR LF, the
    // last included.
    SetPropValue(&notebook, "Pages.Text", "First\r\nSecond\nThird");
    ASSERT_EQ(notebook.GetPages()->Count(), 3);
    EXPECT_EQ((*notebook.GetPages())[2], "Third");
    EXPECT_EQ(std::get<std::string>(GetPropValue(&notebook, "Pages.Text")), "First\r\nSecond\r\nThird\r\n");
    notebook.SetActivePage("Second");
    EXPECT_EQ(notebook.GetPageIndex(), 1);
    // Three pages have indexes 0 to 2, so 3 is one past the end; the current page stays.
    notebook.SetPageIndex(3); // no such page
    EXPECT_EQ(notebook.GetActivePage(), "Second");
    notebook.SetActivePage("Fourth");
    EXPECT_EQ(notebook.GetPageIndex(), 1);
    EXPECT_EQ(FindClass("TNotebook"), TNotebook::StaticClass());
}

TEST(Action, ExecutesOnlyWhenEnabledWithAHandler)
{
    TAction action(nullptr);
    EXPECT_FALSE(action.Execute());
    int runs = 0;
    action.OnExecute = [&](TObject* sender) {
        EXPECT_EQ(sender, &action);
        ++runs;
    };
    EXPECT_TRUE(action.Execute());
    action.SetEnabled(false);
    EXPECT_FALSE(action.Execute());
    // Of three calls only the second counted: the first had no handler, the third found the action
    // disabled.
    EXPECT_EQ(runs, 1);
    SetPropValue(&action, "Category", "File");
    EXPECT_EQ(action.GetCategory(), "File");
    EXPECT_EQ(FindClass("TAction"), TAction::StaticClass());
}

} // namespace
