// SPDX-License-Identifier: MIT
// `make run` as a newcomer meets it: it builds the gadget alone, and when the
// gadget cannot be started it says why on standard error.

#include "process_runner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include <ostream>
#include <string>

namespace {

struct RefusalCase
{
    const char *name;
    QString buildFolder;
    const char *message;
};

void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.name;
}

class RunGadgetRefuses : public ::testing::TestWithParam<RefusalCase>
{
};

TEST_P(RunGadgetRefuses, OnStandardErrorWithStatusOne)
{
    const RefusalCase &c = GetParam();
    const ProcessResult result =
        RunProcess(QStringLiteral(SELENAR_SOURCE_DIR "/scripts/run-gadget"), {c.buildFolder}, EnvironmentWithoutDisplay());
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, QString());
    EXPECT_TRUE(result.err.startsWith(QString::fromLatin1(c.message))) << result.err.toStdString();
    EXPECT_EQ(Lines(result.err).size(), 1) << result.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunGadgetRefuses,
    ::testing::Values(RefusalCase{"NoDisplay", QStringLiteral(SELENAR_BINARY_DIR), "No display to open"},
                      RefusalCase{"NotBuilt", QStringLiteral(SELENAR_BINARY_DIR "/no-such-build"),
                                  "The Moon Phase window is not built yet"}),
    [](const ::testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

// What `make run` would do, as make prints it without doing it: every build
// step names the gadget as its only target, so that the tests and the
// benchmarks are left to `make test`.
TEST(MakeRun, BuildsOnlyTheGadget)
{
    const QString make = FindTool(QStringLiteral("make"));
    ASSERT_FALSE(make.isEmpty());
    const ProcessResult result =
        RunProcess(make, {QStringLiteral("--dry-run"), QStringLiteral("--no-print-directory"),
                          QStringLiteral("-C"), QStringLiteral(SELENAR_SOURCE_DIR),
                          QStringLiteral("BUILD=" SELENAR_BINARY_DIR), QStringLiteral("run")});
    ASSERT_TRUE(result.finished && result.exitCode == 0) << result.err.toStdString();
    const QRegularExpression buildStep(QStringLiteral("\\bcmake\\s+--build\\b"));
    const QRegularExpression gadgetOnly(QStringLiteral("\\s--target\\s+selenar(\\s|$)"));
    int steps = 0;
    for (const QString &line : Lines(result.out)) {
        if (!line.contains(buildStep))
            continue;
        ++steps;
        EXPECT_TRUE(line.contains(gadgetOnly)) << line.toStdString();
    }
    EXPECT_GE(steps, 1) << result.out.toStdString();
}

} // namespace
