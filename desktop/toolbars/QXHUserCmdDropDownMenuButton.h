#pragma once
// The button of a user command (and of an entry of a folder drop-down): a
// menu button that stands for a shell item; with the drop-down flag its
// pop-up holds one placeholder ("Dropdown User Command dummy", 39219..39347)
// that the Toolbar Manager replaces by the folder's listing as it opens.
// The record: the menu button's, then int32 has-item-list and the list.
//
// Threading: the main thread only.

#include "commands/CommandIds.h"
#include "desktop/pidl/PidlHelpers.h"
#include "desktop/toolbars/QXHToolbarMenuButton.h"

#include <QIcon>

class CQXHUserCmdDropDownMenuButton : public CQXHToolbarMenuButton
{
    PF_DECLARE_RUNTIME_CLASS(CQXHUserCmdDropDownMenuButton)
public:
    static constexpr unsigned placeholderFirst = ID_USER_COMMAND_PLACEHOLDER_FIRST;
    static constexpr unsigned placeholderLast = ID_USER_COMMAND_PLACEHOLDER_LAST;

    CQXHUserCmdDropDownMenuButton();
    CQXHUserCmdDropDownMenuButton(unsigned id, const QString &text, pidl_t item, bool dropDown,
        bool keepImage, bool opensItself, unsigned placeholder = placeholderFirst);

    void SetItem(pidl_t item);
    pidl_t item() const { return m_itemList.isNull() ? nullptr : m_itemList.data(); }
    bool opensItself() const { return m_bOpensItself; }
    void setOpensItself(bool on) { m_bOpensItself = on; }
    bool hasPopup() const { return !m_commands.empty(); }
    // Gives the button a pop-up with the placeholder, or takes it away.
    void SetDropDown(bool dropDown, unsigned placeholder);

    void CopyFrom(const pf::ui::ToolbarButton &src) override;
    void Serialize(pf::Archive &ar) override;
    void SetImage(int image) override;
    void OnChangeParentWnd(pf::ui::ToolBar *parent) override;
    // Opening the pop-up: the folder to list is the tool's current item,
    // else the button's own.
    std::unique_ptr<pf::ui::Menu> CreateMenu() const override;

    // The folder that the next folder listing reads (set while a drop-down
    // opens); null when none.
    static pidl_t currentDropDownFolder();
    static void setCurrentDropDownFolder(pidl_t folder);

protected:
    const std::function<void(QPainter &, QRect, int, bool, bool)> *imageDrawer() const override
    {
        return &m_drawer;
    }

private:
    void lookUpImage();
    QIcon iconToDraw() const;

    std::function<void(QPainter &, QRect, int, bool, bool)> m_drawer;
    QIcon m_icon;
    IdList m_itemList;
    int m_iImage = -1;
    bool m_bOpensItself = false;
};

// The placeholder pop-up of a user-command drop-down.
std::unique_ptr<pf::ui::Menu> MakeUserCommandPopup(unsigned placeholder);
