// SPDX-License-Identifier: MIT
// The Place dialog on its own: the reason it gives under the field repeats
// what was typed, and shows it as typed, never as markup.

#include "window/place_dialog.h"

#include "saved_variable.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The working directory changed for a test, and put back when it ends: a
// relative <img src> is loaded from there.
class CurrentDirectory
{
public:
    explicit CurrentDirectory(const QString &folder) : m_saved(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~CurrentDirectory() { QDir::setCurrent(m_saved); }

private:
    QString m_saved;
};

int RedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor color = image.pixelColor(x, y);
            count += color.red() == 255 && color.green() == 0 && color.blue() == 0;
        }
    }
    return count;
}

TEST(PlaceDialog, TheReasonShowsMarkupAsTypedAndLoadsNothing)
{
    // No cities: what is typed here reads as numbers or not at all.
    const SavedVariable tzdir("TZDIR");
    tzdir.Set(std::string("/nonexistent"));
    // A red square that an <img> would draw.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage red(32, 32, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder.filePath(QStringLiteral("r.png"))));
    const CurrentDirectory inFolder(folder.path());

    struct Case
    {
        const char *name;
        QString typed;
        QString shown; // a part of the label's text
    };
    const Case cases[] = {
        {"bold", QStringLiteral("<b>x</b>,1"), QStringLiteral("\"<b>x</b>\" is not a latitude")},
        {"an image", QStringLiteral("<img src=r.png>,1"), QStringLiteral("\"<img src=r.png>\"")},
        {"an image as the longitude", QStringLiteral("1,<img src=r.png>"), QStringLiteral("\"<img src=r.png>\"")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CPlaceDlg dialog(std::nullopt);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.Field()->setText(c.typed);
        dialog.accept();
        ASSERT_TRUE(dialog.isVisible());
        QLabel *problem = dialog.Problem();
        ASSERT_TRUE(problem->isVisible());
        EXPECT_EQ(problem->textFormat(), Qt::PlainText);
        EXPECT_TRUE(problem->text().contains(c.shown)) << problem->text().toStdString();
        QTest::qWait(0);
        EXPECT_EQ(RedPixels(problem->grab().toImage()), 0);
        EXPECT_EQ(RedPixels(dialog.grab().toImage()), 0);
    }
}

} // namespace
