// SPDX-License-Identifier: MIT
// The hyperlink label: set-up, tooltips, background, hover and drawing.
#include "controls/simple_link.h"
#include "controls/styled_font.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include "url_catcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

namespace {

// ---- Set-up and tooltips ---------------------------------------------------

TEST(LinkLabelSetUp, GivesTheLinkLook)
{
    QWidget window;
    auto *label = new CSimpleLink(QStringLiteral("Today"), &window);
    label->setGeometry(10, 10, 60, 16);
    label->PreSubclassWindow();

    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(50, 50, 250));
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

// ---- Background ------------------------------------------------------------

const QRect LABEL_PLACE(40, 30, 80, 20);
const QColor LINK_BLUE(50, 50, 250);

// One move of the pointer to a point of the label, delivered at once.
void SendMove(CSimpleLink *label, const QPoint &point)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(point), QPointF(label->mapToGlobal(point)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(label, &move);
}

// A desktop colour scheme whose buttons have another face than its windows.
struct ColourScheme
{
    const char *name;
    QColor window;
    QColor button;
};

// Where the pixel could come from text drawn on the face, antialiased or not:
// each channel lies between the text's and the face's. The schemes below put
// the button face outside that box.
bool IsTextOnFace(QRgb pixel, const QColor &face)
{
    const auto between = [](int value, int a, int b) {
        constexpr int TOLERANCE = 2;
        return value >= std::min(a, b) - TOLERANCE && value <= std::max(a, b) + TOLERANCE;
    };
    return between(qRed(pixel), LINK_BLUE.red(), face.red())
        && between(qGreen(pixel), LINK_BLUE.green(), face.green())
        && between(qBlue(pixel), LINK_BLUE.blue(), face.blue());
}

struct LabelPixels
{
    int face = 0;     // exactly the parent's face
    int strange = 0;  // neither face nor text on it
    int ink = 0;      // anything but the bare face
};

LabelPixels CountPixels(QWidget &window, const QColor &face)
{
    const QImage shot = window.grab(LABEL_PLACE).toImage().convertToFormat(QImage::Format_RGB32);
    LabelPixels counts;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            if (QColor(pixel) == face)
                ++counts.face;
            else
                ++counts.ink;
            if (!IsTextOnFace(pixel, face))
                ++counts.strange;
        }
    }
    return counts;
}

TEST(LinkLabelBackground, ShowsTheFaceOfWhatHoldsItHoveredOrNot)
{
    const ColourScheme schemes[] = {
        {"green windows, red buttons", QColor(20, 160, 60), QColor(200, 40, 40)},
        {"pale windows, grey buttons", QColor(230, 230, 200), QColor(90, 90, 90)},
    };
    QWidget window;
    window.resize(200, 100);
    auto *label = new CSimpleLink(QStringLiteral("Next"), &window);
    label->setGeometry(LABEL_PLACE);

    bool setUp = false;
    for (const ColourScheme &scheme : schemes) {
        SCOPED_TRACE(scheme.name);
        // The first scheme is there when the label is set up, the second comes
        // while it runs, as when the user switches the desktop's colours.
        QPalette colours = window.palette();
        colours.setColor(QPalette::Window, scheme.window);
        colours.setColor(QPalette::Button, scheme.button);
        window.setPalette(colours);
        if (!setUp) {
            label->PreSubclassWindow();
            setUp = true;
        }

        SendMove(label, QPoint(LABEL_PLACE.width(), 0)); // outside: not hovered
        ASSERT_FALSE(label->font().underline());
        const LabelPixels plain = CountPixels(window, scheme.window);
        SendMove(label, QPoint(5, 5));
        ASSERT_TRUE(label->font().underline());
        const LabelPixels hovered = CountPixels(window, scheme.window);

        const int area = LABEL_PLACE.width() * LABEL_PLACE.height();
        for (const LabelPixels &counts : {plain, hovered}) {
            EXPECT_EQ(counts.strange, 0);
            EXPECT_GT(counts.face, area / 2);
            EXPECT_GT(counts.ink, 0);
        }
        // The underline is the only difference, and it shows on the same face.
        EXPECT_GT(hovered.ink, plain.ink);
    }
}

// ---- Hover -----------------------------------------------------------------

// Sees what reaches a widget before the widget does: timer events, and the
// pointer's moves.
class EventWatch : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            ++ticks;
        if (event->type() == QEvent::MouseMove)
            lastMove = static_cast<QMouseEvent *>(event)->position().toPoint();
        return QObject::eventFilter(watched, event);
    }

    int ticks = 0;
    std::optional<QPoint> lastMove;
};

