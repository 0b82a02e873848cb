#include "desktop/states/OptionNodes.h"

#include "desktop/states/OptionRules.h"

#include "platform/core/IUserPrompts.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/ui/StringTable.h"
#include "strings/Options.h"

#include <map>
#include <set>

namespace {

COptionNode::PagesFactory &pagesFactory()
{
    static COptionNode::PagesFactory factory;
    return factory;
}

struct ClassMemory
{
    COptionNode::Remembered position;
    std::set<const CCtrlTab2DDlg *> dialogs;
};

// Per node class for the program's run.
ClassMemory &memoryOf(int typeCode)
{
    static std::map<int, ClassMemory> memory;
    return memory[typeCode];
}

void dialogClosed(int typeCode, const CCtrlTab2DDlg *dialog)
{
    ClassMemory &m = memoryOf(typeCode);
    if (m.dialogs.erase(dialog) && --m.position.openDialogs <= 0) {
        m.position = {};
    }
}

} // namespace

void COptionNode::setPagesFactory(PagesFactory factory)
{
    pagesFactory() = std::move(factory);
}

COptionNode::COptionNode(ObjectType::Code type, int image, const DesktopServices *services)
    : CManagerObject(type, services)
    , m_image(image)
{
}

COptionNode::Remembered &COptionNode::remembered() const
{
    return memoryOf(GetTypeCode()).position;
}

int COptionNode::GetImageIndex(bool) const
{
    return m_image;
}

void COptionNode::OnPropertiesOpen()
{
    ++remembered().openDialogs;
}

void COptionNode::OnPropertiesClose()
{
    Remembered &r = remembered();
    if (--r.openDialogs <= 0)
        r = {};
}

void COptionNode::CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *)
{
    if (m_pages || !pagesFactory())
        return;
    std::unique_ptr<IOptionPages> pages = pagesFactory()(this);
    if (!pages)
        return;
    Capture();
    if (dialog && !pages->insert(dialog))
        return;
    m_pages = std::move(pages);
    m_dialog = dialog;
    m_changed = false;
    m_pages->load();
    if (!dialog)
        return;
    // A dialog counts as open for the class until its window goes.
    ClassMemory &memory = memoryOf(GetTypeCode());
    if (memory.dialogs.insert(dialog).second) {
        ++memory.position.openDialogs;
        const int type = GetTypeCode();
        m_pages->whenClosed(dialog, [type, dialog] { dialogClosed(type, dialog); });
    }
    int row = -1, tab = -1;
    m_pages->activeTab(dialog, &row, &tab);
    const Remembered &r = memory.position;
    if (row == r.row && tab == r.tab) {
        if (row >= 0 && tab >= 0)
            OnPageNotify(dialog, nullptr, true);
        else
            m_pages->openOnTab(dialog, 0, 0);
        return;
    }
    m_pages->openOnTab(dialog, r.row, r.tab);
}

bool COptionNode::OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated)
{
    if (m_releasing)
        return false;
    if (m_pages && dialog && (!page || m_pages->owns(page)))
        m_pages->showStrips(dialog, true, hidesRowStrip(), !activated);
    return true;
}

bool COptionNode::ApplyPage(CCtrlTab2DDlgPage *page)
{
    if (!m_pages || !m_pages->owns(page))
        return false;
    m_changed = true;
    return true;
}

bool COptionNode::SaveEditState(int)
{
    if (!m_changed)
        return true;
    if (m_pages && m_pages->changed()) {
        // A page that refuses its values keeps the user on it, changed.
        if (!m_pages->read() || !ApplyCopies())
            return false;
    }
    Capture();
    if (m_pages)
        m_pages->load();
    m_changed = false;
    SetModified();
    return true;
}

void COptionNode::RestoreEditState(CZR_ObjectManager *)
{
    Capture();
    if (m_pages)
        m_pages->load();
    m_changed = false;
}

void COptionNode::ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool keep)
{
    SaveEditState(0);
    if (keep || !m_pages)
        return;
    CCtrlTab2DDlg *d = dialog ? dialog : m_dialog;
    OnPageNotify(d, nullptr, false);
    m_releasing = true;
    if (d) {
        int row = -1, tab = -1;
        m_pages->activeTab(d, &row, &tab);
        Remembered &r = remembered();
        r.row = row;
        r.tab = row < 0 ? -1 : tab;
        m_pages->removeAll(d);
    }
    m_pages.reset();
    m_dialog = nullptr;
    m_releasing = false;
}

// ---- the Options node

CZRO_OptionsNode::CZRO_OptionsNode(const DesktopServices *services)
    : COptionNode(ObjectType::OptionsNode, 27, services)
{
}

void CZRO_OptionsNode::Capture()
{
    if (owners())
        CaptureOptionsBlock(*owners(), m_block, &m_capturedBrowser);
}

bool CZRO_OptionsNode::ApplyCopies()
{
    if (owners())
        ApplyOptionsBlock(*owners(), m_block, &m_capturedBrowser);
    return true;
}

// ---- the History node

CZRO_HistoryOptions::CZRO_HistoryOptions(const DesktopServices *services)
    : COptionNode(ObjectType::HistoryOptions, 28, services)
{
}

void CZRO_HistoryOptions::Capture()
{
    if (IOptionsOwners *o = owners())
        m_copies = { o->historySize(), o->historyEnabled() ? 1 : 0, o->historyEvents() };
}

