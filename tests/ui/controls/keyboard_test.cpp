// Keyboard and focus done by the layer: Tab order across nested containers, enter events,
// label and button accelerators, and the default and cancel buttons.
#include <gtest/gtest.h>

#include "lib/QMXForms.h"
#include "lib/QMXFrames.h"
#include "platform/ui/stdctrls.h"
#include "tests/support/controltest.h"

namespace {

// An edit with a browse button, like the filename edit: it is no tab stop itself and
// passes the focus on to its edit unless the button already has it.
class TPathFrame : public TQMXFrame {
public:
    explicit TPathFrame(TComponent* owner) : TQMXFrame(owner) {}
    static TClass StaticClass()
    {
        static const TClassInfo info = TPublished<TPathFrame, TQMXFrame>("TPathFrame")
                                           .Field("edPath", &TPathFrame::edPath)
                                           .Field("pbBrowse", &TPathFrame::pbBrowse)
                                           .Handler("FrameEnter", &TPathFrame::FrameEnter);
        return &info;
    }
    TClass ClassType() const override { return StaticClass(); }
    void FrameEnter(TObject*)
    {
        if (!pbBrowse->Focused())
            edPath->SetFocus();
    }
    TEdit* edPath = nullptr;
    TButton* pbBrowse = nullptr;
};

class TKeysForm : public TQMXForm {
public:
    explicit TKeysForm(TComponent* owner) : TQMXForm(owner) {}
    static TClass StaticClass()
    {
        static const TClassInfo info = TPublished<TKeysForm, TQMXForm>("TKeysForm")
                                           .Field("edName", &TKeysForm::edName)
                                           .Field("frPath", &TKeysForm::frPath)
                                           .Field("pbProcess", &TKeysForm::pbProcess)
                                           .Field("pbClose", &TKeysForm::pbClose)
                                           .Field("pbOther", &TKeysForm::pbOther)
                                           .Handler("ButtonClick", &TKeysForm::ButtonClick);
        return &info;
    }
    TClass ClassType() const override { return StaticClass(); }
    void ButtonClick(TObject* sender) { clicks.push_back(static_cast<TComponent*>(sender)->GetName()); }

    TEdit* edName = nullptr;
    TPathFrame* frPath = nullptr;
    TButton *pbProcess = nullptr, *pbClose = nullptr, *pbOther = nullptr;
    std::vector<std::string> clicks;
};

// pbOther and pbBrowse come first in their templates: Tab follows TabOrder, not the text.
constexpr const char* kPathFrame = R"(object PathFrame: TPathFrame
  Width = 200
  Height = 21
  OnEnter = FrameEnter
  object pbBrowse: TButton
    Left = 179
    Width = 21
    Height = 21
    Caption = '...'
    TabOrder = 1
  end
  object edPath: TEdit
    Width = 174
    TabOrder = 0
  end
end
)";

constexpr const char* kKeysForm = R"(object KeysForm: TKeysForm
  ClientWidth = 420
  ClientHeight = 120
  object pbOther: TButton
    Left = 330
    Top = 80
    Caption = '&Other'
    TabOrder = 4
    OnClick = ButtonClick
  end
  object Label1: TLabel
    Left = 8
    Top = 12
    Caption = '&Name:'
    FocusControl = edName
  end
  object edName: TEdit
    Left = 80
    Top = 8
    TabOrder = 0
  end
  object Label2: TLabel
    Left = 8
    Top = 44
    Caption = '&File:'
    FocusControl = frPath
  end
  object frPath: TPathFrame
    Left = 80
    Top = 40
    TabStop = False
    TabOrder = 1
  end
  object pbProcess: TButton
    Left = 80
    Top = 80
    Caption = '&Process'
    Default = True
    TabOrder = 2
    OnClick = ButtonClick
  end
  object pbClose: TButton
    Left = 170
    Top = 80
    Caption = 'Close'
    Cancel = True
    TabOrder = 3
    OnClick = ButtonClick
  end
end
)";

// Appends the name of each windowed control the focus enters, keeping its own OnEnter.
void RecordEnters(TCustomForm* form, std::vector<std::string>& log)
{
    for (TWinControl* control : form->TabSequence()) {
        TNotifyEvent own = control->OnEnter;
        control->OnEnter = [&log, control, own](TObject* sender) {
            log.push_back(control->GetName());
            if (own)
                own(sender);
        };
    }
}

class KeyboardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterClasses({TPathFrame::StaticClass(), TKeysForm::StaticClass()}); }
    void SetUp() override
    {
        form_.reset(Create<TKeysForm>(nullptr));
        ShowActive(form_.get());
    }
    // The name of the control with the focus, after checking the layer and the toolkit agree.
    std::string FocusName()
    {
        TWinControl* active = form_->GetActiveControl();
        EXPECT_EQ(NativeFocusedControl(form_.get()), active);
        return active ? active->GetName() : "(none)";
    }

    TWinControl* Find(const char* name)
    {
        TComponent* found = form_->FindComponent(name);
        if (!found)
            found = form_->frPath->FindComponent(name);
        return dynamic_cast<TWinControl*>(found);
    }

    TTestTemplate frameTemplate_{"TPathFrame", kPathFrame};
    TTestTemplate formTemplate_{"TKeysForm", kKeysForm};
    TOwned<TKeysForm> form_;
};

