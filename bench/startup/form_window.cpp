// The yardstick for start-up: Ordinex's window written by hand on Qt Widgets, with no
// templates and no component layer: the same three labels, two line edits with their
// browse buttons, Process and Close, at the same places, with the window fonts
// registered as Ordinex registers them and the same icon.
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace {

void RegisterWindowFonts()
{
    QStringList registered;
    for (const char* file : {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/") + file);
        if (id >= 0)
            registered += QFontDatabase::applicationFontFamilies(id);
    }
    for (const char* family : {"MS Sans Serif", "Tahoma"})
        if (!registered.contains(family))
            QFont::insertSubstitution(family, QStringLiteral("Sans Serif"));
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap(QStringLiteral(ORDINEX_ICONS "/%1x%1/apps/ordinex.png").arg(size)));
    return icon;
}

QLabel* Label(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// An edit with its square browse button at the right end, 5 pixels apart.
QLineEdit* Field(QWidget* parent, const QString& text, int left, int top)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setGeometry(left, top, 405 - 21 - 5, 21);
    auto* browse = new QPushButton(QStringLiteral("..."), parent);
    browse->setGeometry(left + 405 - 21, top, 21, 21);
    return edit;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegisterWindowFonts();
    QApplication::setWindowIcon(ProgramIcon());

    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    window.setFont(font);
    window.setWindowTitle(QStringLiteral("Form"));
    window.setFixedSize(529, 138);

    Label(&window,
          QStringLiteral("Please enter the name of the translation file to convert from %s, %d style "
                         "parameters to %1, %2 style:"),
          12, 12);
    QLabel* input = Label(&window, QStringLiteral("&Input filename:"), 12, 40);
    QLabel* output = Label(&window, QStringLiteral("&Output filename:"), 12, 68);
    input->setBuddy(Field(&window, QStringLiteral("default.po"), 112, 36));
    output->setBuddy(Field(&window, QStringLiteral("output.po"), 112, 64));
    auto* process = new QPushButton(QStringLiteral("&Process"), &window);
    process->setGeometry(181, 100, 75, 25);
    process->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Close"), &window);
    close->setGeometry(273, 100, 75, 25);
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    window.move(area.center() - window.rect().center());
    window.show();
    return app.exec();
}
