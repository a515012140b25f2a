// SPDX-License-Identifier: MIT
// The hyperlink label: fonts, set-up, hover and its timer, tooltips, clicks.
#include "controls/simple_link.h"
#include "controls/styled_font.h"

#include <QCursor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include "url_catcher.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// ---- CreateStyledFont ------------------------------------------------------

struct FontCase
{
    const char *name;
    unsigned style;
    bool bold;
    bool italic;
    bool underline;
};

class StyledFont : public ::testing::TestWithParam<FontCase>
{
};

TEST_P(StyledFont, HasTheStylesAttributes)
{
    const FontCase &c = GetParam();
    const QFont font = CreateStyledFont(c.style, -11, QStringLiteral("Tahoma"));
    EXPECT_EQ(font.bold(), c.bold);
    EXPECT_EQ(font.italic(), c.italic);
    EXPECT_EQ(font.underline(), c.underline);
    EXPECT_FALSE(font.strikeOut());
    EXPECT_EQ(font.pixelSize(), 11);
    // Every style is drawn in the one face the default face stands for.
    EXPECT_EQ(QFontInfo(font).family(), QFontInfo(CreateStyledFont(0, -11, QStringLiteral("Tahoma"))).family());
}

INSTANTIATE_TEST_SUITE_P(Table, StyledFont,
                         ::testing::Values(FontCase{"normal", 0, false, false, false},
                                           FontCase{"bold", 1, true, false, false},
                                           FontCase{"italic", 2, false, true, false},
                                           FontCase{"bold_italic", 3, true, true, false},
                                           FontCase{"underline", 4, false, false, true},
                                           FontCase{"unknown_is_normal", 5, false, false, false},
                                           FontCase{"large_unknown_is_normal", 1000, false, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StyledFontFace, MissingTahomaFallsBackToANarrowSans)
{
    const QFont font = CreateStyledFont(0, -10, QStringLiteral("Tahoma"));
    const QString family = QFontInfo(font).family();
    const std::set<QString> acceptable{QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                                       QStringLiteral("DejaVu Sans")};
    EXPECT_TRUE(acceptable.count(family)) << family.toStdString();
    EXPECT_EQ(QFontInfo(font).pixelSize(), 10);
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
        EXPECT_EQ(family, QStringLiteral("Tahoma"));
    }
}

TEST(StyledFontFace, AnInstalledFaceIsUsedAsNamed)
{
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    EXPECT_EQ(QFontInfo(CreateStyledFont(1, -12, installed)).family(), installed);
}

// ---- Set-up and tooltips ---------------------------------------------------

TEST(LinkLabelSetUp, GivesTheLinkLook)
{
    QWidget window;
    auto *label = new CSimpleLink(QStringLiteral("Today"), &window);
    label->setGeometry(10, 10, 60, 16);
    const QColor buttonFace = label->palette().color(QPalette::Button);
    label->PreSubclassWindow();

    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(50, 50, 250));
    EXPECT_EQ(label->palette().color(QPalette::Window), buttonFace);
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(label->font().underline());
    EXPECT_EQ(label->font().pixelSize(), 11);
    EXPECT_EQ(label->toolTip(), QStringLiteral("Go to "));
    EXPECT_TRUE(label->Address().isEmpty());
}

TEST(LinkLabelSetUp, EmptiesAnAddressSetBeforeIt)
{
    CSimpleLink label(QStringLiteral("home"));
    label.SetAddress(QStringLiteral("http://early.example.org"));
    label.PreSubclassWindow();
    EXPECT_TRUE(label.Address().isEmpty());
    EXPECT_EQ(label.toolTip(), QStringLiteral("Go to "));
}

