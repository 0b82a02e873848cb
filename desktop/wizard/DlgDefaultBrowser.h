#pragma once
// The start-up question whether the desktop should become the default web
// browser (dialog 689, "Velunor Desktop"): the program's icon, "Velunor
// Desktop is not currently your default browser." in bold (3980), "Would you
// like to make it your default browser?" (3981), the box "&Always perform this
// check when starting Velunor Desktop" (1717) and the buttons "Yes" (IDOK)
// and "No" (7).
//
// DoModal answers 1 for Yes and 7 for No, both after reading the box into
// m_bAlwaysCheck; Escape and the close box answer IDCANCEL (2) and leave it
// as the caller set it. Runs through pf::ui::execModal.

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

class QCheckBox;

class CDlgDefaultBrowser : public QDialog
{
public:
    static constexpr int IDYES_ = 1;
    static constexpr int IDNO_ = 7;
    static constexpr int IDC_ALWAYS = 1717;

    explicit CDlgDefaultBrowser(QWidget *parent = nullptr);

    int DoModal();
    // Where the dialog goes below the start-up splash: centred under it, its
    // top at the splash's bottom edge, but never closer than 30 pixels to the
    // screen's bottom.
    static QPoint PositionBelowSplash(QSize dialog, const QRect &splash, const QRect &screen);
    // Set before DoModal: the splash it opens below (none: placed as usual).
    QRect m_splash;

    bool m_bAlwaysCheck = false;

private:
    void answer(int result);

    QCheckBox *m_check = nullptr;
};
