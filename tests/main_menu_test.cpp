// SPDX-License-Identifier: MIT
// The pop-up menu: its items, the format and hemisphere commands, the web pages and the About box.

#include "main_window_fixture.h"

#include "controls/about_dlg.h"
#include "lunar/moon_texts.h"
#include "picture/moon_image.h"

#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

const QString SITE = QStringLiteral(SELENAR_WEB_SITE);

// The labels of a menu's items, "-" for a separator, ">" before a submenu's title.
QStringList Labels(const QMenu *menu)
{
    QStringList labels;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator())
            labels << QStringLiteral("-");
        else if (action->menu() != nullptr)
            labels << QStringLiteral(">") + action->text();
        else
            labels << action->text();
    }
    return labels;
}

using MainMenu = MainWindowTest;

TEST_F(MainMenu, ItemsAndLabels)
{
    auto dlg = Start();
    EXPECT_EQ(Labels(dlg->MainMenu()), (QStringList{"Compact", "-", ">Time Format", ">Hemisphere", "-",
                                                     ">Help", "-", "Close"}));
    EXPECT_EQ(Labels(dlg->HemisphereMenu()), (QStringList{"Northern", "Southern"}));
    EXPECT_EQ(Labels(dlg->HelpMenu()), (QStringList{"Help Topics      F1", "Latest Version", "Home page",
                                                     "Contact form", "-", "About..."}));
    EXPECT_EQ(dlg->FormatMenu()->actions().size(), DATE_FORMAT_COUNT);
    EXPECT_EQ(dlg->MainMenu()->actions().at(2)->menu(), dlg->FormatMenu());
    EXPECT_EQ(dlg->MainMenu()->actions().at(3)->menu(), dlg->HemisphereMenu());
    EXPECT_EQ(dlg->MainMenu()->actions().at(5)->menu(), dlg->HelpMenu());
}

TEST_F(MainMenu, AFormatCommandChangesThePickerDisplayButNotTheShownDay)
{
    auto dlg = Start();
    ASSERT_TRUE(dlg->WritePicker(OleDate::FromFields(2015, 3, 7, 10, 0, 0)));
    dlg->RefreshFormatLabels();
    QStringList before;
    for (int index = 0; index < DATE_FORMAT_COUNT; ++index)
        before << dlg->MenuAction(IDM_FORMAT_FIRST + index)->text();
    EXPECT_EQ(before, (QStringList{"07/03/2015", "07/Mar/2015", "07.03.2015", "07.Mar.2015", "07-03-2015",
                                   "07-Mar-2015"}));

    PaintCounter paints(dlg->Image());
    const OleDate pictureBefore = dlg->Image()->Date();
    dlg->MenuAction(IDM_FORMAT_FIRST + 2)->trigger();

    EXPECT_EQ(dlg->Settings().nDateFormat, 2);
    EXPECT_EQ(dlg->Picker()->displayFormat(), "dd.MM.yyyy");
    EXPECT_EQ(dlg->Picker()->text(), "07.03.2015");
    EXPECT_EQ(dlg->Picker()->dateTime(), QDateTime(QDate(2015, 3, 7), QTime(10, 0, 0), Qt::UTC));
    EXPECT_EQ(dlg->Image()->Date().value, pictureBefore.value);
    EXPECT_EQ(paints.paints, 0);
    for (int index = 0; index < DATE_FORMAT_COUNT; ++index) {
        EXPECT_EQ(dlg->MenuAction(IDM_FORMAT_FIRST + index)->text(), before[index]);
        EXPECT_EQ(dlg->MenuAction(IDM_FORMAT_FIRST + index)->isChecked(), index == 2);
    }

    // Choosing the checked item again keeps it checked.
    dlg->MenuAction(IDM_FORMAT_FIRST + 2)->trigger();
    EXPECT_TRUE(dlg->MenuAction(IDM_FORMAT_FIRST + 2)->isChecked());
}

TEST_F(MainMenu, TheFormatCommandsWithoutAnItemCheckNothing)
{
    auto dlg = Start();
    dlg->OnCommand(IDM_FORMAT_FIRST + 7);
    EXPECT_EQ(dlg->Settings().nDateFormat, 7);
    EXPECT_EQ(dlg->Picker()->displayFormat(), "dd-MMM-yyyy");
    for (int index = 0; index < DATE_FORMAT_COUNT; ++index)
        EXPECT_FALSE(dlg->MenuAction(IDM_FORMAT_FIRST + index)->isChecked());
}

