// SPDX-License-Identifier: MIT
// Tests the image generator: the same bytes on every run, and exactly what the build embeds.
#include "res/moon_textures.h"
#include "res/icon_sizes.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Every icon size and both textures at both scales, sorted as FilesUnder lists them.
QStringList GeneratedFiles()
{
    QStringList files;
    for (int size : ICON_SIZES)
        files << QString::fromLatin1(ICON_FILE_PATTERN).arg(size) << QString::fromLatin1(ICON_PIXELS_PATTERN).arg(size);
    for (int scale : TEXTURE_SCALES)
        for (MoonTexture which : {MoonTexture::Dark, MoonTexture::Lit})
            files << QString::fromLatin1(MoonTextureFile(which, scale));
    files.sort();
    return files;
}

const QStringList GENERATED_FILES = GeneratedFiles();

const QString FACE = QStringLiteral(SELENAR_MOON_FACE);

int RunGenerator(const QStringList &arguments)
{
    QProcess generator;
    generator.start(QStringLiteral(SELENAR_MAKE_IMAGES), arguments);
    if (!generator.waitForFinished(120000) || generator.exitStatus() != QProcess::NormalExit)
        return -1;
    return generator.exitCode();
}

QStringList FilesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(Generator, WritesTheSameBytesOnEveryRun)
{
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    ASSERT_EQ(RunGenerator({FACE, first.path()}), 0);
    ASSERT_EQ(RunGenerator({FACE, second.path()}), 0);

    ASSERT_EQ(FilesUnder(first.path()), GENERATED_FILES);
    ASSERT_EQ(FilesUnder(second.path()), GENERATED_FILES);
    for (const QString &name : GENERATED_FILES) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray a = Contents(first.filePath(name));
        EXPECT_FALSE(a.isEmpty());
        EXPECT_EQ(a, Contents(second.filePath(name)));
        // And the build made this very output: embedded, or for the PNGs, ready to install.
        const QString embedded = QStringLiteral(":/selenar/") + name;
        EXPECT_EQ(a, Contents(QFile::exists(embedded) ? embedded : QStringLiteral(SELENAR_IMAGES_DIR "/") + name));
    }
}

TEST(Generator, RefusesToRunWithoutAFaceAndAnOutputFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_NE(RunGenerator({}), 0);
    EXPECT_NE(RunGenerator({folder.path()}), 0);
    EXPECT_TRUE(FilesUnder(folder.path()).isEmpty());
}

// A face it cannot use makes no textures at all, rather than textures of nothing.
TEST(Generator, RefusesAFaceItCannotUse)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString wide = folder.filePath(QStringLiteral("wide.png"));
    QImage notSquare(64, 32, QImage::Format_Grayscale8);
    notSquare.fill(128);
    ASSERT_TRUE(notSquare.save(wide));
    const QString garbage = folder.filePath(QStringLiteral("garbage.png"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    file.close();

    for (const QString &face : {folder.filePath(QStringLiteral("missing.png")), wide, garbage}) {
        SCOPED_TRACE(face.toStdString());
        const QString output = folder.filePath(QStringLiteral("out"));
        EXPECT_EQ(RunGenerator({face, output}), 1);
        EXPECT_FALSE(QDir(output).exists());
    }
}

TEST(Generator, ReportsAFolderItCannotCreate)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    // A plain file where the output folder should be.
    QFile blocker(parent.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(RunGenerator({FACE, blocker.fileName()}), 1);
}

// ---- Where the face lands -------------------------------------------------------

// A face drawn for the test, in disc units (the limb at radius 1): bright ground, a dark spot at
// the face's centre, a dark ring just inside the limb, and a dark dot up and to the left, where
// the near side has Mare Imbrium.
constexpr double RING_INNER = 0.86;
constexpr double RING_OUTER = 0.95;
constexpr double SPOT_RADIUS = 0.07;
const QPointF NORTH_WEST(-0.4, -0.4);
constexpr int TARGET_SIZE = 256;

QImage TargetFace()
{
    QImage face(TARGET_SIZE, TARGET_SIZE, QImage::Format_RGB32);
    face.fill(Qt::black);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double r = TARGET_SIZE / 2.0;
    const QPointF centre(r, r);
    const auto disc = [&](const QPointF &at, double radius, const QColor &colour) {
        painter.setBrush(colour);
        painter.drawEllipse(centre + at * r, radius * r, radius * r);
    };
    const QColor ground(220, 220, 220);
    const QColor sea(40, 40, 40);
    disc({}, 1.0, ground);
    disc({}, RING_OUTER, sea);
    disc({}, RING_INNER, ground);
    disc({}, SPOT_RADIUS, sea);
    disc(NORTH_WEST, SPOT_RADIUS, sea);
    return face;
}

// A texture the generator wrote, as the program unpacks it.
QImage ReadTexture(const QString &folder, MoonTexture which, int scale)
{
    const QByteArray bytes = Contents(QDir(folder).filePath(QString::fromLatin1(MoonTextureFile(which, scale))));
    if (bytes.size() != MoonTextureFileSize(scale))
        return {};
    const int width = TEXTURE_WIDTH * scale;
    const int height = TEXTURE_HEIGHT * scale;
    if (scale == 1)
        return QImage(reinterpret_cast<const uchar *>(bytes.constData()), width, height, width * 4,
                      QImage::Format_RGB32)
            .copy();
    QList<QRgb> palette(TEXTURE_PALETTE_SIZE);
    std::memcpy(palette.data(), bytes.constData(), TEXTURE_PALETTE_SIZE * sizeof(QRgb));
    QImage indexed(reinterpret_cast<const uchar *>(bytes.constData()) + TEXTURE_PALETTE_SIZE * sizeof(QRgb), width,
                   height, width, QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    return indexed.convertToFormat(QImage::Format_RGB32);
}

// The dark pixels of a texture between two distances from a point, in picture pixels: their
// centroid and their mean distance from that centroid.
struct Blob
{
    QPointF centroid;
    double radius = 0.0;
    int pixels = 0;
};

// Halfway between the texture's darkest and brightest grey: the fixture's two tones fall either side.
int MiddleGrey(const QImage &texture)
{
    int darkest = 255;
    int brightest = 0;
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x) {
            darkest = std::min(darkest, qGray(texture.pixel(x, y)));
            brightest = std::max(brightest, qGray(texture.pixel(x, y)));
        }
    return (darkest + brightest) / 2;
}

Blob DarkBlob(const QImage &texture, int scale, const QPointF &around, double from, double to)
{
    const int middle = MiddleGrey(texture);
    std::vector<QPointF> points;
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x) {
            const QPointF point((x + 0.5) / scale, (y + 0.5) / scale);
            const double distance = std::hypot(point.x() - around.x(), point.y() - around.y());
            if (distance >= from && distance < to && qGray(texture.pixel(x, y)) < middle)
                points.push_back(point);
        }
    Blob blob;
    blob.pixels = static_cast<int>(points.size());
    for (const QPointF &point : points)
        blob.centroid += point / blob.pixels;
    for (const QPointF &point : points)
        blob.radius += std::hypot(point.x() - blob.centroid.x(), point.y() - blob.centroid.y()) / blob.pixels;
    return blob;
}

