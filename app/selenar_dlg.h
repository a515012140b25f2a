// SPDX-License-Identifier: MIT
// The Moon Phase window: the picture, the day links, the date picker, the menu
// and the stored choices.
#pragma once

#include "lunar/ole_date.h"
#include "settings/app_settings.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QRect>

#include <chrono>
#include <map>
#include <vector>

class CDayWatch;
class CMoonImage;
class CSimpleLink;
class QAction;
class QDateTimeEdit;
class QMenu;
class QPushButton;
class QShortcut;
class QWheelEvent;

// Menu commands, one number each, as the menu items carry them.
inline constexpr int IDM_VIEW_MODE = 310;
inline constexpr int IDM_CLOSE = 315;
inline constexpr int IDM_HELP_TOPICS = 320;
inline constexpr int IDM_LATEST_VERSION = 321;
inline constexpr int IDM_HOME_PAGE = 322;
inline constexpr int IDM_CONTACT_FORM = 323;
inline constexpr int IDM_ABOUT = 329;
inline constexpr int IDM_FORMAT_FIRST = 330;
inline constexpr int IDM_FORMAT_LAST = 339;
inline constexpr int IDM_NORTHERN = 340;
inline constexpr int IDM_SOUTHERN = 341;

// The point lies on one of the screens (right and bottom edges outside); on X11
// the desktop spans every monitor, gaps between them excepted.
bool IsOnDesktop(const QPoint &point);
bool IsOnDesktop(const QPoint &point, const QList<QRect> &screens);
// The top-left corner that centres a window of this size on the primary screen,
// wherever that screen lies on the desktop.
QPoint CentredOrigin(const QRect &window);
QPoint CentredOrigin(const QRect &window, const QRect &primaryScreen);

// The gadget's one window: an application window of its own (own taskbar
// entry, not modal, not transient for anything), run by the application's
// event loop. It keeps QDialog's accept and reject: Enter and the menu's
// "Close" save, Escape ends without saving.
class CSelenarDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CSelenarDlg(QWidget *parent = nullptr);
    ~CSelenarDlg() override;

    // Every menu command goes through here, whether chosen by the user or
    // re-issued by the window itself while it applies the stored choices.
    void OnCommand(int id);

    void ToggleView();
    void GoToToday();
    void StepDay(bool forward);
    // A lunation back or forward: 29 days when that day has the shown day's
    // phase index, else 30.
    void StepLunation(bool forward);
    void RefreshFormatLabels();

    OleDate ReadPicker() const;
    // False when the picker refuses the date (no calendar fields, or out of its range).
    bool WritePicker(const OleDate &date);

    // Opens the menu with its top-left corner at a screen position.
    void OpenMenu(const QPoint &globalPos);

public slots:
    // Enter and the menu's "Close": keep the position and the choices, then end.
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CSelenarDlg(QWidget *parent, bool placesWindows);

    QAction *MenuAction(int id) const;
    // The pop-up menus, made on first use.
    QMenu *MainMenu();
    QMenu *FormatMenu();
    QMenu *HemisphereMenu();
    QMenu *HelpMenu();

    void CreateControls();
    void AddHelpKey(QWidget *window);
    void OnInitDialog();
    void ApplySettings(AppSettings &settings);
    void BuildMenus();
    void OnOK();
    void SaveWindowState();

    QAction *AddCommand(int id, const QString &label, bool checkable = false);
    void ShowAsRadioGroup(int first, int last);
    void CheckMenuRadioItem(int first, int last, int id);
    void SetDateFormat(int index);
    void SetHemisphere(bool northern);
    void OpenWebPage(const QString &address);
    void ShowAboutBox();
    void OnMenuButton();
    void OnPickerChanged();
    void ShowDate(const OleDate &date);
    void GoToDay(const OleDate &date);
    void OnDayChanged(const std::chrono::year_month_day &previous);
    void CreateKeys();
    void EnableNavigationKeys();
    void OnPictureWheel(const QWheelEvent &event);
    void UpdatePictureDescription();
    void UpdatePictureTip();
    void SetWindowHeight(int height);

    void DrawViewMarker(QPainter &painter) const;
    const QRect &CurrentMarker() const;

    // False where the compositor places the window and the stored position must stay as loaded.
    const bool m_bPlacesWindows;
    QIcon m_hIcon;
    CSimpleLink *m_linkToday = nullptr;
    CSimpleLink *m_linkPrev = nullptr;
    CSimpleLink *m_linkNext = nullptr;
    int m_nFullHeight = 0;
    QRect m_rcWindow;
    QRect m_rcMarkerUp;
    QRect m_rcMarkerDown;
    CMoonImage *m_image = nullptr;
    AppSettings m_settings;
    QDateTimeEdit *m_picker = nullptr;
    QPushButton *m_menuButton = nullptr;
    QMenu *m_menuMain = nullptr;
    QMenu *m_menuFormat = nullptr;
    QMenu *m_menuHelp = nullptr;
    QMenu *m_menuHemisphere = nullptr;
    // The items that carry a command, by command number.
    std::map<int, QAction *> m_commands;
    // Knows today's date and tells when it changes.
    CDayWatch *m_dayWatch = nullptr;
    // The keys that change the shown day; the picker keeps them while it has the focus.
    std::vector<QShortcut *> m_navigationKeys;
    // Wheel turns not yet adding up to a whole notch.
    int m_nWheelDelta = 0;

    // The tests reach the day watch to set its clock, start windows as on a
    // platform that cannot place them, and look at the parts a user sees.
    friend class MainWindowTest;
    friend class MainWindowParts;
};