// Timers the object has registered, and those of everything it owns.
qsizetype RunningTimers(QObject *object)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    qsizetype count = dispatcher->registeredTimers(object).size();
    for (QObject *child : object->findChildren<QObject *>())
        count += dispatcher->registeredTimers(child).size();
    return count;
}

const QPoint WINDOW_PLACE(100, 100);
// Far from the label, inside the window.
const QPoint AWAY(250, 150);
// Near AWAY; only the fixture's set-up moves the pointer there.
const QPoint SETTLING_PLACE(260, 160);
// Longer than two periods of a poll every 100 ms.
constexpr int REST_MS = 250;

// A real window under the real pointer: on a real window system the pointer's
// moves arrive some time after they are asked for, so every check waits for
// what it expects.
class LinkLabelHover : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window.setGeometry(QRect(WINDOW_PLACE, QSize(300, 200)));
        m_label = new CSimpleLink(QStringLiteral("Next"), &m_window);
        m_label->setGeometry(LABEL_PLACE);
        m_label->PreSubclassWindow();
        m_label->installEventFilter(&m_watch);
        m_window.setMouseTracking(true);
        m_window.installEventFilter(&m_windowWatch);
        // The pointer is put away from the label before the window appears.
        QCursor::setPos(WINDOW_PLACE + AWAY);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        // Qt passes over a move to where it last saw the pointer, which may be
        // where an earlier test left it; and of several moves waiting in the
        // queue it may keep only the last. So the pointer goes first to a place
        // no test leaves it at, then back, each move seen before the next;
        // once the window has seen the last, nothing older is on its way.
        for (const QPoint &place : {SETTLING_PLACE, AWAY}) {
            QTest::mouseMove(&m_window, place);
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_windowWatch.lastMove == place; }));
        }
        ASSERT_FALSE(Hovered());
    }

    // Moves the pointer over the label and waits until the label has seen the move.
    bool MoveOnLabel(const QPoint &point)
    {
        QTest::mouseMove(m_label, point);
        return QTest::qWaitFor([&] { return m_watch.lastMove == point; });
    }

    bool Hover()
    {
        QTest::mouseMove(m_label, QPoint(5, 5));
        return QTest::qWaitFor([&] { return Hovered(); });
    }

    bool WaitForHoverEnd()
    {
        return QTest::qWaitFor([&] { return !Hovered(); });
    }

    bool Hovered() const
    {
        return m_label->font().underline();
    }

    QWidget m_window;
    CSimpleLink *m_label = nullptr;
    EventWatch m_watch;
    EventWatch m_windowWatch;
};

TEST_F(LinkLabelHover, UnderlinesAtTheFirstMove)
{
    SendMove(m_label, QPoint(5, 5));
    EXPECT_TRUE(Hovered()) << "one move over the label is enough";

    SendMove(m_label, QPoint(30, 10));
    EXPECT_TRUE(Hovered());
}

TEST_F(LinkLabelHover, BeginsWhenThePointerComesAndEndsAsSoonAsItLeaves)
{
    struct Destination
    {
        const char *name;
        QPoint point; // in the window's coordinates
    };
    const Destination destinations[] = {
        {"elsewhere in the window", AWAY},
        {"out of the window", QPoint(-60, -60)},
        {"just right of the label", LABEL_PLACE.topRight() + QPoint(1, 5)},
    };
    for (const Destination &destination : destinations) {
        SCOPED_TRACE(destination.name);
        ASSERT_TRUE(Hover());
        for (int x = 6; x < LABEL_PLACE.width(); x += 8)
            QTest::mouseMove(m_label, QPoint(x, 10));
        ASSERT_TRUE(MoveOnLabel(QPoint(3, 3)));
        EXPECT_TRUE(Hovered());

        QTest::mouseMove(&m_window, destination.point);
        EXPECT_TRUE(WaitForHoverEnd());
    }
    // Told by the leave itself, not found out by polling.
    EXPECT_EQ(m_watch.ticks, 0);
}

TEST_F(LinkLabelHover, NoTimerRunsWhileThePointerRestsOnTheLabel)
{
    EXPECT_EQ(RunningTimers(m_label), 0);
    ASSERT_TRUE(Hover());
    EXPECT_EQ(RunningTimers(m_label), 0);
    QTest::qWait(REST_MS);
    EXPECT_TRUE(Hovered());
    EXPECT_EQ(m_watch.ticks, 0);

    QTest::mouseMove(&m_window, AWAY);
    ASSERT_TRUE(WaitForHoverEnd());
    EXPECT_EQ(RunningTimers(m_label), 0);
    EXPECT_EQ(m_watch.ticks, 0);
}

