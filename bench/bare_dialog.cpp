// SPDX-License-Identifier: MIT
// The floor of the start benchmarks: a plain dialog with the Moon Phase
// window's size and controls in their places, whose picture shows a prepared
// image.
#include "bare_dialog.h"

#include "controls/dialog_units.h"

#include <QDateTime>
#include <QDateTimeEdit>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// The black 135×156 image is built once, on the first call. Every later paint of any
// PreparedPicture reuses it, so each start pays only for the drawing.
const QImage &Prepared()
{
    static const QImage image = [] {
        QImage picture(135, 156, QImage::Format_RGB32);
        picture.fill(Qt::black);
        return picture;
    }();
    return image;
}

} // namespace

PreparedPicture::PreparedPicture(QWidget *parent)
    : QFrame(parent)
{
    // A sunken panel frame. contentsRect() in paintEvent lies inside it, so the image never covers
    // the frame.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void PreparedPicture::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), Prepared());
    // The signal is emitted after every paint. bare_dialog_main ends the process on the first one
    // through a queued connection.
    emit painted();
}

BareDialog::BareDialog()
{
    setWindowTitle(QStringLiteral("Moon Phase"));
    // The size and every control's place come from DluSize and DluRect with fixed figures, so the
    // floor dialog has the geometry the benchmarks compare against.
    setFixedSize(DluSize(99, 135));
    (new QLabel(QStringLiteral("Today"), this))->setGeometry(DluRect(36, 101, 26, 9));
    auto *picker = new QDateTimeEdit(QDateTime::currentDateTime(), this);
    picker->setGeometry(DluRect(5, 112, 62, 15));
    picker->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    // The picture is kept in a public member so that the benchmarks' PictureOf and the floor
    // program's connect can reach it.
    picture = new PreparedPicture(this);
    picture->setGeometry(DluRect(4, 3, 91, 97));
    (new QPushButton(QStringLiteral("Menu"), this))->setGeometry(DluRect(70, 112, 24, 15));
    (new QLabel(QStringLiteral("Next"), this))->setGeometry(DluRect(69, 101, 25, 9));
    (new QLabel(QStringLiteral("Prev"), this))->setGeometry(DluRect(5, 100, 24, 9));
}
