// SPDX-License-Identifier: MIT
// How the gadget's own controls present themselves to assistive technology.

#include "window/accessibility.h"

#include "controls/link_accessible.h"
#include "picture/moon_image.h"
#include "window/date_picker_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// The picture is an image whose name and description its window sets.
QAccessibleInterface *PictureAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(CMoonImage::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<CMoonImage *>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&LinkAccessibleFactory);
        QAccessible::installFactory(&PictureAccessibleFactory);
        QAccessible::installFactory(&DatePickerAccessibleFactory);
        return true;
    }();
    (void)installed;
}
