#include "desktop/toolbars/QXHUserTool.h"

#include "desktop/toolbars/DynamicMenuIds.h"
#include "platform/serial/Archive.h"
#include "platform/ui/StringTable.h"
#include "strings/VrToolbars.h"

#include <QFileInfo>

PF_IMPLEMENT_SERIAL(CQXHUserTool, UserTool, 1)

namespace {
constexpr pf::u8 kToolVersion = 3;
}

CQXHUserTool::CQXHUserTool() = default;
CQXHUserTool::~CQXHUserTool() = default;

void CQXHUserTool::reloadIcon()
{
    // Deferred: the user-command icons (user commands issue) take the
    // item's system image here.
    m_iSysImage = -1;
}

bool CQXHUserTool::IsControlPanelApplet() const
{
    if (m_strCommand.compare(QLatin1String("RunDLL32.exe"), Qt::CaseInsensitive) != 0)
        return false;
    // The arguments begin with "shell32.dll,Control_RunDLL ".
    const QString applet = m_strArguments.mid(27).section(QLatin1Char(','), 0, 0);
    return !applet.isEmpty() && QFileInfo::exists(applet);
}

QString CQXHUserTool::GetOpenText() const
{
    if (m_itemList.isNull())
        return {};
    QString name = GetPidlPath(m_itemList.data());
    if (name.isEmpty())
        name = GetPidlName(m_itemList.data(), 0);
    const int text = IsPidlFolder(m_itemList.data()) ? IDS_OPEN_FOLDER_QUOTED : IDS_OPEN_OBJECT_QUOTED;
    return pf::loadString(text).replace(QStringLiteral("%s"), name);
}

void CQXHUserTool::SetCommand(const QString &command)
{
    UserTool::SetCommand(command);
    if (!command.isEmpty() && QFileInfo(command).isDir())
        m_itemList = PidlFromPath(command);
    reloadIcon();
}

void CQXHUserTool::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << kToolVersion << m_strLabel << m_strCommand << m_strArguments << m_strInitialDirectory
           << pf::i32(m_uiCmdId) << pf::i32(m_itemList.isNull() ? 0 : 1);
        if (!m_itemList.isNull())
            WritePidl(ar, m_itemList.data());
        ar << pf::i32(m_bDropDown) << pf::i32(m_bWebLink);
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    QString command;
    if (version >= 1) {
        pf::i32 id = 0, hasList = 0;
        ar >> m_strLabel >> command >> m_strArguments >> m_strInitialDirectory >> id >> hasList;
        m_uiCmdId = pf::u32(id);
        m_itemList = IdList();
        if (hasList)
            m_itemList = ReadPidl(ar); // null when damaged
    }
    pf::i32 flag = 0;
    m_bDropDown = false;
    m_bWebLink = false;
    if (version > 1) {
        ar >> flag;
        m_bDropDown = flag != 0;
    }
    if (version > 2) {
        ar >> flag;
        m_bWebLink = flag != 0;
    }
    if (!m_itemList.isNull()) {
        m_strCommand = command;
        reloadIcon();
    } else {
        SetCommand(command);
    }
}

CQXHUserToolsManager::CQXHUserToolsManager()
    : UserToolsManager(dynmenu::userCommandFirst, dynmenu::userCommandLast)
{
}

std::unique_ptr<pf::ui::UserTool> CQXHUserToolsManager::makeTool() const
{
    return std::make_unique<CQXHUserTool>();
}
