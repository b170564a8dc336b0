// The QApplication: made with the program's name only, with the bundled window fonts
// known to Qt, and quiet about Qt's own warnings in release builds.
#include "platform/ui/qt/qtapplication.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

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
        const int id = QFontDatabase::addApplicationFont(
            QString::fromUtf8(kWineFonts) + QLatin1Char('/') + QString::fromUtf8(file));
        if (id >= 0)
            registered += QFontDatabase::applicationFontFamilies(id);
    }
    for (const char* family : {"MS Sans Serif", "Tahoma"})
        if (!registered.contains(QString::fromUtf8(family)))
            QFont::insertSubstitution(QString::fromUtf8(family), QStringLiteral("Sans Serif"));
}

#ifdef NDEBUG
void DiscardQtMessage(QtMsgType, const QMessageLogContext&, const QString&) {}
#endif

class TQtApplication final : public TWSApplication {
public:
    void Initialize() override
    {
        if (app_)
            return;
#ifdef NDEBUG
        qInstallMessageHandler(DiscardQtMessage);
#endif
        // Qt keeps argc and argv for the application's lifetime.
        static std::string name = program_invocation_name;
        static char* argv[] = {name.data(), nullptr};
        static int argc = 1;
        app_ = std::make_unique<QApplication>(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false); // the main form's close ends the loop
        RegisterWindowFonts();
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