TEST_F(MainMenu, TheHemisphereRepaintsAtOnceAndOnlyOnAChange)
{
    auto dlg = Start();
    PaintCounter paints(dlg->Image());

    dlg->MenuAction(IDM_NORTHERN)->trigger();
    EXPECT_EQ(paints.paints, 0);
    EXPECT_TRUE(dlg->MenuAction(IDM_NORTHERN)->isChecked());
    EXPECT_TRUE(dlg->Settings().bNorthern);

    dlg->MenuAction(IDM_SOUTHERN)->trigger();
    EXPECT_EQ(paints.paints, 1); // painted before the command returned
    EXPECT_FALSE(dlg->Settings().bNorthern);
    EXPECT_TRUE(dlg->MenuAction(IDM_SOUTHERN)->isChecked());
    EXPECT_FALSE(dlg->MenuAction(IDM_NORTHERN)->isChecked());

    dlg->MenuAction(IDM_SOUTHERN)->trigger();
    EXPECT_EQ(paints.paints, 1);
    EXPECT_TRUE(dlg->MenuAction(IDM_SOUTHERN)->isChecked());

    dlg->MenuAction(IDM_NORTHERN)->trigger();
    EXPECT_EQ(paints.paints, 2);
    EXPECT_TRUE(dlg->Settings().bNorthern);
}

TEST_F(MainMenu, TheHemisphereMirrorsThePicture)
{
    auto dlg = Start();
    const int mid = dlg->Image()->contentsRect().x() + dlg->Image()->MoonRect().x() +
                    dlg->Image()->MoonRect().width() / 2;
    const int row = dlg->Image()->contentsRect().y() + dlg->Image()->MoonRect().y() +
                    dlg->Image()->MoonRect().height() / 2;
    // The first quarter: one half of the disc lit.
    dlg->Image()->SetDate(OleDate::FromFields(2015, 3, 27, 12, 0, 0));

    auto brightness = [&](int dx) {
        return qGray(dlg->Image()->grab().toImage().pixel(mid + dx, row));
    };
    const int northLeft = brightness(-30);
    const int northRight = brightness(30);
    EXPECT_LT(northLeft, northRight);
    dlg->OnCommand(IDM_SOUTHERN);
    EXPECT_GT(brightness(-30), brightness(30));
}

