// SPDX-License-Identifier: MIT
// What the picture shows of the shown day: its disc in the chosen view, its
// three lines to screen readers, and its tooltip of what comes next.
#pragma once

#include "dates/ole_date.h"

#include <QObject>

#include <ctime>
#include <functional>

class CMoonImage;
class CSkyViewModel;

class CPictureContent : public QObject
{
    Q_OBJECT

public:
    // `now` reads the window's clock. Watches the picture's tooltip requests,
    // to add the moonrise line.
    CPictureContent(CMoonImage *image, CSkyViewModel *sky, std::function<std::time_t()> now, QObject *parent = nullptr);

    // The day, at once: the disc as the view draws it, the lines and the tip.
    void Show(const OleDate &date, bool northern, int dateFormat);
    // The same day seen from the other hemisphere: the image turns, the lines
    // stay, and assistive technology is told that what it shows changed.
    void Mirror(const OleDate &date, bool northern);
    // The three lines as the picture writes them for the date it shows; the
    // setter tells assistive technology when they differ.
    void Describe();
    // The next principal phases after the date in the date format, the mean
    // month's or the sky's as the view is. The moonrise line, which takes a
    // search of the day, is added only when the tooltip is about to show.
    void Tip(const OleDate &date, int dateFormat);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString PhaseTip() const;

    CMoonImage *m_image;
    CSkyViewModel *m_sky;
    std::function<std::time_t()> m_now;
    OleDate m_tipDate;
    int m_nTipFormat = 0;
};
