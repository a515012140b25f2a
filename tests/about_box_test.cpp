// SPDX-License-Identifier: MIT
// The About box: its texts and layout, its two links and what they open.
#include "controls/about_dlg.h"
#include "controls/dialog_units.h"
#include "controls/simple_link.h"
#include "controls/web_pages.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "url_catcher.h"

#include <gtest/gtest.h>

namespace {

// Searches all descendants and returns the first label, in findChildren order, whose text equals
// the given text exactly, or null when none does.
QLabel *LabelWithText(const QDialog &dialog, const QString &text)
{
    for (QLabel *label : dialog.findChildren<QLabel *>())
        if (label->text() == text)
            return label;
    return nullptr;
}

// Each test gets a fresh dialog. m_catcher is declared before m_dialog, so it is built before the
// dialog and destroyed after it, and is in place for every click.
class AboutBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The links are found by object name, and the ASSERTs in SetUp stop a test before its body
        // could dereference a missing link.
        m_home = m_dialog.findChild<CSimpleLink *>(QStringLiteral("linkHome"));
        m_contact = m_dialog.findChild<CSimpleLink *>(QStringLiteral("linkContact"));
        ASSERT_NE(m_home, nullptr);
        ASSERT_NE(m_contact, nullptr);
    }

    UrlCatcher m_catcher;
    CAboutDlg m_dialog;
    CSimpleLink *m_home = nullptr;
    CSimpleLink *m_contact = nullptr;
};

// Every page address is the configured site plus a fixed suffix ending in the same query. The host
// comes from QUrl and must be non-empty, so the configured site has to parse as a URL with a host.
TEST(WebPages, AreBuiltFromTheConfiguredSite)
{
    const QString site = QStringLiteral(SELENAR_WEB_SITE);
    EXPECT_EQ(WebSiteAddress(), site);
    EXPECT_EQ(HomePageAddress(), site + QStringLiteral("?from=Selenar"));
    EXPECT_EQ(ContactFormAddress(), site + QStringLiteral("/contact.php?from=Selenar"));
    EXPECT_EQ(HelpPageAddress(), site + QStringLiteral("/selenar/help/?from=Selenar"));
    EXPECT_EQ(ProductPageAddress(), site + QStringLiteral("/selenar/?from=Selenar"));
    EXPECT_EQ(WebSiteHost(), QUrl(site).host());
    EXPECT_FALSE(WebSiteHost().isEmpty());
}

TEST_F(AboutBox, LinksCarryTheirAddressesAndTooltips)
{
    // The home link shows only the site's host but opens the full home page address.
    EXPECT_EQ(m_home->text(), WebSiteHost());
    EXPECT_EQ(m_home->Address(), HomePageAddress());
    EXPECT_EQ(m_home->toolTip(), QStringLiteral("Go to ") + HomePageAddress());

    EXPECT_EQ(m_contact->text(), QStringLiteral("contact form"));
    EXPECT_EQ(m_contact->Address(), ContactFormAddress());
    EXPECT_EQ(m_contact->toolTip(), QStringLiteral("Send email to support"));
}

// Contact is clicked before home, so urls[0] being the contact form and urls[1] the home page
// proves that each click opened its own page exactly once.
TEST_F(AboutBox, ClickingALinkOpensItsPageAndKeepsTheBoxOpen)
{
    m_dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));

    QTest::mouseClick(m_contact, Qt::LeftButton);
    QTest::mouseClick(m_home, Qt::LeftButton);

    ASSERT_EQ(m_catcher.urls.size(), 2);
    EXPECT_EQ(m_catcher.urls[0].toString(), ContactFormAddress());
    EXPECT_EQ(m_catcher.urls[1].toString(), HomePageAddress());
    EXPECT_TRUE(m_dialog.isVisible());
}

// The captions beside the links must look and act like plain labels: no link class, no pointing
// hand, no underline, and a hover and click on one open nothing.
TEST_F(AboutBox, CaptionsArePlainText)
{
    for (const char *caption : {"Home page:", "Support:"}) {
        QLabel *label = LabelWithText(m_dialog, QString::fromLatin1(caption));
        ASSERT_NE(label, nullptr) << caption;
        EXPECT_EQ(qobject_cast<CSimpleLink *>(label), nullptr) << caption;
        EXPECT_NE(label->cursor().shape(), Qt::PointingHandCursor) << caption;
        EXPECT_FALSE(label->font().underline()) << caption;
    }

    m_dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));
    QLabel *caption = LabelWithText(m_dialog, QStringLiteral("Support:"));
    QTest::mouseMove(caption, QPoint(3, 3));
    // Waiting for underMouse makes the click land after the window system has reported the hover,
    // so an underline set on hover would already show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return caption->underMouse(); }));
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_FALSE(caption->font().underline());
    EXPECT_TRUE(m_catcher.urls.isEmpty());
}

