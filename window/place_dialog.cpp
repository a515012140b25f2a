// SPDX-License-Identifier: MIT
// The Place dialog.

#include "window/place_dialog.h"

#include "places/place_text.h"

#include <QCompleter>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// The field reads a few dozen characters; room for the longest city names.
constexpr int FIELD_CHARACTERS = 28;

QStringList Cities()
{
    QStringList cities;
    for (const std::string &city : CityNames())
        cities << QString::fromStdString(city);
    return cities;
}

} // namespace

CPlaceDlg::CPlaceDlg(const std::optional<std::string> &chosen, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Place"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("A city, or latitude and longitude (52.52, 13.40):"), this);
    m_field = new QLineEdit(this);
    m_field->setAccessibleName(QStringLiteral("Place"));
    m_field->setMinimumWidth(m_field->fontMetrics().averageCharWidth() * FIELD_CHARACTERS);
    intro->setBuddy(m_field);
    if (chosen)
        m_field->setText(QString::fromStdString(*chosen));
    // Cities as the time zone database writes them, found whatever the case.
    auto *completer = new QCompleter(Cities(), this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchStartsWith);
    m_field->setCompleter(completer);

    m_problem = new QLabel(this);
    // The reason repeats what was typed: shown as typed, never as markup
    // that would draw "<b>" bold or load an "<img>".
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);
    m_problem->hide();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *zone = buttons->addButton(QStringLiteral("Use the time zone's place"), QDialogButtonBox::ResetRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPlaceDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPlaceDlg::reject);
    connect(zone, &QPushButton::clicked, this, &CPlaceDlg::UseTimeZonePlace);
    // What the user types next makes an old complaint stale.
    connect(m_field, &QLineEdit::textEdited, m_problem, &QLabel::hide);

    layout->addWidget(intro);
    layout->addWidget(m_field);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
}

const std::optional<std::string> &CPlaceDlg::Chosen() const
{
    return m_chosen;
}

QLineEdit *CPlaceDlg::Field() const
{
    return m_field;
}

QLabel *CPlaceDlg::Problem() const
{
    return m_problem;
}

void CPlaceDlg::accept()
{
    const std::string text = m_field->text().trimmed().toStdString();
    const PlaceReading reading = ReadPlaceText(text);
    if (!reading.place) {
        m_problem->setText(QString::fromStdString(reading.error));
        m_problem->show();
        m_field->setFocus();
        return;
    }
    m_chosen = text;
    QDialog::accept();
}

void CPlaceDlg::UseTimeZonePlace()
{
    m_chosen.reset();
    QDialog::accept();
}
