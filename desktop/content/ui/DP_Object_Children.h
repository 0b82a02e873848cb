#pragma once
// The Children page of a content object (a cabinet's drawers, a drawer's
// sections, the Duzeved Oruzoza's cabinets): a numbered list ("Pos",
// "Name", "Caption") with a title and a toolbar (50040 New, 50041 Delete,
// 50042 Move Up, 50043 Move Down, then 50044 Move/Copy for drawers and
// sections or 50046 Create Copy for cabinets). The owner decides what
// the buttons, keys and the list's menu do and when a button is enabled.
//
// Control ids (objectName): 1229 title, 1230 list, the buttons by command.

#include "desktop/controls/CtrlTab2DDlgPage.h"

#include <QPoint>

class QLabel;
class QToolBar;
class QTreeWidget;
class CZRO_BaseObject;

class IChildListOwner
{
public:
    // The toolbar's buttons for the selected child (null: none).
    virtual void UpdateChildListButtons(
        CZRO_BaseObject *child, bool oneSelected, QToolBar *toolbar, bool listHasFocus)
        = 0;
    virtual bool ExecuteChildListCommand(unsigned command, CZRO_BaseObject *child) = 0;
    virtual bool OnChildListKey(CZRO_BaseObject *child, bool ctrl, bool shift, bool alt, unsigned key) = 0;
    virtual void ShowChildListMenu(CZRO_BaseObject *child, QPoint at) = 0;

protected:
    ~IChildListOwner() = default;
};

class CDP_Object_Children : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    enum Command : unsigned {
        New = 50040,
        Delete = 50041,
        MoveUp = 50042,
        MoveDown = 50043,
        MoveCopy = 50044,
        CreateCopy = 50046
    };
    static constexpr int templateId = 306;
    // The toolbars: a cabinet's or drawer's (with Move/Copy), the cabinet
    // list's (with Create Copy).
    static constexpr int contentToolbar = 241;
    static constexpr int cabinetsToolbar = 243;

    CDP_Object_Children(CZRO_BaseObject *owner, IChildListOwner *commands, const QString &title,
        int toolbar = contentToolbar);

    void SetOwner(CZRO_BaseObject *owner, IChildListOwner *commands);
    void FillList();
    bool SelectObject(CZRO_BaseObject *child);
    // The rows again, the child's selected (none when null).
    void FillAndSelect(CZRO_BaseObject *child);
    // The child whose row takes the selection when this child's row goes:
    // the next, else the one before.
    CZRO_BaseObject *neighbourOf(CZRO_BaseObject *child) const;
    CZRO_BaseObject *selectedChild() const;
    QTreeWidget *list() const { return m_list; }
    QToolBar *toolbar() const { return m_toolbar; }
    void OnKickIdle() override;

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CZRO_BaseObject *m_owner;
    IChildListOwner *m_commands;
    QString m_title;
    int m_toolbarId;
    QLabel *m_titleLabel = nullptr;
    QTreeWidget *m_list = nullptr;
    QToolBar *m_toolbar = nullptr;
};

// The plain list of a manager's children (the Desktop Manager's): one row
// per child by name; Enter or a double-click chooses the child in the
// Desktop Management window's tree.
//
// Control ids (objectName): 1231 list.
class CDP_Object_ChildList : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 612;
    explicit CDP_Object_ChildList(CZRO_BaseObject *owner);
    void FillList();
    QTreeWidget *list() const { return m_list; }

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose();

    CZRO_BaseObject *m_owner;
    QTreeWidget *m_list = nullptr;
};

// Sets the enabled state of a toolbar button by its command.
void enableCommand(QToolBar *toolbar, unsigned command, bool enabled);

namespace pf::ui {
class Menu;
}
// The lists with Create Copy (the cabinets', the skins'): the command of a
// key (Alt+Up, Alt+Down, Delete, Alt+C; 0 for others) and the list's menu
// (New, Delete, Move Up, Move Down, Create Copy).
unsigned copyListKeyCommand(bool ctrl, bool shift, bool alt, unsigned key);
class CZR_ObjectManagerWindow;
// A key on such a list: Enter chooses the child in the window's tree, the
// keys of copyListKeyCommand and Ctrl+Alt+Insert (New) go to the owner's
// commands; false for other keys.
bool runCopyListKey(IChildListOwner &owner, CZR_ObjectManagerWindow *window, CZRO_BaseObject *child,
    bool ctrl, bool shift, bool alt, unsigned key);
void fillCopyListMenu(pf::ui::Menu &menu);
