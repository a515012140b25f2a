// SPDX-License-Identifier: MIT
// Notices that the system's time zone was set.
#pragma once

#include <QObject>
#include <QString>

#include <sys/types.h>

#include <ctime>

class QFileSystemWatcher;

// The C library reads /etc/localtime once and keeps that zone until tzset()
// is called, so a running gadget would go on in the zone it started in after
// a laptop crosses zones or timedatectl sets another. The zone tools replace
// the link (which only its folder's watch sees) or write the file (which only
// the file's watch sees): both are watched, the zone is read again when what
// the path leads to is another file or the same one changed, and then told.
class CTimeZoneWatch : public QObject
{
    Q_OBJECT

public:
    // The system's zone file; tests watch one of their own.
    static constexpr char SYSTEM_ZONE_FILE[] = "/etc/localtime";

    explicit CTimeZoneWatch(const QString &zoneFile = QString::fromLatin1(SYSTEM_ZONE_FILE),
                            QObject *parent = nullptr);

signals:
    // The zone file is another now, and the C library has read it again.
    void zoneChanged();

private:
    // What tells one zone file from another: where the link leads and the
    // file it leads to, as the C library itself compares them.
    struct ZoneStamp
    {
        QString linkTarget;
        dev_t device = 0;
        ino_t inode = 0;
        std::time_t modified = 0;
        long modifiedNanoseconds = 0;
        off_t size = -1;

        bool operator==(const ZoneStamp &) const = default;
    };

    ZoneStamp ReadStamp() const;
    // Called on any change in the folder or the file: most are about other files.
    void Look();
    // Watches the file the zone path leads to now.
    void WatchFile();

    QString m_zoneFile;
    QFileSystemWatcher *m_watcher;
    ZoneStamp m_stamp;
};
