// SPDX-License-Identifier: MIT
// The Moon Phase window: the layout of its controls, and the wiring between
// the shown day, the menu, the stored choices and the window's place.
#pragma once

#include "dates/ole_date.h"
#include "settings/app_settings.h"
#include "window/main_menu.h"
#include "window/window_place.h"

#include <QDialog>
#include <QIcon>
#include <QRect>

#include <chrono>

class CDatePicker;
class CDayWatch;
class CMoonImage;
class CPictureContent;
class CSkyViewModel;
class CSessionEnd;
class CShownDay;
class CSimpleLink;
class CViewMarker;
class CWindowKeys;
class QPushButton;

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

    // Every menu command goes through here.
    void OnCommand(int id);

    void ToggleView();
    void GoToToday();
    void RefreshFormatLabels();

    // Opens the menu with its top-left corner at a screen position.
    void OpenMenu(const QPoint &globalPos);

public slots:
    // Enter and the menu's "Close": keep the position and the choices, then end.
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    CSelenarDlg(QWidget *parent, bool placesWindows);

    void CreateControls();
    void AddHelpKey(QWidget *window);
    void OnInitDialog();
    void ApplySettings(AppSettings &settings);
    void BuildMenus();
    void OnOK();
    void SaveWindowState();

    void ShowView(bool fullView);
    void SetDateFormat(int index);
    void SetHemisphere(bool northern);
    void ShowSkyChoices();
    void ChoosePlace();
    // A modal box of the window's, F1 working in it too.
    int ExecModal(QDialog &dialog);
    void OnMenuButton();
    void OpenMenuFromKeyboard();
    void OnPickerChanged();
    void ShowPicture();
    void OnDateChanged(const std::chrono::year_month_day &previous);
    void OnZoneChanged(const std::optional<std::chrono::year_month_day> &previous);
    void CreateKeys();
    void SetWindowHeight(int height);

    // Members the window's original design names keep their names; those
    // added here follow the same rule: a type prefix for plain values (n an
    // int, rc a rectangle, h the icon), none for objects and controls.
    CWindowPlace m_place;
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
    CDatePicker *m_picker = nullptr;
    QPushButton *m_menuButton = nullptr;
    CViewMarker *m_viewMarker = nullptr;
    CMainMenu *m_menu = nullptr;
    // The day every control shows.
    CShownDay *m_day = nullptr;
    // Knows today's date and tells when it changes.
    CDayWatch *m_dayWatch = nullptr;
    // Tells when the system ends the session or asks the program to stop.
    CSessionEnd *m_sessionEnd = nullptr;
    CWindowKeys *m_keys = nullptr;
    // The sky view's choices and figures, and what the picture says.
    CSkyViewModel *m_skyView = nullptr;
    CPictureContent *m_content = nullptr;

    // The tests reach the day watch to set its clock, start windows as on a
    // platform that cannot place them, and look at the parts a user sees.
    friend class MainWindowTest;
    friend class MainWindowParts;
};
