#pragma once
// A page of a wizard run by CWP_PropertySheetEx (the property page's part
// of the wizard protocol).
//
// The sheet calls, in order: OnInitDialog once before the page is first
// shown; OnSetActive each time it becomes current (false refuses, and the
// sheet stays where it was); on Next or Back, OnWizardNext/OnWizardBack
// (0 goes to the neighbouring page, -1 stays, any other value is the id of
// the page to go to, or else its index), then OnKillActive (false keeps the
// page); on Finish,
// OnWizardFinish (false keeps the wizard open); on Cancel, OnQueryCancel.

#include <QWidget>

class CWP_PropertySheetEx;
class QKeySequence;
class QToolButton;

class WizardPage : public QWidget
{
public:
    explicit WizardPage(const QString &caption = {}, QWidget *parent = nullptr);

    CWP_PropertySheetEx *sheet() const { return m_sheet; }
    QString caption() const { return m_caption; }
    // The page's own id (its dialog id), which OnWizardNext/OnWizardBack may
    // answer to jump to it; 0 for none.
    int pageId() const { return m_pageId; }
    void setPageId(int id) { m_pageId = id; }

    virtual void OnInitDialog() { }
    virtual bool OnSetActive() { return true; }
    virtual bool OnKillActive() { return true; }
    virtual int OnWizardNext() { return 0; }
    virtual int OnWizardBack() { return 0; }
    virtual bool OnWizardFinish() { return true; }
    virtual bool OnQueryCancel() { return true; }

protected:
    // Gives every numbered child its tip: the text after the first line
    // break of the string whose id is the child's id.
    void setControlTips();
    // A flat tool button for a command id, with its tip and its shortcut.
    QToolButton *makeToolButton(int id, const QKeySequence &key);
    // The sheet's SetWizButtons, when the page is in a sheet.
    void setButtons(unsigned flags);

private:
    friend class CWP_PropertySheetEx;
    CWP_PropertySheetEx *m_sheet = nullptr;
    QString m_caption;
    int m_pageId = 0;
    bool m_initialised = false;
};