TEST(LinkLabelTooltip, AddressAndTipTextShareOneTooltip)
{
    CSimpleLink label(QStringLiteral("home"));
    label.PreSubclassWindow();

    label.SetAddress(QStringLiteral("http://selenar.example.org?from=Selenar"));
    EXPECT_EQ(label.toolTip(), QStringLiteral("Go to http://selenar.example.org?from=Selenar"));
    EXPECT_EQ(label.TipText(), label.toolTip());

    label.SetTipText(QStringLiteral("Send email to support"));
    EXPECT_EQ(label.toolTip(), QStringLiteral("Send email to support"));
    EXPECT_EQ(label.Address(), QStringLiteral("http://selenar.example.org?from=Selenar"));

    label.SetTipText(QStringLiteral("Go to Today"));
    EXPECT_EQ(label.toolTip(), QStringLiteral("Go to Today"));
}

// ---- Hover -----------------------------------------------------------------

// Sees every timer event that reaches the label, before the label does.
class TimerWatch : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer) {
            ++ticks;
            timerIds.insert(static_cast<QTimerEvent *>(event)->timerId());
        }
        return QObject::eventFilter(watched, event);
    }

    int ticks = 0;
    std::set<int> timerIds;
};

const QRect LABEL_PLACE(40, 30, 80, 20);

class LinkLabelHover : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window.resize(300, 200);
        m_label = new CSimpleLink(QStringLiteral("Next"), &m_window);
        m_label->setGeometry(LABEL_PLACE);
        m_label->PreSubclassWindow();
        m_label->installEventFilter(&m_watch);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        PointAt(&m_window, QPoint(250, 150));
    }

    static void PointAt(QWidget *widget, const QPoint &local)
    {
        QCursor::setPos(widget->mapToGlobal(local));
        QCoreApplication::processEvents();
    }

    // Returns once the label has handled one more timer event.
    bool WaitForTick()
    {
        const int before = m_watch.ticks;
        for (int waited = 0; waited < 3000 && m_watch.ticks == before; waited += 5)
            QTest::qWait(5);
        return m_watch.ticks > before;
    }

    bool Hovered() const
    {
        return m_label->font().underline();
    }

    QWidget m_window;
    CSimpleLink *m_label = nullptr;
    TimerWatch m_watch;
};

TEST_F(LinkLabelHover, NoTimerRunsWhileNotHovered)
{
    QTest::qWait(300);
    EXPECT_EQ(m_watch.ticks, 0);
    EXPECT_FALSE(Hovered());
}

TEST_F(LinkLabelHover, UnderlinesFromTheFirstMoveWithOneTimer)
{
    QTest::mouseMove(m_label, QPoint(5, 5));
    EXPECT_TRUE(Hovered());

    for (int x = 6; x < 70; x += 8)
        QTest::mouseMove(m_label, QPoint(x, 10));
    ASSERT_TRUE(WaitForTick());
    QTest::mouseMove(m_label, QPoint(3, 3));
    ASSERT_TRUE(WaitForTick());
    ASSERT_TRUE(WaitForTick());

    EXPECT_TRUE(Hovered());
    EXPECT_EQ(m_watch.timerIds.size(), 1u);
}

TEST_F(LinkLabelHover, EndsAtTheFirstTickAfterLeavingAndStopsTheTimer)
{
    QTest::mouseMove(m_label, QPoint(5, 5));
    ASSERT_TRUE(WaitForTick());
    ASSERT_TRUE(Hovered());

    PointAt(&m_window, QPoint(250, 150));
    EXPECT_TRUE(Hovered()) << "leaving is noticed by the timer, not by the move";
    ASSERT_TRUE(WaitForTick());
    EXPECT_FALSE(Hovered());

    const int ticksAfterEnd = m_watch.ticks;
    QTest::qWait(300);
    EXPECT_EQ(m_watch.ticks, ticksAfterEnd);
}

TEST_F(LinkLabelHover, ColoursStayTheSameOnlyTheUnderlineChanges)
{
    const QPalette before = m_label->palette();
    QTest::mouseMove(m_label, QPoint(5, 5));
    ASSERT_TRUE(Hovered());
    EXPECT_EQ(m_label->palette().color(QPalette::WindowText), before.color(QPalette::WindowText));
    EXPECT_EQ(m_label->palette().color(QPalette::Window), before.color(QPalette::Window));
    EXPECT_EQ(m_label->font().pixelSize(), 11);
}

