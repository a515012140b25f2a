// SPDX-License-Identifier: MIT
// Notices that the system's time zone was set.

#include "system_watch/time_zone_watch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

#include <sys/stat.h>

CTimeZoneWatch::CTimeZoneWatch(const QString &zoneFile, QObject *parent)
    : QObject(parent), m_zoneFile(zoneFile), m_watcher(new QFileSystemWatcher(this))
{
    m_stamp = ReadStamp();
    // The folder tells of a link replaced or a file renamed over the old one.
    const QString folder = QFileInfo(m_zoneFile).absolutePath();
    if (QFileInfo(folder).isDir())
        m_watcher->addPath(folder);
    WatchFile();
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &CTimeZoneWatch::Look);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &CTimeZoneWatch::Look);
}

CTimeZoneWatch::ZoneStamp CTimeZoneWatch::ReadStamp() const
{
    ZoneStamp stamp;
    stamp.linkTarget = QFileInfo(m_zoneFile).symLinkTarget();
    struct stat info {};
    if (::stat(QFile::encodeName(m_zoneFile).constData(), &info) == 0) {
        stamp.device = info.st_dev;
        stamp.inode = info.st_ino;
        stamp.modified = info.st_mtim.tv_sec;
        stamp.modifiedNanoseconds = info.st_mtim.tv_nsec;
        stamp.size = info.st_size;
    }
    return stamp;
}

void CTimeZoneWatch::WatchFile()
{
    // A watch follows the file it was set on, not the path: after a new link
    // or file takes the name, the watch is set again on what the name now leads to.
    if (m_watcher->files().contains(m_zoneFile))
        m_watcher->removePath(m_zoneFile);
    if (QFileInfo::exists(m_zoneFile))
        m_watcher->addPath(m_zoneFile);
}

void CTimeZoneWatch::Look()
{
    const ZoneStamp stamp = ReadStamp();
    if (stamp == m_stamp) {
        // A file removed and put back as it was still needs its watch.
        if (!m_watcher->files().contains(m_zoneFile) && QFileInfo::exists(m_zoneFile))
            m_watcher->addPath(m_zoneFile);
        return;
    }
    m_stamp = stamp;
    WatchFile();
    // localtime_r keeps the zone it has until this reads the file again.
    tzset();
    emit zoneChanged();
}
