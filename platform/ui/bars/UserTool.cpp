#include "platform/ui/bars/UserTool.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace pf::ui {

PF_IMPLEMENT_SERIAL(UserTool, Serializable, 1)

UserTool::UserTool() = default;
UserTool::~UserTool() = default;

void UserTool::SetCommand(const QString &command)
{
    m_strCommand = command;
}

bool UserTool::Invoke()
{
    if (m_strCommand.isEmpty())
        return false;
    // The command is the tool's own target: a URL or document opens with its
    // program, a program starts with the stored arguments.
    const QUrl url = QUrl::fromUserInput(m_strCommand);
    if (!url.isLocalFile())
        return QDesktopServices::openUrl(url);
    QProcess process;
    process.setProgram(m_strCommand);
    process.setArguments(QProcess::splitCommand(m_strArguments));
    process.setWorkingDirectory(m_strInitialDirectory);
    if (process.startDetached())
        return true;
    return QDesktopServices::openUrl(url);
}

UserToolsManager::UserToolsManager(u32 firstCommand, u32 lastCommand)
    : m_first(firstCommand)
    , m_last(lastCommand)
{
}

UserToolsManager::~UserToolsManager() = default;

UserTool *UserToolsManager::findTool(u32 command) const
{
    for (const auto &tool : m_tools)
        if (tool->m_uiCmdId == command)
            return tool.get();
    return nullptr;
}

std::unique_ptr<UserTool> UserToolsManager::makeTool() const
{
    return std::make_unique<UserTool>();
}

UserTool *UserToolsManager::createNewTool()
{
    for (u32 id = m_first; id <= m_last; ++id) {
        if (findTool(id))
            continue;
        std::unique_ptr<UserTool> tool = makeTool();
        tool->m_uiCmdId = id;
        m_tools.push_back(std::move(tool));
        return m_tools.back().get();
    }
    return nullptr;
}

void UserToolsManager::addTool(std::unique_ptr<UserTool> tool)
{
    if (tool)
        m_tools.push_back(std::move(tool));
}

bool UserToolsManager::removeTool(UserTool *tool)
{
    for (auto it = m_tools.begin(); it != m_tools.end(); ++it) {
        if (it->get() == tool) {
            m_tools.erase(it);
            return true;
        }
    }
    return false;
}

bool UserToolsManager::moveTool(UserTool *tool, int delta)
{
    for (std::size_t i = 0; i < m_tools.size(); ++i) {
        if (m_tools[i].get() != tool)
            continue;
        const long long to = static_cast<long long>(i) + delta;
        if (delta == 0 || to < 0 || to >= static_cast<long long>(m_tools.size()))
            return false;
        auto moved = std::move(m_tools[i]);
        m_tools.erase(m_tools.begin() + static_cast<long>(i));
        m_tools.insert(m_tools.begin() + static_cast<long>(to), std::move(moved));
        return true;
    }
    return false;
}

bool UserToolsManager::invokeTool(u32 command)
{
    UserTool *tool = findTool(command);
    return tool && tool->Invoke();
}

} // namespace pf::ui
