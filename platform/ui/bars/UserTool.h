#pragma once
// The kit's user tools: a labelled command (program, document, folder or
// URL) with arguments and an initial folder, bound to a command id of the
// tools range; and the manager that holds them in order and hands out ids.

#include "platform/core/Types.h"
#include "platform/serial/Serializable.h"

#include <QString>

#include <memory>
#include <vector>

namespace pf::ui {

class UserTool : public pf::Serializable
{
    PF_DECLARE_RUNTIME_CLASS(UserTool)
public:
    UserTool();
    ~UserTool() override;

    QString m_strLabel;
    QString m_strArguments;
    QString m_strInitialDirectory;
    u32 m_uiCmdId = 0;

    const QString &GetCommand() const { return m_strCommand; }
    // Sets the command text; subclasses derive their icon or item from it.
    virtual void SetCommand(const QString &command);
    // Runs the tool; answers whether it started.
    virtual bool Invoke();
    // A tool that draws its own icon in menus and on buttons.
    virtual bool drawsOwnIcon() const { return false; }

protected:
    QString m_strCommand;
};

class UserToolsManager
{
public:
    UserToolsManager(u32 firstCommand, u32 lastCommand);
    virtual ~UserToolsManager();

    u32 firstCommand() const { return m_first; }
    u32 lastCommand() const { return m_last; }
    bool isToolCommand(u32 id) const { return id >= m_first && id <= m_last; }
    const std::vector<std::unique_ptr<UserTool>> &tools() const { return m_tools; }
    UserTool *findTool(u32 command) const;
    // A new tool with the lowest free id; null when every id is taken.
    UserTool *createNewTool();
    // Takes over a tool (as read from a desktop file).
    void addTool(std::unique_ptr<UserTool> tool);
    bool removeTool(UserTool *tool);
    // Moves a tool up (delta < 0) or down in the list; false at an end.
    bool moveTool(UserTool *tool, int delta);
    void removeAll() { m_tools.clear(); }
    bool invokeTool(u32 command);

    // What the file dialog that picks a tool's program offers: an MFC
    // filter string ("Text|*.txt||") and the default extension.
    QString fileFilter;
    QString defaultExtension;

protected:
    // The class of new tools.
    virtual std::unique_ptr<UserTool> makeTool() const;

private:
    u32 m_first;
    u32 m_last;
    std::vector<std::unique_ptr<UserTool>> m_tools;
};

} // namespace pf::ui
