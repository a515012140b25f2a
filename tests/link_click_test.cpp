// SPDX-License-Identifier: MIT
// The link label's clicks: the address it opens, the signals it gives, and
// the keys that work a focused link.

#include "controls/simple_link.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include "url_catcher.h"

#include <gtest/gtest.h>

namespace {

// ---- Clicks ----------------------------------------------------------------

class LinkLabelClick : public ::testing::Test
{
protected:
    // The size comes before PreSubclassWindow, because the label keeps the rectangle it has at
    // set-up; the hover tests show a later resize leaves that rectangle as it was.
    void SetUp() override
    {
        m_label.resize(80, 20);
        m_label.PreSubclassWindow();
    }

    // Each test reads the addresses the label opened from m_catcher.urls; declared before the
    // label, it is built first and destroyed last.
    UrlCatcher m_catcher;
    CSimpleLink m_label{QStringLiteral("contact form")};
};

TEST_F(LinkLabelClick, OpensExactlyItsAddress)
{
    const QString address = QStringLiteral("http://selenar.example.org/contact.php?from=Selenar");
    m_label.SetAddress(address);
    QSignalSpy clicks(&m_label, &CSimpleLink::clicked);

    // With no point given, QTest clicks the widget's centre, (40, 10) here, well inside the
    // rectangle of the set-up.
    QTest::mouseClick(&m_label, Qt::LeftButton);

    ASSERT_EQ(m_catcher.urls.size(), 1);
    // Compared as a string, so the query after the path must come through unchanged.
    EXPECT_EQ(m_catcher.urls.front().toString(), address);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(LinkLabelClick, WithoutAddressOpensNothingButStillReportsTheClick)
{
    QSignalSpy clicks(&m_label, &CSimpleLink::clicked);
    // With no address the click is still reported through clicked, but nothing is opened.
    QTest::mouseClick(&m_label, Qt::LeftButton);
    EXPECT_TRUE(m_catcher.urls.isEmpty());
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(LinkLabelClick, OtherButtonsNeitherOpenNorClick)
{
    m_label.SetAddress(QStringLiteral("http://selenar.example.org?from=Selenar"));
    QSignalSpy clicks(&m_label, &CSimpleLink::clicked);
    // Neither button counts, so the spy stays at zero and no address is opened.
    QTest::mouseClick(&m_label, Qt::RightButton);
    QTest::mouseClick(&m_label, Qt::MiddleButton);
    EXPECT_TRUE(m_catcher.urls.isEmpty());
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(LinkLabelClick, AReleaseAwayFromTheLabelOpensNothing)
{
    m_label.SetAddress(QStringLiteral("http://selenar.example.org?from=Selenar"));
    QTest::mousePress(&m_label, Qt::LeftButton, {}, QPoint(5, 5));
    // The release lands at x = 85, five pixels past the right edge of the 80-pixel label, so the
    // press alone opens nothing.
    QTest::mouseRelease(&m_label, Qt::LeftButton, {}, QPoint(m_label.width() + 5, 5));
    EXPECT_TRUE(m_catcher.urls.isEmpty());
}

TEST_F(LinkLabelClick, ADoubleClickIsAClickThenADoubleClick)
{
    QSignalSpy clicks(&m_label, &CSimpleLink::clicked);
    QSignalSpy doubleClicks(&m_label, &CSimpleLink::doubleClicked);

    QTest::mouseClick(&m_label, Qt::LeftButton);
    QTest::mouseDClick(&m_label, Qt::LeftButton);
    QTest::mouseRelease(&m_label, Qt::LeftButton);

    // The double-click adds no second clicked: one click and one double-click in all.
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(doubleClicks.count(), 1);
}

// A focused link works from the keyboard as from the mouse; keys that are not
// its own go on to whatever holds it.
TEST_F(LinkLabelClick, SpaceAndEnterWorkAFocusedLinkAsAClick)
{
    const QString address = QStringLiteral("http://selenar.example.org?from=Selenar");
    m_label.SetAddress(address);
    QSignalSpy clicks(&m_label, &CSimpleLink::clicked);
    struct Row
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool works;
    };
    // Only plain Space, Return and the keypad's Enter work the link; Ctrl+Return and a letter stay
    // unaccepted and go on to the parent.
    const Row rows[] = {
        {"Space", Qt::Key_Space, Qt::NoModifier, true},
        {"Enter", Qt::Key_Return, Qt::NoModifier, true},
        {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
        {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, false},
        {"a letter", Qt::Key_A, Qt::NoModifier, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The spy and the catcher keep counting across rows, so each row measures from its own
        // starting point.
        const int before = clicks.count();
        m_catcher.urls.clear();
        QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers);
        QApplication::sendEvent(&m_label, &press);
        EXPECT_EQ(press.isAccepted(), row.works);
        EXPECT_EQ(clicks.count() - before, row.works ? 1 : 0);
        EXPECT_EQ(m_catcher.urls.size(), row.works ? 1 : 0);
    }
}

TEST_F(LinkLabelClick, TakesTheFocusOnlyWhenGivenAPolicyAndThenShowsIt)
{
    // Set up with no focus policy, the label cannot be reached by Tab.
    EXPECT_EQ(m_label.focusPolicy(), Qt::NoFocus);
    QWidget window;
    // Owned by the window, the link is deleted with it.
    auto *link = new CSimpleLink(QStringLiteral("Next"), &window);
    link->resize(80, 20);
    link->PreSubclassWindow();
    link->setFocusPolicy(Qt::TabFocus);
    window.show();
    window.activateWindow();
    // Tab moves the focus only in an active window, so the test waits for that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QImage unfocused = link->grab().toImage();
    // The style shows the mark once the keyboard has moved the focus.
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    ASSERT_TRUE(link->hasFocus());
    EXPECT_NE(link->grab().toImage(), unfocused);
    link->clearFocus();
    // Once the focus is gone, the link draws exactly as before it had it.
    EXPECT_EQ(link->grab().toImage(), unfocused);
}

} // namespace
