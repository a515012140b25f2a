// SPDX-License-Identifier: MIT
// The Moon Phase window.

#include "window/selenar_dlg.h"

#include "controls/about_dlg.h"
#include "controls/application_font_scope.h"
#include "controls/dialog_units.h"
#include "controls/simple_link.h"
#include "controls/styled_font.h"
#include "controls/web_pages.h"
#include "dates/date_formats.h"
#include "dates/local_day.h"
#include "picture/moon_image.h"
#include "res/app_icon.h"
#include "settings/settings_file.h"
#include "window/accessibility.h"
#include "window/date_picker.h"
#include "system_watch/day_watch.h"
#include "window/display_platform.h"
#include "window/main_template.h"
#include "window/picture_content.h"
#include "window/place_dialog.h"
#include "window/save_failure.h"
#include "system_watch/session_end.h"
#include "window/shown_day.h"
#include "window/sky_view_model.h"
#include "window/view_marker.h"
#include "window/window_keys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>

namespace {

// Pixels.
constexpr int MARKER_COMPACT_RISE = 29;
constexpr int COMPACT_HEIGHT_LOSS = 30;
constexpr int START_HEIGHT_LOSS = 50;

// The range of the shown day, from fields, with the time of day of both
// bounds; any time of day on those two days is inside.
constexpr int PICKER_MIN[6] = {1900, 1, 1, 12, 59, 59};
constexpr int PICKER_MAX[6] = {9999, 1, 1, 12, 59, 59};

OleDate FromFieldArray(const int (&f)[6])
{
    return OleDate::FromFields(f[0], f[1], f[2], f[3], f[4], f[5]);
}

// The application's icon, set once at start, spares every window decoding the
// images again; a window made without one builds its own.
QIcon WindowIcon()
{
    const QIcon shared = QApplication::windowIcon();
    return shared.isNull() ? AppIcon() : shared;
}

} // namespace

CSelenarDlg::CSelenarDlg(QWidget *parent)
    : CSelenarDlg(parent, PlatformPlacesWindows(QGuiApplication::platformName().toStdString()))
{
}

CSelenarDlg::CSelenarDlg(QWidget *parent, bool placesWindows)
    : QDialog(parent), m_place(placesWindows), m_hIcon(WindowIcon())
{
    setWindowTitle(QStringLiteral("Moon Phase"));
    // A normal window rather than a dialog: window managers and panels give it
    // a taskbar entry of its own and keep it in no special layer. Fixed size,
    // minimise but no maximise, a close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Before any control exists, so that each is born with it.
    setFont(DialogFont());
    setFixedSize(DluSize(TEMPLATE_WIDTH, TEMPLATE_HEIGHT));
    InstallAccessibility();

    // Listening before the settings folder is made: once the folder is there,
    // a signal to stop finds the window ready to save.
    m_sessionEnd = new CSessionEnd(this);
    // A logout that may still be cancelled keeps the choices; a signal to stop
    // ends the window as its close box does.
    connect(m_sessionEnd, &CSessionEnd::commitDataRequested, this, &CSelenarDlg::SaveWindowState);
    connect(m_sessionEnd, &CSessionEnd::stopRequested, this, &CSelenarDlg::OnOK);

    m_dayWatch = new CDayWatch(this);
    m_skyView = new CSkyViewModel(this);
    // While the sky view shows today it follows the clock.
    connect(m_skyView, &CSkyViewModel::clockTicked, this, &CSelenarDlg::GoToToday);
    m_day = new CShownDay(FromFieldArray(PICKER_MIN), FromFieldArray(PICKER_MAX),
                          ClockDate(m_dayWatch->NowSeconds()), this);
    {
        // Some controls lay out text once in the application's font before
        // their parent's reaches them: a line edit, such as the picker's, as
        // it is made, and a label that takes the focus, such as the links, as
        // it is polished. Made and polished while the dialog's font is lent,
        // they have the font system load no face that nothing shows. Menus,
        // tooltips and the About box come later and keep their own fonts.
        const CApplicationFontScope dialogFontForControls(font());
        CreateControls();
        ensurePolished();
    }
    // Tab reaches the links; a click leaves the focus where it was, so that
    // Enter after a click still closes the window. Given after the polish: a
    // label polished with a focus policy builds itself a text document, which
    // the links do not draw through.
    for (CSimpleLink *link : {m_linkPrev, m_linkToday, m_linkNext})
        link->setFocusPolicy(Qt::TabFocus);
    OnInitDialog();
}

