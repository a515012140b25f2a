// SPDX-License-Identifier: MIT
// Holding back Qt's messages while the platform starts.

#include "window/platform_start.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct HeldMessage
{
    QtMsgType type;
    std::string category;
    QString text;
};

// Qt's message handler is a plain function: the guard's state lives here.
const SessionEnvironment *s_session = nullptr;
QtMessageHandler s_previousHandler = nullptr;
// Qt logs from threads of its own (the fill pool, D-Bus) as well as from the
// one that builds the application: the held messages take a lock.
std::mutex s_heldMutex;
std::vector<HeldMessage> s_held;
bool s_holding = false;

void HoldMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    bool holding = false;
    {
        const std::lock_guard lock(s_heldMutex);
        holding = s_holding;
        if (holding && type != QtFatalMsg) {
            s_held.push_back({type, context.category != nullptr ? context.category : "", text});
            return;
        }
    }
    if (!holding) {
        // The guard went while this thread was on its way here: the message
        // goes where it would have gone without the guard.
        qt_message_output(type, context, text);
        return;
    }
    // Qt aborts as soon as this returns: say it and end here. Outside the
    // lock, as the look for the plugin may log in turn.
    const std::string line = "selenar: " + PlatformFailureText(*s_session, PlatformPluginInstalled(FirstPlatform(*s_session))) + '\n';
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(EXIT_NO_DISPLAY);
}

// The folders Qt looks for platform plugins in.
QStringList PlatformFolders()
{
    QStringList folders;
    const QString platformPath = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!platformPath.isEmpty())
        folders << platformPath;
    QStringList pluginPaths = qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    pluginPaths << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString &path : pluginPaths)
        folders << path + QStringLiteral("/platforms");
    return folders;
}

} // namespace

PlatformStartGuard::PlatformStartGuard(const SessionEnvironment &session)
{
    s_session = &session;
    {
        const std::lock_guard lock(s_heldMutex);
        s_held.clear();
        s_holding = true;
    }
    s_previousHandler = qInstallMessageHandler(HoldMessage);
}

PlatformStartGuard::~PlatformStartGuard()
{
    qInstallMessageHandler(s_previousHandler);
    std::vector<HeldMessage> held;
    {
        const std::lock_guard lock(s_heldMutex);
        s_holding = false;
        held.swap(s_held);
    }
    for (const HeldMessage &message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    s_session = nullptr;
}

bool PlatformPluginInstalled(const std::string &platform)
{
    const QString name = QString::fromStdString(platform);
    for (const QString &folder : PlatformFolders()) {
        for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files)) {
            const QJsonObject metaData = QPluginLoader(file.filePath()).metaData();
            const QJsonArray keys = metaData.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
            for (const QJsonValue &key : keys) {
                if (key.toString().compare(name, Qt::CaseInsensitive) == 0)
                    return true;
            }
        }
    }
    return false;
}
