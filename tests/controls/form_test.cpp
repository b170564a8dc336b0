// Forms: position on first show, the dialog border, the show and creation events, and
// the event loop ended by the main form's close box.
#include "lib/QMXForms.h"
#include "tests/controls/controltest.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window derived from the base form, with a template of its own.
class TSampleForm : public TQMXForm {
public:
    explicit TSampleForm(TComponent* owner) : TQMXForm(owner) {}
    static TClass StaticClass()
    {
        // Built on the first call and kept at one address, so each call returns the same TClass.
        static const TClassInfo info =
            TPublished<TSampleForm, TQMXForm>("TSampleForm").Handler("FormCreate", &TSampleForm::FormCreate);
        return &info;
    }
    TClass ClassType() const override { return StaticClass(); }
    void FormCreate(TObject*) { captionAtCreate = GetCaption(); }
    // The starting text differs from an empty caption, so a handler that never ran can be told
    // from one that ran too early.
    std::string captionAtCreate = "(not created)";
};

class FormTest : public ::testing::Test {
protected:
    // Each line of settings must bring its own line break, as "end" is appended straight after it.
    // The template is withdrawn on return, when the form is already built, so the next case can
    // give the same class another text.
    TOwned<TSampleForm> MakeForm(const std::string& settings)
    {
        TTestTemplate sample("TSampleForm", "object SampleForm: TSampleForm\n" + settings + "end\n");
        return TOwned<TSampleForm>(Create<TSampleForm>(nullptr));
    }
};

TEST_F(FormTest, FirstShownWhereItsPositionSays)
{
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        const char* settings;
        QPoint expected;
    };
    // The centred position is worked out from the client size: in a free area of 1000 by 700 at
    // 0,0 it is (1000 - 300) / 2 = 350 and (700 - 100) / 2 = 300.
    const Case cases[] = {
        {"no position of its own: the base form's centred one",
         "ClientWidth = 300\nClientHeight = 100\n",
         {screen.x() + (screen.width() - 300) / 2, screen.y() + (screen.height() - 100) / 2}},
        {"designed", "Position = poDesigned\nLeft = 10\nTop = 20\nClientWidth = 300\nClientHeight = 100\n", {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = MakeForm(c.settings);
        ShowActive(form.get());
        EXPECT_EQ(QPoint(form->GetLeft(), form->GetTop()), c.expected);
        EXPECT_EQ(Native(form.get())->pos(), c.expected);
        EXPECT_EQ(Native(form.get())->size(), QSize(300, 100));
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
        QWidget* window = Native(form.get());
        // Qt holds a window at one size when its minimum and maximum are equal.
        EXPECT_EQ(window->minimumSize() == window->maximumSize(), c.fixed);
        Qt::WindowFlags flags = window->windowFlags();
        if (c.fixed) {
            EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
            EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
            EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        }
        // Qt bounds the new size by those limits, so the dialog stays at 529 by 138 while the
        // sizeable window leaves that size.
        window->resize(600, 200);
        QApplication::processEvents();
        EXPECT_EQ(window->size() == QSize(529, 138), c.fixed);
    }
}

TEST_F(FormTest, CreationFiresAfterTheTemplatesAndShowBeforeTheWindowAppears)
{
    auto form = MakeForm("Caption = 'From the template'\nOnCreate = FormCreate\n");
    EXPECT_EQ(form->captionAtCreate, "From the template");

    // Starts as true, so that an OnShow that never fires fails the test too.
    bool visibleInOnShow = true;
    form->OnShow = [&](TObject*) {
        visibleInOnShow = Native(form.get())->isVisible();
        form->SetCaption(Application->GetTitle());
    };
    ShowActive(form.get());
    EXPECT_FALSE(visibleInOnShow);
    EXPECT_EQ(Native(form.get())->windowTitle(), "Ordinex");
}

// The only test that runs the application's loop: it ends the loop for good.
TEST_F(FormTest, TheMainFormsCloseBoxEndsTheEventLoop)
{
    // Stays in force for the whole test, as both CreateForm calls below build from it.
    TTestTemplate sample("TSampleForm", "object SampleForm: TSampleForm\nClientWidth = 200\nClientHeight = 80\nend\n");
    TSampleForm* mainForm = nullptr;
    TSampleForm* second = nullptr;
    Application->CreateForm(mainForm);
    Application->CreateForm(second);
    ASSERT_EQ(Application->GetMainForm(), mainForm);

    // A zero timer fires only once events are processed, so this runs inside Run. Should the
    // ASSERT fail, it leaves the lambda alone, the window stays open and the watchdog has to end
    // the loop.
    QTimer::singleShot(0, [mainForm] {
        ASSERT_TRUE(mainForm->Showing()); // Run showed it
        Native(mainForm)->close();        // as the window's close box does
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(10000);
    Application->Run();

    // A single-shot timer is active until it fires, so this tells an end by the close box from one
    // by the timeout.
    EXPECT_TRUE(watchdog.isActive()) << "the loop ran until the watchdog stopped it";
    EXPECT_TRUE(Application->GetTerminated());
    EXPECT_FALSE(mainForm->GetVisible());
    delete second;
    delete mainForm;
    EXPECT_EQ(Application->GetMainForm(), nullptr);
}

} // namespace
