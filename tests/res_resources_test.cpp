// SPDX-License-Identifier: MIT
// Tests that a program linking only selenar_res finds every image at its resource path, stored
// so that it is used in place.
#include "res/app_icon.h"
#include "res/moon_textures.h"
#include "res/icon_sizes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QResource>
#include <QString>

#include <gtest/gtest.h>

namespace {

// Other parts of the program load these paths by name; none of them calls Q_INIT_RESOURCE.
QStringList IconPaths()
{
    QStringList paths;
    for (int size : ICON_SIZES)
        if (size <= WINDOW_ICON_LARGEST)
            paths << QStringLiteral(":/selenar/") + QString::fromLatin1(ICON_PIXELS_PATTERN).arg(size);
    return paths;
}

struct TextureFile
{
    MoonTexture which;
    int scale;
};

const TextureFile TEXTURE_FILES[] = {
    {MoonTexture::Dark, 1}, {MoonTexture::Lit, 1},
    {MoonTexture::Dark, FINE_TEXTURE_SCALE}, {MoonTexture::Lit, FINE_TEXTURE_SCALE},
};

QString TexturePath(const TextureFile &file)
{
    return QStringLiteral(":/selenar/") + QLatin1String(MoonTextureFile(file.which, file.scale));
}

TEST(Resources, TheWindowsIconSizesAreEmbeddedAsUncompressedRawPixels)
{
    for (int size : ICON_SIZES) {
        if (size > WINDOW_ICON_LARGEST)
            continue;
        const QString path = QStringLiteral(":/selenar/") + QString::fromLatin1(ICON_PIXELS_PATTERN).arg(size);
        SCOPED_TRACE(path.toStdString());
        const QResource resource(path);
        ASSERT_TRUE(resource.isValid());
        EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression);
        EXPECT_EQ(resource.size(), qint64(size) * size * ICON_BYTES_PER_PIXEL);
        const QImage image = IconImage(size);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.constBits(), resource.data());
    }
}

// The textures are stored uncompressed, of exactly their file's size; the scale-1 ones are used in place.
TEST(Resources, TexturesAreUncompressedRawPixels)
{
    for (const TextureFile &file : TEXTURE_FILES) {
        SCOPED_TRACE(TexturePath(file).toStdString());
        const QResource resource(TexturePath(file));
        ASSERT_TRUE(resource.isValid());
        EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression);
        EXPECT_EQ(resource.size(), MoonTextureFileSize(file.scale));

        const QImage image = MoonTextureImage(file.which, file.scale);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(TEXTURE_WIDTH, TEXTURE_HEIGHT) * file.scale);
        // At scale 1 shared, not copied: the image reads the embedded bytes themselves.
        if (file.scale == 1) {
            EXPECT_EQ(image.constBits(), resource.data());
        }
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255);
    }
}

TEST(Resources, OnlyTheTwoTextureScalesExist)
{
    EXPECT_TRUE(MoonTextureImage(MoonTexture::Lit, 0).isNull());
    EXPECT_TRUE(MoonTextureImage(MoonTexture::Lit, 3).isNull());
}

TEST(Resources, NothingElseUnderTheImagePrefix)
{
    // A stray or misnamed image would mean some path above is not the one the build embeds.
    QStringList expected = IconPaths();
    for (const TextureFile &file : TEXTURE_FILES)
        expected << TexturePath(file);
    QStringList found;
    for (const QString &dir : {QStringLiteral(":/selenar"), QStringLiteral(":/selenar/icons")})
        for (const QString &name : QDir(dir).entryList(QDir::Files))
            found << dir + QLatin1Char('/') + name;
    expected.sort();
    found.sort();
    EXPECT_EQ(found, expected);
}

} // namespace
