// SPDX-License-Identifier: MIT
// The Debian package that `make package` builds: built here once into a
// folder of its own, then read back with dpkg-deb as a package manager would.

#include "process_runner.h"
#include "res/app_info.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace {

// Builds the package once per suite with cpack into a temporary folder. The tests then skip when a
// tool is missing, and otherwise inspect that one .deb through dpkg-deb.
class Package : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // An empty path stands for a missing tool, as every check here reads it.
        s_dpkgDeb = FindTool(QStringLiteral("dpkg-deb"));
        // CPack reads the libraries' package names with dpkg-shlibdeps.
        if (s_dpkgDeb.isEmpty() || FindTool(QStringLiteral("dpkg-shlibdeps")).isEmpty())
            return;
        s_folder = std::make_unique<QTemporaryDir>();
        const ProcessResult built =
            RunProcess(QStringLiteral(CPACK_COMMAND),
                       {QStringLiteral("--config"), QStringLiteral(CPACK_CONFIG), QStringLiteral("-B"), s_folder->path()});
        // Both output streams are kept only for SetUp's failure message.
        s_buildLog = built.out + built.err;
        const QStringList debs = QDir(s_folder->path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
        // Only a clean exit with exactly one .deb sets s_deb. Otherwise it stays empty, and every
        // test fails in SetUp with the build log.
        if (built.finished && built.exitCode == 0 && debs.size() == 1)
            s_deb = s_folder->filePath(debs.constFirst());
    }

    // Destroying the QTemporaryDir deletes the folder together with the built package.
    static void TearDownTestSuite() { s_folder.reset(); }

    void SetUp() override
    {
        if (s_dpkgDeb.isEmpty())
            GTEST_SKIP() << "dpkg-deb is not installed";
        if (!s_folder)
            GTEST_SKIP() << "dpkg-shlibdeps (dpkg-dev) is not installed";
        // ASSERT in SetUp stops the test body from running against an empty package path.
        ASSERT_FALSE(s_deb.isEmpty()) << "cpack built no package:\n" << s_buildLog.toStdString();
    }

    // A failed run is recorded without ending the test, and its standard output is still returned,
    // possibly empty.
    static QString DpkgDeb(const QStringList &arguments)
    {
        const ProcessResult result = RunProcess(s_dpkgDeb, arguments);
        EXPECT_TRUE(result.finished && result.exitCode == 0) << result.err.toStdString();
        return result.out;
    }

    // These members are static so that one build serves every test of the suite.
    static QString s_dpkgDeb;
    static std::unique_ptr<QTemporaryDir> s_folder;
    static QString s_deb;
    static QString s_buildLog;
};
QString Package::s_dpkgDeb;
std::unique_ptr<QTemporaryDir> Package::s_folder;
QString Package::s_deb;
QString Package::s_buildLog;

TEST_F(Package, NamedAfterTheProgramAndItsVersion)
{
    // Debian file names take the form name_version_architecture.deb, so the prefix ends at the
    // underscore before the architecture.
    EXPECT_TRUE(QFileInfo(s_deb).fileName().startsWith(QStringLiteral("selenar_3.51_"))) << s_deb.toStdString();
}

