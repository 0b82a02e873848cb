/*
 * Gives managers the behaviour they share on top of the base object: name and code from the type
 * table, a reset that only counts calls, commands that are refused, and page notices split between
 * the manager's own pages and the base class. removeOwnPages raises a flag that notifyOwnPages
 * reads, so the two work as a pair.
 */
#include "desktop/objects/ManagerObject.h"

#include "desktop/objects/DesktopCoreLogging.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/DesktopServices.h"
#include "platform/core/IUserPrompts.h"

CManagerObject::CManagerObject(ObjectType::Code type, const DesktopServices &services)
    : m_services(&services)
{
    m_typeCode = type;
    m_name = objectTypeText(type);
}

CManagerObject::~CManagerObject()
{
    // Done while the manager part still exists; the base destructor would delete the children only
    // after it is gone.
    DeleteAllChildren();
}

bool CManagerObject::Attach(CZRO_BaseObject *parent)
{
    return AttachToParent(parent);
}

int CManagerObject::ResetSettings(CProgressSink *)
{
    ++m_resetCalls;
    return 1;
}

pf::IUserPrompts &CManagerObject::prompts() const
{
    return m_services->prompts();
}

void CManagerObject::clearChildren(CProgressSink *progress, int actionText)
{
    if (progress && actionText)
        progress->SetAction(actionText);
    DeleteAllChildren();
    if (progress && actionText)
        progress->SetAction(nullptr);
}

bool CManagerObject::RunCommand(unsigned id, qintptr)
{
    qCInfo(lcDesktopCore).noquote() << GetName() << "cannot run command" << id << "yet";
    return false;
}

bool CManagerObject::CanRunCommand(unsigned) const
{
    return false;
}

bool CManagerObject::notifyOwnPages(
    IManagerPages *pages, CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated)
{
    // Taking a page out may send notices back here; they count as handled.
    if (m_releasingPages)
        return true;
    if (!pages || !pages->isOwnPage(page))
        return CZRO_BaseObject::OnPageNotify(dialog, page, activated);
    if (pages->hidesTabStrip(page))
        pages->showTabStrip(dialog, !activated);
    return true;
}

void CManagerObject::removeOwnPages(IManagerPages *pages, CCtrlTab2DDlg *dialog, bool pagesRemoved)
{
    if (!pages || pagesRemoved)
        return;
    m_releasingPages = true;
    pages->removeFromDialog(dialog);
    m_releasingPages = false;
}
