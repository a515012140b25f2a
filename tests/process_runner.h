// SPDX-License-Identifier: MIT
// Runs a program to its end and keeps what it wrote, for tests of the built
// program and of the tools that check what it installs.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <ostream>

struct ProcessResult
{
    bool finished = false; // started and exited normally (no crash, no time-out)
    int exitCode = -1;
    QString out;
    QString err;
};

ProcessResult RunProcess(const QString &program, const QStringList &arguments,
                         const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// This process's environment with no display of any kind (no DISPLAY,
// WAYLAND_DISPLAY or QT_QPA_PLATFORM): what a run that must need none gets.
QProcessEnvironment EnvironmentWithoutDisplay();

// The tool's full path from PATH, or empty when it is not installed.
QString FindTool(const QString &name);

// The lines of a text, without the final line break's empty line.
QStringList Lines(const QString &text);

// Readable texts in test failures.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