TEST_F(Package, HoldsEveryInstalledFileUnderUsrOwnedByRoot)
{
    // "-rwxr-xr-x root/root  324544 2026-12-17 04:56 ./usr/bin/selenar"
    const QRegularExpression entry(QStringLiteral("^(\\S+) (\\S+)\\s+\\d+ \\S+ \\S+ \\./(.*)$"));
    QStringList files;
    for (const QString &line : Lines(DpkgDeb({QStringLiteral("--contents"), s_deb}))) {
        const QRegularExpressionMatch match = entry.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        EXPECT_EQ(match.captured(2), QStringLiteral("root/root")) << line.toStdString();
        EXPECT_TRUE(match.captured(3).startsWith(QStringLiteral("usr/"))) << line.toStdString();
        // Directories are still checked for owner and location but are left out of the file list,
        // so only files are compared.
        if (!match.captured(1).startsWith(QLatin1Char('d')))
            files << match.captured(3);
    }

    const QString id = QString::fromLatin1(SELENAR_APP_ID);
    QStringList expected = {
        QStringLiteral("usr/bin/selenar"),
        QStringLiteral("usr/libexec/selenar/selenar-cli"),
        QStringLiteral("usr/libexec/selenar/selenar-calendar"),
        QStringLiteral("usr/libexec/selenar/selenar-feed"),
        QStringLiteral("usr/libexec/selenar/selenar-window"),
        QStringLiteral("usr/share/applications/") + id + QStringLiteral(".desktop"),
        QStringLiteral("usr/share/metainfo/") + id + QStringLiteral(".metainfo.xml"),
        QStringLiteral("usr/share/man/man1/selenar.1.gz"),
        QStringLiteral("usr/share/doc/selenar/copyright"),
        QStringLiteral("usr/share/doc/selenar/changelog.gz"),
    };
    // Adds one icon per listed size: a size of 16 gives
    // usr/share/icons/hicolor/16x16/apps/selenar.png.
    for (const QString &size : QStringLiteral(SELENAR_ICON_SIZES).split(QLatin1Char(',')))
        expected << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/selenar.png").arg(size);
    // Sorting ignores archive order, and the exact comparison fails on missing or extra files
    // alike.
    files.sort();
    expected.sort();
    EXPECT_EQ(files, expected);
}

TEST_F(Package, ControlFields)
{
    const QString control = DpkgDeb({QStringLiteral("--field"), s_deb});
    // MultilineOption lets ^ and $ match at each line. A missing field yields an empty string, and
    // for Description only the summary line is captured.
    const auto field = [&control](const char *name) {
        const QRegularExpression line(QStringLiteral("^%1: (.*)$").arg(QString::fromLatin1(name)),
                                      QRegularExpression::MultilineOption);
        return line.match(control).captured(1);
    };
    EXPECT_EQ(field("Package"), QStringLiteral("selenar"));
    EXPECT_EQ(field("Version"), QStringLiteral("3.51"));
    const ProcessResult architecture = RunProcess(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
    // The package must target the architecture dpkg reports for the machine that built it.
    EXPECT_EQ(field("Architecture"), architecture.out.trimmed());
    EXPECT_TRUE(field("Maintainer").contains(QRegularExpression(QStringLiteral("^.+ <[^@ ]+@[^@ ]+>$"))))
        << field("Maintainer").toStdString();
    EXPECT_EQ(field("Homepage"), QStringLiteral(SELENAR_WEB_SITE));
    EXPECT_FALSE(field("Section").isEmpty());
    EXPECT_EQ(field("Priority"), QStringLiteral("optional"));
    EXPECT_FALSE(field("Description").isEmpty());
    // The long description follows the summary, each line indented by one space.
    EXPECT_TRUE(control.contains(QRegularExpression(QStringLiteral("^Description: .+\\n( \\S.*\\n)+"),
                                                   QRegularExpression::MultilineOption)))
        << control.toStdString();
    // Found by shlibdeps from the program itself, with versions.
    const QString depends = field("Depends");
    // Each library must appear with a minimum version, which is how shlibdeps writes what it
    // finds.
    for (const char *library : {"libc6 (>= ", "libqt6core6 (>= ", "libqt6gui6 (>= ", "libqt6widgets6 (>= "})
        EXPECT_TRUE(depends.contains(QString::fromLatin1(library))) << depends.toStdString();
    // Without it the window opens only where an X display is.
    EXPECT_EQ(field("Recommends"), QStringLiteral("qt6-wayland"));
}

TEST_F(Package, TheInstalledProgramRuns)
{
    // The package is only unpacked, not installed, so the program runs from this folder.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    DpkgDeb({QStringLiteral("--extract"), s_deb, root.path()});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With both display variables removed, --version must not need a display.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const QString program = root.filePath(QStringLiteral("usr/bin/selenar"));
    const ProcessResult result = RunProcess(program, {QStringLiteral("--version")}, environment);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, QStringLiteral("Selenar 3.51\n"));

    // The command finds the window where the package put it: offscreen, it shows its first frame and leaves.
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // An empty, temporary config folder keeps the user's settings out, and the exit variable makes
    // the window quit after its first frame.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("SELENAR_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    const ProcessResult window = RunProcess(program, {}, environment);
    ASSERT_TRUE(window.finished) << window.err.toStdString();
    EXPECT_EQ(window.exitCode, 0) << window.err.toStdString();
}

