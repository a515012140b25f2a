// SPDX-License-Identifier: MIT
// The files a desktop reads: the desktop entry and the AppStream metainfo,
// named after the id the web site gives, and the man page. Each is checked by
// its own validator when that is installed, and against the program itself.

#include "process_runner.h"
#include "res/app_info.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Reads the whole file as UTF-8. A file that cannot be opened gives an empty string, which the
// callers' isEmpty assertions catch.
QString ReadText(const char *path)
{
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// "key=value" lines of the desktop entry's main group.
QString DesktopKey(const QString &entry, const QString &key)
{
    // Requiring "key=" means "Name" does not match "Name[de]=" or "GenericName="; the first
    // matching line wins.
    for (const QString &line : Lines(entry)) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    // Empty when the key is missing, which no expected value in the tests equals.
    return {};
}

// The text of the first element with this name.
QString Element(const QString &xml, const QString &name)
{
    // Matches an opening tag, with optional attributes after a space, then text free of '<', then
    // the same closing tag. For example, <launchable type="desktop-id">x.desktop</launchable>
    // yields x.desktop; an element holding nested tags does not match.
    const QRegularExpression element(QStringLiteral("<%1(?: [^>]*)?>([^<]*)</%1>").arg(name));
    // With no match, captured(1) is an empty string.
    return element.match(xml).captured(1);
}

// Runs a checker and expects it to be content: status 0, nothing said.
void ExpectSilentSuccess(const QString &tool, const QStringList &arguments,
                         const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    const ProcessResult result = RunProcess(tool, arguments, environment);
    ASSERT_TRUE(result.finished) << result.err.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    // Output on stdout is allowed; stderr must stay empty.
    EXPECT_EQ(result.err, QString());
}

// The host's labels are reversed: for example, selenar.example.org gives selenar, example, org,
// which joins as org.example.selenar.
TEST(DesktopId, IsTheWebSitesHostReversed)
{
    const QStringList labels = QUrl(QStringLiteral(SELENAR_WEB_SITE)).host().split(QLatin1Char('.'));
    QStringList reversed(labels.crbegin(), labels.crend());
    EXPECT_EQ(QString::fromLatin1(SELENAR_APP_ID), reversed.join(QLatin1Char('.')));
    // The literal id is checked only when the configured site is exactly that address.
    if (QStringLiteral(SELENAR_WEB_SITE) == QStringLiteral("http://selenar.example.org")) {
        EXPECT_STREQ(SELENAR_APP_ID, "org.example.selenar");
    }
}

TEST(DesktopEntry, NamedAfterTheIdAndGroupedWithTheWindow)
{
    EXPECT_EQ(QFileInfo(QStringLiteral(SELENAR_DESKTOP_ENTRY)).fileName(),
              QString::fromLatin1(SELENAR_APP_ID) + QStringLiteral(".desktop"));
    const QString entry = ReadText(SELENAR_DESKTOP_ENTRY);
    ASSERT_FALSE(entry.isEmpty());
    // The main group header must be the first line.
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_EQ(DesktopKey(entry, QStringLiteral("Name")), QStringLiteral("Moon Phase"));
    EXPECT_EQ(DesktopKey(entry, QStringLiteral("Exec")), QStringLiteral("selenar"));
    EXPECT_EQ(DesktopKey(entry, QStringLiteral("Icon")), QStringLiteral("selenar"));
    // Qt writes the application name as the class of the window's WM_CLASS.
    EXPECT_EQ(DesktopKey(entry, QStringLiteral("StartupWMClass")), QString::fromLatin1(SELENAR_APP_NAME));
}

TEST(DesktopEntry, PassesDesktopFileValidate)
{
    const QString tool = FindTool(QStringLiteral("desktop-file-validate"));
    // FindTool returns an empty string when the tool is absent, and the test is then skipped
    // rather than failed.
    if (tool.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    const ProcessResult result = RunProcess(tool, {QStringLiteral(SELENAR_DESKTOP_ENTRY)});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0);
    // Not even a hint.
    EXPECT_EQ(result.out + result.err, QString());
}

TEST(Metainfo, DescribesTheApplicationAndItsLauncher)
{
    EXPECT_EQ(QFileInfo(QStringLiteral(SELENAR_METAINFO)).fileName(),
              QString::fromLatin1(SELENAR_APP_ID) + QStringLiteral(".metainfo.xml"));
    const QString xml = ReadText(SELENAR_METAINFO);
    ASSERT_FALSE(xml.isEmpty());
    EXPECT_TRUE(xml.contains(QStringLiteral("<component type=\"desktop-application\">")));
    EXPECT_EQ(Element(xml, QStringLiteral("id")), QString::fromLatin1(SELENAR_APP_ID));
    EXPECT_EQ(Element(xml, QStringLiteral("name")), QStringLiteral("Moon Phase"));
    EXPECT_FALSE(Element(xml, QStringLiteral("summary")).isEmpty());
    // The launchable names the desktop entry's file name, which the test above ties to the id.
    EXPECT_EQ(Element(xml, QStringLiteral("launchable")), QFileInfo(QStringLiteral(SELENAR_DESKTOP_ENTRY)).fileName());
    EXPECT_EQ(Element(xml, QStringLiteral("url")), QStringLiteral(SELENAR_WEB_SITE));
    EXPECT_TRUE(Element(xml, QStringLiteral("image")).startsWith(QStringLiteral("http")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<content_rating type=\"oars-1.1\"")));
    // The version 3.51 must match the man page's "Selenar 3.51" below.
    EXPECT_TRUE(xml.contains(QStringLiteral("<release version=\"3.51\" date=\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<description>")));
}

