// SPDX-License-Identifier: MIT
#include "process_runner.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// Long enough for a package build on a busy machine.
constexpr int PROCESS_TIMEOUT_MS = 5 * 60 * 1000;

} // namespace

ProcessResult RunProcess(const QString &program, const QStringList &arguments,
                         const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProcessResult result;
    // When the program fails to start or runs past the five-minute limit, it is killed and reaped.
    // The result keeps finished false and exitCode -1, with only QProcess's error text in err and
    // no output.
    if (!process.waitForStarted() || !process.waitForFinished(PROCESS_TIMEOUT_MS)) {
        process.kill();
        process.waitForFinished();
        result.err = process.errorString();
        return result;
    }
    // A crash leaves finished false, though exitCode and both outputs are still read.
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString FindTool(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

QProcessEnvironment EnvironmentWithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

QStringList Lines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // Text ending in a line break, such as "a\nb\n", splits into "a", "b" and "" and loses only
    // that last empty entry; empty text gives no lines at all.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}