// What Debian's hardening flags leave in a program, read from the packaged one
// as lintian reads it, so that the check holds also where lintian is missing.
TEST_F(Package, TheProgramIsHardened)
{
    // SELENAR_HARDENED is a build-time flag, so the skip depends on the build, not on the machine.
    if (!SELENAR_HARDENED)
        GTEST_SKIP() << "a Debug or sanitizer build is not hardened";
    const QString readelf = FindTool(QStringLiteral("readelf"));
    if (readelf.isEmpty())
        GTEST_SKIP() << "readelf (binutils) is not installed";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    DpkgDeb({QStringLiteral("--extract"), s_deb, root.path()});
    const QString program = root.filePath(QStringLiteral("usr/bin/selenar"));
    // --wide keeps long lines whole, so the patterns below see each entry on one line.
    const auto read = [&](const char *what) {
        const ProcessResult result =
            RunProcess(readelf, {QStringLiteral("--wide"), QString::fromLatin1(what), program});
        EXPECT_TRUE(result.finished && result.exitCode == 0) << what << ": " << result.err.toStdString();
        return result.out;
    };
    const auto has = [](const QString &text, const char *pattern) {
        return text.contains(QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::MultilineOption));
    };

    const QString header = read("--file-header");
    // Type DYN for an executable means it was linked position-independent.
    EXPECT_TRUE(has(header, "^\\s*Type:\\s+DYN\\b")) << "not position-independent:\n" << header.toStdString();
    const QString segments = read("--program-headers");
    EXPECT_TRUE(has(segments, "^\\s*GNU_RELRO\\b")) << "no read-only relocations:\n" << segments.toStdString();
    const QString dynamic = read("--dynamic");
    // Immediate binding shows either as its own BIND_NOW entry or as the NOW flag within FLAGS_1.
    EXPECT_TRUE(has(dynamic, "\\(BIND_NOW\\)|\\(FLAGS_1\\).*\\bNOW\\b")) << "bound lazily:\n" << dynamic.toStdString();
    const QString symbols = read("--dyn-syms");
    // An imported __stack_chk_fail shows that stack-protector checks were compiled in. Any __*_chk
    // import shows a fortified call.
    EXPECT_TRUE(has(symbols, "\\s__stack_chk_fail\\b")) << "no stack protector";
    EXPECT_TRUE(has(symbols, "\\s__\\w+_chk\\b")) << "no fortified C library call";
    const QString sections = read("--section-headers");
    EXPECT_FALSE(has(sections, "\\]\\s+\\.comment\\s")) << "the compilers' .comment section is still there";
}

TEST_F(Package, LintianFindsNothing)
{
    const QString lintian = FindTool(QStringLiteral("lintian"));
    if (lintian.isEmpty())
        GTEST_SKIP() << "lintian is not installed";
    // Its informational tags too: missing hardening and a left-over .comment
    // section are only "I:" tags, and they are what a packager looks for.
    QStringList arguments = {QStringLiteral("--display-info"), QStringLiteral("--fail-on"),
                             QStringLiteral("error,warning,info")};
    // A Debug or sanitizer build goes without the hardening on purpose; the
    // rest of the verdict still counts there.
    if (!SELENAR_HARDENED)
        arguments << QStringLiteral("--suppress-tags")
                  << QStringLiteral("hardening-no-fortify-functions,hardening-no-bindnow,hardening-no-relro");
    // The package path goes last, after all options.
    const ProcessResult result = RunProcess(lintian, arguments << s_deb);
    ASSERT_TRUE(result.finished) << result.err.toStdString();
    // Lines starting E:, W: or I: are lintian's error, warning and info tags.
    const QRegularExpression problem(QStringLiteral("^[EWI]: "), QRegularExpression::MultilineOption);
    EXPECT_FALSE(result.out.contains(problem)) << result.out.toStdString();
    // With --fail-on including info, the exit code must also be 0, so a tag that slips past the
    // pattern still fails.
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
}

} // namespace