TEST_F(MainMenu, WebPagesOpenTheirAddresses)
{
    auto dlg = Start();
    UrlCatcher catcher;
    dlg->MenuAction(IDM_HELP_TOPICS)->trigger();
    dlg->MenuAction(IDM_LATEST_VERSION)->trigger();
    dlg->MenuAction(IDM_HOME_PAGE)->trigger();
    dlg->MenuAction(IDM_CONTACT_FORM)->trigger();
    EXPECT_EQ(catcher.Addresses(), (QStringList{
                                SITE + "/selenar/help/?from=Selenar",
                                SITE + "/selenar/?from=Selenar",
                                SITE + "/selenar/?from=Selenar",
                                SITE + "/contact.php?from=Selenar",
                            }));
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(MainMenu, F1OpensTheHelpPage)
{
    auto dlg = Start();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    UrlCatcher catcher;
    QTest::keyClick(dlg->MenuButton(), Qt::Key_F1);
    EXPECT_EQ(catcher.Addresses(), QStringList{SITE + "/selenar/help/?from=Selenar"});
}

// The menu, a submenu and the About box take the keys from the window while
// they are open; F1 still opens the help page.
TEST_F(MainMenu, F1OpensTheHelpPageWhileAMenuOrTheAboutBoxIsOpen)
{
    struct Row
    {
        const char *name;
        // Opens the thing and blocks until it is closed again.
        std::function<void(CSelenarDlg &)> open;
        // Finds the open thing, for the key to go to, or null.
        std::function<QWidget *(CSelenarDlg &)> opened;
    };
    const Row rows[] = {
        {"the menu from the button", [](CSelenarDlg &dlg) { QTest::mouseClick(dlg.MenuButton(), Qt::LeftButton); },
         [](CSelenarDlg &dlg) -> QWidget * {
             return QApplication::activePopupWidget() == dlg.MainMenu() ? dlg.MainMenu() : nullptr;
         }},
        {"the menu from the picture",
         [](CSelenarDlg &dlg) { QTest::mouseClick(dlg.Image(), Qt::RightButton, {}, QPoint(20, 20)); },
         [](CSelenarDlg &dlg) -> QWidget * {
             return QApplication::activePopupWidget() == dlg.MainMenu() ? dlg.MainMenu() : nullptr;
         }},
        {"the Help submenu",
         [](CSelenarDlg &dlg) {
             Soon([&dlg] {
                 // Opened from the menu by the keyboard, as a user reaches it.
                 dlg.MainMenu()->setActiveAction(dlg.HelpMenu()->menuAction());
                 QTest::keyClick(dlg.MainMenu(), Qt::Key_Right);
             });
             dlg.OpenMenu(dlg.mapToGlobal(QPoint(10, 10)));
         },
         [](CSelenarDlg &dlg) -> QWidget * {
             return QApplication::activePopupWidget() == dlg.HelpMenu() ? dlg.HelpMenu() : nullptr;
         }},
        {"the About box", [](CSelenarDlg &dlg) { dlg.OnCommand(IDM_ABOUT); },
         [](CSelenarDlg &) -> QWidget * { return qobject_cast<CAboutDlg *>(QApplication::activeModalWidget()); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto dlg = Start();
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        UrlCatcher catcher;
        QStringList opened;
        // Presses F1 in the open thing, then closes it.
        // Stops looking once this window is gone, should the thing never open.
        const QPointer<CSelenarDlg> window(dlg.get());
        WhenShown([&row, window]() -> QWidget * { return window ? row.opened(*window) : nullptr; },
                  [&](QWidget *target) {
                      QTest::keyClick(target->windowHandle(), Qt::Key_F1);
                      opened = catcher.Addresses();
                      if (auto *about = qobject_cast<CAboutDlg *>(target))
                          about->reject();
                      while (QWidget *popup = QApplication::activePopupWidget())
                          popup->close();
                  });
        row.open(*dlg);
        EXPECT_EQ(opened, QStringList{SITE + "/selenar/help/?from=Selenar"});
        EXPECT_TRUE(dlg->isVisible());
    }
}

TEST_F(MainMenu, AboutShowsTheAboutBoxModally)
{
    auto dlg = Start();
    QString shown;
    bool modalToTheWindow = false;
    WhenShown([] { return QApplication::activeModalWidget(); },
              [&](QWidget *modal) {
                  if (auto *about = qobject_cast<CAboutDlg *>(modal)) {
                      shown = about->windowTitle();
                      modalToTheWindow = about->isModal() && about->parentWidget() == dlg.get() &&
                                         about->windowHandle()->transientParent() == dlg->windowHandle();
                  }
                  modal->close();
              });
    dlg->MenuAction(IDM_ABOUT)->trigger();
    EXPECT_EQ(shown, "About Selenar");
    EXPECT_TRUE(modalToTheWindow);
    EXPECT_TRUE(dlg->isVisible());
}

// Runs an action that opens a menu; gives where the menu opened, and closes it.
QPoint OpenedMenuPosition(const std::function<void()> &open)
{
    QPoint position(-1, -1);
    WhenShown([] { return QApplication::activePopupWidget(); },
              [&position](QWidget *popup) {
                  position = popup->pos();
                  popup->close();
              });
    open();
    return position;
}

TEST_F(MainMenu, TheMenuButtonOpensTheMenuUnderItself)
{
    auto dlg = Start();
    const QPoint expected = dlg->MenuButton()->mapToGlobal(QPoint(0, dlg->MenuButton()->height()));
    EXPECT_EQ(OpenedMenuPosition([&] { QTest::mouseClick(dlg->MenuButton(), Qt::LeftButton); }), expected);
}

// Enter or Space on the focused "Menu" button presses it; Enter elsewhere is the window's OK.
TEST_F(MainMenu, EnterOrSpaceOnTheFocusedMenuButtonOpensTheMenu)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(QTest::toString(key));
        auto dlg = Start();
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        dlg->MenuButton()->setFocus();
        const QPoint expected = dlg->MenuButton()->mapToGlobal(QPoint(0, dlg->MenuButton()->height()));
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        // Through the window, so that the key goes where the focus is.
        EXPECT_EQ(OpenedMenuPosition([&] { QTest::keyClick(dlg->windowHandle(), key, modifiers); }), expected);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_FALSE(SettingsFileExists());
    }
}

TEST_F(MainMenu, AChoiceFromTheOpenMenuIsCarriedOut)
{
    auto dlg = Start();
    Soon([] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            QAction *first = menu->actions().first();
            menu->setActiveAction(first);
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    dlg->OpenMenu(QPoint(10, 10));
    EXPECT_FALSE(dlg->Settings().bFullView);
    EXPECT_EQ(dlg->MenuAction(IDM_VIEW_MODE)->text(), "Full");
}

TEST_F(MainMenu, ThePictureOpensTheSameMenuAtThePointerInBothViews)
{
    auto dlg = Start();
    CMoonImage *image = dlg->Image();
    for (bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "full");
        if (compact)
            dlg->OnCommand(IDM_VIEW_MODE);
        const QPoint expected = image->mapToGlobal(QPoint(5, 10));
        EXPECT_EQ(OpenedMenuPosition([&] { QTest::mouseClick(image, Qt::RightButton, {}, QPoint(5, 10)); }),
                  expected);
    }
    // A left click does nothing visible.
    const OleDate before = image->Date();
    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(image->Date().value, before.value);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

} // namespace
