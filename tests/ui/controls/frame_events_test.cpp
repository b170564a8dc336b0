// The base frame's loaded, show and hide events, and its guarded show and hide.
#include <gtest/gtest.h>

#include "lib/QMXForms.h"
#include "lib/QMXFrames.h"
#include "tests/support/controltest.h"

namespace {

// Records its events; its template binds them, as a derived frame's template would.
class TEventFrame : public TQMXFrame {
public:
    explicit TEventFrame(TComponent* owner) : TQMXFrame(owner) {}
    static TClass StaticClass()
    {
        // The local static is filled on the first call, so later calls return the same pointer.
        // The strings given to Handler are the names that OnLoaded, OnShow and OnHide carry in
        // kEventFrame; renaming one means changing both places.
        static const TClassInfo info = TPublished<TEventFrame, TQMXFrame>("TEventFrame")
                                           .Handler("FrameLoaded", &TEventFrame::FrameLoaded)
                                           .Handler("FrameShow", &TEventFrame::FrameShow)
                                           .Handler("FrameHide", &TEventFrame::FrameHide);
        return &info;
    }
    TClass ClassType() const override { return StaticClass(); }

    // Keeps the senders rather than a count, so one comparison can check both how often the event
    // fired and for which object.
    void FrameLoaded(TObject* sender) { loadedSenders.push_back(sender); }
    void FrameShow(TObject*)
    {
        // Counts before throwing, so a call that fails is still counted.
        ++shows;
        if (failShow)
            throw Exception("The frame cannot be shown");
    }
    void FrameHide(TObject*)
    {
        ++hides;
        if (failHide)
            throw Exception("The frame cannot be hidden");
    }

    std::vector<TObject*> loadedSenders;
    int shows = 0, hides = 0;
    bool failShow = false, failHide = false;
};

class THostForm : public TQMXForm {
public:
    explicit THostForm(TComponent* owner) : TQMXForm(owner) {}
    static TClass StaticClass()
    {
        // The published name is the one the nested object has in kHostForm. Nothing in this class
        // assigns frEvents, so the tests that read it depend on the two names matching.
        static const TClassInfo info =
            TPublished<THostForm, TQMXForm>("THostForm").Field("frEvents", &THostForm::frEvents);
        return &info;
    }
    TClass ClassType() const override { return StaticClass(); }
    TEventFrame* frEvents = nullptr;
};

// The size and the event bindings are given here, while the nested object in kHostForm gives a
// position alone. A hosted frame therefore gets its handlers from this template.
constexpr const char* kEventFrame = R"(object EventFrame: TEventFrame
  Width = 200
  Height = 50
  OnLoaded = FrameLoaded
  OnShow = FrameShow
  OnHide = FrameHide
end
)";

constexpr const char* kHostForm = R"(object HostForm: THostForm
  ClientWidth = 300
  ClientHeight = 120
  object frEvents: TEventFrame
    Left = 8
    Top = 8
  end
end
)";

class FrameEventsTest : public ::testing::Test {
protected:
    // Templates name their classes as text, so both classes are registered once, before the first
    // test creates anything from them.
    static void SetUpTestSuite() { RegisterClasses({TEventFrame::StaticClass(), THostForm::StaticClass()}); }

    // As fixture members, both templates are in place before each test body starts and last until
    // it ends.
    TTestTemplate frameTemplate_{"TEventFrame", kEventFrame};
    TTestTemplate formTemplate_{"THostForm", kHostForm};
};

