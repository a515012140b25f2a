// SPDX-License-Identifier: MIT
// Catches every web address the program asks the desktop to open, for as long as it lives.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    UrlCatcher();
    ~UrlCatcher() override;

    QStringList Addresses() const;
    QList<QUrl> urls;

public slots:
    void Open(const QUrl &url);
};
