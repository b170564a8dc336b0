// The QApplication: made with the program's name only, with the bundled window fonts
// known to Qt and the program's icon as every window's; Qt's warnings and errors are
// printed on stderr.
#include "platform/ui/qt/qtapplication.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/rtl/resources.h"

namespace {

// Debian's fonts-wine: metric-compatible Tahoma and MS Sans Serif, in a folder fontconfig
// does not search. Only the faces the window templates name are registered, and the
// families are taken from what registering reported: listing every installed family
// would make Qt enumerate all of the system's fonts at start.
constexpr const char* kWineFonts = "/usr/share/wine/fonts";
constexpr const char* kWindowFontFiles[] = {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"};

void RegisterWindowFonts()
{
    QStringList registered;
    for (const char* file : kWindowFontFiles) {
        const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(kWineFonts) + QLatin1Char('/') +
                                                         QString::fromUtf8(file));
        if (id >= 0)
            registered += QFontDatabase::applicationFontFamilies(id);
    }
    for (const char* family : {"MS Sans Serif", "Tahoma"})
        if (!registered.contains(QString::fromUtf8(family)))
            QFont::insertSubstitution(QString::fromUtf8(family), QStringLiteral("Sans Serif"));
}

// The program's icon is every PNG embedded under icons/hicolor/ (one per size, as the
// desktop's icon theme has them): the window manager shows it on every window.
void SetProgramIcon()
{
    QIcon icon;
    for (const std::string& name : ResourceNames()) {
        if (!name.starts_with("icons/hicolor/") || !name.ends_with(".png"))
            continue;
        const std::string* png = FindResource(name);
        QPixmap pixmap;
        if (pixmap.loadFromData(reinterpret_cast<const uchar*>(png->data()), static_cast<uint>(png->size()), "PNG"))
            icon.addPixmap(pixmap);
    }
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
}

bool starting = false; // while the QApplication is being made

// Qt's warnings and errors go to stderr in every build; its debug chatter does not. A
// fatal error while the application is made is a display that cannot be opened: said
// in one line, and the program ends with status 1 instead of aborting.
void PrintQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (type == QtFatalMsg && starting) {
        const char* display = std::getenv("DISPLAY");
        if (display && *display)
            std::fprintf(stderr, "%s: cannot open the display \"%s\"\n", program_invocation_short_name, display);
        else
            std::fprintf(stderr, "%s: cannot open the display (DISPLAY is not set)\n", program_invocation_short_name);
        std::fflush(stderr);
        std::_Exit(1);
    }
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

class TQtApplication final : public TWSApplication {
public:
    void Initialize() override
    {
        if (app_)
            return;
        qInstallMessageHandler(PrintQtMessage);
        // Output into a pipe whose reader has gone is a write error for the error box, not
        // the end of the program.
        std::signal(SIGPIPE, SIG_IGN);
        // Qt keeps argc and argv for the application's lifetime.
        static std::string name = program_invocation_name;
        static char* argv[] = {name.data(), nullptr};
        static int argc = 1;
        starting = true;
        app_ = std::make_unique<QApplication>(argc, argv);
        starting = false;
        QApplication::setQuitOnLastWindowClosed(false); // the main form's close ends the loop
        RegisterWindowFonts();
        SetProgramIcon();
    }
    bool Initialized() const override { return app_ != nullptr; }
    void Finalize() override { app_.reset(); }
    void Run() override
    {
        if (app_)
            QApplication::exec();
    }
    void Quit() override
    {
        if (app_)
            QCoreApplication::quit();
    }
    void ProcessMessages() override
    {
        if (app_)
            QCoreApplication::processEvents();
    }
    std::string ProgramName() const override
    {
        return std::filesystem::path(program_invocation_short_name).stem().string();
    }
    TWSRect WorkArea() const override
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return {0, 0, 0, 0};
        QRect area = screen->availableGeometry();
        return {area.x(), area.y(), area.width(), area.height()};
    }

private:
    std::unique_ptr<QApplication> app_;
};

} // namespace

TWSApplication& QtApplication()
{
    static TQtApplication application;
    return application;
}