TEST_F(FrameEventsTest, LoadedFiresOnceWithTheFrameAsSenderAndNeverInDesignMode)
{
    struct Case {
        const char* name;
        bool inForm; // made by its form's template rather than on its own
        bool designing;
        std::size_t expected;
    };
    const Case cases[] = {
        {"on its own", false, false, 1},
        {"in a form's template", true, false, 1},
        {"designing, on its own", false, true, 0},
        {"designing, in a form's template", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TComponent owner(nullptr);
        // Design mode is set on the owner before Create, because the loaded event belongs to
        // creation; setting it on the finished frame would be too late to hold the event back.
        owner.SetDesigning(c.designing);
        TEventFrame* frame = c.inForm ? Create<THostForm>(&owner)->frEvents : Create<TEventFrame>(&owner);
        ASSERT_NE(frame, nullptr);
        // The vector holds the frame repeated expected times: {frame} for 1, empty for 0. A second
        // firing, a missing one and a wrong sender all fail this one check.
        EXPECT_EQ(frame->loadedSenders, std::vector<TObject*>(c.expected, frame));
    }
}

TEST_F(FrameEventsTest, ShowingAndHidingFireShowAndHide)
{
    TOwned<THostForm> form(Create<THostForm>(nullptr));
    TEventFrame* frame = form->frEvents;
    EXPECT_EQ(frame->shows, 0); // not showing before its form is

    ShowActive(form.get());
    EXPECT_EQ(frame->shows, 1);
    EXPECT_EQ(frame->hides, 0);

    frame->Hide();
    EXPECT_EQ(frame->hides, 1);
    EXPECT_FALSE(frame->Showing());
    EXPECT_FALSE(NativeVisible(frame));

    frame->Show();
    EXPECT_EQ(frame->shows, 2);
    EXPECT_TRUE(NativeVisible(frame));

    // The counts so far are two shows and one hide. Hiding the form adds a hide for the frame,
    // although the frame's own Hide is not called.
    form->Hide(); // the frame stops showing with its form
    EXPECT_EQ(frame->hides, 2);
    EXPECT_EQ(frame->shows, 2);
}

TEST_F(FrameEventsTest, NoShowOrHideInDesignMode)
{
    TOwned<THostForm> form(Create<THostForm>(nullptr));
    // Set on the form after creation and before it is shown, so the zero counts below also require
    // the frame to follow its form's mode.
    form->SetDesigning(true);
    TEventFrame* frame = form->frEvents;
    ShowActive(form.get());
    frame->Hide();
    frame->Show();
    EXPECT_EQ(frame->shows, 0);
    EXPECT_EQ(frame->hides, 0);
    EXPECT_TRUE(frame->Showing()); // the change itself still happens
}

TEST_F(FrameEventsTest, AFailingHandlerGivesOneErrorBoxAndTheChangeCompletes)
{
    struct Case {
        const char* name;
        bool show; // the change that fails: showing, or hiding
        const char* text;
    };
    const Case cases[] = {
        {"hiding", false, "The frame cannot be hidden."},
        {"showing", true, "The frame cannot be shown."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOwned<THostForm> form(Create<THostForm>(nullptr));
        TEventFrame* frame = form->frEvents;
        ShowActive(form.get());
        // SetVisible must make a real change for the handler to run. The hiding case starts from
        // the shown frame; the showing case has to hide it first.
        if (c.show)
            frame->Hide();
        // The flags are set after the frame has reached its starting state, so the preparation
        // does not throw. Just the handler for the change under test fails.
        frame->failShow = c.show;
        frame->failHide = !c.show;

        // Created after the preparation, so the single expected request can come from the
        // SetVisible call alone.
        TMessageBoxRecorder boxes;
        EXPECT_NO_THROW(frame->SetVisible(c.show));

        ASSERT_EQ(boxes.Requests.size(), 1u);
        EXPECT_EQ(boxes.Requests[0].caption, "Ordinex");
        // The handlers throw their text without a full stop; the box shows it with one added.
        EXPECT_EQ(boxes.Requests[0].text, c.text);
        EXPECT_EQ(boxes.Requests[0].type, mtError);
        // The property, the layer's showing state and the native control must all agree on the new
        // state, so an exception may not leave the change half done.
        EXPECT_EQ(frame->GetVisible(), c.show);
        EXPECT_EQ(frame->Showing(), c.show);
        EXPECT_EQ(NativeVisible(frame), c.show);
        EXPECT_TRUE(form->Showing());
    }
}

} // namespace
