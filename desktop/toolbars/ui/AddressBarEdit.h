#pragma once
// The address box of the address bar: the icon edit with a combo arrow,
// placed over the bar's edit-box button. Enter posts 32825 to the bar's
// owner, keeps the text selected and drops the icon until the owner sets a
// new current address; Escape brings the current address back; the arrow
// and Alt+Enter send 32823 (the dropped mark stays until EndDropped). The
// icon starts a plain-text drag of the box's text. The box takes no drops.
// A printable key sets the typed mark, which the owner reads and clears.
//
// CAddressBarHost keeps one box on the bar widget of the main frame's
// address bar, moves it with the button and lets the user drag the box's
// right edge to change its width.
//
// Threading: the UI thread.

#include "desktop/controls/CtrlDropEdits.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class CQXH_AddressBar;
class CQXH_AddressBarEditButton;
class CShellAutoComplete;

namespace pf::dnd {
class DataObject;
}

namespace pf::ui {
class BarWidget;
}

class CCtrlXPAddressBarEdit : public CCtrlXPDropEditWithIcon
{
    Q_OBJECT
public:
    explicit CCtrlXPAddressBarEdit(CQXH_AddressBar *bar, QWidget *parent = nullptr);
    ~CCtrlXPAddressBarEdit() override;

    CQXH_AddressBar *bar() const { return m_bar; }
    void setBar(CQXH_AddressBar *bar) { m_bar = bar; }
    bool isTyped() const { return m_bTyped; }
    void setTyped(bool typed) { m_bTyped = typed; }
    bool isDropped() const { return m_bDropped; }
    // The owner's drop-down closed.
    void EndDropped();
    // Shows an address as the bar's current one (text and icon, all selected).
    void ShowAddress(const QString &text, const QIcon &icon);
    bool hasIcon() const { return m_hasIcon; }
    // Whether some address box of the program has the focus.
    static bool addressHasFocus();
    // The typed-URL history the completion of every box offers (with the
    // file system and the placeholders), asked at each completion; none:
    // no history. The desktop's owner clears it before the desktop goes.
    static void setHistorySource(std::function<QStringList()> source);
    CShellAutoComplete *completion() const { return m_complete.get(); }
    // What a drag out of the icon does (the desktop drags the active
    // panel's location); without one the box's text is dragged as text.
    static void setDragCallback(std::function<void(QWidget *source)> callback);

protected:
    void OnButtonClicked() override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;

private:
    void setHighlight(bool on);
    void clearIcon();
    void startTextDrag();
    QRect iconRect() const;

    CQXH_AddressBar *m_bar;
    bool m_bTyped = false;
    bool m_bDropped = false;
    bool m_bTracking = false;
    bool m_hasIcon = false;
    QPoint m_dragStart { -1, -1 };
    std::unique_ptr<CShellAutoComplete> m_complete;
};

// A web address dragged out of the bar: an Internet shortcut named after
// the title ("FileContents" with BASEURL and URL, one "FileGroupDescriptor"
// item of that size whose name has \ / : * ? " < > | as blanks and ".url"
// at the end). A new object (count 0: the caller's ComPtr holds it).
pf::dnd::DataObject *MakeAddressShortcutData(const QString &address, const QString &title);

class CAddressBarHost : public QObject
{
    Q_OBJECT
public:
    CAddressBarHost(pf::ui::BarWidget *widget, CQXH_AddressBar *bar);
    ~CAddressBarHost() override;

    CCtrlXPAddressBarEdit *edit() const { return m_edit; }
    // Puts the box over its button.
    void place();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onGrip(QPoint pos) const;

    QPointer<pf::ui::BarWidget> m_widget;
    CQXH_AddressBar *m_bar;
    QPointer<CCtrlXPAddressBarEdit> m_edit;
    int m_dragFrom = -1;
    int m_widthFrom = 0;
};