TEST_F(AboutBox, HoveringTheContactLinkUnderlinesIt)
{
    m_dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));
    // The pointer is parked on the dialog first, so the move into the link is a real entry the
    // link reacts to.
    QTest::mouseMove(&m_dialog, QPoint(1, 1));
    QTest::mouseMove(m_contact, QPoint(3, 3));
    // A real window system reports the move some time after it was asked for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_contact->font().underline(); }));
    // Only the hovered link is underlined; the home link stays plain.
    EXPECT_FALSE(m_home->font().underline());

    QTest::mouseMove(&m_dialog, QPoint(1, 1));
    // Leaving the link for the dialog must take the underline away again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_contact->font().underline(); }));
}

TEST_F(AboutBox, HasTheTemplatesTextsAndFixedSize)
{
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("About Selenar"));
    EXPECT_TRUE(m_dialog.isModal());
    // Equal minimum and maximum sizes fix the box at 281 by 154 pixels.
    EXPECT_EQ(m_dialog.minimumSize(), QSize(281, 154));
    EXPECT_EQ(m_dialog.maximumSize(), QSize(281, 154));
    EXPECT_NE(LabelWithText(m_dialog, QStringLiteral("Selenar Version 3.51")), nullptr);

    auto *ok = m_dialog.findChild<QPushButton *>(QStringLiteral("okButton"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->geometry(), DluRect(128, 73, 52, 15));
    // The OK button holds the focus even though the dialog was never shown.
    EXPECT_EQ(m_dialog.focusWidget(), ok);

    // The icon: the only label showing a picture, 32 pixels square.
    int icons = 0;
    // Labels without a pixmap are skipped; exactly one label may carry a picture, and it must be
    // 32 by 32 pixels at its template place.
    for (QLabel *label : m_dialog.findChildren<QLabel *>()) {
        if (label->pixmap().isNull())
            continue;
        ++icons;
        EXPECT_EQ(label->pixmap().size(), QSize(32, 32));
        EXPECT_EQ(label->pos(), QPoint(DluX(7), DluY(13)));
    }
    EXPECT_EQ(icons, 1);
}

TEST_F(AboutBox, EveryTextFitsItsPlaceAndTheBox)
{
    const QRect box(QPoint(0, 0), m_dialog.size());
    // Each non-empty label must be at least as wide as its size hint, at least one font line tall,
    // and lie wholly inside the box; a failing label prints its text.
    for (QLabel *label : m_dialog.findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        EXPECT_GE(label->height(), label->fontMetrics().height()) << label->text().toStdString();
        EXPECT_TRUE(box.contains(label->geometry())) << label->text().toStdString();
    }
    // The links keep the template's positions.
    EXPECT_EQ(m_home->pos(), QPoint(DluX(98), DluY(24)));
    EXPECT_EQ(m_contact->pos(), QPoint(DluX(98), DluY(36)));
}

TEST_F(AboutBox, OkClosesTheBoxAccepted)
{
    m_dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));
    // OK both hides the dialog and leaves its result as Accepted.
    QTest::mouseClick(m_dialog.findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
}

// A box made after a hovered one is destroyed must start with no underline and with the same
// tooltips, so nothing from the first box carries over.
TEST(AboutBoxAgain, ASecondBoxStartsUnhoveredWithTheSameTooltips)
{
    QString firstTips;
    {
        CAboutDlg first;
        first.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
        auto *contact = first.findChild<CSimpleLink *>(QStringLiteral("linkContact"));
        // Setting the pointer where it already is moves nothing.
        QTest::mouseMove(&first, QPoint(1, 1));
        QTest::mouseMove(contact, QPoint(3, 3));
        ASSERT_TRUE(QTest::qWaitFor([&] { return contact->font().underline(); }));
        // The two tooltips are joined into one string, which is compared against the second box's
        // pair at the end.
        firstTips = first.findChild<CSimpleLink *>(QStringLiteral("linkHome"))->toolTip() + contact->toolTip();
    }
    CAboutDlg second;
    auto *contact = second.findChild<CSimpleLink *>(QStringLiteral("linkContact"));
    auto *home = second.findChild<CSimpleLink *>(QStringLiteral("linkHome"));
    EXPECT_FALSE(contact->font().underline());
    EXPECT_FALSE(home->font().underline());
    EXPECT_EQ(home->toolTip() + contact->toolTip(), firstTips);
}

} // namespace