CSelenarDlg::~CSelenarDlg() = default;

void CSelenarDlg::CreateControls()
{
    // Made in the order they stand on the screen, top to bottom and left to
    // right, which is also the order of Tab and of a screen reader.
    m_image = new CMoonImage(this);
    m_image->setGeometry(TemplateToPixels(IDC_MOON_IMAGE));

    m_linkPrev = new CSimpleLink(QStringLiteral("Prev"), this);
    m_linkPrev->setGeometry(TemplateToPixels(IDC_PREV));
    m_linkPrev->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_linkToday = new CSimpleLink(QStringLiteral("Today"), this);
    m_linkToday->setGeometry(TemplateToPixels(IDC_TODAY));
    m_linkToday->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_linkNext = new CSimpleLink(QStringLiteral("Next"), this);
    m_linkNext->setGeometry(TemplateToPixels(IDC_NEXT));
    m_linkNext->setAlignment(Qt::AlignRight | Qt::AlignTop);

    // It starts in the usual format, which most starts keep.
    m_picker = new CDatePicker(this);
    m_picker->setGeometry(TemplateToPixels(IDC_DATE_PICKER));
    m_picker->setDisplayFormat(QString::fromStdString(DateFormatPattern(DEFAULT_DATE_FORMAT, true)));
    m_picker->SetValue(m_day->Date());

    m_menuButton = new QPushButton(QStringLiteral("Menu"), this);
    m_menuButton->setGeometry(TemplateToPixels(IDC_MENU));
    // Not the window's default button: Enter elsewhere is OK, and only Enter
    // or Space on the button itself opens the menu (see keyPressEvent).
    m_menuButton->setAutoDefault(false);

    m_viewMarker = new CViewMarker(this);

    // Attached once placed: the picture and the labels take their layout from their size now.
    m_image->PreSubclassWindow();
    m_image->SetSettings(&m_settings);
    for (CSimpleLink *link : {m_linkPrev, m_linkToday, m_linkNext})
        link->PreSubclassWindow();

    connect(m_linkToday, &CSimpleLink::clicked, this, &CSelenarDlg::GoToToday);
    // A double click steps twice: once for its first click, once for its second.
    connect(m_linkNext, &CSimpleLink::clicked, m_day, [this] { m_day->Step(true); });
    connect(m_linkNext, &CSimpleLink::doubleClicked, m_day, [this] { m_day->Step(true); });
    connect(m_linkPrev, &CSimpleLink::clicked, m_day, [this] { m_day->Step(false); });
    connect(m_linkPrev, &CSimpleLink::doubleClicked, m_day, [this] { m_day->Step(false); });
    connect(m_picker, &QDateTimeEdit::dateTimeChanged, this, &CSelenarDlg::OnPickerChanged);
    connect(m_menuButton, &QPushButton::clicked, this, &CSelenarDlg::OnMenuButton);
    connect(m_viewMarker, &CViewMarker::clicked, this, [this] { OnCommand(IDM_VIEW_MODE); });
    connect(m_image, &CMoonImage::doubleClicked, this, &CSelenarDlg::GoToToday);
    connect(m_image, &CMoonImage::rightButtonReleased, this, &CSelenarDlg::OpenMenu);
    connect(m_image, &CMoonImage::dayStepRequested, m_day, &CShownDay::Step);

    // The picker and the picture show the shown day, whoever changed it. A day
    // the user is typing in the picker stays while the shown day keeps its
    // date (the clock's ticks move only its time of day): the typing is the
    // user's, and ends in a day of its own.
    connect(m_day, &CShownDay::changed, this, [this] {
        if (m_picker->IsBeingEdited() && CalendarDay(m_picker->Value()) == CalendarDay(m_day->Date()))
            return;
        m_picker->SetValue(m_day->Date());
    });
    connect(m_day, &CShownDay::changed, this, &CSelenarDlg::ShowPicture);

    AddHelpKey(this);
    CreateKeys();
    m_content = new CPictureContent(m_image, m_skyView, [this] { return m_dayWatch->NowSeconds(); }, this);
    connect(m_dayWatch, &CDayWatch::dayChanged, this, &CSelenarDlg::OnDateChanged);
    connect(m_dayWatch, &CDayWatch::zoneChanged, this, &CSelenarDlg::OnZoneChanged);
}

