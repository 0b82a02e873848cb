#pragma once
// A user command: the kit's user tool with an optional shell item (a
// folder or file the command opens), a drop-down flag (its button lists the
// folder) and a web-link flag. Its record is the element of "ZR UserTools":
// version byte 3, label, command text, arguments, initial folder, int32
// command id, int32 has-item-list, the list (u32 size and bytes), int32
// drop-down, int32 web link. Older versions read what they hold; a damaged
// item list is dropped and the tool keeps its command text.

#include "desktop/pidl/PidlHelpers.h"
#include "platform/ui/bars/UserTool.h"

class CQXHUserTool : public pf::ui::UserTool
{
    PF_DECLARE_RUNTIME_CLASS(CQXHUserTool)
public:
    CQXHUserTool();
    ~CQXHUserTool() override;

    void Serialize(pf::Archive &ar) override;
    // A folder path becomes the tool's item list.
    void SetCommand(const QString &command) override;

    // Whether the tool runs a control panel applet (RunDLL32.exe with an
    // applet file that exists).
    bool IsControlPanelApplet() const;
    // "Open Folder ..." or "Open object ..." with the item's name; empty
    // without an item.
    QString GetOpenText() const;

    const IdList &itemList() const { return m_itemList; }
    void setItemList(IdList list) { m_itemList = std::move(list); }

    bool m_bDropDown = false;
    bool m_bWebLink = false;
    int m_iSysImage = -1; // cached system image, reloaded with the icon

private:
    void reloadIcon();

    IdList m_itemList;
};

// The kit's user-tools manager making CQXHUserTool objects.
class CQXHUserToolsManager : public pf::ui::UserToolsManager
{
public:
    CQXHUserToolsManager();

protected:
    std::unique_ptr<pf::ui::UserTool> makeTool() const override;
};
