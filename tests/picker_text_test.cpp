// SPDX-License-Identifier: MIT
// The date picker as a screen reader reads it: the Text interface gives the
// day as the picker shows it, and every move of the day tells of the new text
// with the text-changed event screen readers listen for.

#include "main_window_fixture.h"

#include "controls/simple_link.h"
#include "window/main_menu.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QAccessibleActionInterface>
#include <QDateTimeEdit>
#include <QTest>

#include <functional>
#include <vector>

namespace {

// Set by tests/run-with-atspi; Qt's own variable for an always listening bridge.
constexpr char ACCESSIBILITY_ALWAYS_ON[] = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON";
// Long enough for the bridge to reach the bus on a loaded machine.
constexpr int BRIDGE_WAIT_MS = 20000;
// Where Qt's bridge puts each accessible object on the accessibility bus.
constexpr char ATSPI_OBJECT_PATH_PREFIX[] = "/org/a11y/atspi/accessible/";

struct TextChange
{
    QString removed;
    QString inserted;
};

// The text changes told about the picker, as a platform bridge receives them.
QObject *s_watched = nullptr;
std::vector<TextChange> s_changes;

void CollectTextChanges(QAccessibleEvent *event)
{
    if (event->object() != s_watched)
        return;
    if (event->type() == QAccessible::TextUpdated) {
        const auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
        s_changes.push_back({update->textRemoved(), update->textInserted()});
    }
}

class PickerText : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_previousHandler = QAccessible::installUpdateHandler(&CollectTextChanges);
    }

    void TearDown() override
    {
        QAccessible::installUpdateHandler(m_previousHandler);
        s_watched = nullptr;
        s_changes.clear();
        m_dlg.reset();
        MainWindowTest::TearDown();
    }

    // The whole text the Text interface gives, or a note that there is none.
    static QString TextOf(QAccessibleInterface *iface)
    {
        QAccessibleTextInterface *text = iface->textInterface();
        if (text == nullptr)
            return QStringLiteral("(no Text interface)");
        return text->text(0, text->characterCount());
    }

    // The window on a day whose text differs from today's, and the picker as
    // the accessibility layer gives it.
    void OpenOnAPastDay()
    {
        m_dlg = Start();
        UseClock(*m_dlg, &m_now);
        ASSERT_TRUE(ShowDay(*m_dlg, At(2015, 3, 10, 12, 0, 0)));
        m_picker = Parts(*m_dlg).Picker();
        m_iface = QAccessible::queryAccessibleInterface(m_picker);
        ASSERT_NE(m_iface, nullptr);
    }

    const TimeZone m_zone{"Europe/Berlin"};
    // Thursday 17 December 2026, 11:00 in Berlin.
    WallTime m_now = Utc(2026, 12, 17, 10, 0, 0);
    QAccessible::UpdateHandler m_previousHandler = nullptr;
    std::unique_ptr<CSelenarDlg> m_dlg;
    QDateTimeEdit *m_picker = nullptr;
    QAccessibleInterface *m_iface = nullptr;
};

TEST_F(PickerText, TheTextInterfaceGivesTheDayAsShownAndKeepsNameAndActions)
{
    ASSERT_NO_FATAL_FAILURE(OpenOnAPastDay());
    ASSERT_NE(m_iface->textInterface(), nullptr);
    EXPECT_EQ(TextOf(m_iface), m_picker->text());
    EXPECT_TRUE(m_picker->text().contains(QStringLiteral("2015"))) << m_picker->text().toStdString();
    // A part of it, as a reader asks for a word.
    QAccessibleTextInterface *text = m_iface->textInterface();
    EXPECT_EQ(text->characterCount(), m_picker->text().size());
    EXPECT_EQ(text->text(1, 3), m_picker->text().mid(1, 2));

    EXPECT_EQ(m_iface->text(QAccessible::Name), QStringLiteral("Date"));
    ASSERT_NE(m_iface->actionInterface(), nullptr);
    const QStringList actions = m_iface->actionInterface()->actionNames();
    EXPECT_TRUE(actions.contains(QAccessibleActionInterface::increaseAction()));
    EXPECT_TRUE(actions.contains(QAccessibleActionInterface::decreaseAction()));
}

