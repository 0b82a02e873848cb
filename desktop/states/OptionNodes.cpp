#include "desktop/states/OptionNodes.h"

#include "desktop/states/OptionRules.h"

#include "platform/core/IUserPrompts.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Options.h"

#include <algorithm>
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

COptionNode::COptionNode(ObjectType::Code type, int image, const DesktopServices &services)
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
    if (capturesAfterApply())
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

CZRO_OptionsNode::CZRO_OptionsNode(const DesktopServices &services)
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

CZRO_HistoryOptions::CZRO_HistoryOptions(const DesktopServices &services)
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

CZRO_StartupOptions::CZRO_StartupOptions(const DesktopServices &services)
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

CZRO_PasswordOptions::CZRO_PasswordOptions(const DesktopServices &services)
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

CZRO_LoadSaveOptions::CZRO_LoadSaveOptions(const DesktopServices &services)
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

CZRO_InternetOptions::CZRO_InternetOptions(const DesktopServices &services)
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
    m_copies.pageTabs = o->pageTabValues();
    using Value = IOptionsOwners::Value;
    m_copies.scriptErrors = (o->previewerSettings() & previewerScriptErrorsOff) ? 0 : 1;
    m_copies.externalInPopup = o->value(Value::ExternalLinksInPopup);
    m_copies.userLinksInPopup = o->value(Value::UserLinksInPopup);
    m_copies.popupContent = o->profileInt(popupContentSection(), popupContentEntry(), 0) == 1 ? 1 : 0;
    m_copies.zoomPercent = o->value(Value::ZoomPercent);
    m_copies.keepPreviousZoom = o->value(Value::KeepPreviousZoom);
    m_copies.homePage = o->webPageAddress(false);
    m_copies.searchPage = o->webPageAddress(true);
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
    // The pop-up page.
    using Value = IOptionsOwners::Value;
    if (m_copies.popupContent >= 0
        && m_copies.popupContent != o->profileInt(popupContentSection(), popupContentEntry(), 0))
        o->setProfileInt(popupContentSection(), popupContentEntry(), m_copies.popupContent);
    const pf::u32 previewer = o->previewerSettings();
    if (((previewer & previewerScriptErrorsOff) == 0) != (m_copies.scriptErrors != 0)) {
        o->setPreviewerSettings(m_copies.scriptErrors ? previewer & ~previewerScriptErrorsOff
                                                      : previewer | previewerScriptErrorsOff);
        o->redrawFirstPanel();
    }
    o->setValue(Value::ExternalLinksInPopup, m_copies.externalInPopup);
    o->setValue(Value::UserLinksInPopup, m_copies.userLinksInPopup);
    // An emptied address is no page ("about:blank").
    const auto page = [](const QString &typed) {
        const QString text = typed.trimmed();
        return text.isEmpty() ? QStringLiteral("about:blank") : text;
    };
    o->setWebPageAddresses(page(m_copies.homePage), page(m_copies.searchPage));
    // The zoom page.
    o->setValue(Value::ZoomPercent, clampZoom(m_copies.zoomPercent));
    o->setValue(Value::KeepPreviousZoom, m_copies.keepPreviousZoom);
    o->setCleanupSettings(m_copies.cleanup, m_copies.confirm);
    PageTabValues tabs = m_copies.pageTabs;
    tabs.settings[7] = clampTabCount(tabs.settings[7]);
    tabs.settings[8] = CZRO_AdvancedOptions::clampTextLimit(tabs.settings[8]);
    // Any of the three page-tab pages applied shows both page bars again.
    if (tabs != o->pageTabValues()) {
        o->setPageTabValues(tabs);
        o->refreshPageBars();
    }
    return true;
}

// ---- the Splitter node

CZRO_SplitterOptions::CZRO_SplitterOptions(const DesktopServices &services)
    : COptionNode(ObjectType::SplitterOptions, 25, services)
{
}

void CZRO_SplitterOptions::copyInto(SplitterValues &to, const SplitterValues &from, bool withCaptionHeight)
{
    if (from.barWidth > 4)
        to.barWidth = from.barWidth;
    to.margin = from.margin;
    to.border = from.border;
    to.captionIcons = from.captionIcons;
    if (withCaptionHeight) {
        to.captionHeightFromFont = from.captionHeightFromFont;
        if (from.fixedCaptionHeight >= 17 && from.fixedCaptionHeight <= 100)
            to.fixedCaptionHeight = from.fixedCaptionHeight;
    }
    if (from.percentX >= 0 && from.percentX <= 100)
        to.percentX = from.percentX;
    if (from.percentY >= 0 && from.percentY <= 100)
        to.percentY = from.percentY;
    to.captionFont = from.captionFont;
}

