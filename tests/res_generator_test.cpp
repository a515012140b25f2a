// SPDX-License-Identifier: MIT
// Tests the image generator: the same bytes on every run, and exactly what the build embeds.
#include "res/crater_textures.h"
#include "res/icon_sizes.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every icon size and both textures at both scales, sorted as FilesUnder lists them.
QStringList GeneratedFiles()
{
    QStringList files;
    for (int size : ICON_SIZES)
        files << QString::fromLatin1(ICON_FILE_PATTERN).arg(size) << QString::fromLatin1(ICON_PIXELS_PATTERN).arg(size);
    for (int scale : TEXTURE_SCALES)
        for (CraterTexture which : {CraterTexture::Dark, CraterTexture::Lit})
            files << QString::fromLatin1(CraterTextureFile(which, scale));
    files.sort();
    return files;
}

const QStringList GENERATED_FILES = GeneratedFiles();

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
    ASSERT_EQ(RunGenerator({first.path()}), 0);
    ASSERT_EQ(RunGenerator({second.path()}), 0);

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

TEST(Generator, RefusesToRunWithoutAnOutputFolder)
{
    EXPECT_NE(RunGenerator({}), 0);
}

TEST(Generator, ReportsAFolderItCannotCreate)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    // A plain file where the output folder should be.
    QFile blocker(parent.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(RunGenerator({blocker.fileName()}), 1);
}

} // namespace
