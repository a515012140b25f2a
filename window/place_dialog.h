// SPDX-License-Identifier: MIT
// The Place dialog: one field for a city of the time zone database or a
// latitude and longitude, and a way back to the time zone's place.
#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;

class CPlaceDlg : public QDialog
{
    Q_OBJECT

public:
    // Opens on the place the user chose before, or empty for the time zone's.
    explicit CPlaceDlg(const std::optional<std::string> &chosen, QWidget *parent = nullptr);

    // After Accepted: the text to store, or none for the time zone's place.
    const std::optional<std::string> &Chosen() const;

    QLineEdit *Field() const;
    QLabel *Problem() const;

public slots:
    // OK: a field it cannot read says why under it and keeps the dialog open.
    void accept() override;

private:
    void UseTimeZonePlace();

    QLineEdit *m_field = nullptr;
    QLabel *m_problem = nullptr;
    std::optional<std::string> m_chosen;
};
