// SPDX-License-Identifier: MIT
// Tests the program's icon: every size a desktop asks for, the Moon's own face on a transparent
// ground that stands out from light and dark panels.
#include "res/app_icon.h"
#include "res/icon_sizes.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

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

// Panels of a light and of a dark desktop theme.
constexpr int LIGHT_PANEL = 240;
constexpr int DARK_PANEL = 35;
// The least step in luminance that reads as an edge, and the share of the edge that must show it.
constexpr double EDGE_CONTRAST = 30.0;
constexpr double EDGE_SHARE = 0.95;

// The icon's outermost mostly opaque pixels, optionally the left half's alone.
std::vector<QPoint> EdgePixels(const QImage &icon, bool leftHalfOnly)
{
    const auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < icon.width() && y < icon.height() && qAlpha(icon.pixel(x, y)) >= 128;
    };
    std::vector<QPoint> edge;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < (leftHalfOnly ? icon.width() / 2 : icon.width()); ++x)
            if (opaque(x, y) && (!opaque(x - 1, y) || !opaque(x + 1, y) || !opaque(x, y - 1) || !opaque(x, y + 1)))
                edge.emplace_back(x, y);
    return edge;
}

// The share of the edge pixels that, laid over a panel of the given grey, differ from it by at
// least EDGE_CONTRAST.
double ShareStandingOut(const QImage &icon, const std::vector<QPoint> &edge, int panel)
{
    int standing = 0;
    for (const QPoint &point : edge) {
        const QRgb pixel = icon.pixel(point);
        const double alpha = qAlpha(pixel) / 255.0;
        // QImage::pixel gives straight colours, whatever the image's format.
        const double shown = Luminance(pixel) * alpha + panel * (1.0 - alpha);
        standing += std::abs(shown - panel) >= EDGE_CONTRAST ? 1 : 0;
    }
    return edge.empty() ? 0.0 : static_cast<double>(standing) / static_cast<double>(edge.size());
}

// On a light panel the whole outline shows, the lit limb included; on a dark one the lit part's
// does, as the earthshine side fades into the dark as the real Moon's does.
TEST_P(IconSize, StandsOutFromLightAndDarkPanels)
{
    const QImage icon = StoredIcon(GetParam()).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(icon.isNull());
    EXPECT_GE(ShareStandingOut(icon, EdgePixels(icon, false), LIGHT_PANEL), EDGE_SHARE);
    EXPECT_GE(ShareStandingOut(icon, EdgePixels(icon, true), DARK_PANEL), EDGE_SHARE);
}

// The check must be able to fail: a white disc without a rim vanishes on the light panel.
TEST(PanelCheck, SeesAWhiteDiscVanishOnALightPanel)
{
    QImage disc(32, 32, QImage::Format_ARGB32);
    disc.fill(Qt::transparent);
    for (int y = 0; y < disc.height(); ++y)
        for (int x = 0; x < disc.width(); ++x)
            if (std::hypot(x + 0.5 - 16, y + 0.5 - 16) < 15)
                disc.setPixel(x, y, qRgba(250, 250, 250, 255));
    EXPECT_LT(ShareStandingOut(disc, EdgePixels(disc, false), LIGHT_PANEL), EDGE_SHARE);
    EXPECT_GE(ShareStandingOut(disc, EdgePixels(disc, true), DARK_PANEL), EDGE_SHARE);
}

// Mean luminance of the opaque pixels within `reach` (a share of the icon's size) of a place of
// the near side, seen as the icon shows it: north up, the limb just inside the icon's edge.
double PlaceLuminance(const QImage &icon, double latitude, double longitude, double reach)
{
    const double size = icon.width();
    const double radius = size / 2.0 - std::max(0.5, size / 32.0);
    const double lat = latitude * std::numbers::pi / 180.0;
    const double lon = longitude * std::numbers::pi / 180.0;
    const double px = size / 2.0 + radius * std::cos(lat) * std::sin(lon);
    const double py = size / 2.0 - radius * std::sin(lat);
    double sum = 0.0;
    int count = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if (std::hypot(x + 0.5 - px, y + 0.5 - py) < reach * size && qAlpha(icon.pixel(x, y)) == 255) {
                sum += Luminance(icon.pixel(x, y));
                ++count;
            }
    return count > 0 ? sum / count : 0.0;
}

// Where an icon has room for the seas, they are the Moon's own: Mare Imbrium, in the lit part,
// is darker than the bright ground round Tycho.
TEST_P(IconSize, ShowsTheNearSidesSeas)
{
    const int size = GetParam();
    if (size < 32)
        GTEST_SKIP() << "too small for a sea to have pixels of its own";
    const QImage icon = StoredIcon(size).convertToFormat(QImage::Format_ARGB32);
    const double imbrium = PlaceLuminance(icon, 32.8, -15.6, 0.08);
    const double highlands = PlaceLuminance(icon, -35.0, -10.0, 0.08);
    EXPECT_LT(imbrium + 25.0, highlands) << "Imbrium " << imbrium << ", highlands " << highlands;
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