void CSelenarDlg::AddHelpKey(QWidget *window)
{
    // F1 opens the help page whenever the gadget is active. The pop-up menus
    // take the keys while they are open, so a shortcut of this window alone
    // would miss them; a modal box blocks this window's shortcuts, so it gets
    // its own.
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), window);
    help->setContext(Qt::ApplicationShortcut);
    connect(help, &QShortcut::activated, this, [this] { OnCommand(IDM_HELP_TOPICS); });
}

void CSelenarDlg::OnInitDialog()
{
    setWindowIcon(m_hIcon);

    m_rcWindow = QRect(pos(), size());
    m_nFullHeight = height();

    m_rcMarkerUp = QRect(TemplateToPixels(IDC_VIEW_MARKER).topLeft(), QSize(MARKER_WIDTH, MARKER_HEIGHT));
    m_rcMarkerDown = m_rcMarkerUp.translated(0, -MARKER_COMPACT_RISE);

    // Shown only until the stored view sets the height, but the view records
    // the window's rectangle first: a window centred at start is centred with
    // this height, as it always has been.
    SetWindowHeight(m_nFullHeight - START_HEIGHT_LOSS);

    if (!LoadSettings(m_settings))
        ApplyDefaultSettings(m_settings);
    m_skyView->Load(stderr);
    BuildMenus();
    ApplySettings(m_settings);

    m_linkPrev->SetTipText(QStringLiteral("Previous Day"));
    m_linkNext->SetTipText(QStringLiteral("Next Day"));
    m_linkToday->SetTipText(QStringLiteral("Go to Today"));

    m_picker->SetRange(m_day->First(), m_day->Last());

    // The "Menu" button, unless the compact view hides it: a hidden button
    // would still take the keys.
    if (m_settings.bFullView)
        m_menuButton->setFocus();
    else
        setFocus();

    // The sky view, when it is on, looks its place up now; the mean month's
    // picture needs none until its tooltip shows.
    if (m_skyView->IsOn())
        ShowSkyChoices();
    else
        ShowPicture();
}

void CSelenarDlg::ApplySettings(AppSettings &settings)
{
    // A file of an older version is read as it is and written back as ours.
    settings.nVersion = SETTINGS_VERSION;

    // Each stored choice is shown by the same code its command runs, given
    // the stored value itself.
    ShowView(settings.bFullView);
    SetDateFormat(settings.nDateFormat);
    m_menu->ShowHemisphere(settings.bNorthern);

    m_rcWindow.moveTopLeft(m_place.Restore(settings, m_rcWindow));
    SetWindowHeight(settings.bFullView ? m_nFullHeight : m_nFullHeight - COMPACT_HEIGHT_LOSS);
}

void CSelenarDlg::SetWindowHeight(int height)
{
    setFixedSize(m_rcWindow.width(), height);
    move(m_rcWindow.topLeft());
}

void CSelenarDlg::ToggleView()
{
    ShowView(!m_settings.bFullView);
}

