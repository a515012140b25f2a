// SPDX-License-Identifier: MIT
// Tests that a program linking only selenar_res finds every image at its resource path.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace {

// Other parts of the program load these paths by name; none of them calls Q_INIT_RESOURCE.
const char *const RESOURCE_PATHS[] = {
    ":/selenar/texture_dark.png",     ":/selenar/texture_lit.png",      ":/selenar/icons/selenar-16.png",
    ":/selenar/icons/selenar-22.png", ":/selenar/icons/selenar-24.png", ":/selenar/icons/selenar-32.png",
    ":/selenar/icons/selenar-48.png", ":/selenar/icons/selenar-64.png", ":/selenar/icons/selenar-128.png",
    ":/selenar/icons/selenar-256.png",
};

class ResourcePath : public ::testing::TestWithParam<const char *>
{
};

TEST_P(ResourcePath, IsEmbeddedAndDecodesAsPng)
{
    const QString path = QString::fromLatin1(GetParam());
    ASSERT_TRUE(QFile::exists(path)) << GetParam();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(8).startsWith("\x89PNG\r\n\x1a\n"));
    EXPECT_FALSE(QImage(path).isNull()) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Images, ResourcePath, ::testing::ValuesIn(RESOURCE_PATHS));

TEST(Resources, NothingElseUnderTheImagePrefix)
{
    // A stray or misnamed image would mean some path above is not the one the build embeds.
    QStringList expected;
    for (const char *path : RESOURCE_PATHS)
        expected << QString::fromLatin1(path);
    QStringList found;
    for (const QString &dir : {QStringLiteral(":/selenar"), QStringLiteral(":/selenar/icons")})
        for (const QString &name : QDir(dir).entryList(QDir::Files))
            found << dir + QLatin1Char('/') + name;
    expected.sort();
    found.sort();
    EXPECT_EQ(found, expected);
}

} // namespace
