// Dropping onto a field under Wine: a WM_DROPFILES from the shell with one file replaces
// the field's text with its path, one change as if typed; several files are refused.
#include "tests/app/apptest.h"
// After the layer's headers: windows.h defines some of their names (DEFAULT_CHARSET...).
#include <windows.h>
#include <cstring>

#include <shlobj.h>

#include "platform/rtl/wide_win32.h"
#include "platform/ui/win32/win32nativetesting.h"

namespace {

// Drops the files onto the field's edit as the shell does: a DROPFILES block of UTF-16
// names, each ended by a zero and the list by another, posted as WM_DROPFILES.
void DropOnto(TQMXFilenameEdit* field, const std::vector<std::string>& files)
{
    std::wstring names;
    for (const std::string& file : files)
        names += Wide(file) + L'\0';
    names += L'\0';
    const std::size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GHND, bytes);
    ASSERT_NE(block, nullptr);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), names.size() * sizeof(wchar_t));
    GlobalUnlock(block);
    PostMessageW(NativeWindowForTesting(field->edFilename->GetHandle()), WM_DROPFILES, reinterpret_cast<WPARAM>(block),
                 0);
    ProcessEvents();
}

TEST_F(MainWindowTest, OneFileDroppedFromTheShellReplacesTheFieldsTextOnce)
{
    const std::string path = Folder("dropped catalogue.po");
    for (TQMXFilenameEdit* field : {Form1->feInput, Form1->feOutput}) {
        SCOPED_TRACE(field->GetName());
        std::vector<std::string> changes;
        field->OnChange = [&](TObject*) { changes.push_back(field->GetFilename()); };
        DropOnto(field, {path});
        EXPECT_EQ(field->GetFilename(), path);
        EXPECT_EQ(NativeText(field->edFilename), path);
        EXPECT_EQ(changes, std::vector<std::string>{path});
        field->OnChange = nullptr;
    }
}

TEST_F(MainWindowTest, SeveralFilesDroppedFromTheShellAreRefused)
{
    int changes = 0;
    Form1->feOutput->OnChange = [&](TObject*) { ++changes; };
    DropOnto(Form1->feOutput, {Folder("a.po"), Folder("b.po")});
    EXPECT_EQ(Form1->feOutput->GetFilename(), "output.po");
    EXPECT_EQ(changes, 0);
    Form1->feOutput->OnChange = nullptr;
}

} // namespace
