// SPDX-License-Identifier: MIT
// A text label that behaves like a web link: blue, underlined while hovered,
// a pointing hand, one tooltip, and an optional address opened on a click.
// It takes no focus unless its owner gives it a focus policy; focused, it
// shows the focus mark and Space or Enter works it as a click does.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>

class CSimpleLink : public QLabel
{
    Q_OBJECT

public:
    explicit CSimpleLink(QWidget *parent = nullptr);
    explicit CSimpleLink(const QString &text, QWidget *parent = nullptr);
    ~CSimpleLink() override;

    // The set-up once the owner has placed and sized the label: colours, fonts,
    // cursor and tooltip, and the rectangle in which a move of the pointer hovers.
    // It empties the address, so SetAddress belongs after it.
    void PreSubclassWindow();

    // The address opened by a click; the tooltip becomes "Go to " and the address.
    void SetAddress(const QString &address);
    // Replaces the label's one tooltip.
    void SetTipText(const QString &text);

    const QString &Address() const;
    const QString &TipText() const;

signals:
    // A press of the left button, with or without an address.
    void clicked();
    // The second press of a double click, which brings no clicked().
    void doubleClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;

private:
    void Activate();
    void SetHover(bool hover);
    void ApplyHoverLook();

    bool m_bHover = false;
    QColor m_crNormalText;
    QColor m_crHoverText;
    QString m_strTooltip;
    QString m_strAddress;
    QFont m_fontNormal;
    QFont m_fontUnderline;
    QRect m_rcLabel;
};
