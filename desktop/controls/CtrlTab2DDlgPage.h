#pragma once
// The base of every page shown in a two-level tab control: a child widget
// whose controls are built on its first activation (OnInitDialog), kept
// while other tabs are shown, and ended by DestroyPage.
//
// Contract: the tab control calls ActivatePage, DeactivatePage and
// DestroyPage; the properties dialog calls OnApply, OnCancelChanges, OnUndo,
// CanActivate and CanDeactivate; derived pages call OnDataChanged when the
// user changes something. OnDataChanged does nothing before m_bReady, which
// a derived page sets at the end of its OnInitDialog, so filling the
// controls never marks the dialog modified.
//
// Tab: unless HandlesTabKey, Tab on the page's last tab stop (Shift+Tab on
// its first) hands the focus to the dialog's next (previous) control instead
// of wrapping inside the page. Enter and Esc never end a page.
//
// Ownership: after DestroyPage the page object no longer exists, whatever
// m_bAutoDelete says. Threading: the UI thread.

#include "platform/core/Types.h"

#include <QWidget>

#include <functional>

class CCtrlTab2D;
class CCtrlTab2DDlg;

class CCtrlTab2DDlgPage : public QWidget
{
    Q_OBJECT
public:
    using MsgHook = std::function<bool(pf::u32 data, QEvent *event, CCtrlTab2DDlgPage *page)>;
    using ChangeHook = std::function<void(pf::u32 data, CCtrlTab2DDlgPage *page)>;

    explicit CCtrlTab2DDlgPage(int templateId = 0, QWidget *parent = nullptr, bool autoDelete = false);
    ~CCtrlTab2DDlgPage() override;

    virtual bool ActivatePage(QWidget *parent, CCtrlTab2D *tabCtrl);
    virtual bool OnApply() { return false; }
    virtual void OnCancelChanges() { }
    virtual bool DeactivatePage();
    virtual void DestroyPage();
    virtual bool CanActivate() { return true; }
    virtual bool CanDeactivate() { return true; }
    virtual bool HandlesTabKey() { return false; }
    virtual void OnDataChanged(int code = 0);
    virtual bool OnUndo() { return false; }
    // The dialog is idle: a page updates the states of its commands here.
    virtual void OnKickIdle() { }

    // Focus on the first tab stop of the page, or with `last` on its last.
    bool FocusFirstControl(bool last = false);
    bool isCreated() const { return m_bCreated; }
    // Tab (next) or Shift+Tab from a control of the page, as the dialog
    // routes it: inside the page, or on to the dialog past its ends.
    bool TabFromControl(bool next) { return focusNextPrevChild(next); }
    int templateId() const { return m_nTemplateId; }
    // The tooltip of a control with an id: the string-table text after its
    // first line break (at most 79 characters); empty without one.
    static QString toolTipText(int id);
    // The page's tooltip for a control: the text of a string id after its
    // first line break.
    void AddToolTip(QWidget *control, int stringId);

    CCtrlTab2D *m_pTabCtrl = nullptr;
    CCtrlTab2DDlg *m_pDlg = nullptr;
    bool m_bReady = false;
    bool m_bAutoDelete = false;
    MsgHook m_pfnMsgHook;
    pf::u32 m_nMsgHookData = 0;
    ChangeHook m_pfnChangeHook;
    pf::u32 m_nChangeHookData = 0;
    bool m_bChanged = false;

protected:
    // Builds the page's controls on the first activation; a derived page
    // fills them and sets m_bReady at the end. False: the page cannot be
    // made (the tab stays current with an empty page area).
    virtual bool OnInitDialog();
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    QList<QWidget *> tabStops() const;

    int m_nTemplateId = 0;
    bool m_bCreated = false;
};
