// SPDX-License-Identifier: MIT
// What the Moon picture's tests share: the 135-pixel layout's figures, the
// star generator written out, and a picture laid out as the window lays it.
#pragma once

#include "picture/moon_image.h"

#include "mean_month/moon.h"
#include "dates/ole_date.h"
#include "res/moon_textures.h"
#include "settings/app_settings.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <deque>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>

// Reaches what only tests look at: the layout, the prepared layer, the outline's
// pen, and the paint's steps run one by one straight onto the target.
class MoonPictureFixture : public ::testing::Test
{
protected:
    static int Margin(const CMoonImage &image) { return image.m_nMargin; }
    static int Step(const CMoonImage &image) { return image.m_nStep; }
    static const QRect &ClientRect(const CMoonImage &image) { return image.m_rcClient; }
    static const QPoint &TopPoint(const CMoonImage &image) { return image.m_ptTop; }
    static const QPoint &BottomPoint(const CMoonImage &image) { return image.m_ptBottom; }
    static const QImage &Layer(const CMoonImage &image) { return image.m_layer; }
    static void SetOutlineColour(CMoonImage &image, const QColor &colour) { image.m_penOutline.setColor(colour); }
    static void FillInOnePiece(CMoonImage &image) { image.m_nBandRows = 0; }
    static const QRect &TextureArea(const CMoonImage &image) { return image.m_rcTextureArea; }
    // Takes effect at the first fine paint, which unpacks the fine textures.
    static void SetTextureArea(CMoonImage &image, const QRect &area) { image.m_rcTextureArea = area; }

    // The paint as the picture's steps describe it, with nothing kept between paints.
    static void PaintUncached(CMoonImage &image, QPainter &painter, std::time_t clock)
    {
        painter.save();
        painter.setClipRect(image.m_rcClient, Qt::IntersectClip);
        image.PaintSky(painter);
        image.DrawStars(painter, 55, clock);
        image.DrawMoonShape(painter, PhaseIndex(image.m_date), image.IsNorthern());
        image.DrawTextLines(painter, clock);
        painter.restore();
    }
};

// The main window makes the frame 137 x 158: a client area of 135 x 156.
inline const QSize FRAME_SIZE(137, 158);
inline constexpr int W = 135;
inline constexpr int H = 156;

// Disc of the 135-pixel layout, edges in pixel-boundary coordinates.
inline constexpr double DISC_LEFT = 12;
inline constexpr double DISC_RIGHT = 123;
inline constexpr double DISC_CENTRE_X = 67.5;
inline constexpr double DISC_CENTRE_Y = 60.5;
inline constexpr double DISC_RADIUS = 55.5;
inline constexpr int EQUATOR_ROW = 60;
inline constexpr double STEP = 7;

// The textures' tones keep well apart: the lit one starts above 130, the dark
// one ends below 110, the outline is darker still.
inline constexpr int LIT_GRAY = 120;

inline const QRgb SKY = qRgb(0, 0, 0);
inline const QRgb STAR = qRgb(200, 200, 255);

inline bool IsLit(QRgb pixel)
{
    return qGray(pixel) >= LIT_GRAY;
}

inline double DistanceFromCentre(int x, int y)
{
    return std::hypot(x + 0.5 - DISC_CENTRE_X, y + 0.5 - DISC_CENTRE_Y);
}

inline std::time_t LocalClock(int year, int month, int day, int hour)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

inline std::set<std::pair<int, int>> ExpectedStars(std::time_t clock, int count)
{
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(clock));
    std::set<std::pair<int, int>> stars;
    for (int i = 0; i < count; ++i) {
        const int y = static_cast<int>(generator() % H);
        const int x = static_cast<int>(generator() % W);
        stars.insert({x, y});
    }
    return stars;
}

class MoonPicture : public MoonPictureFixture
{
protected:
    void SetUp() override
    {
        m_image.resize(FRAME_SIZE);
        m_image.PreSubclassWindow();
    }

    QImage Blank() const
    {
        QImage image(W, H, QImage::Format_RGB32);
        image.fill(SKY);
        return image;
    }

    QImage Shape(int phase, bool northern)
    {
        QImage image = Blank();
        QPainter painter(&image);
        m_image.DrawMoonShape(painter, phase, northern);
        return image;
    }

    QImage Picture(std::time_t clock)
    {
        QImage image(W, H, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        m_image.PaintPicture(painter, clock);
        return image;
    }

    // A target of the picture's size in device pixels of the given ratio.
    static QImage Canvas(qreal ratio, QRgb fill)
    {
        QImage image(static_cast<int>(std::ceil(W * ratio)), static_cast<int>(std::ceil(H * ratio)),
                     QImage::Format_RGB32);
        image.fill(fill);
        image.setDevicePixelRatio(ratio);
        return image;
    }

    QImage PictureAt(qreal ratio, std::time_t clock, bool cached)
    {
        QImage image = Canvas(ratio, QColor(Qt::magenta).rgb());
        QPainter painter(&image);
        if (cached)
            m_image.PaintPicture(painter, clock);
        else
            PaintUncached(m_image, painter, clock);
        return image;
    }

    CMoonImage m_image;
};
