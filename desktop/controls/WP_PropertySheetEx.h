#pragma once
// The sheet every wizard of the program runs in: its pages in a stacked
// area above a line and the buttons "< &Back" (12323), "&Next >" (12324),
// "Finish" (12325) and "Cancel" (2), in the Wizard97 form without a help
// button.
//
// Button states follow SetWizButtons: PSWIZB_BACK enables Back, PSWIZB_NEXT
// enables Next, PSWIZB_FINISH shows an enabled Finish in Next's place,
// PSWIZB_DISABLEDFINISH a disabled one. SetFinishText shows only Finish, with
// that text.
//
// Two switches, off after construction: offset placement (the sheet moves
// towards the screen's lower right, at most 70 pixels each way, when it
// opens) and finish only (the sheet opens with only Finish, titled "OK").
//
// DoModal answers ID_WIZFINISH (12325) for Finish and IDCANCEL (2) for
// Cancel; it runs through pf::ui::execModal, so tests drive the pages.

#include "desktop/controls/WizardPage.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QStackedWidget;

class CWP_PropertySheetEx : public QDialog
{
public:
    static constexpr unsigned PSWIZB_BACK = 1;
    static constexpr unsigned PSWIZB_NEXT = 2;
    static constexpr unsigned PSWIZB_FINISH = 4;
    static constexpr unsigned PSWIZB_DISABLEDFINISH = 8;
    static constexpr int ID_WIZBACK = 12323;
    static constexpr int ID_WIZNEXT = 12324;
    static constexpr int ID_WIZFINISH = 12325;
    static constexpr int IDCANCEL = 2;

    explicit CWP_PropertySheetEx(const QString &caption = {}, QWidget *parent = nullptr);

    // The sheet does not own its pages' lives beyond its own: pages become
    // children of the stacked area.
    void AddPage(WizardPage *page);
    int GetPageCount() const { return int(m_pages.size()); }
    WizardPage *GetPage(int index) const { return m_pages.value(index); }
    WizardPage *GetActivePage() const { return m_pages.value(m_current); }
    // The index of the page with that id; -1 when none has it.
    int IndexOfPageId(int id) const;
    int GetActiveIndex() const { return m_current; }
    // Makes the page current (through OnSetActive); false when refused.
    bool SetActivePage(int index);

    void SetWizButtons(unsigned flags);
    unsigned wizButtons() const { return m_buttons; }
    void SetFinishText(const QString &text);
    // Presses a button as the user would: ID_WIZBACK, ID_WIZNEXT,
    // ID_WIZFINISH or IDCANCEL.
    void PressButton(int id);

    bool m_bOffsetPlacement = false;
    bool m_bFinishOnly = false;

    int DoModal();

    // The moved position of offset placement for a sheet at `frame` on a
    // screen `screen` (both in the same coordinates).
    static QPoint offsetPlacement(const QRect &frame, const QRect &screen);

protected:
    virtual void OnInitDialog();
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void step(bool forward);
    void finish();
    void updateButtons();

    QList<WizardPage *> m_pages;
    int m_current = -1;
    unsigned m_buttons = PSWIZB_BACK | PSWIZB_NEXT;
    QString m_finishText;
    bool m_initDone = false;
    QString m_caption; // the sheet's own; empty: the active page's
    QStackedWidget *m_stack = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_finish = nullptr;
    QPushButton *m_cancel = nullptr;
};