TEST(Metainfo, PassesAppstreamValidation)
{
    const QString tool = FindTool(QStringLiteral("appstreamcli"));
    if (tool.isEmpty())
        GTEST_SKIP() << "appstreamcli is not installed";
    const ProcessResult result =
        RunProcess(tool, {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral(SELENAR_METAINFO)});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    // Plain http addresses are only remarked on (I:); nothing worse is allowed.
    EXPECT_FALSE(result.out.contains(QRegularExpression(QStringLiteral("^[EW]: "), QRegularExpression::MultilineOption)))
        << result.out.toStdString();
}

TEST(ManPage, DocumentsEveryOptionTheProgramOffers)
{
    const QString page = ReadText(SELENAR_MAN_PAGE);
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(page.contains(QStringLiteral(".TH SELENAR 1 ")));
    EXPECT_TRUE(page.contains(QStringLiteral("\"Selenar 3.51\"")));

    const ProcessResult help = RunProcess(QStringLiteral(SELENAR_PROGRAM), {QStringLiteral("--help")});
    ASSERT_TRUE(help.finished);
    // Captures the name after two dashes: "--date" gives "date". Every occurrence in the help
    // output is counted, repeats included.
    const QRegularExpression longOption(QStringLiteral("--([a-z][a-z-]*)"));
    int options = 0;
    for (const QRegularExpressionMatch &match : longOption.globalMatch(help.out)) {
        ++options;
        // Man source writes each dash as \-, so --date appears there as \-\-date.
        EXPECT_TRUE(page.contains(QStringLiteral("\\-\\-") + match.captured(1))) << match.captured(0).toStdString();
    }
    // At least five matches, so an empty or broken help text cannot pass with no checks run.
    EXPECT_GE(options, 5);

    for (const char *key : {"Left", "Right", "Page Up", "Page Down", "Home", "Ctrl+M", "F1", "Enter", "Escape", "wheel"})
        EXPECT_TRUE(page.contains(QString::fromLatin1(key))) << key;
    for (const char *variable : {"XDG_CONFIG_HOME", "HOME", "TZ", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY",
                                 "SELENAR_EXIT_AFTER_FIRST_FRAME"})
        EXPECT_TRUE(page.contains(QStringLiteral(".B ") + QString::fromLatin1(variable))) << variable;
    EXPECT_TRUE(page.contains(QStringLiteral("Selenar/info.dat")));
}

TEST(ManPage, FormatsWithoutWarnings)
{
    const QString groff = FindTool(QStringLiteral("groff"));
    if (groff.isEmpty())
        GTEST_SKIP() << "groff is not installed";
    // groff -z throws the output away, -ww turns on every warning, and -man loads the man macros;
    // silence means no warnings.
    ExpectSilentSuccess(groff, {QStringLiteral("-z"), QStringLiteral("-ww"), QStringLiteral("-man"),
                                QStringLiteral(SELENAR_MAN_PAGE)});

    const QString man = FindTool(QStringLiteral("man"));
    // Without man, the test ends after the groff check.
    if (man.isEmpty())
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    // MANWIDTH fixes the width at 80 columns, and MANROFFSEQ is set empty so a value from the
    // caller cannot change the formatting.
    environment.insert(QStringLiteral("MANROFFSEQ"), QString());
    const ProcessResult result =
        RunProcess(man, {QStringLiteral("--warnings"), QStringLiteral("-l"), QStringLiteral(SELENAR_MAN_PAGE)},
                   environment);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, QString());
    // The NAME section must come out with this short description.
    EXPECT_TRUE(result.out.contains(QStringLiteral("selenar - show the phase of the Moon"))) << result.out.toStdString();
}

} // namespace
