// The yardstick for start-up: a Qt program that shows one empty window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(529, 138);
    window.setWindowTitle("Minimal");
    window.show();
    return app.exec();
}
