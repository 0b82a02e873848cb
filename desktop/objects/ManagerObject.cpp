#include "desktop/objects/ManagerObject.h"

#include "desktop/objects/DesktopCoreLogging.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/DesktopServices.h"

CManagerObject::CManagerObject(ObjectType::Code type, const DesktopServices *services)
    : m_services(services)
{
    m_typeCode = type;
    m_name = objectTypeText(type);
}

CManagerObject::~CManagerObject()
{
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

MessageHost *CManagerObject::messageHost() const
{
    return m_services ? m_services->messageHost() : nullptr;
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
