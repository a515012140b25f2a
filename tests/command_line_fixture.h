// SPDX-License-Identifier: MIT
// The built program run as a command, with no display and a settings folder
// of its own: what the command line's test programs share.
#pragma once

#include "dates/date_formats.h"
#include "mean_month/moon_texts.h"
#include "dates/ole_date.h"
#include "process_runner.h"
#include "raw_process.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

inline QStringList ToQt(const std::vector<std::string> &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list << QString::fromStdString(line);
    return list;
}

inline QStringList ExpectedPictureLines(const OleDate &date, const OleDate &now)
{
    return ToQt({DayLabelText(date, now), AgeText(date), IlluminationText(date)});
}

// 18 bytes as the window saves them: left, top, date format, northern, full view, version.
inline QByteArray SettingsBytes(int dateFormat)
{
    QByteArray bytes(18, '\0');
    bytes[8] = static_cast<char>(dateFormat);
    bytes[12] = 1;
    bytes[13] = 1;
    bytes[14] = 0x5F;
    bytes[15] = 0x01;
    return bytes;
}

class CommandLine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        // No display of any kind: the command line must not need one.
        m_environment = EnvironmentWithoutDisplay();
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
    }

    // The sky part of --next is in local time: the tests that spell it out
    // run the program in this zone.
    void RunInBerlin() { m_environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin")); }

    ProcessResult Run(const QStringList &arguments) const
    {
        return RunProcess(QStringLiteral(SELENAR_PROGRAM), arguments, m_environment);
    }

    void WriteSettings(const QByteArray &bytes) const
    {
        ASSERT_TRUE(QDir(m_config.path()).mkpath(QStringLiteral("Selenar")));
        QFile file(m_config.filePath(QStringLiteral("Selenar/info.dat")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Runs the program and expects its lines to be those computed for the
    // moment just before or just after it ran: the clock may tick between.
    void ExpectLinesOfNow(const QStringList &arguments, const std::function<QStringList(const OleDate &)> &linesAt)
    {
        const QStringList before = linesAt(OleDate::Now());
        const ProcessResult result = Run(arguments);
        const QStringList after = linesAt(OleDate::Now());
        ASSERT_TRUE(result.finished) << result.err.toStdString();
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, QString());
        const QStringList lines = Lines(result.out);
        EXPECT_TRUE(lines == before || lines == after)
            << result.out.toStdString() << "expected\n" << before.join(QLatin1Char('\n')).toStdString();
    }

    QTemporaryDir m_config;
    QProcessEnvironment m_environment;
};


inline std::vector<std::string> ToStd(const QProcessEnvironment &environment)
{
    std::vector<std::string> entries;
    for (const QString &entry : environment.toStringList())
        entries.push_back(entry.toStdString());
    return entries;
}
