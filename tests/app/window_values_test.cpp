// The window as it comes up: the values the two templates give it, read through the
// published properties and off the Qt widgets, every text exactly as the template has it.
#include "platform/ui/graphics.h"
#include "tests/app/apptest.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>
#include <sstream>

namespace {

const std::string kInstruction =
    "Please enter the name of the translation file to convert from %s, %d style parameters to %1, %2 style:";

std::string Describe(const TPropValue& value)
{
    std::ostringstream out;
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                out << "(nothing)";
            else if constexpr (std::is_same_v<V, std::vector<std::string>>)
                for (const std::string& member : v)
                    out << member << ' ';
            else if constexpr (std::is_same_v<V, TObject*>)
                out << (dynamic_cast<TComponent*>(v) ? dynamic_cast<TComponent*>(v)->GetName() : "(object)");
            else
                out << v;
        },
        value);
    return out.str();
}

// The text a widget shows: a label's accelerator is drawn underlined, so read it as plain text.
std::string ShownText(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->textFormat() != Qt::RichText)
            return label->text().toStdString();
        QTextDocument document;
        document.setHtml(label->text());
        return document.toPlainText().toStdString();
    }
    if (auto* button = qobject_cast<QPushButton*>(widget))
        return button->text().toStdString();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text().toStdString();
    return "";
}

TEST_F(MainWindowTest, PublishedValuesAreTheTemplatesEffectiveOnes)
{
    struct Row {
        const char* component; // "" for the form
        const char* property;
        TPropValue expected;
    };
    TComponent* feInput = Form1->feInput;
    TComponent* feOutput = Form1->feOutput;
    const Row rows[] = {
        {"", "ClientWidth", 529LL},
        {"", "ClientHeight", 138LL},
        {"", "BorderStyle", std::string("bsDialog")},
        {"", "Position", std::string("poScreenCenter")},
        {"", "Caption", std::string("Ordinex")},
        {"", "Color", static_cast<long long>(clBtnFace)},
        {"", "Font.Name", std::string("Tahoma")},
        {"", "Font.Height", -11LL},
        {"", "Font.Color", static_cast<long long>(clWindowText)},
        {"", "Font.Charset", static_cast<long long>(DEFAULT_CHARSET)},
        {"", "Font.Style", std::vector<std::string>{}},
        {"", "OnShow", true},
        {"Label1", "Caption", std::string("&Input filename:")},
        {"Label1", "FocusControl", static_cast<TObject*>(feInput)},
        {"Label2", "Caption", kInstruction},
        {"Label3", "Caption", std::string("&Output filename:")},
        {"Label3", "FocusControl", static_cast<TObject*>(feOutput)},
        {"pbProcess", "Caption", std::string("&Process")},
        {"pbProcess", "Default", true},
        {"pbProcess", "Cancel", false},
        {"pbProcess", "TabOrder", 1LL},
        {"pbProcess", "OnClick", true},
        {"pbClose", "Caption", std::string("Close")},
        {"pbClose", "Default", false},
        {"pbClose", "Cancel", true},
        {"pbClose", "TabOrder", 2LL},
        {"pbClose", "OnClick", true},
        {"feInput", "FilenameEditType", std::string("fetOpen")},
        {"feInput", "Filename", std::string("default.po")},
        {"feInput", "DefaultExt", std::string(".po")},
        {"feInput", "FilterIndex", 1LL},
        {"feInput", "Filter", std::string()},
        {"feInput", "TabStop", false},
        {"feInput", "TabOrder", 0LL},
        {"feInput", "Constraints.MinHeight", 21LL},
        {"feInput", "Constraints.MaxHeight", 21LL},
        {"feOutput", "FilenameEditType", std::string("fetSave")},
        {"feOutput", "Filename", std::string("output.po")},
        {"feOutput", "DefaultExt", std::string(".po")},
        {"feOutput", "FilterIndex", 1LL},
        {"feOutput", "Filter", std::string()},
        {"feOutput", "TabStop", false},
        {"feOutput", "TabOrder", 3LL},
        {"feOutput", "Constraints.MinHeight", 21LL},
        {"feOutput", "Constraints.MaxHeight", 21LL},
    };
    for (const Row& row : rows) {
        TComponent* component = *row.component ? Form1->FindComponent(row.component) : Form1;
        ASSERT_NE(component, nullptr) << row.component;
        TPropValue actual = GetPropValue(component, row.property);
        EXPECT_EQ(actual, row.expected) << row.component << '.' << row.property << " is " << Describe(actual)
                                        << ", not " << Describe(row.expected);
    }
}

