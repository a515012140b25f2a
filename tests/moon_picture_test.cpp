// SPDX-License-Identifier: MIT
// The Moon picture: its layout, stars, text lines, the widget around them,
// its mouse signals, and pictures rendered for a person to look at.

#include "moon_picture_fixture.h"

namespace {

// ---- Layout ----------------------------------------------------------------

TEST_F(MoonPicture, LayoutOfA135PixelClient)
{
    // The 135-pixel client leaves a 12-pixel margin on each side, so the disc's square spans 135 -
    // 24 = 111 pixels, from x 12 to the edge at 123 and from y 5 to the edge at 116.
    EXPECT_EQ(ClientRect(m_image), QRect(0, 0, W, H));
    EXPECT_EQ(Margin(m_image), 12);
    const QRect moon = m_image.MoonRect();
    // Left, top, and the right and bottom edges the disc stops short of.
    EXPECT_EQ(moon.x(), 12);
    EXPECT_EQ(moon.y(), 5);
    EXPECT_EQ(moon.x() + moon.width(), 123);
    EXPECT_EQ(moon.y() + moon.height(), 116);
    EXPECT_EQ(Step(m_image), 7);
    // Both points share x 67, which is the left edge 12 plus the integer half of 111, that is 55.
    // Their y values are the disc's top row and the edge it stops short of.
    EXPECT_EQ(TopPoint(m_image), QPoint(67, 5));
    EXPECT_EQ(BottomPoint(m_image), QPoint(67, 116));
}

TEST_F(MoonPicture, TheDiscFillsItsSquareAndNoMore)
{
    const QImage image = Shape(14, true);
    // The shape is drawn on a sky-black canvas, so every pixel that is not SKY belongs to the disc
    // or its outline. The union of those one-pixel rects must come to exactly the 111 x 111 square
    // of the layout.
    QRect painted;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (image.pixel(x, y) != SKY)
                painted |= QRect(x, y, 1, 1);
    EXPECT_EQ(painted, QRect(12, 5, 111, 111));
}

// ---- Stars -----------------------------------------------------------------

TEST_F(MoonPicture, StarsAreTheDrawsOfTheSecondsGenerator)
{
    // ExpectedStars seeds minstd_rand with this clock and takes y and then x for each star. The
    // painted stars must match these draws pixel for pixel.
    const std::time_t clock = LocalClock(2015, 3, 10, 12);
    QImage image = Blank();
    {
        QPainter painter(&image);
        m_image.DrawStars(painter, 55, clock);
    }
    const auto expected = ExpectedStars(clock, 55);
    int lit = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // A pixel that is not a star must stay SKY, so DrawStars may paint nothing but single
            // star pixels.
            const bool star = expected.count({x, y}) > 0;
            ASSERT_EQ(image.pixel(x, y), star ? STAR : SKY) << x << "," << y;
            lit += star ? 1 : 0;
        }
    }
    // Draws that land on the same pixel collapse in the set, so fewer than 55 pixels may be lit.
    // This bound allows for up to five such repeats.
    EXPECT_GE(lit, 50);
}

TEST_F(MoonPicture, TheSkyKeepsItsStarsOutsideTheDiscAndText)
{
    m_image.SetDate(OleDate::FromFields(2015, 3, 10, 12, 0, 0));
    const std::time_t clock = LocalClock(2015, 3, 10, 12);
    const QImage image = Picture(clock);
    const auto stars = ExpectedStars(clock, 55);

    int checked = 0;
    // Only rows above H - 38 = 118 are checked, since the text lines start at that row. Pixels
    // within 1.5 past the radius are skipped, which leaves out the disc and its edge.
    for (int y = 0; y < H - 38; ++y) {
        for (int x = 0; x < W; ++x) {
            if (DistanceFromCentre(x, y) < DISC_RADIUS + 1.5)
                continue;
            ASSERT_EQ(image.pixel(x, y), stars.count({x, y}) ? STAR : SKY) << x << "," << y;
            checked += stars.count({x, y}) ? 1 : 0;
        }
    }
    // This counts the stars actually seen, so the assertions above cannot pass on a region that
    // happens to hold no stars.
    EXPECT_GT(checked, 0);
}

TEST_F(MoonPicture, TheSkyChangesOnlyFromOneSecondToTheNext)
{
    m_image.SetDate(OleDate::FromFields(2015, 3, 10, 12, 0, 0));
    const std::time_t clock = LocalClock(2015, 3, 10, 12);
    // The same clock gives the same picture. The next second reseeds the generator, so at least
    // one pixel must differ.
    EXPECT_EQ(Picture(clock), Picture(clock));
    EXPECT_NE(Picture(clock), Picture(clock + 1));
}

// ---- Text lines ------------------------------------------------------------

bool IsWhiteText(QRgb pixel)
{
    // The channels must be equal and at least 160. STAR is (200, 200, 255), which is not grey, so
    // stars never count as text.
    return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) && qRed(pixel) >= 160;
}

