// SPDX-License-Identifier: MIT
// A link label as assistive technology sees it: a button named by its text,
// described by its tooltip, whose press is a click.
#pragma once

#include <QAccessibleWidget>

class CSimpleLink;

class CSimpleLinkAccessible : public QAccessibleWidget
{
public:
    explicit CSimpleLinkAccessible(CSimpleLink *link);

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
};

// For QAccessible::installFactory: the interface of a link label, else none.
QAccessibleInterface *LinkAccessibleFactory(const QString &className, QObject *object);
