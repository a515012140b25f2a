// SPDX-License-Identifier: MIT
// Tests the image generator: the same bytes on every run, and exactly what the build embeds.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QStringList GENERATED_FILES = {
    QStringLiteral("icons/selenar-128.png"), QStringLiteral("icons/selenar-16.png"),
    QStringLiteral("icons/selenar-22.png"),  QStringLiteral("icons/selenar-24.png"),
    QStringLiteral("icons/selenar-256.png"), QStringLiteral("icons/selenar-32.png"),
    QStringLiteral("icons/selenar-48.png"),  QStringLiteral("icons/selenar-64.png"),
    QStringLiteral("texture_dark.png"),      QStringLiteral("texture_lit.png"),
};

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
        // And the build embedded this very output.
        EXPECT_EQ(a, Contents(QStringLiteral(":/selenar/") + name));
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