TEST_F(LinkLabelHover, ColoursStayTheSameOnlyTheUnderlineChanges)
{
    const QColor text = m_label->palette().color(QPalette::WindowText);
    QFont font = m_label->font();
    ASSERT_TRUE(Hover());
    EXPECT_EQ(m_label->palette().color(QPalette::WindowText), text);
    font.setUnderline(true);
    EXPECT_EQ(m_label->font().toString().toStdString(), font.toString().toStdString());
}

TEST_F(LinkLabelHover, EndsWhenTheWindowIsHidden)
{
    ASSERT_TRUE(Hover());
    m_window.hide();
    EXPECT_FALSE(Hovered());
}

TEST_F(LinkLabelHover, EndsWhenAnotherWindowIsActivated)
{
    m_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    ASSERT_TRUE(Hover());

    // Away from the pointer, which stays on the label.
    QWidget other;
    other.setGeometry(QRect(WINDOW_PLACE + QPoint(0, 300), QSize(100, 50)));
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(Hovered());
}

TEST_F(LinkLabelHover, KeepsTheRectangleOfTheSetUpAfterAResize)
{
    m_label->resize(LABEL_PLACE.width() * 2, LABEL_PLACE.height());
    const QPoint grownPart(LABEL_PLACE.width() + 10, 5);

    // A move in the grown part does not begin a hover ...
    ASSERT_TRUE(MoveOnLabel(grownPart));
    EXPECT_FALSE(Hovered());
    // ... and ends one, although the pointer is still over the label.
    ASSERT_TRUE(Hover());
    QTest::mouseMove(m_label, grownPart);
    EXPECT_TRUE(WaitForHoverEnd());
}

// Where the pointer goes after hovering at (5, 5), in the label's coordinates,
// and whether the label stays underlined.
struct EdgeCase
{
    const char *name;
    QPoint point;
    bool staysHovered;
};

const int W = LABEL_PLACE.width();
const int H = LABEL_PLACE.height();

const EdgeCase EDGE_CASES[] = {
    {"left_edge_inside", QPoint(0, 5), true},
    {"top_edge_inside", QPoint(5, 0), true},
    {"last_pixel_inside", QPoint(W - 1, H - 1), true},
    {"right_edge_outside", QPoint(W, 5), false},
    {"bottom_edge_outside", QPoint(5, H), false},
    {"left_of_left_edge", QPoint(-1, 5), false},
    {"above_top_edge", QPoint(5, -1), false},
};

class LinkLabelEdges : public LinkLabelHover, public ::testing::WithParamInterface<EdgeCase>
{
protected:
    void CheckEdge()
    {
        const EdgeCase &edge = GetParam();
        ASSERT_TRUE(Hover());
        if (edge.staysHovered) {
            ASSERT_TRUE(MoveOnLabel(edge.point));
            EXPECT_TRUE(Hovered());
        } else {
            QTest::mouseMove(m_label, edge.point);
            EXPECT_TRUE(WaitForHoverEnd());
        }
    }
};

// The label as it was set up: past the right and bottom edges the pointer has
// left the label.
TEST_P(LinkLabelEdges, DecideTheEndOfTheHover)
{
    CheckEdge();
}

// A label grown after its set-up: the pointer is still over the label past the
// old right and bottom edges, and the rectangle of the set-up decides.
TEST_P(LinkLabelEdges, OfTheSetUpDecideForAGrownLabel)
{
    m_label->resize(LABEL_PLACE.size() * 2);
    CheckEdge();
}

INSTANTIATE_TEST_SUITE_P(Table, LinkLabelEdges, ::testing::ValuesIn(EDGE_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Drawing ---------------------------------------------------------------

// A link that can take the focus draws its text as before it could, once it
// has had the focus and lost it again: the text stays put. A label's own ways
// of drawing its text part on fine screens, where CTest runs this test again
// at a scale factor of 2.
TEST(LinkLabelDrawing, DrawsItsTextTheSameBeforeAndAfterItHadTheFocus)
{
    QWidget window;
    // Placed as the window's "Prev": centred upright, where the ways part most.
    auto *link = new CSimpleLink(QStringLiteral("Prev"), &window);
    link->setGeometry(5, 5, 60, 20);
    link->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    link->PreSubclassWindow();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage before = link->grab().toImage();

    link->setFocusPolicy(Qt::TabFocus);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    link->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(link->hasFocus());
    link->clearFocus();
    EXPECT_EQ(link->grab().toImage(), before);
}

} // namespace