// The text-coloured pixels of rows [top, bottom).
std::set<std::pair<int, int>> WhiteIn(const QImage &image, int top, int bottom)
{
    std::set<std::pair<int, int>> white;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < W; ++x)
            if (IsWhiteText(image.pixel(x, y)))
                white.insert({x, y});
    return white;
}

TEST_F(MoonPicture, ThreeWhiteLinesOnBlackBoxesAtTheirRows)
{
    m_image.SetDate(OleDate::FromFields(2015, 3, 10, 12, 0, 0));
    // A clock of the same day whose sky puts stars under the lines.
    std::time_t clock = LocalClock(2015, 3, 10, 12);
    // This counts the stars that fall under the word boxes, at x 8 to 79 and rows H - 36 to H - 5.
    auto underText = [](const std::set<std::pair<int, int>> &stars) {
        int count = 0;
        for (const auto &[x, y] : stars)
            count += (x >= 8 && x < 80 && y >= H - 36 && y < H - 4) ? 1 : 0;
        return count;
    };
    // The clock moves on one second at a time until at least two stars lie under the boxes. Only
    // then does the no-STAR check below show that the boxes cover the sky.
    while (underText(ExpectedStars(clock, 55)) < 2)
        ++clock;
    const QImage image = Picture(clock);

    // The three lines occupy row bands 118 to 128, 129 to 140 and 141 to 155. Each band needs more
    // than 40 white pixels, and none of them left of x 5.
    const int tops[] = {H - 38, H - 27, H - 15, H};
    for (int line = 0; line < 3; ++line) {
        const auto white = WhiteIn(image, tops[line], tops[line + 1]);
        EXPECT_GT(white.size(), 40u) << "line " << line;
        for (const auto &[x, y] : white)
            EXPECT_GE(x, 5) << "line " << line;
    }
    // Under the words the boxes are black: no star shows through.
    for (int y = H - 36; y < H - 4; ++y)
        for (int x = 8; x < 80; ++x)
            ASSERT_NE(image.pixel(x, y), STAR) << x << "," << y;
    // Nothing white above the lines but the Moon.
    for (int y = 0; y < H - 38; ++y) {
        for (int x = 0; x < W; ++x) {
            // Outside the disc and its one-pixel rim, nothing may be white above the text bands.
            if (DistanceFromCentre(x, y) > DISC_RADIUS + 1) {
                ASSERT_FALSE(IsWhiteText(image.pixel(x, y))) << x << "," << y;
            }
        }
    }
    // The whole picture is painted.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_NE(image.pixel(x, y), QColor(Qt::magenta).rgb());
}

TEST_F(MoonPicture, TheDayLineFollowsTheClockTheOthersTheDate)
{
    m_image.SetDate(OleDate::FromFields(2015, 3, 10, 12, 0, 0));
    // The date stays fixed and only the clock's day moves on. The first band must change, while
    // the two bands below it, which follow the date, stay the same.
    const QImage today = Picture(LocalClock(2015, 3, 10, 12));
    const QImage dayAfter = Picture(LocalClock(2015, 3, 11, 12));
    EXPECT_NE(WhiteIn(today, H - 38, H - 27), WhiteIn(dayAfter, H - 38, H - 27));
    EXPECT_EQ(WhiteIn(today, H - 27, H), WhiteIn(dayAfter, H - 27, H));
}

TEST_F(MoonPicture, TheHemisphereMirrorsTheDiscOnly)
{
    // 10 March 2015: phase 19, a dark crescent of five steps on the right.
    m_image.SetDate(OleDate::FromFields(2015, 3, 10, 12, 0, 0));
    // Phase 19 is asserted first, so the lit and dark samples at x 20 and x 110 on the equator row
    // hold for this date.
    ASSERT_EQ(PhaseIndex(m_image.Date()), 19);
    const std::time_t clock = LocalClock(2015, 3, 10, 12);

    // The picture with no settings must equal the northern one.
    const QImage unset = Picture(clock);
    // The settings live on this stack frame and the image is given their address. Changing
    // bNorthern after SetSettings is expected to show in the next paint.
    AppSettings settings;
    settings.bNorthern = true;
    m_image.SetSettings(&settings);
    const QImage north = Picture(clock);
    settings.bNorthern = false;
    const QImage south = Picture(clock);

    EXPECT_EQ(unset, north);
    EXPECT_TRUE(IsLit(north.pixel(20, EQUATOR_ROW)));
    EXPECT_FALSE(IsLit(north.pixel(110, EQUATOR_ROW)));
    EXPECT_FALSE(IsLit(south.pixel(20, EQUATOR_ROW)));
    EXPECT_TRUE(IsLit(south.pixel(110, EQUATOR_ROW)));
    // The hemisphere swaps lit and dark across the disc but leaves every text pixel from row 118
    // down unchanged.
    EXPECT_EQ(WhiteIn(north, H - 38, H), WhiteIn(south, H - 38, H));
}

// ---- The widget ------------------------------------------------------------

