/*
 * Keeps the state that a desktop manager shares with its panels: the settings block, the
 * splitter's layout record, the links to frame and engine, and the feedback of a pane drag.
 * Serialize writes and reads that state as one versioned record, each panel storing its own part
 * in the middle. RunPaneDrag lends the caller's request to the drag loop, whose feedback calls
 * come back through a drop source on the stack. Panels may be absent, so the code tests their
 * pointers before using them. The remaining virtual operations give neutral answers for a derived
 * manager to replace.
 */
#include "desktop/manager/ZRO_DesktopManagerBase.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/manager/IDesktopSplitter.h"
#include "desktop/manager/ProfileSettings.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/PanelLooks.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/registry/Profile.h"
#include "platform/serial/Archive.h"
#include "strings/VrDesktop.h"

namespace {

// Indexed by BaseSetting, so the order must follow the enum: entry 6 gives PreviewDelay 1000,
// entry 11 WebZoomPercent 100, entry 15 TreeExpandFlags 18 (16 button + 2 icon). A setting added
// to the enum without a value here would silently start as 0.
constexpr int defaultSettings[CZRO_DesktopManagerBase::baseSettingCount] = {
    1,
    1,
    0,
    0,
    1,
    0,
    1000,
    1,
    1,
    2,
    1,
    100,
    0,
    500,
    500,
    18,
    1,
    10,
};

using S = CZRO_DesktopManagerBase;
// The settings every record version holds, in their stored order (after
// the panels; the later versions append the rest).
constexpr S::BaseSetting recordOrder[] = {
    S::BaseSetting1,
    S::TabSwitchDelay,
    S::TreeExpandDelay,
    S::TreeExpandFlags,
    S::NewSectionPosition,
    S::PanelHistorySize,
    S::BaseSetting3,
    S::BaseSetting4,
    S::AutoPreview,
    S::PreviewDelay,
    S::PreviewOnlySelected,
    S::PreviewAsBrowser,
    S::BaseSetting2,
};

// Clears the flag whichever way the record ends.
struct SerializingScope
{
    // Holds a reference, so the flag must outlive the scope; here it is the manager's
    // m_serializing.
    explicit SerializingScope(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    // Sets false instead of restoring the earlier value, so a nested scope on the same flag would
    // end the outer one's mark too.
    ~SerializingScope() { m_flag = false; }
    bool &m_flag;
};

} // namespace

CZRO_DesktopManagerBase::CZRO_DesktopManagerBase(CDesktopApp *application)
    : CZRO_BaseObject(nullptr, false, 1)
    , m_application(application)
{
    // The array starts zeroed, and a record of an early version leaves some settings unread, so
    // the defaults have to be in place first.
    ResetBaseSettings();
}

CZRO_DesktopManagerBase::~CZRO_DesktopManagerBase()
{
    // Harmless after an earlier DeletePanels, since the pointers are then null. The derived part
    // is already gone here, so a panel calling back into the manager while it is deleted would
    // reach the base bodies.
    DeletePanels();
}

void CZRO_DesktopManagerBase::DeletePanels()
{
    delete m_firstPanel;
    m_firstPanel = nullptr;
    delete m_secondPanel;
    m_secondPanel = nullptr;
}

void CZRO_DesktopManagerBase::ResetBaseSettings()
{
    for (int i = 0; i < baseSettingCount; ++i)
        m_settings[i] = defaultSettings[i];
}

void CZRO_DesktopManagerBase::SerializeSplitter(pf::Archive &ar)
{
    // No window side here: panes a record floats or removes stay docked
    // until the splitter window takes the state.
    m_splitterState.Serialize(ar, nullptr);
    // Storing keeps the maximised pane as it is; only a load drops it, so no pane comes up
    // maximised from a record.
    if (ar.IsLoading())
        m_splitterState.MaximizedPane = -1;
}

// The fields follow each other without tags or lengths, so the storing and loading halves must
// change together. Loading fills the panels that exist and makes none, so they have to be created
// beforehand.
void CZRO_DesktopManagerBase::Serialize(pf::Archive &ar)
{
    SerializingScope scope(m_serializing);
    if (ar.IsStoring()) {
        ar << recordVersion;
        CZRO_BaseObject::Serialize(ar);
        SerializeSplitter(ar);
        // On loading, this number decides whether a second panel's part is read, so it must agree
        // with the panels written below.
        ar << pf::i32(m_panelCount);
        if (m_firstPanel)
            m_firstPanel->Serialize(ar);
        if (m_secondPanel)
            m_secondPanel->Serialize(ar);
        for (BaseSetting s : recordOrder)
            ar << pf::i32(m_settings[s]);
        // Later settings go at the end, in the order the versions added them; one more needs a
        // higher recordVersion and its own version test in the loading half.
        ar << pf::i32(m_settings[BaseSetting9]) << pf::i32(m_settings[PreviewClearMode])
           << pf::i32(m_settings[PreviewKeepOpen]) << pf::i32(m_settings[WebZoomPercent])
           << pf::i32(m_settings[KeepViewZoom]);
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    // Version 0 carries nothing more to read: object, panels and settings keep what they have.
    if (version == 0)
        return;
    CZRO_BaseObject::Serialize(ar);
    SerializeSplitter(ar);
    // The count read says what the file holds; the panels made stay.
    pf::i32 storedPanels = 0;
    ar >> storedPanels;
    if (m_firstPanel)
        m_firstPanel->Serialize(ar);
    // With one stored panel the next bytes are already settings, so an existing second panel must
    // not read them and stays as it is.
    if (storedPanels == 2 && m_secondPanel)
        m_secondPanel->Serialize(ar);
    // Reads into a local first, so a read that throws leaves the setting at its former value.
    auto readInto = [&ar, this](BaseSetting s) {
        pf::i32 value = 0;
        ar >> value;
        m_settings[s] = value;
    };
    for (BaseSetting s : recordOrder)
        readInto(s);
    // Each test adds what its version appended. A version 3 record fills BaseSetting9 and
    // PreviewClearMode, while PreviewKeepOpen, WebZoomPercent and KeepViewZoom keep the values
    // they had before the load.
    if (version > 1)
        readInto(BaseSetting9);
    if (version > 2)
        readInto(PreviewClearMode);
    if (version > 3)
        readInto(PreviewKeepOpen);
    if (version > 4) {
        readInto(WebZoomPercent);
        readInto(KeepViewZoom);
    }
}

void CZRO_DesktopManagerBase::IgnoredNotification(int, int, int, int, int, int) { }

bool CZRO_DesktopManagerBase::IsNotSelecting() const
{
    return true;
}

void CZRO_DesktopManagerBase::DestroyManagers()
{
    // Shuts the panels down without freeing them; the pointers stay valid until DeletePanels.
    if (m_firstPanel)
        m_firstPanel->Shutdown();
    if (m_secondPanel)
        m_secondPanel->Shutdown();
}

bool CZRO_DesktopManagerBase::CreateManagers(QWidget *mainFrame, CShellBrowserEngine *engine, int)
{
    // The splitter lives in the main frame's window; without a window there
    // is none to make.
    m_mainFrame = mainFrame;
    // Both links are borrowed: the destructor frees neither. The panel count passed in is not used
    // here.
    m_engine = engine;
    return true;
}

void CZRO_DesktopManagerBase::SetDropTarget(void *)
{
    // The panels' targets name their drop kind through SetDragDropKind.
}

int CZRO_DesktopManagerBase::ClearDropTarget(void *)
{
    return m_dragFeedback.ClearDropTarget(0);
}

void CZRO_DesktopManagerBase::HideDragImage()
{
    m_dragFeedback.HideDragImage();
}

bool CZRO_DesktopManagerBase::IsDragging() const
{
    return m_dragFeedback.IsDragging();
}

int CZRO_DesktopManagerBase::GetDragSourceKind() const
{
    return m_dragFeedback.GetDragSourceKind();
}

pf::HResult CZRO_DesktopManagerBase::GiveDragFeedback(pf::u32 effect)
{
    // With no loop there is no pointer position to ask for, and with no drag no picture to move,
    // so the system's own cursors serve.
    if (!m_dragLoop || !m_dragFeedback.IsDragging())
        return pf::dnd::DRAGDROP_S_USEDEFAULTCURSORS;
    QPoint at;
    const bool over = m_dragLoop->pointerOverFrame(&at);
    return m_dragFeedback.GiveDragFeedback(effect, over, at);
}

pf::HResult CZRO_DesktopManagerBase::QueryDragEnd(pf::u32 keyState)
{
    // Without a drag of ours there is nothing to drop.
    if (!m_dragFeedback.IsDragging())
        return pf::dnd::DRAGDROP_S_CANCEL;
    // The request is set only while RunPaneDrag runs, and its refusal test is optional; lacking
    // either, the drop is not refused.
    const bool refuses = m_paneDrag && m_paneDrag->refuses && m_paneDrag->refuses(keyState);
    return m_dragFeedback.QueryDragEnd(refuses);
}

bool CZRO_DesktopManagerBase::StartListDrag(QWidget *, int, int, int)
{
    // The list panes start theirs through RunPaneDrag with their data.
    return false;
}

void CZRO_DesktopManagerBase::StartTreeDrag(QWidget *, void *, int, int)
{
    // The tree panes start theirs through RunPaneDrag with their data.
}

bool CZRO_DesktopManagerBase::SuspendDragImage(bool hide)
{
    // Stays at (0, 0) when no loop is set. Whether the pointer is over the frame does not matter
    // here, only the position.
    QPoint at;
    if (m_dragLoop)
        m_dragLoop->pointerOverFrame(&at);
    return m_dragFeedback.SuspendDragImage(hide, at);
}

void CZRO_DesktopManagerBase::setPaneDragLoop(IPaneDragLoop *loop)
{
    // The loop is borrowed and its picture is passed on to the feedback, so null must be set here
    // before the loop goes away.
    m_dragLoop = loop;
    m_dragFeedback.setPicture(loop ? loop->picture() : nullptr);
}

namespace {

// The drop source of pane drags: its feedback is the Desktop Manager's.
class PaneDropSource final : public pf::dnd::IDropSource
{
public:
    explicit PaneDropSource(CZRO_DesktopManagerBase *manager)
        : m_manager(manager)
    {
    }
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        if (!out)
            return pf::E_POINTER;
        // The pointer handed out adds no reference, so it is good only until RunPaneDrag returns.
        if (iid == pf::IID_IUnknown || iid == pf::dnd::IID_IDropSource) {
            *out = static_cast<pf::dnd::IDropSource *>(this);
            return pf::S_OK;
        }
        *out = nullptr;
        return pf::E_NOINTERFACE;
    }
    // Lives on the stack for the one drag.
    pf::u32 AddRef() override { return 1; }
    pf::u32 Release() override { return 1; }
    pf::HResult QueryContinueDrag(bool escapePressed, pf::u32) override
    {
        // Only Escape ends the drag from here. The key state is ignored and a drop is never
        // reported, so noticing the release is left to the loop.
        return escapePressed ? pf::dnd::DRAGDROP_S_CANCEL : pf::S_OK;
    }
    pf::HResult GiveFeedback(pf::u32 effect) override { return m_manager->GiveDragFeedback(effect); }

private:
    CZRO_DesktopManagerBase *m_manager;
};

} // namespace

// Runs one drag from start to end; control returns only when the loop is done. The request must
// stay alive until then, because QueryDragEnd reads it through m_paneDrag.
pf::HResult CZRO_DesktopManagerBase::RunPaneDrag(const PaneDragRequest &request, pf::u32 *effect)
{
    if (effect)
        *effect = 0;
    // A drag begun while another is running fails here, before it can disturb the feedback or the
    // request of the first.
    if (!m_dragLoop || !request.data || m_dragFeedback.IsDragging())
        return pf::E_FAIL;
    // The outlines are drawn over the main frame: its co-ordinates.
    QList<DragOutline> outlines;
    // Each outline is a copy, so the caller's request stays unchanged; moving the top left corner
    // keeps the sizes.
    for (DragOutline o : request.outlines) {
        o.item.moveTopLeft(m_dragLoop->toFrame(o.item.topLeft()));
        o.inner.moveTopLeft(m_dragLoop->toFrame(o.inner.topLeft()));
        outlines << o;
    }
    // A refused start leaves nothing to undo, as the request is not yet noted and the loop has not
    // run.
    if (!m_dragFeedback.Begin(request.kind, request.sourceKind, request.outlineMode, outlines))
        return pf::E_FAIL;
    // Must be set before Run, since calls made during the loop may already ask for the refusal
    // test.
    m_paneDrag = &request;
    PaneDropSource source(this);
    pf::u32 done = 0;
    const pf::HResult result = m_dragLoop->Run(request, &source, &done);
    // The release: the picture goes. A drop the source refuses was refused
    // by its own target already (Qt's loop cannot be vetoed by the source).
    m_dragFeedback.QueryDragEnd(false);
    // The request belongs to the caller and may end after this call, so the pointer must not
    // outlast it.
    m_paneDrag = nullptr;
    m_dragFeedback.End();
    // Only a completed drop reports its effect. If the loop cancels but leaves 1 in done, the
    // caller still gets 0.
    if (effect)
        *effect = result == pf::dnd::DRAGDROP_S_DROP ? done : 0;
    return result;
}

bool CZRO_DesktopManagerBase::OnDesktopReady()
{
    // A missing panel counts as ready, so a manager without panels answers true; the second is not
    // asked once the first says no.
    bool ready = m_firstPanel ? m_firstPanel->IsReady() : true;
    if (ready && m_secondPanel)
        ready = m_secondPanel->IsReady();
    return ready;
}

CZR_PanelApp *CZRO_DesktopManagerBase::GetActivePanel() const
{
    return nullptr;
}
int CZRO_DesktopManagerBase::GetActivePanelIndex() const
{
    return -1;
}
int CZRO_DesktopManagerBase::GetPanelOpenFlags() const
{
    return 0;
}

pf::HResult CZRO_DesktopManagerBase::OpenPanelStream(
    CZR_PanelApp *, const QString &, pf::u32, pf::IStream **stream)
{
    // Cleared even though the call fails, so the caller is not left with an old pointer.
    if (stream)
        *stream = nullptr;
    return pf::E_NOTIMPL;
}

CZRO_Cabinet *CZRO_DesktopManagerBase::FindCabinet(const CGuid &, bool) const
{
    return nullptr;
}
CZRO_Skin *CZRO_DesktopManagerBase::FindSkin(const CGuid &, bool) const
{
    return nullptr;
}
int CZRO_DesktopManagerBase::IgnoredRequest(int, int, int, int)
{
    return 0;
}
bool CZRO_DesktopManagerBase::SetHistoryRecording(bool)
{
    return false;
}
int CZRO_DesktopManagerBase::RecordHistory(int, CZR_PanelApp *, void *, int)
{
    return 0;
}
void CZRO_DesktopManagerBase::RefreshHistoryView() { }
void CZRO_DesktopManagerBase::ResetDesktopSettings(bool)
{
    // Resets the settings block alone; the splitter state stays whichever way the flag is given.
    ResetBaseSettings();
}
bool CZRO_DesktopManagerBase::IsApplicationClosing() const
{
    return false;
}
bool CZRO_DesktopManagerBase::IsHistoryRecording() const
{
    return false;
}
bool CZRO_DesktopManagerBase::IsObjectManagerOpen() const
{
    return false;
}
bool CZRO_DesktopManagerBase::IsEnabled() const
{
    return true;
}
bool CZRO_DesktopManagerBase::IsToolbarCustomizing() const
{
    return false;
}
bool CZRO_DesktopManagerBase::IsUrlHistoryOpen() const
{
    return false;
}
void CZRO_DesktopManagerBase::SetSelecting(bool) { }
// The items need the pane table, which the Desktop Manager keeps.
void CZRO_DesktopManagerBase::BuildSplitterViewMenu(pf::ui::Menu *, int, int) { }
pf::HResult CZRO_DesktopManagerBase::InsertSharedMenus(pf::ui::Menu *, pf::i32 *)
{
    return pf::E_NOTIMPL;
}
pf::HResult CZRO_DesktopManagerBase::RemoveSharedMenus(pf::ui::Menu *)
{
    return pf::E_NOTIMPL;
}
pf::HResult CZRO_DesktopManagerBase::SetSharedMenu(CZR_PanelApp *, pf::ui::Menu *, void *)
{
    return pf::E_NOTIMPL;
}
void CZRO_DesktopManagerBase::StartAddressBarTimer(CZR_PanelApp *) { }
void CZRO_DesktopManagerBase::IgnoredPanelNotice(int) { }
void CZRO_DesktopManagerBase::ApplyPaneLooks(CZR_PanelApp *panel)
{
    // The splitter is the derived manager's (the program's desktop view).
    auto *self = dynamic_cast<CZRO_DesktopManager *>(this);
    // The cast gives null for an object that is not a CZRO_DesktopManager, and the method then
    // does nothing.
    IDesktopSplitter *splitter = self ? self->paneLayout().splitter() : nullptr;
    if (!splitter || !panel)
        return;
    // Looks for each of the panel's three view windows in the splitter's four cells; a view found
    // in none of them is skipped.
    for (int view = 0; view < 3; ++view) {
        QWidget *window = panel->GetViewWindow(view);
        bool shown = false;
        // The window test comes first so that a null view never matches a cell that also answers
        // null.
        for (int cell = 0; cell < 4 && !shown; ++cell)
            shown = window && splitter->PaneWindow(cell) == window;
        if (!shown)
            continue;
        bool painted = false;
        const CCaptionLook *pair = nullptr;
        bool autoHeight = true;
        int height = 17;
        // The caption look of the pane (0 tree, 1 list, 2 preview) from the
        // skin the panel shows; plain without one.
        const CZRO_Skin *skin = panel->looks().shownSkin();
        // A failed lookup may have changed the flag already, so it is forced off before the look
        // is passed on.
        if (!skin || !skin->GetCaptionLook(view, &painted, &pair, &autoHeight, &height))
            painted = false;
        splitter->SetPaneLook(window, painted, pair, autoHeight, height);
    }
}
void CZRO_DesktopManagerBase::OnActivatePanel(CZR_PanelApp *) { }

void CZRO_DesktopManagerBase::ClearPanels(CProgressSink *progress)
{
    if (progress)
        progress->SetAction(IDS_CLEANING_PANELS);
    if (m_firstPanel)
        m_firstPanel->Clear(progress);
    if (m_secondPanel)
        m_secondPanel->Clear(progress);
    if (progress)
        progress->SetAction(nullptr);
}

void CZRO_DesktopManagerBase::SetLastValue(int value)
{
    m_lastValue = value;
}
bool CZRO_DesktopManagerBase::OnCommand(unsigned, unsigned)
{
    return false;
}
bool CZRO_DesktopManagerBase::BrowseActivePanel(const pf::u8 *)
{
    return false;
}
bool CZRO_DesktopManagerBase::IsActivePanel(const CZR_PanelApp *) const
{
    return false;
}
QWidget *CZRO_DesktopManagerBase::GetStatusBar() const
{
    return nullptr;
}
qintptr CZRO_DesktopManagerBase::SendToStatusBar(pf::u32, quintptr, qintptr)
{
    return 0;
}
void CZRO_DesktopManagerBase::SetUrlHistorySize(int, int) { }
void CZRO_DesktopManagerBase::UpdateTitle() { }

// Either pointer may be null when the caller wants just the other value.
void CZRO_DesktopManagerBase::GetWebZoom(int *percent, bool *keep) const
{
    if (percent)
        *percent = m_settings[WebZoomPercent];
    if (keep)
        *keep = m_settings[KeepViewZoom] != 0;
}

void CZRO_DesktopManagerBase::SetPanelHistorySize(int entries)
{
    // An unchanged size does not bother the panels. setBaseSetting stores the number alone, so a
    // change meant to reach their history lists has to come through here.
    if (entries == m_settings[PanelHistorySize])
        return;
    m_settings[PanelHistorySize] = entries;
    if (m_firstPanel)
        m_firstPanel->SetHistorySize(entries);
    if (m_secondPanel)
        m_secondPanel->SetHistorySize(entries);
}

pf::Profile &CZRO_DesktopManagerBase::profile() const
{
    // Chosen anew on each call, so a profile given to setProfile counts from the next read or
    // write.
    return m_profile ? *m_profile : pf::Profile::program();
}

void CZRO_DesktopManagerBase::GetAliasAutoReplace(bool *first, bool *second, bool *third) const
{
    // One number holds all three flags: a stored 5 (1 + 4) gives true, false, true.
    const int value = profilesettings::aliasAutoReplace.read(profile());
    if (first)
        *first = value & 1;
    if (second)
        *second = value & 2;
    if (third)
        *third = value & 4;
}

void CZRO_DesktopManagerBase::SetAliasAutoReplace(bool first, bool second, bool third)
{
    // Starts with all bits set and takes off those not wanted: true, false, true gives 7 - 2 = 5.
    // The whole number is replaced, so other bits in the stored value are lost.
    int value = 7;
    if (!first)
        value -= 1;
    if (!second)
        value -= 2;
    if (!third)
        value -= 4;
    profilesettings::aliasAutoReplace.write(profile(), value);
}
