// SPDX-License-Identifier: MIT
// A link label as assistive technology sees it.

#include "controls/link_accessible.h"

#include "controls/simple_link.h"

#include <QCoreApplication>
#include <QMouseEvent>

CSimpleLinkAccessible::CSimpleLinkAccessible(CSimpleLink *link)
    : QAccessibleWidget(link, QAccessible::Button)
{
}

QString CSimpleLinkAccessible::text(QAccessible::Text t) const
{
    const auto *link = static_cast<const CSimpleLink *>(widget());
    // A name or description given to the label itself wins, as for any widget.
    if (t == QAccessible::Name && link->accessibleName().isEmpty())
        return link->text();
    if (t == QAccessible::Description && link->accessibleDescription().isEmpty())
        return link->toolTip();
    return QAccessibleWidget::text(t);
}

QStringList CSimpleLinkAccessible::actionNames() const
{
    return QStringList(pressAction()) + QAccessibleWidget::actionNames();
}

void CSimpleLinkAccessible::doAction(const QString &actionName)
{
    if (actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // A press is a click of the left button in the label's middle, so that it
    // does whatever a click does, the owner's action and the address alike.
    QWidget *link = widget();
    const QPointF middle = QRectF(link->rect()).center();
    const QPointF global = link->mapToGlobal(middle);
    QMouseEvent press(QEvent::MouseButtonPress, middle, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(link, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, middle, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(link, &release);
}

QAccessibleInterface *LinkAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(CSimpleLink::staticMetaObject.className()))
        return new CSimpleLinkAccessible(static_cast<CSimpleLink *>(object));
    return nullptr;
}