TEST_F(MoonPicture, HasASunkenFrameAroundItsClient)
{
    // A one-pixel sunken panel takes one pixel from each side: 137 - 2 = 135 and 158 - 2 = 156,
    // with the contents starting at (1, 1).
    EXPECT_EQ(m_image.frameStyle(), QFrame::Panel | QFrame::Sunken);
    EXPECT_EQ(m_image.lineWidth(), 1);
    EXPECT_EQ(m_image.contentsRect(), QRect(1, 1, W, H));
}

TEST_F(MoonPicture, TheWidgetPaintsThePictureInsideItsFrame)
{
    m_image.SetDate(OleDate::FromFields(2015, 3, 24, 12, 0, 0));
    // The grab paints at its own current second, which may differ from the one std::time gives
    // below.
    const QImage widget = m_image.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = Picture(std::time(nullptr));
    ASSERT_EQ(widget.size(), FRAME_SIZE);
    // The disc holds no stars or text, so it must match whatever the second.
    for (int y = 6; y < 115; ++y) {
        for (int x = 13; x < 122; ++x) {
            if (DistanceFromCentre(x, y) < DISC_RADIUS - 1) {
                // Widget pixels are offset by one for the frame. Only pixels at least one pixel
                // inside the radius are compared.
                ASSERT_EQ(widget.pixel(x + 1, y + 1), picture.pixel(x, y)) << x << "," << y;
            }
        }
    }
}

TEST_F(MoonPicture, AttachingShowsNowAndSetDateKeepsValueAndStatus)
{
    // The two Now readings bracket construction and PreSubclassWindow, so the shown date must fall
    // between them.
    const OleDate before = OleDate::Now();
    CMoonImage image;
    image.resize(FRAME_SIZE);
    image.PreSubclassWindow();
    const OleDate after = OleDate::Now();
    EXPECT_GE(image.Date().value, before.value);
    EXPECT_LE(image.Date().value, after.value);

    // An invalid status with a value set must come back unchanged: SetDate keeps both the value
    // and the status.
    OleDate invalid;
    invalid.value = 1234.5;
    invalid.status = OleDateStatus::Invalid;
    image.SetDate(invalid);
    EXPECT_EQ(image.Date().value, 1234.5);
    EXPECT_EQ(image.Date().status, OleDateStatus::Invalid);
}

TEST_F(MoonPicture, DoubleClickAndRightReleaseAreSignalledAClickIsNot)
{
    QSignalSpy doubles(&m_image, &CMoonImage::doubleClicked);
    QSignalSpy menus(&m_image, &CMoonImage::rightButtonReleased);

    // A left click and a right press emit neither signal. Only the right release is signalled.
    QTest::mouseClick(&m_image, Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mousePress(&m_image, Qt::RightButton, {}, QPoint(40, 40));
    EXPECT_EQ(doubles.count(), 0);
    EXPECT_EQ(menus.count(), 0);

    // Client point (5, 10) lies one frame pixel further in the widget.
    const QPoint widgetPoint = m_image.contentsRect().topLeft() + QPoint(5, 10);
    QTest::mouseRelease(&m_image, Qt::RightButton, {}, widgetPoint);
    ASSERT_EQ(menus.count(), 1);
    // The signal carries the global position of widget point (6, 11), which is (1, 1) plus (5,
    // 10).
    EXPECT_EQ(menus.front().front().toPoint(), m_image.mapToGlobal(widgetPoint));

    QTest::mouseClick(&m_image, Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseDClick(&m_image, Qt::LeftButton, {}, QPoint(40, 40));
    // The double click emits once. The left release after it must not add to the right-release
    // count.
    QTest::mouseRelease(&m_image, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(menus.count(), 1);
}

// ---- Pictures for a person to look at --------------------------------------

TEST_F(MoonPicture, RendersTheExamplePicturesToFiles)
{
    // Each example names an output file, a day of March 2015 and the phase index that day must
    // give.
    struct Example
    {
        const char *file;
        int day;
        int phase;
    } examples[] = {{"moon_picture_2015-03-10", 10, 19}, {"moon_picture_2015-03-24", 24, 4}};

    for (const Example &example : examples) {
        m_image.SetDate(OleDate::FromFields(2015, 3, example.day, 12, 0, 0));
        // This guards that each saved picture shows the phase its name stands for.
        ASSERT_EQ(PhaseIndex(m_image.Date()), example.phase);
        const QImage image = Picture(LocalClock(2015, 3, example.day, 12));
        const QString base = QStringLiteral(SELENAR_PICTURE_OUTPUT_DIR "/") + QString::fromLatin1(example.file);
        EXPECT_TRUE(image.save(base + QStringLiteral(".png")));
        // QImage::scaled defaults to fast scaling, so the 540 x 624 copy turns each pixel into a 4
        // x 4 block for viewing.
        EXPECT_TRUE(image.scaled(image.size() * 4).save(base + QStringLiteral("_x4.png")));
    }
}

} // namespace