void CZRO_SplitterOptions::Capture()
{
    if (IOptionsOwners *o = owners())
        copyInto(m_copies, o->splitterValues(), true);
}

bool CZRO_SplitterOptions::ApplyCopies()
{
    IOptionsOwners *o = owners();
    if (!o)
        return true;
    // The caption height stays the desktop's own.
    SplitterValues values = o->splitterValues();
    copyInto(values, m_copies, false);
    if (values != o->splitterValues())
        o->setSplitterValues(values);
    return true;
}

// ---- the Drag&Drop node

CZRO_DragDropOptions::CZRO_DragDropOptions(const DesktopServices &services)
    : COptionNode(ObjectType::DragDropOptions, 26, services)
{
}

void CZRO_DragDropOptions::Capture()
{
    IOptionsOwners *o = owners();
    if (!o)
        return;
    const DragDropValues v = o->dragDropValues();
    m_copies = { v.tabDelay, v.treeDelay, (v.expandFlags & DragDropValues::onButton) != 0,
        (v.expandFlags & DragDropValues::onIcon) != 0, (v.expandFlags & DragDropValues::onLabel) != 0,
        v.dropPosition };
}

bool CZRO_DragDropOptions::ApplyCopies()
{
    IOptionsOwners *o = owners();
    if (!o)
        return true;
    DragDropValues v;
    v.tabDelay = clampDelay(m_copies.tabDelay);
    v.treeDelay = clampDelay(m_copies.treeDelay);
    // Bits the page does not show are cleared.
    v.expandFlags = (m_copies.onButton ? DragDropValues::onButton : 0)
        | (m_copies.onLabel ? DragDropValues::onLabel : 0) | (m_copies.onIcon ? DragDropValues::onIcon : 0);
    v.dropPosition = m_copies.dropPosition == 0 ? 0 : 1;
    o->setDragDropValues(v);
    return true;
}

// ---- the Advanced node

CZRO_AdvancedOptions::CZRO_AdvancedOptions(const DesktopServices &services)
    : COptionNode(ObjectType::AdvancedOptions, 31, services)
{
}

void CZRO_AdvancedOptions::Capture()
{
    if (IOptionsOwners *o = owners()) {
        const auto [drawer, section] = o->tabTextLimits();
        m_copies = { o->listViewQueueSize(), drawer, section };
    }
}

bool CZRO_AdvancedOptions::ApplyCopies()
{
    IOptionsOwners *o = owners();
    if (!o)
        return true;
    const int queue = clampQueue(m_copies.queueSize);
    if (queue != o->listViewQueueSize())
        o->setListViewQueueSize(queue);
    // A limit outside 6..255 is not taken; the other one still is.
    auto [drawer, section] = o->tabTextLimits();
    const auto within = [](int n) { return n >= 6 && n <= 255; };
    const int newDrawer = within(m_copies.drawerLimit) ? m_copies.drawerLimit : drawer;
    const int newSection = within(m_copies.sectionLimit) ? m_copies.sectionLimit : section;
    if (newDrawer != drawer || newSection != section)
        o->setTabTextLimits(newDrawer, newSection);
    return true;
}

// ---- the Viewer node

CZRO_ViewerOptions::CZRO_ViewerOptions(const DesktopServices &services)
    : COptionNode(ObjectType::ViewerOptions, 29, services)
{
}

void CZRO_ViewerOptions::Capture()
{
    if (IOptionsOwners *o = owners()) {
        m_copies = o->previewValues();
        m_viewers = m_capturedViewers = o->viewerValues();
    }
}

bool CZRO_ViewerOptions::ApplyCopies()
{
    IOptionsOwners *o = owners();
    if (!o)
        return true;
    PreviewValues v = m_copies;
    v.delay = clampDelay(v.delay);
    bool redraw = false;
    // The registered extensions and the viewer order of the first panel's
    // previewer; the web page viewer always stays in use.
    ViewerValues viewers = m_viewers;
    if (m_capturedViewers.viewer(webPageViewer)
        && std::find(viewers.order.begin(), viewers.order.end(), webPageViewer) == viewers.order.end())
        viewers.order.insert(viewers.order.begin(), webPageViewer);
    const bool extensionsChanged = viewers.viewers != m_capturedViewers.viewers;
    const bool orderChanged
        = viewers.order != m_capturedViewers.order || viewers.urlAsText != m_capturedViewers.urlAsText;
    if (extensionsChanged || orderChanged) {
        o->setViewerValues(viewers, extensionsChanged, orderChanged);
        redraw = true;
    }
    if (v != o->previewValues()) {
        o->setPreviewValues(v);
        redraw = true;
    }
    if (redraw)
        o->redrawFirstPanel();
    return true;
}
