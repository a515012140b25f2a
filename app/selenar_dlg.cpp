// SPDX-License-Identifier: MIT
// The Moon Phase window.

#include "app/selenar_dlg.h"

#include "app/accessibility.h"
#include "app/day_watch.h"
#include "app/display_platform.h"
#include "app/local_day.h"
#include "controls/about_dlg.h"
#include "controls/dialog_units.h"
#include "controls/simple_link.h"
#include "controls/styled_font.h"
#include "controls/web_pages.h"
#include "lunar/moon.h"
#include "lunar/moon_texts.h"
#include "picture/moon_image.h"
#include "res/app_icon.h"
#include "settings/settings_file.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

namespace {

// The window's template, in dialog units: its size and each control's place.
constexpr int TEMPLATE_WIDTH = 99;
constexpr int TEMPLATE_HEIGHT = 135;
struct TemplateRect
{
    int x, y, width, height;
};
constexpr TemplateRect IDC_TODAY = {36, 101, 26, 9};
constexpr TemplateRect IDC_DATE_PICKER = {5, 112, 62, 15};
constexpr TemplateRect IDC_MOON_IMAGE = {4, 3, 91, 97};
constexpr TemplateRect IDC_MENU = {70, 112, 24, 15};
constexpr TemplateRect IDC_NEXT = {69, 101, 25, 9};
constexpr TemplateRect IDC_PREV = {5, 100, 24, 9};
// Only the top-left corner of the view marker is used: it places the triangle.
constexpr TemplateRect IDC_VIEW_MARKER = {46, 129, 7, 6};

// Pixels.
constexpr int MARKER_WIDTH = 8;
constexpr int MARKER_HEIGHT = 4;
constexpr int MARKER_COMPACT_RISE = 29;
constexpr int COMPACT_HEIGHT_LOSS = 30;
constexpr int START_HEIGHT_LOSS = 50;
constexpr int MARKER_REPAINT_MARGIN = 5;

// The picker's range, from fields, with the time of day of both bounds.
// The picker compares whole days only (see WholeDaysOfBounds).
constexpr int PICKER_MIN[6] = {1900, 1, 1, 12, 59, 59};
constexpr int PICKER_MAX[6] = {9999, 1, 1, 12, 59, 59};

// A lunation is 29 or 30 whole days, whichever lands on the same phase.
constexpr double LUNATION_SHORT_DAYS = 29.0;
constexpr double LUNATION_LONG_DAYS = 30.0;

// Toggles the view as the triangle does, which the mouse alone can reach.
constexpr QKeyCombination VIEW_TOGGLE_KEY = Qt::CTRL | Qt::Key_M;

const char PICTURE_ACCESSIBLE_NAME[] = "Moon phase";

QRect TemplateToPixels(const TemplateRect &rc)
{
    return DluRect(rc.x, rc.y, rc.width, rc.height);
}

OleDate FromFieldArray(const int (&f)[6])
{
    return OleDate::FromFields(f[0], f[1], f[2], f[3], f[4], f[5]);
}

// The picker carries wall-clock fields in UTC so that no daylight-saving rule
// can shift or refuse them.
std::optional<QDateTime> PickerValue(const OleDate &date)
{
    OleDateFields f;
    if (date.status != OleDateStatus::Valid || !date.ToFields(f))
        return std::nullopt;
    return QDateTime(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second), Qt::UTC);
}

struct PickerRange
{
    QDateTime first;
    QDateTime last;
};

// The first and the last moment of the bounds' days. The picker carries the
// time of day of the start or of the last "Today"; were it compared with the
// bounds' own time, a morning could never reach the first day and an
// afternoon never the last.
PickerRange WholeDaysOfBounds()
{
    const QDate firstDay = PickerValue(FromFieldArray(PICKER_MIN))->date();
    const QDate lastDay = PickerValue(FromFieldArray(PICKER_MAX))->date();
    return {QDateTime(firstDay, QTime(0, 0), Qt::UTC), QDateTime(lastDay, QTime(23, 59, 59, 999), Qt::UTC)};
}

} // namespace

