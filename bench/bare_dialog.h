// SPDX-License-Identifier: MIT
// The floor of the start benchmarks: a plain dialog with the Moon Phase
// window's size and controls in their places, whose picture shows a prepared
// image.
#pragma once

#include <QDialog>
#include <QFrame>

// A frame that shows a prepared picture: what any window showing the Moon
// would at least have to do.
class PreparedPicture : public QFrame
{
    Q_OBJECT

public:
    explicit PreparedPicture(QWidget *parent);

signals:
    void painted();

protected:
    void paintEvent(QPaintEvent *event) override;
};

class BareDialog : public QDialog
{
public:
    BareDialog();
    PreparedPicture *picture = nullptr;
};
