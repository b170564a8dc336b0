// The message service seen through a recording common-controls library and
// the classic dialog's hook.
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "lib/QMXDialogs.h"
#include "platform/rtl/comctl32calls.h"
#include "platform/ui/application.h"
#include "tests/support/library_state.h"
#include "tests/support/version_scope.h"

namespace {

const std::string recordingFolder = TEST_LIBS_DIR "/recording-comctl32";
const std::string oldFolder = TEST_LIBS_DIR "/old-comctl32";
const std::string noneFolder = TEST_LIBS_DIR "/no-comctl32";

struct TTaskDialogCall {
    HWND owner;
    HINSTANCE instance;
    std::optional<std::u16string> title, instruction, content; // nullopt: a null pointer
    int buttons;
    std::uintptr_t icon;
    bool pressedAskedFor;
    bool libraryHeld; // the service held the library during the call
};

// Shared with RecordTaskDialog, a plain C function that the library calls without any fixture at
// hand. SetUp resets all three, so no answer leaks from one test into the next.
std::vector<TTaskDialogCall> calls;
HRESULT answerResult = S_OK;
int answerButton = IDOK;

std::optional<std::u16string> CopyOf(const char16_t* text)
{
    if (text == nullptr)
        return std::nullopt;
    return std::u16string(text);
}

} // namespace

// Called back from the recording library while the service is still inside TaskDialog. It needs
// default visibility because that library, loaded at run time, resolves the name against the test
// program.
extern "C" __attribute__((visibility("default"))) HRESULT
RecordTaskDialog(HWND owner, HINSTANCE instance, const char16_t* windowTitle, const char16_t* mainInstruction,
                 const char16_t* content, int commonButtons, const char16_t* icon, int* pressedButton)
{
    // The texts are copied because the tests read them after the message has returned. Whether the
    // library is held has to be sampled here, during the call, since between messages it is
    // expected to be released.
    calls.push_back({owner, instance, CopyOf(windowTitle), CopyOf(mainInstruction), CopyOf(content), commonButtons,
                     reinterpret_cast<std::uintptr_t>(icon), pressedButton != nullptr,
                     QMXTaskDialogLibrary != nullptr && IsLoaded(recordingFolder + "/comctl32.so")});
    // A failing call leaves the caller's button variable untouched, so a test can see what the
    // service returns when nothing was pressed.
    if (pressedButton != nullptr && answerResult == S_OK)
        *pressedButton = answerButton;
    return answerResult;
}

