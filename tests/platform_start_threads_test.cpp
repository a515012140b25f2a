// SPDX-License-Identifier: MIT
// Qt logs from threads of its own (the fill pool, D-Bus) while the platform
// starts: the messages held back meanwhile arrive whole, each once, in the
// order each thread logged them.

#include "window/platform_start.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int THREADS = 8;
constexpr int MESSAGES_EACH = 5000;

std::mutex s_passedOnMutex;
std::map<int, std::vector<int>> s_passedOn; // thread number to the message numbers it logged

// The handler the guard passes the held messages on to: "thread message".
void Collect(QtMsgType, const QMessageLogContext &, const QString &text)
{
    const QStringList numbers = text.split(QLatin1Char(' '));
    if (numbers.size() != 2)
        return;
    const std::lock_guard lock(s_passedOnMutex);
    s_passedOn[numbers[0].toInt()].push_back(numbers[1].toInt());
}

TEST(PlatformStartThreads, MessagesFromManyThreadsAreHeldWholeAndPassedOnInOrder)
{
    const QtMessageHandler previous = qInstallMessageHandler(Collect);
    const SessionEnvironment session{"", ":0", "", "", ""};
    {
        PlatformStartGuard guard(session);
        std::vector<std::thread> threads;
        for (int thread = 0; thread < THREADS; ++thread) {
            threads.emplace_back([thread] {
                for (int message = 0; message < MESSAGES_EACH; ++message)
                    qWarning("%d %d", thread, message);
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        const std::lock_guard lock(s_passedOnMutex);
        EXPECT_TRUE(s_passedOn.empty()) << "passed on while the guard held them";
    }
    qInstallMessageHandler(previous);

    std::vector<int> inOrder;
    for (int message = 0; message < MESSAGES_EACH; ++message)
        inOrder.push_back(message);
    ASSERT_EQ(s_passedOn.size(), static_cast<std::size_t>(THREADS));
    for (int thread = 0; thread < THREADS; ++thread) {
        SCOPED_TRACE(thread);
        EXPECT_EQ(s_passedOn[thread], inOrder);
    }
}

} // namespace
