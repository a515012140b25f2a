// SPDX-License-Identifier: MIT
// Tests the program's icon: every size a desktop asks for, a Moon on a transparent ground.
#include "res/app_icon.h"
#include "res/icon_sizes.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Pixmaps need a running application.
class GuiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "res_icon_test";
        static char *argv[] = {name, nullptr};
        m_app = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QGuiApplication> m_app;
};

[[maybe_unused]] ::testing::Environment *const guiEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

double Luminance(QRgb pixel)
{
    return 0.299 * qRed(pixel) + 0.587 * qGreen(pixel) + 0.114 * qBlue(pixel);
}

// Mean luminance of the opaque pixels in a band of columns across the middle rows.
double BandLuminance(const QImage &icon, int fromX, int toX)
{
    double sum = 0.0;
    int count = 0;
    for (int y = icon.height() * 3 / 8; y < icon.height() * 5 / 8; ++y)
        for (int x = fromX; x < toX; ++x)
            if (qAlpha(icon.pixel(x, y)) == 255) {
                sum += Luminance(icon.pixel(x, y));
                ++count;
            }
    return count > 0 ? sum / count : 0.0;
}

// The embedded pixels where the program has them, else the PNG the icon theme installs.
QImage StoredIcon(int size)
{
    const QImage embedded = IconImage(size);
    if (!embedded.isNull())
        return embedded;
    QImageReader reader(QStringLiteral(SELENAR_IMAGES_DIR "/") + QString::fromLatin1(ICON_FILE_PATTERN).arg(size), "png");
    return reader.read();
}

class IconSize : public ::testing::TestWithParam<int>
{
};

TEST_P(IconSize, IsASquareMoonOnATransparentGround)
{
    const int size = GetParam();
    const QImage icon = StoredIcon(size);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.width(), size);
    EXPECT_EQ(icon.height(), size);
    EXPECT_TRUE(icon.hasAlphaChannel());

    const int last = size - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << "corner " << corner.x() << ", " << corner.y();
    for (int y = size * 3 / 8; y < size * 5 / 8; ++y)
        for (int x = size * 3 / 8; x < size * 5 / 8; ++x)
            EXPECT_EQ(qAlpha(icon.pixel(x, y)), 255) << "centre pixel " << x << ", " << y;
}

TEST_P(IconSize, ShowsAPhaseLitOnTheLeft)
{
    // The Moon is partly lit: its left side bright, its right side in earthshine.
    const int size = GetParam();
    const QImage icon = StoredIcon(size);
    const double left = BandLuminance(icon, size / 8, size * 3 / 8);
    const double right = BandLuminance(icon, size * 13 / 16, size * 15 / 16);
    EXPECT_GT(left, 150.0);
    EXPECT_LT(right, 110.0);
}

// The icon theme gets the very pixels the program shows.
TEST_P(IconSize, ItsInstalledPngHasTheEmbeddedPixels)
{
    const int size = GetParam();
    if (size > WINDOW_ICON_LARGEST) {
        EXPECT_TRUE(IconImage(size).isNull()) << "only the window's sizes are embedded";
        return;
    }
    const QString png = QStringLiteral(SELENAR_IMAGES_DIR "/") + QString::fromLatin1(ICON_FILE_PATTERN).arg(size);
    QImageReader reader(png, "png");
    const QImage installed = reader.read();
    ASSERT_FALSE(installed.isNull()) << png.toStdString();
    EXPECT_EQ(installed.convertToFormat(QImage::Format_ARGB32_Premultiplied), IconImage(size));
}

INSTANTIATE_TEST_SUITE_P(Icons, IconSize, ::testing::ValuesIn(ICON_SIZES));

TEST(IconImage, OnlyTheListedSizesExist)
{
    EXPECT_TRUE(IconImage(17).isNull());
    EXPECT_TRUE(IconImage(0).isNull());
}

// The running window shows the icon in panels, title bars and task switchers; the largest sizes
// serve launchers, which read the installed icon theme, and are not decoded at start.
TEST(AppIcon, OffersTheWindowSizesAsTheirOwnPixmaps)
{
    const QIcon icon = AppIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> available = icon.availableSizes();
    int offered = 0;
    for (int size : ICON_SIZES) {
        SCOPED_TRACE(size);
        if (size > WINDOW_ICON_LARGEST) {
            EXPECT_FALSE(available.contains(QSize(size, size)));
            continue;
        }
        ++offered;
        EXPECT_TRUE(available.contains(QSize(size, size)));
        const QImage drawn = icon.pixmap(QSize(size, size)).toImage();
        const QImage stored = IconImage(size);
        EXPECT_EQ(drawn.size(), QSize(size, size));
        // Pixmaps keep premultiplied alpha, so compare in that form.
        EXPECT_EQ(drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  stored.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    EXPECT_EQ(available.size(), offered);
    // A larger request is served by scaling the largest, still a Moon on a transparent ground.
    const QImage large = icon.pixmap(QSize(128, 128)).toImage();
    EXPECT_EQ(qAlpha(large.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(large.pixel(large.width() / 2, large.height() / 2)), 255);
}

} // namespace
