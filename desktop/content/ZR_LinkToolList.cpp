#include "desktop/content/ZR_LinkToolList.h"

#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/content/ZRO_Section.h"
#include "platform/serial/Archive.h"

CZR_LinkTool::~CZR_LinkTool()
{
    SetLink(nullptr);
}

bool CZR_LinkTool::SetLink(CZR_Link *link)
{
    if (link == m_link)
        return false;
    CZR_Link *old = m_link;
    m_link = link;
    if (link)
        link->AddUser(this);
    if (old) {
        if (CZRO_LinkManager *owner = old->owner())
            owner->ReleaseLink(old, this);
        else if (old->RemoveUser(this) && old->userCount() == 0 && old->holdCount() <= 0)
            delete old;
    }
    return true;
}

void CZR_LinkTool::Serialize(pf::Archive &ar, CZRO_LinkManager &links)
{
    if (ar.IsStoring()) {
        ar << name << image << command;
        if (m_link) {
            m_link->Serialize(ar);
        } else {
            // A tool without a link writes an empty link record.
            CZR_Link empty(nullptr);
            empty.Serialize(ar);
        }
        return;
    }
    ar >> name >> image >> command;
    CZR_Link *was = m_link;
    m_link = links.ReadLink(ar, was, this);
}

CZR_LinkToolList::CZR_LinkToolList(int firstCommand, int lastCommand)
    : m_first(firstCommand)
    , m_last(lastCommand)
{
}

bool CZR_LinkToolList::Attach(CZRO_BaseObject *desktopManager)
{
    m_desktopManager = desktopManager;
    return true;
}

CZR_LinkTool *CZR_LinkToolList::AddTool()
{
    if (int(m_tools.size()) >= m_last - m_first + 1)
        return nullptr;
    for (int id = m_first; id <= m_last; ++id) {
        bool used = false;
        for (const auto &t : m_tools)
            used = used || t->command == id;
        if (used)
            continue;
        auto tool = std::make_unique<CZR_LinkTool>();
        tool->command = id;
        m_tools.push_back(std::move(tool));
        return m_tools.back().get();
    }
    return nullptr;
}

bool CZR_LinkToolList::MoveTool(CZR_LinkTool *tool, int delta)
{
    for (size_t i = 0; i < m_tools.size(); ++i) {
        if (m_tools[i].get() != tool)
            continue;
        const long long to = (long long)i + delta;
        if ((delta != 1 && delta != -1) || to < 0 || to >= (long long)m_tools.size())
            return false;
        std::swap(m_tools[i], m_tools[size_t(to)]);
        return true;
    }
    return false;
}

bool CZR_LinkToolList::RemoveTool(CZR_LinkTool *tool)
{
    for (auto it = m_tools.begin(); it != m_tools.end(); ++it) {
        if (it->get() != tool)
            continue;
        const int command = (*it)->command;
        m_tools.erase(it);
        // The buttons that run the tool's command go with it.
        if (removeButtons)
            removeButtons(command);
        return true;
    }
    return false;
}
