// Forms: position on first show, the dialog border, the show and creation events, and
// the event loop ended by the main form's close box.
#include <gtest/gtest.h>

#include "lib/QMXForms.h"
#include "platform/ui/application.h"
#include "platform/ui/ws/wsforms.h"
#include "tests/support/controltest.h"

namespace {

// A window derived from the base form, with a template of its own.
class TSampleForm : public TQMXForm {
public:
    explicit TSampleForm(TComponent* owner) : TQMXForm(owner) {}
    static TClass StaticClass()
    {
        // Built on the first call and kept, so each call returns the same pointer. The text
        // "FormCreate" is the name by which a template binds the method to an event.
        static const TClassInfo info =
            TPublished<TSampleForm, TQMXForm>("TSampleForm").Handler("FormCreate", &TSampleForm::FormCreate);
        return &info;
    }
    TClass ClassType() const override { return StaticClass(); }
    // Keeps the caption as it stands when the event fires; the initial text remains if it never
    // does.
    void FormCreate(TObject*) { captionAtCreate = GetCaption(); }
    std::string captionAtCreate = "(not created)";
};

class FormTest : public ::testing::Test {
protected:
    // The settings must end with a line break, since "end" is appended directly. The template is
    // needed only while Create runs: the form is complete before sample goes out of scope.
    TOwned<TSampleForm> MakeForm(const std::string& settings)
    {
        TTestTemplate sample("TSampleForm", "object SampleForm: TSampleForm\n" + settings + "end\n");
        return TOwned<TSampleForm>(Create<TSampleForm>(nullptr));
    }
};

TEST_F(FormTest, FirstShownWhereItsPositionSays)
{
    const TWSRect screen = WSForms().Application().WorkArea();
    struct Case {
        const char* name;
        const char* settings;
        bool centred;
        int left, top; // designed
    };
    const Case cases[] = {
        {"no position of its own: the base form's centred one", "ClientWidth = 300\nClientHeight = 100\n", true, 0, 0},
        {"designed", "Position = poDesigned\nLeft = 10\nTop = 20\nClientWidth = 300\nClientHeight = 100\n", false, 10,
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = MakeForm(c.settings);
        // The position is settled by the first show, so the frame is measured only afterwards.
        ShowActive(form.get());
        // Left and Top place what the person sees: the outer frame, caption and borders included.
        const TWSRect outer = NativeOuterBounds(form.get());
        // Centring uses the outer frame: in a work area 1000 wide starting at 0, a frame 310 wide
        // goes to (1000 - 310) / 2 = 345.
        int left = c.centred ? screen.left + (screen.width - outer.width) / 2 : c.left;
        int top = c.centred ? screen.top + (screen.height - outer.height) / 2 : c.top;
        EXPECT_EQ(std::pair(outer.left, outer.top), std::pair(left, top));
        EXPECT_EQ(std::pair(form->GetLeft(), form->GetTop()), std::pair(left, top));
        // These bounds pair the outer frame's position with the client size, so the frame's
        // thickness does not enter here.
        EXPECT_EQ(NativeBounds(form.get()), (TWSRect{left, top, 300, 100}));
        // Equality is allowed, as a window may have no visible frame.
        EXPECT_GE(outer.width, 300);
        EXPECT_GE(outer.height, 100);
    }
}

TEST_F(FormTest, DialogBorderKeepsTheSizeWithACloseBoxOnly)
{
    struct Case {
        const char* style;
        bool fixed;
    };
    for (const Case& c : {Case{"bsDialog", true}, Case{"bsSizeable", false}}) {
        SCOPED_TRACE(c.style);
        auto form = MakeForm(std::string("BorderStyle = ") + c.style + "\nClientWidth = 529\nClientHeight = 138\n");
        ShowActive(form.get());
        if (c.fixed) {
            TNativeFrame frame = NativeFrame(form.get());
            EXPECT_TRUE(frame.CloseBox);
            EXPECT_FALSE(frame.MinimizeBox);
            EXPECT_FALSE(frame.MaximizeBox);
        }
        ResizeAsTheUser(form.get(), 600, 200);
        TWSRect bounds = NativeBounds(form.get());
        // One comparison serves both styles: the dialog must still be 529 by 138 after the resize,
        // and the sizeable form must not be.
        EXPECT_EQ(bounds.width == 529 && bounds.height == 138, c.fixed);
    }
}

TEST_F(FormTest, CreationFiresAfterTheTemplatesAndShowBeforeTheWindowAppears)
{
    auto form = MakeForm("Caption = 'From the template'\nOnCreate = FormCreate\n");
    // The handler saw the template's caption, so the event fired after the settings were applied.
    EXPECT_EQ(form->captionAtCreate, "From the template");

    // Starts as true so that the check below also fails if OnShow never runs.
    bool visibleInOnShow = true;
    form->OnShow = [&](TObject*) {
        visibleInOnShow = NativeVisible(form.get());
        form->SetCaption(Application->GetTitle());
    };
    ShowActive(form.get());
    EXPECT_FALSE(visibleInOnShow);
    // The caption set inside OnShow must reach the native window, replacing the one from the
    // template.
    EXPECT_EQ(NativeText(form.get()), "Ordinex");
}

// The only test that runs the application's loop: it ends the loop for good.
TEST_F(FormTest, TheMainFormsCloseBoxEndsTheEventLoop)
{
    // Has to outlive both CreateForm calls, as each of them loads the template.
    TTestTemplate sample("TSampleForm", "object SampleForm: TSampleForm\nClientWidth = 200\nClientHeight = 80\nend\n");
    TSampleForm* mainForm = nullptr;
    TSampleForm* second = nullptr;
    Application->CreateForm(mainForm);
    Application->CreateForm(second);
    // The first form created this way becomes the main form, and the second does not replace it.
    ASSERT_EQ(Application->GetMainForm(), mainForm);

    // Queued before Run, which returns only when the loop has ended; the call then happens inside
    // the loop.
    CallFromEventLoop([mainForm] {
        ASSERT_TRUE(mainForm->Showing()); // Run showed it
        PressCloseBox(mainForm);
    });
    // Must exist before Run starts. If the close box does not end the loop, this does, and the
    // test fails instead of hanging.
    TLoopWatchdog watchdog(10000);
    Application->Run();

    EXPECT_FALSE(watchdog.Fired()) << "the loop ran until the watchdog stopped it";
    EXPECT_TRUE(Application->GetTerminated());
    EXPECT_FALSE(mainForm->GetVisible());
    // Closing only hid the main form, so both forms are still there to be deleted. Afterwards the
    // application must not keep a pointer to the deleted main form.
    delete second;
    delete mainForm;
    EXPECT_EQ(Application->GetMainForm(), nullptr);
}

} // namespace
