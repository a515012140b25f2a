// SPDX-License-Identifier: MIT
// The About box: icon, name and version, a notice, and links to the maker's
// home page and contact form.
#include "controls/about_dlg.h"

#include "controls/dialog_units.h"
#include "controls/simple_link.h"
#include "controls/styled_font.h"
#include "controls/web_pages.h"
#include "res/app_icon.h"
#include "res/app_info.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// The box's layout, in dialog units.
constexpr int ABOUT_WIDTH = 187;
constexpr int ABOUT_HEIGHT = 95;
constexpr int ICON_X = 7, ICON_Y = 13;
constexpr int ICON_PIXELS = 32;
constexpr int VERSION_X = 49, VERSION_Y = 8, VERSION_W = 131, VERSION_H = 8;
constexpr int NOTICE_X = 7, NOTICE_Y = 56, NOTICE_W = 173, NOTICE_H = 10;
constexpr int OK_X = 128, OK_Y = 73, OK_W = 52, OK_H = 15;
constexpr int CONTACT_X = 98, CONTACT_Y = 36, CONTACT_W = 42, CONTACT_H = 8;
constexpr int HOME_X = 98, HOME_Y = 24, HOME_W = 54, HOME_H = 8;
constexpr int HOME_CAPTION_X = 49, HOME_CAPTION_Y = 24, HOME_CAPTION_W = 40, HOME_CAPTION_H = 8;
constexpr int SUPPORT_CAPTION_X = 49, SUPPORT_CAPTION_Y = 36, SUPPORT_CAPTION_W = 29, SUPPORT_CAPTION_H = 8;
// Keeps a widened label clear of the box's right edge.
constexpr int RIGHT_MARGIN = 7;

constexpr char ABOUT_CAPTION[] = "About Selenar";
constexpr char VERSION_PREFIX[] = "Selenar Version ";
constexpr char NOTICE_TEXT[] = "Free software under the MIT License.";
constexpr char HOME_CAPTION[] = "Home page:";
constexpr char SUPPORT_CAPTION[] = "Support:";
constexpr char CONTACT_TEXT[] = "contact form";
constexpr char OK_TEXT[] = "OK";
constexpr char CONTACT_TIP[] = "Send email to support";

// A label in its template place. Faces other than the template's can run
// wider, and the host name is a build setting, so a label whose text would be
// cut grows to the right, never past the box's margin.
void PlaceLabel(QLabel *label, const QRect &place)
{
    QRect geometry = place;
    const int widest = DluX(ABOUT_WIDTH - RIGHT_MARGIN) - place.left();
    const int wanted = label->sizeHint().width();
    if (wanted > geometry.width())
        geometry.setWidth(std::min(wanted, std::max(widest, geometry.width())));
    label->setGeometry(geometry);
}

} // namespace

CAboutDlg::CAboutDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QString::fromLatin1(ABOUT_CAPTION));
    setModal(true);
    setFont(DialogFont());
    CreateControls();
    setFixedSize(DluSize(ABOUT_WIDTH, ABOUT_HEIGHT));
    OnInitDialog();
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::CreateControls()
{
    auto *icon = new QLabel(this);
    icon->setPixmap(AppIcon().pixmap(ICON_PIXELS, ICON_PIXELS));
    icon->setGeometry(QRect(QPoint(DluX(ICON_X), DluY(ICON_Y)), QSize(ICON_PIXELS, ICON_PIXELS)));

    auto *version = new QLabel(QString::fromLatin1(VERSION_PREFIX) + QString::fromLatin1(SELENAR_VERSION), this);
    version->setTextFormat(Qt::PlainText);
    PlaceLabel(version, DluRect(VERSION_X, VERSION_Y, VERSION_W, VERSION_H));

    auto *notice = new QLabel(QString::fromLatin1(NOTICE_TEXT), this);
    notice->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    notice->setGeometry(DluRect(NOTICE_X, NOTICE_Y, NOTICE_W, NOTICE_H));

    auto *ok = new QPushButton(QString::fromLatin1(OK_TEXT), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    ok->setGeometry(DluRect(OK_X, OK_Y, OK_W, OK_H));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    m_linkContact = new CSimpleLink(QString::fromLatin1(CONTACT_TEXT), this);
    m_linkContact->setObjectName(QStringLiteral("linkContact"));
    PlaceLabel(m_linkContact, DluRect(CONTACT_X, CONTACT_Y, CONTACT_W, CONTACT_H));

    m_linkHome = new CSimpleLink(WebSiteHost(), this);
    m_linkHome->setObjectName(QStringLiteral("linkHome"));
    PlaceLabel(m_linkHome, DluRect(HOME_X, HOME_Y, HOME_W, HOME_H));

    auto *homeCaption = new QLabel(QString::fromLatin1(HOME_CAPTION), this);
    PlaceLabel(homeCaption, DluRect(HOME_CAPTION_X, HOME_CAPTION_Y, HOME_CAPTION_W, HOME_CAPTION_H));

    auto *supportCaption = new QLabel(QString::fromLatin1(SUPPORT_CAPTION), this);
    PlaceLabel(supportCaption,
               DluRect(SUPPORT_CAPTION_X, SUPPORT_CAPTION_Y, SUPPORT_CAPTION_W, SUPPORT_CAPTION_H));

    // Attached once placed: a link's hover area is the rectangle it has now.
    m_linkContact->PreSubclassWindow();
    m_linkHome->PreSubclassWindow();
    ok->setFocus();
}

void CAboutDlg::OnInitDialog()
{
    m_linkHome->SetAddress(HomePageAddress());
    m_linkContact->SetAddress(ContactFormAddress());
    m_linkContact->SetTipText(QString::fromLatin1(CONTACT_TIP));
}