TEST_F(MainWindowTest, ControlsSitWhereTheTemplateSaysAndShowItsTexts)
{
    // Labels size themselves to their text: measured with this desktop's Tahoma rather
    // than the hinted Windows one the template was saved with, they may come out up to
    // two pixels wider, never narrower and never clipping their text.
    constexpr int kLabelSlack = 2;
    struct Row {
        const char* name;
        int left, top, width, height;
        std::string shown; // on the widget
        int slack;         // how much wider it may be
    };
    const Row rows[] = {
        {"Label1", 12, 40, 73, 13, "Input filename:", kLabelSlack},
        {"Label2", 12, 12, 503, 13, kInstruction, kLabelSlack},
        {"Label3", 12, 68, 81, 13, "Output filename:", kLabelSlack},
        {"pbProcess", 181, 100, 75, 25, "&Process", 0},
        {"pbClose", 273, 100, 75, 25, "Close", 0},
        {"feInput", 112, 36, 405, 21, "", 0},
        {"feOutput", 112, 64, 405, 21, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* control = dynamic_cast<TControl*>(Form1->FindComponent(row.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetParent(), Form1);
        EXPECT_EQ(std::pair(control->GetLeft(), control->GetTop()), std::pair(row.left, row.top));
        EXPECT_EQ(control->GetHeight(), row.height);
        EXPECT_GE(control->GetWidth(), row.width);
        EXPECT_LE(control->GetWidth(), row.width + row.slack);
        QWidget* widget = Native(control);
        EXPECT_EQ(widget->parentWidget(), Native(Form1));
        EXPECT_EQ(widget->geometry(),
                  QRect(control->GetLeft(), control->GetTop(), control->GetWidth(), control->GetHeight()));
        if (qobject_cast<QLabel*>(widget)) {
            EXPECT_GE(widget->width(), widget->sizeHint().width()) << "the text is clipped";
        }
        EXPECT_TRUE(widget->isVisible());
        EXPECT_EQ(ShownText(widget), row.shown);
        EXPECT_EQ(widget->font().family(), "Tahoma");
        EXPECT_EQ(widget->font().pixelSize(), 11);
    }
    const std::pair<TQMXFilenameEdit*, const char*> fields[] = {{Form1->feInput, "default.po"},
                                                                {Form1->feOutput, "output.po"}};
    for (const auto& [field, name] : fields)
        EXPECT_EQ(ShownText(Native(field->edFilename)), name) << field->GetName();
    EXPECT_TRUE(qobject_cast<QPushButton*>(Native(Form1->pbProcess))->isDefault());
    EXPECT_FALSE(qobject_cast<QPushButton*>(Native(Form1->pbClose))->isDefault());
}

TEST_F(MainWindowTest, TheWindowIsAFixedDialogCentredOnTheScreenWithTheTitleAsCaption)
{
    QWidget* window = Native(Form1);
    EXPECT_EQ(window->windowTitle(), "Ordinex");
    EXPECT_EQ(window->size(), QSize(529, 138));
    EXPECT_EQ(window->minimumSize(), QSize(529, 138));
    EXPECT_EQ(window->maximumSize(), QSize(529, 138));
    Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window->font().family(), "Tahoma");
    EXPECT_EQ(window->font().pixelSize(), 11);

    // Centred: the window is placed by its client area (the frame a desktop adds is not
    // known before it is mapped), as far from the work area's left as from its right.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect shown(window->pos(), window->size());
    EXPECT_EQ(std::pair(Form1->GetLeft(), Form1->GetTop()), std::pair(shown.left(), shown.top()));
    EXPECT_LE(std::abs((shown.left() - area.left()) - (area.right() - shown.right())), 1) << shown.left();
    EXPECT_LE(std::abs((shown.top() - area.top()) - (area.bottom() - shown.bottom())), 1) << shown.top();
    EXPECT_NE(std::pair(shown.left(), shown.top()), std::pair(205, 316)) << "the stored position";
}

// The program's icon, at each size the desktop's icon theme gets, is the window's.
TEST_F(MainWindowTest, TheWindowCarriesTheProgramsIconAtEverySize)
{
    const QIcon icon = Native(Form1)->windowIcon();
    ASSERT_FALSE(icon.isNull());
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    const QList<QSize> expected{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    EXPECT_EQ(sizes, expected);
    const QImage small = icon.pixmap(QSize(16, 16)).toImage();
    EXPECT_EQ(small, QImage(QString(ORDINEX_SOURCE_DIR "/resources/icons/hicolor/16x16/apps/ordinex.png"))
                         .convertToFormat(small.format()));
}

// The caption is the application's title, copied when the window shows: before that it
// is the template's.
TEST(MainWindowCaption, IsTheApplicationTitleFromTheFirstShowOn)
{
    Application->SetTitle("Ordinex Test");
    TOwned<TForm1> form(Create<TForm1>(nullptr));
    EXPECT_EQ(form->GetCaption(), "Form1");
    ShowActive(form.get());
    EXPECT_EQ(form->GetCaption(), "Ordinex Test");
    EXPECT_EQ(Native(form.get())->windowTitle(), "Ordinex Test");
    Application->SetTitle("Ordinex");
}

} // namespace