TEST_F(KeyboardTest, ShowingFocusesTheFirstTabStop) { EXPECT_EQ(FocusName(), "edName"); }

TEST_F(KeyboardTest, TabGoesDepthFirstThroughEachParentsOrderAndWraps)
{
    // frPath is no tab stop: Tab passes it by but goes through its edit and button.
    for (const char* expected : {"edPath", "pbBrowse", "pbProcess", "pbClose", "pbOther", "edName"}) {
        PressKey(vkTab);
        EXPECT_EQ(FocusName(), expected);
    }
    // Backwards into the frame the focus stays on its button: the frame's enter handler sees it there.
    for (const char* expected : {"pbOther", "pbClose", "pbProcess", "pbBrowse", "edPath", "edName"}) {
        PressKey(vkTab, {ssShift});
        EXPECT_EQ(FocusName(), expected);
    }
}

TEST_F(KeyboardTest, EnterFiresOnContainersEnteredFromOutsideOutermostFirst)
{
    std::vector<std::string> entered;
    RecordEnters(form_.get(), entered);
    PressKey(vkTab);
    EXPECT_EQ(entered, (std::vector<std::string>{"frPath", "edPath"}));
    entered.clear();
    PressKey(vkTab); // within the frame: only the button is entered
    EXPECT_EQ(entered, std::vector<std::string>{"pbBrowse"});

    // Two containers deep, neither of them a tab stop.
    TOwned<TForm> form(Create<TForm>(nullptr));
    auto* first = Create<TEdit>(form.get());
    first->SetName("first");
    first->SetParent(form.get());
    auto* outer = Create<TFrame>(form.get());
    outer->SetName("outer");
    outer->SetParent(form.get());
    auto* inner = Create<TFrame>(form.get());
    inner->SetName("inner");
    inner->SetParent(outer);
    auto* deep = Create<TEdit>(form.get());
    deep->SetName("deep");
    deep->SetParent(inner);
    ShowActive(form.get());
    entered.clear();
    RecordEnters(form.get(), entered);
    PressKey(vkTab);
    EXPECT_EQ(entered, (std::vector<std::string>{"outer", "inner", "deep"}));
    entered.clear();
    PressKey(vkTab); // back out to the first edit: it alone is entered
    EXPECT_EQ(entered, std::vector<std::string>{"first"});
}

TEST_F(KeyboardTest, LabelAcceleratorsMoveTheFocusToTheirControl)
{
    // Alt+F names a container that is no tab stop: it takes the focus and its enter
    // handler passes it on to the edit inside.
    form_->pbOther->SetFocus();
    PressKey('F', {ssAlt});
    EXPECT_EQ(FocusName(), "edPath");
    PressKey('N', {ssAlt});
    EXPECT_EQ(FocusName(), "edName");
    EXPECT_EQ(form_->frPath->edPath->GetText(), ""); // the key was not typed into the edit
    EXPECT_TRUE(form_->clicks.empty());
}

TEST_F(KeyboardTest, ButtonMnemonicsClickWithoutMovingTheFocus)
{
    PressKey('P', {ssAlt});
    PressKey('O', {ssAlt});
    EXPECT_EQ(form_->clicks, (std::vector<std::string>{"pbProcess", "pbOther"}));
    EXPECT_EQ(FocusName(), "edName");

    form_->pbOther->SetEnabled(false);
    PressKey('O', {ssAlt});
    EXPECT_EQ(form_->clicks.size(), 2u);
}

TEST_F(KeyboardTest, EnterClicksTheDefaultButtonAndEscTheCancelButton)
{
    struct Case {
        const char* focus;
        int key;
        const char* clicked; // nullptr: none
        bool processDisabled = false;
    };
    const Case cases[] = {
        {"edName", vkReturn, "pbProcess"},
        {"edPath", kKeypadEnter, "pbProcess"},
        {"pbOther", vkReturn, "pbOther"}, // a focused button takes Enter itself
        {"pbClose", vkReturn, "pbClose"},
        {"edName", vkEscape, "pbClose"},
        {"pbOther", vkEscape, "pbClose"},
        {"edName", vkReturn, nullptr, true}, // a disabled default button does nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.focus) + (c.key == vkEscape ? " Esc" : " Enter"));
        form_->clicks.clear();
        form_->pbProcess->SetEnabled(!c.processDisabled);
        Find(c.focus)->SetFocus();
        PressKey(c.key);
        EXPECT_EQ(form_->clicks, c.clicked ? std::vector<std::string>{c.clicked} : std::vector<std::string>{});
    }
}

TEST_F(KeyboardTest, AClickOnTheButtonClicksItOnce)
{
    ClickOn(form_->pbClose);
    EXPECT_EQ(form_->clicks, std::vector<std::string>{"pbClose"});
}

} // namespace