bool CZRO_HistoryOptions::ApplyCopies()
{
    IOptionsOwners *o = owners();
    if (!o)
        return true;
    const bool wasOn = o->historyEnabled();
    const bool on = m_copies.on != 0;
    const int size = clampSize(m_copies.size);
    const bool eventsDiffer = m_copies.events != o->historyEvents();
    if (wasOn == on && !eventsDiffer && size == o->historySize())
        return true;
    if (wasOn && (!on || eventsDiffer) && o->programSwitch(optionslot::confirmHistoryReset)) {
        bool dontShow = false;
        const int answer = prompts().askDontShow({ .text = pf::StringTable::text(IDS_HISTORY_RESET_QUESTION),
                                                     .textId = IDS_HISTORY_RESET_QUESTION,
                                                     .style = pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION },
            &dontShow);
        if (dontShow)
            o->setProgramSwitch(optionslot::confirmHistoryReset, 0);
        // No: nothing changes; the page shows the stored settings again.
        if (answer != pf::ui::IDYES)
            return true;
    }
    if (eventsDiffer)
        o->setHistoryEvents(m_copies.events);
    o->setHistoryEnabled(on);
    o->resetHistory();
    o->setHistorySize(size);
    return true;
}

// ---- the Startup node

CZRO_StartupOptions::CZRO_StartupOptions(const DesktopServices *services)
    : COptionNode(ObjectType::StartupOptions, 32, services)
{
}

void CZRO_StartupOptions::Capture()
{
    if (IOptionsOwners *o = owners())
        m_copies = { { o->panelStartMode(0), o->panelStartMode(1) }, o->startupState(), o->states() };
}

bool CZRO_StartupOptions::ApplyCopies()
{
    IOptionsOwners *o = owners();
    if (!o)
        return true;
    for (int p = 0; p < 2; ++p)
        if (m_copies.startMode[size_t(p)] == 0 || m_copies.startMode[size_t(p)] == 1)
            o->setPanelStartMode(p, m_copies.startMode[size_t(p)]);
    o->setStartupState(m_copies.state);
    return true;
}

// ---- the Password node

CZRO_PasswordOptions::CZRO_PasswordOptions(const DesktopServices *services)
    : COptionNode(ObjectType::PasswordOptions, 35, services)
{
}

void CZRO_PasswordOptions::Capture()
{
    if (IOptionsOwners *o = owners())
        m_copies = { o->desktopProtected(), {}, {} };
}

bool CZRO_PasswordOptions::ApplyCopies()
{
    IOptionsOwners *o = owners();
    if (!o)
        return true;
    const bool wasProtected = o->desktopProtected();
    if (!m_copies.protect) {
        if (wasProtected)
            o->setDesktopPassword(QString());
        return true;
    }
    // Protected already and nothing typed: the stored password stays.
    if (wasProtected && m_copies.password.isEmpty() && m_copies.confirmation.isEmpty())
        return true;
    if (!ValidatePasswordEntry(prompts(), nullptr, m_copies.password, m_copies.confirmation))
        return false;
    o->setDesktopPassword(m_copies.password);
    return true;
}

// ---- the Load&Save node

CZRO_LoadSaveOptions::CZRO_LoadSaveOptions(const DesktopServices *services)
    : COptionNode(ObjectType::LoadSaveOptions, 30, services)
{
}

void CZRO_LoadSaveOptions::Capture()
{
    if (IOptionsOwners *o = owners())
        m_copies = { GetSaveOption(o->autosaveMode(), o->confirmSaving()), o->autosaveMinutes(),
            o->templatesPath() };
}

bool CZRO_LoadSaveOptions::ApplyCopies()
{
    IOptionsOwners *o = owners();
    if (!o)
        return true;
    int mode = 0;
    bool confirm = true;
    SplitSaveOption(m_copies.saveOption, &mode, &confirm);
    o->setAutosave(mode, clampMinutes(m_copies.minutes));
    o->setConfirmSaving(confirm);
    if (m_copies.templatesPath != o->templatesPath())
        o->setTemplatesPath(m_copies.templatesPath);
    return true;
}

// ---- the Internet node

CZRO_InternetOptions::CZRO_InternetOptions(const DesktopServices *services)
    : COptionNode(ObjectType::InternetOptions, 34, services)
{
}

bool CZRO_InternetOptions::OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated)
{
    // Only the cleanup page, alone in its row, hides the tab strip.
    if (page && page != m_cleanupPage)
        return true;
    return COptionNode::OnPageNotify(dialog, page, activated);
}

void CZRO_InternetOptions::Capture()
{
    IOptionsOwners *o = owners();
    if (!o)
        return;
    m_capturedBrowser = o->defaultBrowserState(defaultBrowserMask);
    for (size_t i = 0; i < browserBits.size(); ++i)
        m_copies.browser[i] = (m_capturedBrowser & browserBits[i]) != 0;
    const auto [choice, confirm] = o->cleanupSettings();
    m_copies.cleanup = choice;
    m_copies.confirm = confirm;
}

bool CZRO_InternetOptions::ApplyCopies()
{
    IOptionsOwners *o = owners();
    if (!o)
        return true;
    pf::u32 word = 0;
    for (size_t i = 0; i < browserBits.size(); ++i)
        if (m_copies.browser[i])
            word |= browserBits[i];
    // Only the boxes that changed register or unregister their types.
    if (const pf::u32 changed = (word ^ m_capturedBrowser) & ~0x10u)
        o->registerDefaultBrowser(word, changed);
    m_capturedBrowser = word;
    o->setCleanupSettings(m_copies.cleanup, m_copies.confirm);
    return true;
}
