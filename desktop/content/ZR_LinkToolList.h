#pragma once
// The link tools: named entries with a link target and a command id from a
// fixed range (32868 to 32995 for the Desktop Manager, so 128 at most),
// meant for toolbars. A tool is one of its link's users. The list has no
// record and is never saved; a tool's own record exists (name, image id,
// command id, link record).
//
// Ownership: the list owns its tools. Threading: the main thread only.

#include "desktop/content/ZR_Link.h"
#include "desktop/text/Guid.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CZRO_BaseObject;
class CZRO_LinkManager;

class CZR_LinkTool : public ILinkUser
{
public:
    CZR_LinkTool() = default;
    ~CZR_LinkTool();
    CZR_LinkTool(const CZR_LinkTool &) = delete;
    CZR_LinkTool &operator=(const CZR_LinkTool &) = delete;

    // False when the link is the tool's already.
    bool SetLink(CZR_Link *link);
    // The links read go to the pool of `links`.
    void Serialize(pf::Archive &ar, CZRO_LinkManager &links);
    void OnLinkChanged(CZR_Link *, int) override { }

    QString name;
    CGuid image;
    QString arguments;
    QString initialFolder;
    pf::i32 command = 0;
    CZR_Link *link() const { return m_link; }

private:
    CZR_Link *m_link = nullptr;
};

class CZR_LinkToolList
{
public:
    CZR_LinkToolList(int firstCommand, int lastCommand);
    bool Attach(CZRO_BaseObject *desktopManager);

    // A new tool with the lowest free id; null when every id is taken.
    CZR_LinkTool *AddTool();
    bool RemoveTool(CZR_LinkTool *tool);
    // One place up (-1) or down (+1); false at the end of the list or for a
    // tool that is not the list's.
    bool MoveTool(CZR_LinkTool *tool, int delta);
    const std::vector<std::unique_ptr<CZR_LinkTool>> &tools() const { return m_tools; }
    int firstCommand() const { return m_first; }
    int lastCommand() const { return m_last; }

    // What the toolbars answer about a tool's command (the Desktop Manager
    // sets them): its buttons counted, and taken off every toolbar.
    std::function<int(int command)> countButtons;
    std::function<void(int command)> removeButtons;

private:
    std::vector<std::unique_ptr<CZR_LinkTool>> m_tools;
    int m_first;
    int m_last;
    CZRO_BaseObject *m_desktopManager = nullptr;
};