TEST_F(PickerText, EveryMoveOfTheDayTellsOfTheNewText)
{
    // Qt hands out change events only while a screen reader listens on the
    // accessibility bus: tests/run-with-atspi gives the xcb run one, with Qt
    // told to act as if a reader were there.
    if (!qEnvironmentVariableIsSet(ACCESSIBILITY_ALWAYS_ON))
        GTEST_SKIP() << "no accessibility bus: the events go nowhere";
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, BRIDGE_WAIT_MS))
        << "Qt's bridge did not connect to the accessibility bus";
    ASSERT_NO_FATAL_FAILURE(OpenOnAPastDay());
    s_watched = m_picker;
    struct Row
    {
        const char *name;
        std::function<void()> act;
    };
    const Row rows[] = {
        {"Next", [&] { QTest::mouseClick(Parts(*m_dlg).LinkNext(), Qt::LeftButton); }},
        {"Today", [&] { QTest::mouseClick(Parts(*m_dlg).LinkToday(), Qt::LeftButton); }},
        {"Prev", [&] { QTest::mouseClick(Parts(*m_dlg).LinkPrev(), Qt::LeftButton); }},
        {"the increase action", [&] { m_iface->actionInterface()->doAction(QAccessibleActionInterface::increaseAction()); }},
        {"another format", [&] { Parts(*m_dlg).MenuAction(IDM_FORMAT_FIRST + 2)->trigger(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString before = m_picker->text();
        s_changes.clear();
        row.act();
        const QString after = m_picker->text();
        ASSERT_NE(after, before);
        EXPECT_EQ(TextOf(m_iface), after);
        ASSERT_FALSE(s_changes.empty());
        EXPECT_EQ(s_changes.back().removed, before);
        EXPECT_EQ(s_changes.back().inserted, after);
    }
}

// What a screen reader does: it asks the accessibility bus for the picker's text.
TEST_F(PickerText, AScreenReaderGetsTheDayOverTheAccessibilityBus)
{
    if (!qEnvironmentVariableIsSet(ACCESSIBILITY_ALWAYS_ON))
        GTEST_SKIP() << "no accessibility bus to ask";
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, BRIDGE_WAIT_MS));
    ASSERT_NO_FATAL_FAILURE(OpenOnAPastDay());

    const QDBusReply<QString> address = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
        QStringLiteral("GetAddress")));
    ASSERT_TRUE(address.isValid()) << address.error().message().toStdString();
    QDBusConnection reader = QDBusConnection::connectToBus(address.value(), QStringLiteral("screen-reader"));
    ASSERT_TRUE(reader.isConnected());
    // Qt's bridge is the other connection of this process on the bus.
    QString bridge;
    for (const QString &name : reader.interface()->registeredServiceNames().value()) {
        if (name.startsWith(QLatin1Char(':')) && name != reader.baseService() &&
            reader.interface()->servicePid(name).value() == QCoreApplication::applicationPid())
            bridge = name;
    }
    ASSERT_FALSE(bridge.isEmpty());
    const QString path = QString::fromLatin1(ATSPI_OBJECT_PATH_PREFIX) + QString::number(QAccessible::uniqueId(m_iface));

    // The bridge answers from this thread's event loop: asked without blocking it.
    const auto ask = [&](const QString &interface, const QString &method, const QVariantList &arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(bridge, path, interface, method);
        call.setArguments(arguments);
        QDBusPendingCallWatcher watcher(reader.asyncCall(call));
        EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.isFinished(); }, BRIDGE_WAIT_MS));
        return watcher.reply();
    };
    const QDBusMessage interfaces = ask(QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetInterfaces"), {});
    ASSERT_EQ(interfaces.type(), QDBusMessage::ReplyMessage) << interfaces.errorMessage().toStdString();
    EXPECT_TRUE(interfaces.arguments().value(0).toStringList().contains(QStringLiteral("org.a11y.atspi.Text")));
    const QDBusMessage text = ask(QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1});
    ASSERT_EQ(text.type(), QDBusMessage::ReplyMessage) << text.errorMessage().toStdString();
    EXPECT_EQ(text.arguments().value(0).toString(), m_picker->text());

    QDBusConnection::disconnectFromBus(QStringLiteral("screen-reader"));
}

} // namespace
