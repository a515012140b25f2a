// SPDX-License-Identifier: MIT
// The pop-up menu: its items, the format and hemisphere commands, the web pages and the About box.

#include "main_window_fixture.h"

#include "controls/about_dlg.h"
#include "dates/date_formats.h"
#include "mean_month/moon_texts.h"
#include "picture/moon_image.h"
#include "window/main_menu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Every expected web address below is built on this base, so the expectations follow whatever site
// the build defines.
const QString SITE = QStringLiteral(SELENAR_WEB_SITE);

// The labels of a menu's items, "-" for a separator, ">" before a submenu's title.
QStringList Labels(const QMenu *menu)
{
    // Actions are walked in menu order, so comparing against a list checks the order and where the
    // separators sit as well as the texts; a submenu titled "Help" comes out as ">Help".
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

// The indexes checked below follow from the label list. Counting "Compact" as 0 and the separator
// as 1, the submenus Time Format, Hemisphere and Help sit at 2, 3 and 5. The at() checks tie each
// of those entries to the menu objects that Parts hands out.
TEST_F(MainMenu, ItemsAndLabels)
{
    auto dlg = Start();
    EXPECT_EQ(Labels(Parts(*dlg).MainMenu()), (QStringList{"Compact", "-", ">Time Format", ">Hemisphere", "-",
                                                     ">Help", "-", "Close"}));
    EXPECT_EQ(Labels(Parts(*dlg).HemisphereMenu()), (QStringList{"Northern", "Southern", "-", "Sky", "Place\u2026"}));
    EXPECT_EQ(Labels(Parts(*dlg).HelpMenu()), (QStringList{"Help Topics      F1", "Latest Version", "Home page",
                                                     "Contact form", "-", "About..."}));
    // The format submenu is checked by count only, because its labels depend on the day shown, as
    // the next test shows.
    EXPECT_EQ(Parts(*dlg).FormatMenu()->actions().size(), DATE_FORMAT_COUNT);
    EXPECT_EQ(Parts(*dlg).MainMenu()->actions().at(2)->menu(), Parts(*dlg).FormatMenu());
    EXPECT_EQ(Parts(*dlg).MainMenu()->actions().at(3)->menu(), Parts(*dlg).HemisphereMenu());
    EXPECT_EQ(Parts(*dlg).MainMenu()->actions().at(5)->menu(), Parts(*dlg).HelpMenu());
}

TEST_F(MainMenu, AFormatCommandChangesThePickerDisplayButNotTheShownDay)
{
    auto dlg = Start();
    // Asserted rather than expected, since every label checked below is 7 March 2015 in some
    // format and means nothing without that day shown.
    ASSERT_TRUE(ShowDay(*dlg, OleDate::FromFields(2015, 3, 7, 10, 0, 0)));
    dlg->RefreshFormatLabels();
    QStringList before;
    for (int index = 0; index < DATE_FORMAT_COUNT; ++index)
        before << Parts(*dlg).MenuAction(IDM_FORMAT_FIRST + index)->text();
    // The six labels are one per format index, 0 to 5, each putting the day first.
    EXPECT_EQ(before, (QStringList{"07/03/2015", "07/Mar/2015", "07.03.2015", "07.Mar.2015", "07-03-2015",
                                   "07-Mar-2015"}));

    // The counter is attached before the command, so a count of 0 afterwards shows that a format
    // change did not redraw the picture.
    PaintCounter paints(Parts(*dlg).Image());
    // Kept so that the picture's date can be compared by its value once the command has run.
    const OleDate pictureBefore = Parts(*dlg).Image()->Date();
    // Index 2 is the third label, "07.03.2015", which is why the picker is then expected to use
    // dd.MM.yyyy.
    Parts(*dlg).MenuAction(IDM_FORMAT_FIRST + 2)->trigger();

    EXPECT_EQ(Parts(*dlg).Settings().nDateFormat, 2);
    EXPECT_EQ(Parts(*dlg).Picker()->displayFormat(), "dd.MM.yyyy");
    EXPECT_EQ(Parts(*dlg).Picker()->text(), "07.03.2015");
    // The picker's date and time are still 10:00 UTC on the same day; only the way the text is
    // drawn changed.
    EXPECT_EQ(Parts(*dlg).Picker()->dateTime(), QDateTime(QDate(2015, 3, 7), QTime(10, 0, 0), Qt::UTC));
    EXPECT_EQ(Parts(*dlg).Image()->Date().value, pictureBefore.value);
    EXPECT_EQ(paints.paints, 0);
    // Every label is as before, and only item 2 is checked.
    for (int index = 0; index < DATE_FORMAT_COUNT; ++index) {
        EXPECT_EQ(Parts(*dlg).MenuAction(IDM_FORMAT_FIRST + index)->text(), before[index]);
        EXPECT_EQ(Parts(*dlg).MenuAction(IDM_FORMAT_FIRST + index)->isChecked(), index == 2);
    }

    // Choosing the checked item again keeps it checked.
    Parts(*dlg).MenuAction(IDM_FORMAT_FIRST + 2)->trigger();
    EXPECT_TRUE(Parts(*dlg).MenuAction(IDM_FORMAT_FIRST + 2)->isChecked());
}

TEST_F(MainMenu, TheFormatCommandsWithoutAnItemCheckNothing)
{
    auto dlg = Start();
    // Index 7 has no menu item. It is still stored and still gives the picker a format,
    // dd-MMM-yyyy here, but it leaves every item unchecked.
    dlg->OnCommand(IDM_FORMAT_FIRST + 7);
    EXPECT_EQ(Parts(*dlg).Settings().nDateFormat, 7);
    EXPECT_EQ(Parts(*dlg).Picker()->displayFormat(), "dd-MMM-yyyy");
    for (int index = 0; index < DATE_FORMAT_COUNT; ++index)
        EXPECT_FALSE(Parts(*dlg).MenuAction(IDM_FORMAT_FIRST + index)->isChecked());
}

TEST_F(MainMenu, TheHemisphereRepaintsAtOnceAndOnlyOnAChange)
{
    auto dlg = Start();
    PaintCounter paints(Parts(*dlg).Image());

    // The window starts northern, as bNorthern and the zero paint count show, so this repeats the
    // current choice.
    Parts(*dlg).MenuAction(IDM_NORTHERN)->trigger();
    EXPECT_EQ(paints.paints, 0);
    EXPECT_TRUE(Parts(*dlg).MenuAction(IDM_NORTHERN)->isChecked());
    EXPECT_TRUE(Parts(*dlg).Settings().bNorthern);

    Parts(*dlg).MenuAction(IDM_SOUTHERN)->trigger();
    // A switch to the other hemisphere paints exactly once.
    EXPECT_EQ(paints.paints, 1); // painted before the command returned
    EXPECT_FALSE(Parts(*dlg).Settings().bNorthern);
    EXPECT_TRUE(Parts(*dlg).MenuAction(IDM_SOUTHERN)->isChecked());
    EXPECT_FALSE(Parts(*dlg).MenuAction(IDM_NORTHERN)->isChecked());

    // Repeating southern keeps the count at 1 and the check where it was.
    Parts(*dlg).MenuAction(IDM_SOUTHERN)->trigger();
    EXPECT_EQ(paints.paints, 1);
    EXPECT_TRUE(Parts(*dlg).MenuAction(IDM_SOUTHERN)->isChecked());

    // Switching back to northern is a real change, so the count reaches 2.
    Parts(*dlg).MenuAction(IDM_NORTHERN)->trigger();
    EXPECT_EQ(paints.paints, 2);
    EXPECT_TRUE(Parts(*dlg).Settings().bNorthern);
}

TEST_F(MainMenu, TheHemisphereMirrorsThePicture)
{
    auto dlg = Start();
    // The x of the disc's centre in the image's own coordinates is the contents offset, plus the
    // disc's offset, plus half its width; for example, 4 + 10 + 100 / 2 = 64.
    const int mid = Parts(*dlg).Image()->contentsRect().x() + Parts(*dlg).Image()->MoonRect().x() +
                    Parts(*dlg).Image()->MoonRect().width() / 2;
    // The same sum as for mid, taken down the disc, gives the row through its centre.
    const int row = Parts(*dlg).Image()->contentsRect().y() + Parts(*dlg).Image()->MoonRect().y() +
                    Parts(*dlg).Image()->MoonRect().height() / 2;
    // The first quarter: one half of the disc lit.
    Parts(*dlg).Image()->SetDate(OleDate::FromFields(2015, 3, 27, 12, 0, 0));

    // Grabs the widget afresh on each call, so a reading taken after the hemisphere changes sees
    // the new picture.
    auto brightness = [&](int dx) {
        return qGray(Parts(*dlg).Image()->grab().toImage().pixel(mid + dx, row));
    };
    // The two samples are 30 pixels to either side of the centre on the same row.
    const int northLeft = brightness(-30);
    const int northRight = brightness(30);
    // In the northern view the right half of the disc at first quarter is the brighter one.
    EXPECT_LT(northLeft, northRight);
    // After the switch to southern the lit half is mirrored, so the comparison flips.
    dlg->OnCommand(IDM_SOUTHERN);
    EXPECT_GT(brightness(-30), brightness(30));
}

TEST_F(MainMenu, WebPagesOpenTheirAddresses)
{
    auto dlg = Start();
    // The catcher exists before any trigger. The list below is compared in trigger order; Latest
    // Version and Home page give the same address.
    UrlCatcher catcher;
    Parts(*dlg).MenuAction(IDM_HELP_TOPICS)->trigger();
    Parts(*dlg).MenuAction(IDM_LATEST_VERSION)->trigger();
    Parts(*dlg).MenuAction(IDM_HOME_PAGE)->trigger();
    Parts(*dlg).MenuAction(IDM_CONTACT_FORM)->trigger();
    EXPECT_EQ(catcher.Addresses(), (QStringList{
                                SITE + "/selenar/help/?from=Selenar",
                                SITE + "/selenar/?from=Selenar",
                                SITE + "/selenar/?from=Selenar",
                                SITE + "/contact.php?from=Selenar",
                            }));
    // Opening the pages leaves the window open.
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(MainMenu, F1OpensTheHelpPage)
{
    auto dlg = Start();
    // The key only reaches the window's focus once it is active, so the test waits for activation
    // first.
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    UrlCatcher catcher;
    // F1 is sent to the Menu button, yet it opens help rather than acting on the button.
    QTest::keyClick(Parts(*dlg).MenuButton(), Qt::Key_F1);
    EXPECT_EQ(catcher.Addresses(), QStringList{SITE + "/selenar/help/?from=Selenar"});
}

// The menu, a submenu and the About box take the keys from the window while
// they are open; F1 still opens the help page.
TEST_F(MainMenu, F1OpensTheHelpPageWhileAMenuOrTheAboutBoxIsOpen)
{
    // Each row pairs a way to open something with a way to find it once it is showing.
    struct Row
    {
        const char *name;
        // Opens the thing and blocks until it is closed again.
        std::function<void(CSelenarDlg &)> open;
        // Finds the open thing, for the key to go to, or null.
        std::function<QWidget *(CSelenarDlg &)> opened;
    };
    const Row rows[] = {
        {"the menu from the button", [](CSelenarDlg &dlg) { QTest::mouseClick(Parts(dlg).MenuButton(), Qt::LeftButton); },
         [](CSelenarDlg &dlg) -> QWidget * {
             // The menu counts as open only once it is the application's active popup, so the key
             // is not sent before it really shows.
             return QApplication::activePopupWidget() == Parts(dlg).MainMenu() ? Parts(dlg).MainMenu() : nullptr;
         }},
        {"the menu from the picture",
         [](CSelenarDlg &dlg) { QTest::mouseClick(Parts(dlg).Image(), Qt::RightButton, {}, QPoint(20, 20)); },
         [](CSelenarDlg &dlg) -> QWidget * {
             return QApplication::activePopupWidget() == Parts(dlg).MainMenu() ? Parts(dlg).MainMenu() : nullptr;
         }},
        {"the Help submenu",
         [](CSelenarDlg &dlg) {
             // Queued before OpenMenu, which blocks until the menu closes, so that the submenu is
             // opened from inside that wait.
             Soon([&dlg] {
                 // Opened from the menu by the keyboard, as a user reaches it.
                 Parts(dlg).MainMenu()->setActiveAction(Parts(dlg).HelpMenu()->menuAction());
                 QTest::keyClick(Parts(dlg).MainMenu(), Qt::Key_Right);
             });
             // OpenMenu is given a screen position, so the point is mapped from the window first.
             dlg.OpenMenu(dlg.mapToGlobal(QPoint(10, 10)));
         },
         [](CSelenarDlg &dlg) -> QWidget * {
             return QApplication::activePopupWidget() == Parts(dlg).HelpMenu() ? Parts(dlg).HelpMenu() : nullptr;
         }},
        {"the About box", [](CSelenarDlg &dlg) { dlg.OnCommand(IDM_ABOUT); },
         [](CSelenarDlg &) -> QWidget * { return qobject_cast<CAboutDlg *>(QApplication::activeModalWidget()); }},
    };
    // Each row gets a fresh window, so a menu or dialog left over from one row cannot take the
    // next row's keys.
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
        // The window is captured through the guarded pointer, so the finder returns null instead
        // of touching a destroyed window.
        WhenShown([&row, window]() -> QWidget * { return window ? row.opened(*window) : nullptr; },
                  [&](QWidget *target) {
                      // The key goes to the open thing's own window, which is what holds the
                      // keyboard while it is open.
                      QTest::keyClick(target->windowHandle(), Qt::Key_F1);
                      // The addresses are read while the thing is still open, before closing it
                      // can trigger anything more.
                      opened = catcher.Addresses();
                      if (auto *about = qobject_cast<CAboutDlg *>(target))
                          about->reject();
                      // Popups are closed one by one until none is left: with the Help submenu
                      // open, both it and the main menu are popups.
                      while (QWidget *popup = QApplication::activePopupWidget())
                          popup->close();
                  });
        // Returns only after the handler above has closed what it opened; that is when the
        // recorded addresses are checked.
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
    // The handler closes any modal widget, About box or not, so the trigger below can always
    // return.
    WhenShown([] { return QApplication::activeModalWidget(); },
              [&](QWidget *modal) {
                  if (auto *about = qobject_cast<CAboutDlg *>(modal)) {
                      shown = about->windowTitle();
                      // Modal to the window means modal at all, parented to the window, and
                      // transient for its window handle at the window-system level.
                      modalToTheWindow = about->isModal() && about->parentWidget() == dlg.get() &&
                                         about->windowHandle()->transientParent() == dlg->windowHandle();
                  }
                  modal->close();
              });
    Parts(*dlg).MenuAction(IDM_ABOUT)->trigger();
    EXPECT_EQ(shown, "About Selenar");
    EXPECT_TRUE(modalToTheWindow);
    EXPECT_TRUE(dlg->isVisible());
}

// Runs an action that opens a menu; gives where the menu opened, and closes it.
QPoint OpenedMenuPosition(const std::function<void()> &open)
{
    // This stays (-1, -1) if no popup ever shows, so a comparison against a real position then
    // fails.
    QPoint position(-1, -1);
    WhenShown([] { return QApplication::activePopupWidget(); },
              [&position](QWidget *popup) {
                  // A popup is a top-level window, so its pos() is already in screen coordinates.
                  position = popup->pos();
                  popup->close();
              });
    open();
    return position;
}

TEST_F(MainMenu, TheMenuButtonOpensTheMenuUnderItself)
{
    auto dlg = Start();
    // The button's bottom-left corner in screen coordinates.
    const QPoint expected = Parts(*dlg).MenuButton()->mapToGlobal(QPoint(0, Parts(*dlg).MenuButton()->height()));
    EXPECT_EQ(OpenedMenuPosition([&] { QTest::mouseClick(Parts(*dlg).MenuButton(), Qt::LeftButton); }), expected);
}

// Enter or Space on the focused "Menu" button presses it; Enter elsewhere is the window's OK.
TEST_F(MainMenu, EnterOrSpaceOnTheFocusedMenuButtonOpensTheMenu)
{
    // Return, the keypad's Enter (sent with KeypadModifier) and Space.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        // QTest::toString hands over a string of its own making.
        const std::unique_ptr<char[]> keyName(QTest::toString(key));
        SCOPED_TRACE(keyName.get());
        auto dlg = Start();
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        // The focus is put on the button, because Enter elsewhere would act as the window's OK and
        // close it.
        Parts(*dlg).MenuButton()->setFocus();
        const QPoint expected = Parts(*dlg).MenuButton()->mapToGlobal(QPoint(0, Parts(*dlg).MenuButton()->height()));
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        // Through the window, so that the key goes where the focus is.
        EXPECT_EQ(OpenedMenuPosition([&] { QTest::keyClick(dlg->windowHandle(), key, modifiers); }), expected);
        EXPECT_TRUE(dlg->isVisible());
        // No settings file shows that the key did not act as OK, which saves on closing.
        EXPECT_FALSE(SettingsFileExists());
    }
}

TEST_F(MainMenu, AChoiceFromTheOpenMenuIsCarriedOut)
{
    auto dlg = Start();
    // Queued before OpenMenu blocks. The first item is "Compact", chosen with Return as a user
    // would.
    Soon([] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            QAction *first = menu->actions().first();
            menu->setActiveAction(first);
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    dlg->OpenMenu(QPoint(10, 10));
    // Choosing Compact turns the full view off, and the item then offers "Full".
    EXPECT_FALSE(Parts(*dlg).Settings().bFullView);
    EXPECT_EQ(Parts(*dlg).MenuAction(IDM_VIEW_MODE)->text(), "Full");
}

TEST_F(MainMenu, ThePictureOpensTheSameMenuAtThePointerInBothViews)
{
    auto dlg = Start();
    CMoonImage *image = Parts(*dlg).Image();
    // Full view first, then one switch to compact; only the second pass sends the view command.
    for (bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "full");
        if (compact)
            dlg->OnCommand(IDM_VIEW_MODE);
        // The menu's top-left is expected exactly at the clicked point, mapped to the screen.
        const QPoint expected = image->mapToGlobal(QPoint(5, 10));
        EXPECT_EQ(OpenedMenuPosition([&] { QTest::mouseClick(image, Qt::RightButton, {}, QPoint(5, 10)); }),
                  expected);
    }
    // A left click does nothing visible.
    const OleDate before = image->Date();
    // A left click after the menus leaves the date alone and opens no popup.
    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(image->Date().value, before.value);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The keyboard's ways to a context menu open the main menu where the picture
// starts, in both views and wherever the focus is, the picker included.
TEST_F(MainMenu, TheMenuKeyAndShiftF10OpenTheMenuAtThePicturesCorner)
{
    struct Row
    {
        const char *name;
        bool compact;
        bool pickerFocused;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Row rows[] = {
        {"the Menu key in the full view", false, false, Qt::Key_Menu, Qt::NoModifier},
        {"Shift+F10 in the full view", false, false, Qt::Key_F10, Qt::ShiftModifier},
        {"the Menu key in the picker", false, true, Qt::Key_Menu, Qt::NoModifier},
        {"Shift+F10 in the picker", false, true, Qt::Key_F10, Qt::ShiftModifier},
        {"the Menu key in the compact view", true, false, Qt::Key_Menu, Qt::NoModifier},
        {"Shift+F10 in the compact view", true, false, Qt::Key_F10, Qt::ShiftModifier},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The last argument is the full-view flag, so a compact row stores a compact start; the
        // stored format is 5 and the hemisphere northern.
        WriteSettings(SettingsBytes(20, 30, 5, true, !row.compact));
        auto dlg = Start();
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        // With the picker focused, the key first reaches a control that could take it for its own
        // context menu.
        if (row.pickerFocused)
            Parts(*dlg).Picker()->setFocus();
        // The expected position is the picture's top-left corner in screen coordinates, whatever
        // the view or the focus.
        const QPoint corner = Parts(*dlg).Image()->mapToGlobal(QPoint(0, 0));
        QWidget *opened = nullptr;
        QPoint position(-1, -1);
        WhenShown([] { return QApplication::activePopupWidget(); },
                  [&opened, &position](QWidget *popup) {
                      opened = popup;
                      position = popup->pos();
                      popup->close();
                  });
        QTest::keyClick(dlg->windowHandle(), row.key, row.modifiers);
        // It must be the main menu that opens, not some other popup.
        EXPECT_EQ(opened, Parts(*dlg).MainMenu());
        EXPECT_EQ(position, corner);
    }
}

TEST_F(MainMenu, AKeyboardContextMenuRequestNoControlTookOpensTheMenuToo)
{
    auto dlg = Start();
    const QPoint corner = Parts(*dlg).Image()->mapToGlobal(QPoint(0, 0));
    // A keyboard-reason request at (5, 5) sent straight to the window still opens the menu at the
    // picture's corner, not at the event's point.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5), dlg->mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(OpenedMenuPosition([&] { QApplication::sendEvent(dlg.get(), &request); }), corner);
}

// The menu alone: its checks show the choices it is given, and a choice is
// told as its command.
TEST(MainMenuAlone, ChecksFollowTheChoicesAndAChoiceIsToldAsItsCommand)
{
    QWidget owner;
    CMainMenu menu(&owner);
    // Records the argument of each command signal, so a choice can be checked by its id.
    QSignalSpy commands(&menu, &CMainMenu::command);
    // Collects the ids of the checked format items in id order, so at most one entry is expected.
    const auto checkedFormats = [&menu] {
        QList<int> checked;
        for (int id = IDM_FORMAT_FIRST; id < IDM_FORMAT_FIRST + DATE_FORMAT_COUNT; ++id) {
            if (menu.Action(id)->isChecked())
                checked << id;
        }
        return checked;
    };
    menu.ShowFormat(2);
    EXPECT_EQ(checkedFormats(), QList<int>{IDM_FORMAT_FIRST + 2});
    // An index without an item leaves none checked, and an index with one checks it again.
    for (int index : {6, 9, -1, 1000}) {
        menu.ShowFormat(index);
        EXPECT_TRUE(checkedFormats().isEmpty()) << index;
    }
    menu.ShowFormat(4);
    EXPECT_EQ(checkedFormats(), QList<int>{IDM_FORMAT_FIRST + 4});

    // Choosing the checked item again keeps its check and still tells the command.
    menu.Action(IDM_FORMAT_FIRST + 4)->trigger();
    EXPECT_EQ(checkedFormats(), QList<int>{IDM_FORMAT_FIRST + 4});
    // Exactly one command so far shows that the ShowFormat calls emitted none.
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.takeFirst().at(0).toInt(), IDM_FORMAT_FIRST + 4);

    // Passing false selects southern: only the check moves, and no command is told.
    menu.ShowHemisphere(false);
    EXPECT_TRUE(menu.Action(IDM_SOUTHERN)->isChecked());
    EXPECT_FALSE(menu.Action(IDM_NORTHERN)->isChecked());
    menu.Action(IDM_NORTHERN)->trigger();
    EXPECT_EQ(commands.takeFirst().at(0).toInt(), IDM_NORTHERN);

    // The item names the view it switches to, so it reads "Full" while the compact view is shown.
    menu.ShowView(false);
    EXPECT_EQ(menu.Action(IDM_VIEW_MODE)->text(), "Full");
    menu.ShowView(true);
    EXPECT_EQ(menu.Action(IDM_VIEW_MODE)->text(), "Compact");
    // ShowDay relabels the format items; item 3 is the dd.MMM.yyyy shape, "07.Mar.2015".
    menu.ShowDay(OleDate::FromFields(2015, 3, 7, 10, 0, 0));
    EXPECT_EQ(menu.Action(IDM_FORMAT_FIRST + 3)->text(), "07.Mar.2015");
    // An id with no item gives null, not an action.
    EXPECT_EQ(menu.Action(313), nullptr);
}

} // namespace