// The picture's disc for a 135-pixel-wide picture, in picture pixels.
const QPointF DISC_CENTRE(67.5, 60.5);
constexpr double DISC_RADIUS = 55.5;
// How far, in picture pixels, a measured centre may lie from where it belongs: the pixels' own
// rounding, well short of one pixel.
constexpr double PLACE_TOLERANCE = 0.25;

// The face fills the picture's disc in both textures at both scales: its centre on the disc's
// centre, its limb on the disc's outline, north up and west to the left.
TEST(Generator, LaysTheFaceOnThePicturesDisc)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString face = folder.filePath(QStringLiteral("target.png"));
    ASSERT_TRUE(TargetFace().save(face));
    const QString output = folder.filePath(QStringLiteral("out"));
    ASSERT_EQ(RunGenerator({face, output}), 0);

    // Mean distance from the centre of the points of a ring, spread evenly over its area.
    const double ringRadius = 2.0 / 3.0 * (std::pow(RING_OUTER, 3) - std::pow(RING_INNER, 3)) /
                              (std::pow(RING_OUTER, 2) - std::pow(RING_INNER, 2)) * DISC_RADIUS;
    const double spotReach = 2 * SPOT_RADIUS * DISC_RADIUS;
    for (int scale : TEXTURE_SCALES)
        for (MoonTexture which : {MoonTexture::Dark, MoonTexture::Lit}) {
            SCOPED_TRACE(QString::fromLatin1(MoonTextureFile(which, scale)).toStdString());
            const QImage texture = ReadTexture(output, which, scale);
            ASSERT_FALSE(texture.isNull());

            const Blob centre = DarkBlob(texture, scale, DISC_CENTRE, 0.0, spotReach);
            EXPECT_GT(centre.pixels, 0);
            EXPECT_NEAR(centre.centroid.x(), DISC_CENTRE.x(), PLACE_TOLERANCE);
            EXPECT_NEAR(centre.centroid.y(), DISC_CENTRE.y(), PLACE_TOLERANCE);

            const Blob ring = DarkBlob(texture, scale, DISC_CENTRE, 0.75 * DISC_RADIUS, 1.2 * DISC_RADIUS);
            EXPECT_NEAR(ring.centroid.x(), DISC_CENTRE.x(), PLACE_TOLERANCE);
            EXPECT_NEAR(ring.centroid.y(), DISC_CENTRE.y(), PLACE_TOLERANCE);
            EXPECT_NEAR(ring.radius, ringRadius, 2 * PLACE_TOLERANCE);

            const QPointF northWest = DISC_CENTRE + NORTH_WEST * DISC_RADIUS;
            const Blob dot = DarkBlob(texture, scale, northWest, 0.0, spotReach);
            EXPECT_GT(dot.pixels, 0);
            EXPECT_NEAR(dot.centroid.x(), northWest.x(), PLACE_TOLERANCE);
            EXPECT_NEAR(dot.centroid.y(), northWest.y(), PLACE_TOLERANCE);
        }
}

} // namespace