void CSelenarDlg::ShowView(bool fullView)
{
    m_settings.bFullView = fullView;
    m_menu->ShowView(fullView);

    // The focus leaves the controls that hide for the window itself, as at a
    // compact start: a hidden button would still take Space.
    const QWidget *focused = focusWidget();
    const auto holds = [focused](const QWidget *control) {
        return focused != nullptr && (focused == control || control->isAncestorOf(focused));
    };
    if (!fullView && (holds(m_picker) || holds(m_menuButton)))
        setFocus();
    m_picker->setVisible(fullView);
    m_menuButton->setVisible(fullView);

    m_rcWindow = QRect(pos(), size());
    SetWindowHeight(fullView ? m_nFullHeight : m_nFullHeight - COMPACT_HEIGHT_LOSS);
    m_viewMarker->ShowView(fullView, fullView ? m_rcMarkerUp : m_rcMarkerDown);
}

void CSelenarDlg::BuildMenus()
{
    m_menu = new CMainMenu(this);
    connect(m_menu, &CMainMenu::command, this, &CSelenarDlg::OnCommand);
    // The format items show the shown day in each format.
    connect(m_day, &CShownDay::changed, this, &CSelenarDlg::RefreshFormatLabels);
    RefreshFormatLabels();
}

void CSelenarDlg::RefreshFormatLabels()
{
    m_menu->ShowDay(m_day->Date());
    m_menu->ShowFormat(m_settings.nDateFormat);
}

void CSelenarDlg::OnCommand(int id)
{
    switch (id) {
    case IDM_VIEW_MODE:
        ToggleView();
        break;
    case IDM_CLOSE:
        OnOK();
        break;
    case IDM_HELP_TOPICS:
        QDesktopServices::openUrl(QUrl(HelpPageAddress()));
        break;
    case IDM_LATEST_VERSION:
    case IDM_HOME_PAGE:
        QDesktopServices::openUrl(QUrl(ProductPageAddress()));
        break;
    case IDM_CONTACT_FORM:
        QDesktopServices::openUrl(QUrl(ContactFormAddress()));
        break;
    case IDM_ABOUT:
    {
        CAboutDlg about(this);
        ExecModal(about);
        break;
    }
    case IDM_NORTHERN:
        SetHemisphere(true);
        break;
    case IDM_SOUTHERN:
        SetHemisphere(false);
        break;
    case IDM_SKY:
        m_skyView->SetOn(!m_skyView->IsOn());
        ShowSkyChoices();
        break;
    case IDM_PLACE:
        ChoosePlace();
        break;
    default:
        if (id >= IDM_FORMAT_FIRST && id <= IDM_FORMAT_LAST)
            SetDateFormat(id - IDM_FORMAT_FIRST);
        break;
    }
}

void CSelenarDlg::SetDateFormat(int index)
{
    m_settings.nDateFormat = index;
    m_menu->ShowFormat(index);
    m_content->Tip(m_day->Date(), index);
    // Only the display changes; the shown day and the picture stay as they are.
    m_picker->SetPattern(QString::fromStdString(DateFormatPattern(index, true)));
}

void CSelenarDlg::SetHemisphere(bool northern)
{
    if (m_settings.bNorthern == northern)
        return;
    m_settings.bNorthern = northern;
    m_menu->ShowHemisphere(northern);
    m_content->Mirror(m_day->Date(), northern);
}

void CSelenarDlg::ShowSkyChoices()
{
    m_menu->ShowSky(m_skyView->IsOn(), m_skyView->IsOn() && m_skyView->Place().has_value());
    ShowPicture();
}

void CSelenarDlg::ChoosePlace()
{
    CPlaceDlg place(m_skyView->ChosenPlaceText(), this);
    if (ExecModal(place) != QDialog::Accepted)
        return;
    m_skyView->ChoosePlace(place.Chosen());
    ShowSkyChoices();
}

int CSelenarDlg::ExecModal(QDialog &dialog)
{
    AddHelpKey(&dialog);
    return dialog.exec();
}