bool IsOnDesktop(const QPoint &point)
{
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->geometry();
    return IsOnDesktop(point, screens);
}

bool IsOnDesktop(const QPoint &point, const QList<QRect> &screens)
{
    return std::any_of(screens.begin(), screens.end(),
                       [&point](const QRect &screen) { return screen.contains(point); });
}

QPoint CentredOrigin(const QRect &window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return CentredOrigin(window, screen != nullptr ? screen->geometry() : QRect());
}

QPoint CentredOrigin(const QRect &window, const QRect &primaryScreen)
{
    return primaryScreen.topLeft() + QPoint(primaryScreen.width() / 2 - window.width() / 2,
                                            primaryScreen.height() / 2 - window.height() / 2);
}

namespace {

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
    : QDialog(parent), m_bPlacesWindows(placesWindows), m_hIcon(WindowIcon())
{
    setWindowTitle(QStringLiteral("Moon Phase"));
    // A normal window rather than a dialog: window managers and panels give it
    // a taskbar entry of its own and keep it in no special layer. Fixed size,
    // minimise but no maximise, a close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(DialogFont());
    setFixedSize(DluSize(TEMPLATE_WIDTH, TEMPLATE_HEIGHT));
    InstallAccessibility();
    CreateControls();
    OnInitDialog();
}

CSelenarDlg::~CSelenarDlg()
{
    // Hiding the dialog on its way out moves the focus, after the keys are gone.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void CSelenarDlg::CreateControls()
{
    // Created in the template's order, which is also the tab order.
    m_linkToday = new CSimpleLink(QStringLiteral("Today"), this);
    m_linkToday->setGeometry(TemplateToPixels(IDC_TODAY));
    m_linkToday->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // A new picker shows the current local date and time.
    // It starts in the usual format, which most starts keep.
    m_picker = new QDateTimeEdit(this);
    m_picker->setGeometry(TemplateToPixels(IDC_DATE_PICKER));
    m_picker->setCalendarPopup(false);
    m_picker->setTimeSpec(Qt::UTC);
    m_picker->setDisplayFormat(QString::fromStdString(DateFormatPattern(DEFAULT_DATE_FORMAT, true)));
    if (const auto now = PickerValue(OleDate::Now()))
        m_picker->setDateTime(*now);

    m_image = new CMoonImage(this);
    m_image->setGeometry(TemplateToPixels(IDC_MOON_IMAGE));

    m_menuButton = new QPushButton(QStringLiteral("Menu"), this);
    m_menuButton->setGeometry(TemplateToPixels(IDC_MENU));
    // Not the window's default button: Enter elsewhere is OK, and only Enter
    // or Space on the button itself opens the menu (see keyPressEvent).
    m_menuButton->setAutoDefault(false);

    m_linkNext = new CSimpleLink(QStringLiteral("Next"), this);
    m_linkNext->setGeometry(TemplateToPixels(IDC_NEXT));
    m_linkNext->setAlignment(Qt::AlignRight | Qt::AlignTop);

    m_linkPrev = new CSimpleLink(QStringLiteral("Prev"), this);
    m_linkPrev->setGeometry(TemplateToPixels(IDC_PREV));
    m_linkPrev->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Attached once placed: the picture and the labels take their layout from their size now.
    m_image->PreSubclassWindow();
    m_image->SetSettings(&m_settings);
    m_linkToday->PreSubclassWindow();
    m_linkPrev->PreSubclassWindow();
    m_linkNext->PreSubclassWindow();

    connect(m_linkToday, &CSimpleLink::clicked, this, &CSelenarDlg::GoToToday);
    // A double click steps twice: once for its first click, once for its second.
    connect(m_linkNext, &CSimpleLink::clicked, this, [this] { StepDay(true); });
    connect(m_linkNext, &CSimpleLink::doubleClicked, this, [this] { StepDay(true); });
    connect(m_linkPrev, &CSimpleLink::clicked, this, [this] { StepDay(false); });
    connect(m_linkPrev, &CSimpleLink::doubleClicked, this, [this] { StepDay(false); });
    connect(m_picker, &QDateTimeEdit::dateTimeChanged, this, &CSelenarDlg::OnPickerChanged);
    connect(m_menuButton, &QPushButton::clicked, this, &CSelenarDlg::OnMenuButton);
    connect(m_image, &CMoonImage::doubleClicked, this, &CSelenarDlg::GoToToday);
    connect(m_image, &CMoonImage::rightButtonReleased, this, &CSelenarDlg::OpenMenu);
    // Start benchmarks time a whole run up to the first frame: leave right
    // after it, saving nothing. Queued, so the frame reaches the screen first.
    if (qEnvironmentVariable("SELENAR_EXIT_AFTER_FIRST_FRAME") == QLatin1String("1"))
        connect(m_image, &CMoonImage::firstFramePainted, this, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);

    AddHelpKey(this);
    CreateKeys();
    m_dayWatch = new CDayWatch(this);
    connect(m_dayWatch, &CDayWatch::dayChanged, this, &CSelenarDlg::OnDayChanged);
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

    SetWindowHeight(m_nFullHeight - START_HEIGHT_LOSS);

    if (!LoadSettings(m_settings))
        ApplyDefaultSettings(m_settings);
    BuildMenus();
    ApplySettings(m_settings);

    m_linkPrev->SetTipText(QStringLiteral("Previous Day"));
    m_linkNext->SetTipText(QStringLiteral("Next Day"));
    m_linkToday->SetTipText(QStringLiteral("Go to Today"));

    {
        const QSignalBlocker blocker(m_picker);
        const PickerRange range = WholeDaysOfBounds();
        m_picker->setDateTimeRange(range.first, range.last);
    }

    // The "Menu" button, unless the compact view hides it: a hidden button
    // would still take the keys.
    if (m_settings.bFullView)
        m_menuButton->setFocus();
    else
        setFocus();

    m_image->setAccessibleName(QString::fromLatin1(PICTURE_ACCESSIBLE_NAME));
    UpdatePictureDescription();
    UpdatePictureTip();
}

void CSelenarDlg::ApplySettings(AppSettings &settings)
{
    if (settings.nVersion != SETTINGS_VERSION)
        settings.nVersion = SETTINGS_VERSION;

    // Each stored choice is re-issued as the command a user would give, so that
    // one piece of code sets the state, the menu and the layout.
    settings.bFullView = !settings.bFullView;
    OnCommand(IDM_VIEW_MODE);

    // Only the ten format commands are re-issued: a stored index outside them
    // must not turn into some other command of the menu.
    const int format = settings.nDateFormat;
    if (format >= 0 && format <= IDM_FORMAT_LAST - IDM_FORMAT_FIRST)
        OnCommand(IDM_FORMAT_FIRST + format);
    else
        SetDateFormat(format);

    const bool northern = settings.bNorthern;
    settings.bNorthern = !northern;
    OnCommand(northern ? IDM_NORTHERN : IDM_SOUTHERN);

    // Where the compositor places the window, the stored place is kept as it was.
    if (m_bPlacesWindows && !IsOnDesktop(QPoint(settings.nLeft, settings.nTop))) {
        const QPoint centred = CentredOrigin(m_rcWindow);
        settings.nLeft = centred.x();
        settings.nTop = centred.y();
    }
    m_rcWindow.moveTopLeft(QPoint(settings.nLeft, settings.nTop));
    SetWindowHeight(settings.bFullView ? m_nFullHeight : m_nFullHeight - COMPACT_HEIGHT_LOSS);
}

void CSelenarDlg::SetWindowHeight(int height)
{
    setFixedSize(m_rcWindow.width(), height);
    move(m_rcWindow.topLeft());
}

void CSelenarDlg::ToggleView()
{
    m_settings.bFullView = !m_settings.bFullView;
    const bool full = m_settings.bFullView;
    MenuAction(IDM_VIEW_MODE)->setText(full ? QStringLiteral("Compact") : QStringLiteral("Full"));
    m_picker->setVisible(full);
    m_menuButton->setVisible(full);

    m_rcWindow = QRect(pos(), size());
    SetWindowHeight(full ? m_nFullHeight : m_nFullHeight - COMPACT_HEIGHT_LOSS);

    // The old triangle goes, the new one is drawn.
    update(QRect(0, m_rcMarkerDown.top() - MARKER_REPAINT_MARGIN, width(), height()));
}

QAction *CSelenarDlg::AddCommand(int id, const QString &label, bool checkable)
{
    auto *action = new QAction(label, this);
    action->setCheckable(checkable);
    m_commands[id] = action;
    connect(action, &QAction::triggered, this, [this, action, id] {
        // The window keeps the check marks itself, so undo the toggle the
        // action made of its own accord before the command decides.
        if (action->isCheckable())
            action->setChecked(!action->isChecked());
        OnCommand(id);
    });
    return action;
}

QAction *CSelenarDlg::MenuAction(int id) const
{
    const auto it = m_commands.find(id);
    return it != m_commands.end() ? it->second : nullptr;
}

void CSelenarDlg::BuildMenus()
{
    // The items, with their labels and checks, exist from the start; the
    // pop-up windows that show them are made when the menu is first opened.
    AddCommand(IDM_NORTHERN, QStringLiteral("Northern"), true);
    AddCommand(IDM_SOUTHERN, QStringLiteral("Southern"), true);
    ShowAsRadioGroup(IDM_NORTHERN, IDM_SOUTHERN);

    AddCommand(IDM_HELP_TOPICS, QStringLiteral("Help Topics      F1"));
    AddCommand(IDM_LATEST_VERSION, QStringLiteral("Latest Version"));
    AddCommand(IDM_HOME_PAGE, QStringLiteral("Home page"));
    AddCommand(IDM_CONTACT_FORM, QStringLiteral("Contact form"));
    AddCommand(IDM_ABOUT, QStringLiteral("About..."));

    for (int index = 0; index < DATE_FORMAT_COUNT; ++index)
        AddCommand(IDM_FORMAT_FIRST + index, QString::fromStdString(DateFormatPattern(index, true)), true);
    ShowAsRadioGroup(IDM_FORMAT_FIRST, IDM_FORMAT_FIRST + DATE_FORMAT_COUNT - 1);
    RefreshFormatLabels();

    AddCommand(IDM_VIEW_MODE, m_settings.bFullView ? QStringLiteral("Compact") : QStringLiteral("Full"));
    AddCommand(IDM_CLOSE, QStringLiteral("Close"));
}

void CSelenarDlg::ShowAsRadioGroup(int first, int last)
{
    // The group gives the items radio marks; "optional" lets a stored format
    // without an item leave them all unchecked. The window still sets every
    // check itself.
    auto *group = new QActionGroup(this);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int id = first; id <= last; ++id)
        group->addAction(MenuAction(id));
}

QMenu *CSelenarDlg::MainMenu()
{
    if (m_menuMain != nullptr)
        return m_menuMain;

    m_menuHemisphere = new QMenu(QStringLiteral("Hemisphere"), this);
    m_menuHemisphere->addActions({MenuAction(IDM_NORTHERN), MenuAction(IDM_SOUTHERN)});

    m_menuHelp = new QMenu(QStringLiteral("Help"), this);
    m_menuHelp->addActions({MenuAction(IDM_HELP_TOPICS), MenuAction(IDM_LATEST_VERSION),
                            MenuAction(IDM_HOME_PAGE), MenuAction(IDM_CONTACT_FORM)});
    m_menuHelp->addSeparator();
    m_menuHelp->addAction(MenuAction(IDM_ABOUT));

    m_menuFormat = new QMenu(QStringLiteral("Time Format"), this);
    for (int index = 0; index < DATE_FORMAT_COUNT; ++index)
        m_menuFormat->addAction(MenuAction(IDM_FORMAT_FIRST + index));

    m_menuMain = new QMenu(this);
    m_menuMain->addAction(MenuAction(IDM_VIEW_MODE));
    m_menuMain->addSeparator();
    m_menuMain->addMenu(m_menuFormat);
    m_menuMain->addMenu(m_menuHemisphere);
    m_menuMain->addSeparator();
    m_menuMain->addMenu(m_menuHelp);
    m_menuMain->addSeparator();
    m_menuMain->addAction(MenuAction(IDM_CLOSE));
    return m_menuMain;
}

QMenu *CSelenarDlg::FormatMenu()
{
    MainMenu();
    return m_menuFormat;
}

QMenu *CSelenarDlg::HemisphereMenu()
{
    MainMenu();
    return m_menuHemisphere;
}

QMenu *CSelenarDlg::HelpMenu()
{
    MainMenu();
    return m_menuHelp;
}

void CSelenarDlg::RefreshFormatLabels()
{
    const OleDate shown = ReadPicker();
    for (int index = 0; index < DATE_FORMAT_COUNT; ++index) {
        MenuAction(IDM_FORMAT_FIRST + index)
            ->setText(QString::fromStdString(shown.Format(DateFormatPattern(index, false))));
    }
    CheckMenuRadioItem(IDM_FORMAT_FIRST, IDM_FORMAT_FIRST + DATE_FORMAT_COUNT - 1,
                       IDM_FORMAT_FIRST + m_settings.nDateFormat);
}

void CSelenarDlg::CheckMenuRadioItem(int first, int last, int id)
{
    for (int item = first; item <= last; ++item) {
        if (QAction *action = MenuAction(item))
            action->setChecked(item == id);
    }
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
        OpenWebPage(HelpPageAddress());
        break;
    case IDM_LATEST_VERSION:
    case IDM_HOME_PAGE:
        OpenWebPage(ProductPageAddress());
        break;
    case IDM_CONTACT_FORM:
        OpenWebPage(ContactFormAddress());
        break;
    case IDM_ABOUT:
        ShowAboutBox();
        break;
    case IDM_NORTHERN:
        SetHemisphere(true);
        break;
    case IDM_SOUTHERN:
        SetHemisphere(false);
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
    CheckMenuRadioItem(IDM_FORMAT_FIRST, IDM_FORMAT_LAST, IDM_FORMAT_FIRST + index);
    UpdatePictureTip();
    // Only the display changes; the shown day and the picture stay as they are.
    // A format without time fields would drop the time of day the picker
    // carries, so the value is put back.
    const QString pattern = QString::fromStdString(DateFormatPattern(index, true));
    if (m_picker->displayFormat() == pattern)
        return;
    const QSignalBlocker blocker(m_picker);
    const QDateTime shown = m_picker->dateTime();
    m_picker->setDisplayFormat(pattern);
    m_picker->setDateTime(shown);
}

void CSelenarDlg::SetHemisphere(bool northern)
{
    if (m_settings.bNorthern == northern)
        return;
    m_settings.bNorthern = northern;
    CheckMenuRadioItem(IDM_NORTHERN, IDM_SOUTHERN, northern ? IDM_NORTHERN : IDM_SOUTHERN);
    m_image->repaint();
    // The lines say the same from either hemisphere; the image is mirrored.
    UpdatePictureDescription();
    QAccessibleEvent mirrored(m_image, QAccessible::VisibleDataChanged);
    QAccessible::updateAccessibility(&mirrored);
}

void CSelenarDlg::OpenWebPage(const QString &address)
{
    QDesktopServices::openUrl(QUrl(address));
}

void CSelenarDlg::ShowAboutBox()
{
    CAboutDlg about(this);
    AddHelpKey(&about);
    about.exec();
}

void CSelenarDlg::OpenMenu(const QPoint &globalPos)
{
    MainMenu()->exec(globalPos);
}

void CSelenarDlg::OnMenuButton()
{
    OpenMenu(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
}

OleDate CSelenarDlg::ReadPicker() const
{
    const QDateTime value = m_picker->dateTime();
    if (!value.isValid())
        return OleDate{0.0, OleDateStatus::Invalid};
    const QDate day = value.date();
    const QTime time = value.time();
    return OleDate::FromFields(day.year(), day.month(), day.day(), time.hour(), time.minute(),
                               time.second());
}

bool CSelenarDlg::WritePicker(const OleDate &date)
{
    const auto value = PickerValue(date);
    // Like the native control, refuse rather than clamp what lies outside the range.
    // The range covers whole days, so any time of day on an end day passes.
    if (!value || *value < m_picker->minimumDateTime() || *value > m_picker->maximumDateTime())
        return false;
    // The picker tells its owner only of the user's own changes.
    const QSignalBlocker blocker(m_picker);
    m_picker->setDateTime(*value);
    return true;
}

void CSelenarDlg::ShowDate(const OleDate &date)
{
    m_image->SetDate(date);
    m_image->repaint();
    UpdatePictureDescription();
    UpdatePictureTip();
}

void CSelenarDlg::OnPickerChanged()
{
    ShowDate(ReadPicker());
    RefreshFormatLabels();
}

void CSelenarDlg::GoToDay(const OleDate &date)
{
    // The picture shows the day even where the picker refuses it; the menu
    // follows the picker.
    WritePicker(date);
    ShowDate(date);
    RefreshFormatLabels();
}

void CSelenarDlg::GoToToday()
{
    GoToDay(OleDate::FromTime(m_dayWatch->NowSeconds()));
}

void CSelenarDlg::StepDay(bool forward)
{
    OleDate date = ReadPicker();
    if (forward)
        date.AddDays(1.0);
    else
        date.SubtractDays(1.0);
    GoToDay(date);
}

void CSelenarDlg::StepLunation(bool forward)
{
    const OleDate shown = ReadPicker();
    const auto step = [&shown, forward](double days) {
        OleDate date = shown;
        return forward ? date.AddDays(days) : date.SubtractDays(days);
    };
    const OleDate shortStep = step(LUNATION_SHORT_DAYS);
    GoToDay(PhaseIndex(shortStep) == PhaseIndex(shown) ? shortStep : step(LUNATION_LONG_DAYS));
}

void CSelenarDlg::OnDayChanged(const std::chrono::year_month_day &previous)
{
    // A day shown as today moves on with the date; any other stays, and only
    // its "Future" or "History" may have to change.
    if (CalendarDay(m_image->Date()) == previous) {
        GoToToday();
        return;
    }
    m_image->update();
    UpdatePictureDescription();
}

void CSelenarDlg::UpdatePictureDescription()
{
    // The three lines as the picture writes them; the setter tells assistive
    // technology when they differ.
    const OleDate &shown = m_image->Date();
    const OleDate today = OleDate::FromTime(m_dayWatch->NowSeconds());
    QStringList lines;
    for (const std::string &line : PictureLines(shown, today))
        lines.append(QString::fromStdString(line));
    m_image->setAccessibleDescription(lines.join(QLatin1Char('\n')));
}

void CSelenarDlg::UpdatePictureTip()
{
    // What comes next after the shown day, written in the chosen date format.
    QStringList lines;
    for (const std::string &line : NextPhaseLines(m_image->Date(), m_settings.nDateFormat))
        lines.append(QString::fromStdString(line));
    m_image->setToolTip(lines.join(QLatin1Char('\n')));
}

void CSelenarDlg::CreateKeys()
{
    const struct
    {
        QKeyCombination key;
        std::function<void()> action;
    } navigation[] = {
        {Qt::Key_Left, [this] { StepDay(false); }},
        {Qt::Key_Right, [this] { StepDay(true); }},
        {Qt::Key_PageUp, [this] { StepLunation(false); }},
        {Qt::Key_PageDown, [this] { StepLunation(true); }},
        {Qt::Key_Home, [this] { GoToToday(); }},
    };
    for (const auto &entry : navigation) {
        auto *shortcut = new QShortcut(QKeySequence(entry.key), this);
        connect(shortcut, &QShortcut::activated, this, entry.action);
        m_navigationKeys.push_back(shortcut);
    }
    // The picker uses the same keys on its own fields.
    connect(qApp, &QApplication::focusChanged, this, &CSelenarDlg::EnableNavigationKeys);

    auto *viewToggle = new QShortcut(QKeySequence(VIEW_TOGGLE_KEY), this);
    connect(viewToggle, &QShortcut::activated, this, [this] { OnCommand(IDM_VIEW_MODE); });

    m_image->installEventFilter(this);
}

void CSelenarDlg::EnableNavigationKeys()
{
    const bool pickerHasFocus = m_picker->hasFocus();
    for (QShortcut *shortcut : m_navigationKeys)
        shortcut->setEnabled(!pickerHasFocus);
}

void CSelenarDlg::OnPictureWheel(const QWheelEvent &event)
{
    // Turning the wheel towards the user goes forward. Fine-grained wheels send
    // parts of a notch, which add up; a turn the other way drops what was left.
    const int delta = event.angleDelta().y();
    if (delta == 0)
        return;
    if ((delta < 0) != (m_nWheelDelta < 0))
        m_nWheelDelta = 0;
    m_nWheelDelta += delta;
    while (std::abs(m_nWheelDelta) >= QWheelEvent::DefaultDeltasPerStep) {
        const bool forward = m_nWheelDelta < 0;
        m_nWheelDelta += forward ? QWheelEvent::DefaultDeltasPerStep : -QWheelEvent::DefaultDeltasPerStep;
        StepDay(forward);
    }
}

bool CSelenarDlg::event(QEvent *event)
{
    // The midnight timer may be late after a suspend or a change of the clock;
    // whenever the window comes back into view the date is checked again.
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
        m_dayWatch->Check();
    return QDialog::event(event);
}

bool CSelenarDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_image && event->type() == QEvent::Wheel) {
        OnPictureWheel(*static_cast<QWheelEvent *>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CSelenarDlg::SaveWindowState()
{
    // Where the compositor places the window, pos() is not where it is on the
    // screen; recording it would lose the place stored by an X11 session.
    if (m_bPlacesWindows) {
        m_settings.nLeft = pos().x();
        m_settings.nTop = pos().y();
    }
    SaveSettings(m_settings, stderr);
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
    // on the "Menu" button it presses the button, as Space does.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = event->modifiers() == Qt::NoModifier ||
                       (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    if (!enter || !plain) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (focusWidget() == m_menuButton && m_menuButton->isVisible())
        m_menuButton->click();
    else
        accept();
}

void CSelenarDlg::closeEvent(QCloseEvent *event)
{
    SaveWindowState();
    QDialog::closeEvent(event);
}

const QRect &CSelenarDlg::CurrentMarker() const
{
    return m_settings.bFullView ? m_rcMarkerUp : m_rcMarkerDown;
}

void CSelenarDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawViewMarker(painter);
}

void CSelenarDlg::DrawViewMarker(QPainter &painter) const
{
    // Up in full view (click to shrink), down in compact view (click to grow).
    const QRect &r = CurrentMarker();
    const int left = r.x();
    const int top = r.y();
    const int right = r.x() + r.width();
    const int bottom = r.y() + r.height();
    const int mid = left + (right - left) / 2;

    QPainterPath path;
    if (m_settings.bFullView) {
        path.moveTo(left, bottom);
        path.lineTo(mid, top);
        path.lineTo(right, bottom);
    } else {
        path.moveTo(left, top);
        path.lineTo(mid, bottom);
        path.lineTo(right, top);
    }
    path.closeSubpath();

    painter.setPen(QPen(palette().color(QPalette::Shadow), 1));
    painter.setBrush(palette().color(QPalette::Dark));
    painter.drawPath(path);
}

void CSelenarDlg::mouseReleaseEvent(QMouseEvent *event)
{
    // QRect::contains leaves the right and bottom edges outside, as the marker wants.
    if (event->button() == Qt::LeftButton && CurrentMarker().contains(event->position().toPoint()))
        OnCommand(IDM_VIEW_MODE);
    QDialog::mouseReleaseEvent(event);
}