TEST_F(LinkLabelHover, KeepsTheRectangleOfTheSetUpAfterAResize)
{
    m_label->resize(LABEL_PLACE.width() * 2, LABEL_PLACE.height());
    QTest::mouseMove(m_label, QPoint(5, 5));
    ASSERT_TRUE(Hovered());

    // Over the label as it is now, but right of the rectangle it had when set up.
    PointAt(m_label, QPoint(LABEL_PLACE.width() + 10, 5));
    ASSERT_TRUE(WaitForTick());
    EXPECT_FALSE(Hovered());
}

struct EdgeCase
{
    const char *name;
    QPoint point; // in the label's coordinates
    bool staysHovered;
};

class LinkLabelEdges : public LinkLabelHover, public ::testing::WithParamInterface<EdgeCase>
{
};

TEST_P(LinkLabelEdges, DecideTheEndOfTheHover)
{
    QTest::mouseMove(m_label, QPoint(5, 5));
    ASSERT_TRUE(Hovered());
    PointAt(m_label, GetParam().point);
    ASSERT_TRUE(WaitForTick());
    EXPECT_EQ(Hovered(), GetParam().staysHovered);
}

const int W = LABEL_PLACE.width();
const int H = LABEL_PLACE.height();

INSTANTIATE_TEST_SUITE_P(Table, LinkLabelEdges,
                         ::testing::Values(EdgeCase{"left_edge_inside", QPoint(0, 5), true},
                                           EdgeCase{"top_edge_inside", QPoint(5, 0), true},
                                           EdgeCase{"last_pixel_inside", QPoint(W - 1, H - 1), true},
                                           EdgeCase{"right_edge_outside", QPoint(W, 5), false},
                                           EdgeCase{"bottom_edge_outside", QPoint(5, H), false},
                                           EdgeCase{"left_of_left_edge", QPoint(-1, 5), false},
                                           EdgeCase{"above_top_edge", QPoint(5, -1), false}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Clicks ----------------------------------------------------------------

class LinkLabelClick : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_label.resize(80, 20);
        m_label.PreSubclassWindow();
    }

    UrlCatcher m_catcher;
    CSimpleLink m_label{QStringLiteral("contact form")};
};

TEST_F(LinkLabelClick, OpensExactlyItsAddress)
{
    const QString address = QStringLiteral("http://selenar.example.org/contact.php?from=Selenar");
    m_label.SetAddress(address);
    QSignalSpy clicks(&m_label, &CSimpleLink::clicked);

    QTest::mouseClick(&m_label, Qt::LeftButton);

    ASSERT_EQ(m_catcher.urls.size(), 1);
    EXPECT_EQ(m_catcher.urls.front().toString(), address);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(LinkLabelClick, WithoutAddressOpensNothingButStillReportsTheClick)
{
    QSignalSpy clicks(&m_label, &CSimpleLink::clicked);
    QTest::mouseClick(&m_label, Qt::LeftButton);
    EXPECT_TRUE(m_catcher.urls.isEmpty());
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(LinkLabelClick, OtherButtonsNeitherOpenNorClick)
{
    m_label.SetAddress(QStringLiteral("http://selenar.example.org?from=Selenar"));
    QSignalSpy clicks(&m_label, &CSimpleLink::clicked);
    QTest::mouseClick(&m_label, Qt::RightButton);
    QTest::mouseClick(&m_label, Qt::MiddleButton);
    EXPECT_TRUE(m_catcher.urls.isEmpty());
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(LinkLabelClick, AReleaseAwayFromTheLabelOpensNothing)
{
    m_label.SetAddress(QStringLiteral("http://selenar.example.org?from=Selenar"));
    QTest::mousePress(&m_label, Qt::LeftButton, {}, QPoint(5, 5));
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

    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(doubleClicks.count(), 1);
}

} // namespace