namespace {

class MessageService : public testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        answerResult = S_OK;
        answerButton = IDOK;
        Application->SetTitle("Ordinex Test");
        // The hook captures this fixture, so TearDown has to remove it before the object goes.
        SetMessageBoxHook([this](const TMessageBoxRequest& request) {
            classic_.push_back(request);
            return classicAnswer_;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHook({});
        // Checked after every test of the derived fixtures too: neither the handle nor the library
        // file itself may stay loaded, whichever path showed the message.
        EXPECT_EQ(QMXTaskDialogLibrary, nullptr) << "no library is held between messages";
        for (const std::string& folder : {recordingFolder, oldFolder})
            EXPECT_FALSE(IsLoaded(folder + "/comctl32.so")) << folder;
    }

    // Returns the one recorded call, having checked that the classic dialog stayed out of it. The
    // reference points into calls, so it holds until the next clear or the next message.
    const TTaskDialogCall& OnlyCall()
    {
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_TRUE(classic_.empty());
        // The expectations above do not stop the test, so a blank record stands in for a missing
        // one and back() stays valid.
        if (calls.empty())
            calls.push_back({});
        return calls.back();
    }

    std::vector<TMessageBoxRequest> classic_;
    int classicAnswer_ = mrOk;
};

class TaskDialogPath : public MessageService {
protected:
    // As a member it is set up before SetUp runs and goes after TearDown, so the release checks
    // still run with this folder in force.
    TLibraryFolderScope folder_{recordingFolder};
};

TEST_F(TaskDialogPath, OKMessage)
{
    EXPECT_EQ(QMXShowOKMessage("Translation file processed OK.", mtInformation), IDOK);
    const TTaskDialogCall& call = OnlyCall();
    EXPECT_EQ(call.owner, nullptr);
    EXPECT_EQ(call.instance, nullptr);
    EXPECT_EQ(call.title, u"Information");
    EXPECT_EQ(call.instruction, u"") << "an empty main instruction, not a null one";
    EXPECT_EQ(call.content, u"Translation file processed OK.");
    EXPECT_EQ(call.buttons, TDCBF_OK_BUTTON);
    EXPECT_EQ(call.icon, std::uintptr_t{TD_INFORMATION_ICON});
    EXPECT_TRUE(call.pressedAskedFor);
    EXPECT_TRUE(call.libraryHeld);
}

TEST_F(TaskDialogPath, TitleAndIconByType)
{
    struct TCase {
        TMsgDlgType type;
        std::u16string title;
        std::uintptr_t icon;
    };
    // mtCustom has no title or icon of its own: it falls back to the application title set in
    // SetUp and to icon 0.
    const TCase cases[] = {
        {mtWarning, u"Warning", TD_WARNING_ICON},
        {mtError, u"Error", TD_ERROR_ICON},
        {mtInformation, u"Information", TD_INFORMATION_ICON},
        {mtConfirmation, u"Confirm", IDI_QUESTION},
        {mtCustom, u"Ordinex Test", 0},
    };
    for (const TCase& c : cases) {
        calls.clear();
        QMXShowMessageDialog("Text", c.type, {mbOK}, 0);
        const TTaskDialogCall& call = OnlyCall();
        EXPECT_EQ(call.title, c.title) << c.type;
        EXPECT_EQ(call.icon, c.icon) << c.type;
    }
}

TEST_F(TaskDialogPath, ButtonsAndThePressedOne)
{
    struct TCase {
        TMsgDlgButtons buttons;
        int flags;
        int pressed;
    };
    // Abort is shown as Close, while Ignore, Help and the "all" buttons have no flag. So Abort,
    // Retry, Ignore gives Retry and Close, and a set with nothing to map gives 0. The full set
    // gives 0x3F, the six flags together. The pressed id comes back unchanged in each case.
    const TCase cases[] = {
        {{mbAbort, mbRetry, mbIgnore}, TDCBF_RETRY_BUTTON | TDCBF_CLOSE_BUTTON, IDRETRY},
        {{mbYes, mbNo, mbCancel}, TDCBF_YES_BUTTON | TDCBF_NO_BUTTON | TDCBF_CANCEL_BUTTON, IDNO},
        {{mbOK, mbCancel, mbHelp}, TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON, IDCANCEL},
        {{mbAbort}, TDCBF_CLOSE_BUTTON, IDCLOSE},
        {{mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp}, 0, IDOK},
        {{mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp}, 0x3F, IDYES},
    };
    for (const TCase& c : cases) {
        // OnlyCall demands exactly one record, so each case starts from an empty list.
        calls.clear();
        answerButton = c.pressed;
        EXPECT_EQ(QMXShowMessageDialog("Text", mtConfirmation, c.buttons, 7), c.pressed);
        EXPECT_EQ(OnlyCall().buttons, c.flags) << c.buttons.Bits();
    }
}

TEST_F(TaskDialogPath, ContentReflowedFromVistaOn)
{
    const std::string text = "line one\r\nline two\r\n\r\nline three";
    QMXShowOKMessage(text, mtWarning);
    // A single line break becomes a space, joining "line one" and "line two"; the double break
    // before "line three" separates paragraphs and stays.
    EXPECT_EQ(OnlyCall().content, u"line one line two\r\n\r\nline three");

    calls.clear();
    QMXReflowMessages = false;
    QMXShowOKMessage(text, mtWarning);
    // The switch is global and SetUp does not reset it, so it is put back here for the tests that
    // follow.
    QMXReflowMessages = true;
    EXPECT_EQ(OnlyCall().content, u"line one\r\nline two\r\n\r\nline three");
}

// A system before Vista whose common controls still offer TaskDialog: the
// library decides the dialog, the version only the reflow.
TEST_F(TaskDialogPath, BeforeVistaTheTextIsNotReflowed)
{
    TWindowsVersionScope xp(2, 5, 1);
    QMXShowOKMessage("line one\r\nline two", mtInformation);
    EXPECT_EQ(OnlyCall().content, u"line one\r\nline two");
}

TEST_F(TaskDialogPath, TaskMessage)
{
    // Loaded by hand, as QMXTaskMessage is called directly here. Nothing in the test unloads it,
    // so TearDown also checks that the message let the library go.
    ASSERT_TRUE(QMXLoadTaskDialog());
    answerButton = IDCLOSE;
    // The four bytes from F0 are one character, U+1F600, which takes two UTF-16 units. FF can
    // never occur in UTF-8 and C3 is a lead byte with nothing after it, so each becomes its own
    // U+FFFD.
    EXPECT_EQ(QMXTaskMessage("", "Größe €", "a\r\nb \xF0\x9F\x98\x80 \xFF\xC3", TDCBF_CLOSE_BUTTON, IDI_QUESTION),
              IDCLOSE);
    const TTaskDialogCall& call = OnlyCall();
    EXPECT_EQ(call.title, u"Ordinex Test") << "an empty title is the application title";
    EXPECT_EQ(call.instruction, u"Größe €");
    EXPECT_EQ(call.content, u"a b \U0001F600 \uFFFD\uFFFD") << "reflowed, UTF-8 to UTF-16, bad bytes replaced";
    EXPECT_EQ(call.buttons, TDCBF_CLOSE_BUTTON);
    EXPECT_EQ(call.icon, std::uintptr_t{IDI_QUESTION});
    EXPECT_EQ(call.owner, nullptr);
}

TEST_F(TaskDialogPath, TaskMessageGivesZeroWhenTheCallFails)
{
    ASSERT_TRUE(QMXLoadTaskDialog());
    // The failure comes from this result, not from the button value passed below. No button is
    // written then, and the 0 returned matches no button id.
    answerResult = E_INVALIDARG;
    EXPECT_EQ(QMXTaskMessage("T", "", "C", 0x40, 0), 0);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(TaskDialogPath, LoadingTwiceHoldsOneLoad)
{
    ASSERT_TRUE(QMXLoadTaskDialog());
    HMODULE held = QMXTaskDialogLibrary;
    ASSERT_TRUE(QMXLoadTaskDialog());
    // The same handle alone does not prove a single load; a second reference left behind would
    // show in TearDown, where the file would still be loaded.
    EXPECT_EQ(QMXTaskDialogLibrary, held);
    QMXUnloadTaskDialog();
    QMXUnloadTaskDialog(); // nothing held: nothing to do
}

// Without TaskDialog the classic dialog shows the message.
class ClassicPath : public MessageService, public testing::WithParamInterface<std::string> {
protected:
    // Either a library without TaskDialog or a folder meant to have no library; both have to end
    // in the same classic dialog.
    TLibraryFolderScope folder_{GetParam()};
};

TEST_P(ClassicPath, OKMessage)
{
    // A failed load must also leave nothing held: with the old library the file can be opened but
    // lacks the function, and TearDown expects it released.
    EXPECT_FALSE(QMXLoadTaskDialog());
    EXPECT_EQ(QMXShowOKMessage("Translation file processed OK.", mtInformation), mrOk);
    ASSERT_EQ(classic_.size(), 1u);
    EXPECT_EQ(classic_[0].caption, "Information");
    EXPECT_EQ(classic_[0].text, "Translation file processed OK.");
    EXPECT_EQ(classic_[0].type, mtInformation);
    EXPECT_EQ(classic_[0].buttons, TMsgDlgButtons{mbOK});
    EXPECT_TRUE(calls.empty());
}

TEST_P(ClassicPath, ButtonsResultAndCustomTitle)
{
    classicAnswer_ = mrIgnore;
    // The classic dialog gets the set as it is, so Ignore, which has no task dialog flag, can be
    // shown and answered here.
    TMsgDlgButtons buttons{mbAbort, mbRetry, mbIgnore};
    EXPECT_EQ(QMXShowMessageDialog("Text", mtCustom, buttons, 12), mrIgnore);
    ASSERT_EQ(classic_.size(), 1u);
    EXPECT_EQ(classic_[0].buttons, buttons);
    EXPECT_EQ(classic_[0].type, mtCustom);
    EXPECT_EQ(classic_[0].caption, "Ordinex Test");
}

TEST_P(ClassicPath, ReflowedFromVistaOnOnly)
{
    const std::string text = "line one\r\nline two\r\n\r\nline three";
    QMXShowOKMessage(text, mtInformation);
    {
        // The older version applies just inside this block, so the first message is reflowed and
        // the second keeps its breaks.
        TWindowsVersionScope xp(2, 5, 1);
        QMXShowOKMessage(text, mtInformation);
    }
    ASSERT_EQ(classic_.size(), 2u);
    EXPECT_EQ(classic_[0].text, "line one line two\r\n\r\nline three");
    EXPECT_EQ(classic_[1].text, text);
}

INSTANTIATE_TEST_SUITE_P(Libraries, ClassicPath, testing::Values(oldFolder, noneFolder),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // The parameter is a path, and gtest allows just letters, digits and
                             // underscores in a test name, so each folder gets a readable one.
                             return info.param == oldFolder ? std::string("WithoutTaskDialog")
                                                            : std::string("WithoutLibrary");
                         });

} // namespace
