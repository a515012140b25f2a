// SPDX-License-Identifier: MIT
// The About box: icon, name and version, a notice, and links to the maker's
// home page and contact form.
#pragma once

#include <QDialog>

class CSimpleLink;

class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget *parent = nullptr);
    ~CAboutDlg() override;

private:
    void CreateControls();
    void OnInitDialog();

    CSimpleLink *m_linkHome = nullptr;
    CSimpleLink *m_linkContact = nullptr;
};
