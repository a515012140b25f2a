// SPDX-License-Identifier: MIT
// The application's default font lent for a while: what QFont() gives inside and
// after, and the per-class fonts of menus and tooltips, which it leaves alone.
#include "controls/application_font_scope.h"

#include <QApplication>
#include <QFont>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

QFont LentFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Selenar Test Face")});
    font.setPixelSize(23);
    return font;
}

TEST(ApplicationFontScope, QFontIsTheLentFontInsideAndThePreviousAfter)
{
    const QFont before;
    {
        const CApplicationFontScope scope(LentFont());
        EXPECT_EQ(QFont(), LentFont());
        EXPECT_EQ(QGuiApplication::font(), LentFont());
    }
    EXPECT_EQ(QFont(), before);
    EXPECT_NE(QFont(), LentFont());
}

TEST(ApplicationFontScope, NestedScopesGiveBackInTurn)
{
    const QFont before;
    QFont inner = LentFont();
    inner.setPixelSize(31);
    {
        const CApplicationFontScope outer(LentFont());
        {
            const CApplicationFontScope scope(inner);
            EXPECT_EQ(QFont(), inner);
        }
        EXPECT_EQ(QFont(), LentFont());
    }
    EXPECT_EQ(QFont(), before);
}

// Menus and tooltips take their own fonts from the per-class table, which a
// change of QApplication's font would empty.
TEST(ApplicationFontScope, LeavesTheFontsOfMenusAndTooltipsAlone)
{
    QFont menuFont;
    menuFont.setFamilies({QStringLiteral("Selenar Menu Face")});
    menuFont.setPixelSize(17);
    QApplication::setFont(menuFont, "QMenu");
    const QFont tooltipFont = QToolTip::font();
    {
        const CApplicationFontScope scope(LentFont());
        EXPECT_EQ(QApplication::font("QMenu"), menuFont);
    }
    EXPECT_EQ(QApplication::font("QMenu"), menuFont);
    EXPECT_EQ(QToolTip::font(), tooltipFont);
    QApplication::setFont(QFont(), "QMenu");
}

} // namespace
