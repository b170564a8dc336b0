// The program's icon on the main window, as Qt gives it to the desktop.
#include <QIcon>
#include <QImage>
#include <QWidget>
#include <algorithm>

#include "tests/app/apptest.h"
#include "tests/support/qtnative.h"

namespace {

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

} // namespace
