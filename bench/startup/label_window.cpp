// A second yardstick for start-up: one window with one label whose size is
// measured before it is shown, so Qt's font system starts before the window
// is mapped, as it must in any window that lays out text.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window("Please enter the name of the translation file to convert");
    window.adjustSize();
    window.resize(529, 138);
    window.setWindowTitle("Label");
    window.show();
    return app.exec();
}