void CSelenarDlg::OpenMenu(const QPoint &globalPos)
{
    m_menu->Exec(globalPos);
}

void CSelenarDlg::OnMenuButton()
{
    OpenMenu(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
}

void CSelenarDlg::OpenMenuFromKeyboard()
{
    // Where the picture starts, which both views show.
    OpenMenu(m_image->mapToGlobal(QPoint(0, 0)));
}

void CSelenarDlg::OnPickerChanged()
{
    // The picker's range is the shown day's, so it is refused only by a value
    // without calendar fields; the picker then shows the day again.
    if (!m_day->Set(m_picker->Value()))
        m_picker->SetValue(m_day->Date());
}

void CSelenarDlg::ShowPicture()
{
    m_content->Show(m_day->Date(), m_settings.bNorthern, m_settings.nDateFormat);
}

void CSelenarDlg::GoToToday()
{
    m_day->Today(OleDate::FromTime(m_dayWatch->NowSeconds()));
}

void CSelenarDlg::OnDateChanged(const std::chrono::year_month_day &previous)
{
    // A day shown as today moves on with the date; any other stays, and only
    // its "Future" or "History" may have to change.
    if (CalendarDay(m_day->Date()) == previous) {
        GoToToday();
        return;
    }
    m_image->update();
    m_content->Describe();
}

void CSelenarDlg::OnZoneChanged(const std::optional<std::chrono::year_month_day> &previous)
{
    // The time zone's place and the moonrise line were the old zone's, and a
    // day shown as today holds the old zone's time of day: today is drawn
    // again for the present instant.
    m_skyView->ForgetPlace();
    if (previous && CalendarDay(m_day->Date()) == *previous)
        GoToToday();
    else
        ShowPicture();
}

void CSelenarDlg::CreateKeys()
{
    m_keys = new CWindowKeys(this, m_picker);
    connect(m_keys, &CWindowKeys::dayStepRequested, m_day, &CShownDay::Step);
    connect(m_keys, &CWindowKeys::lunationStepRequested, m_day, &CShownDay::StepLunation);
    connect(m_keys, &CWindowKeys::todayRequested, this, &CSelenarDlg::GoToToday);
    connect(m_keys, &CWindowKeys::viewToggleRequested, this, [this] { OnCommand(IDM_VIEW_MODE); });
    connect(m_keys, &CWindowKeys::menuRequested, this, &CSelenarDlg::OpenMenuFromKeyboard);
}

bool CSelenarDlg::event(QEvent *event)
{
    // Cheap insurance beside the midnight alarm: whenever the window comes
    // back into view the date is checked again.
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
        m_dayWatch->Check();
    return QDialog::event(event);
}

void CSelenarDlg::SaveWindowState()
{
    // The one place the window saves: at its close box, at "Close" and Enter,
    // and when the session ends.
    m_place.Record(m_settings, pos());
    SaveAndReport(m_settings);
    m_skyView->Save();
}

void CSelenarDlg::OnOK()
{
    SaveWindowState();
    QDialog::accept();
}

void CSelenarDlg::accept()
{
    OnOK();
}

void CSelenarDlg::keyPressEvent(QKeyEvent *event)
{
    // Enter is the window's OK wherever the focus is, in the compact view too;
    // on the "Menu" button it presses the button, as Space does, and a focused
    // link takes it itself.
    if (!IsPlainEnter(*event)) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (focusWidget() == m_menuButton && m_menuButton->isVisible())
        m_menuButton->click();
    else
        accept();
}

void CSelenarDlg::contextMenuEvent(QContextMenuEvent *event)
{
    // A context-menu request from the keyboard that no control took.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        OpenMenuFromKeyboard();
        return;
    }
    QDialog::contextMenuEvent(event);
}

void CSelenarDlg::closeEvent(QCloseEvent *event)
{
    SaveWindowState();
    QDialog::closeEvent(event);
}
