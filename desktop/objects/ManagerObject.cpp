#include "desktop/objects/ManagerObject.h"

#include "desktop/objects/DesktopCoreLogging.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/DesktopServices.h"
#include "platform/core/IUserPrompts.h"

namespace {

class UnwiredPrompts final : public pf::IUserPrompts
{
public:
    int messageBox(const pf::UserPrompt &prompt) override
    {
        const int answer = safeAnswer(prompt.style);
        qCWarning(lcDesktopCore).noquote()
            << "no one to ask; answered" << answer << "to" << prompt.textId << prompt.text;
        return answer;
    }
    int askDontShow(const pf::UserPrompt &prompt, bool *) override { return messageBox(prompt); }
    pf::ReplaceAnswer askReplace(const pf::UserPrompt &prompt) override
    {
        qCWarning(lcDesktopCore).noquote() << "no one to ask; kept" << prompt.path;
        return pf::ReplaceAnswer::No;
    }

private:
    static int safeAnswer(unsigned style)
    {
        switch (style & pf::ui::MB_TYPEMASK) {
        case pf::ui::MB_OK:
            return pf::ui::IDOK;
        case pf::ui::MB_YESNO:
            return pf::ui::IDNO;
        case pf::ui::MB_ABORTRETRYIGNORE:
            return pf::ui::IDABORT;
        default:
            return pf::ui::IDCANCEL;
        }
    }
};

class UnwiredServices final : public DesktopServices
{
public:
    pf::IUserPrompts &prompts() const override { return m_prompts; }
    CProgressSink *progressSink() const override { return nullptr; }

private:
    mutable UnwiredPrompts m_prompts;
};

} // namespace

const DesktopServices &unwiredDesktopServices()
{
    static const UnwiredServices services;
    return services;
}

CManagerObject::CManagerObject(ObjectType::Code type, const DesktopServices *services)
    : m_services(services ? services : &unwiredDesktopServices())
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
