/*
 * Holds a stored arrangement of the desktop, compares it with the live one and puts it back, for
 * plain states, the state template and the current desktop. Capture fills a StateSnapshot from
 * IStateDesktop; Apply checks the stored snapshot and sends back the parts whose options are on.
 * Desktop, shortcut table, prompts and dialogs are reached through a shared StateContext. The
 * properties dialog starts with BeginEdit, goes through ApplyPage to SaveEditState or
 * RestoreEditState, and ends in ReleasePropertyPages. Shortcuts wait in m_pendingShortcuts until
 * the state has a command id.
 */
#include "desktop/states/ZRO_DesktopState.h"

#include "commands/CommandIds.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/objects/ZR_ObjectManager.h"
#include "desktop/states/IStateDesktop.h"
#include "desktop/states/IStatePages.h"
#include "desktop/states/IStateUi.h"
#include "desktop/states/StatesLogging.h"
#include "desktop/states/ZRO_StateManager.h"
#include "platform/core/CodePage.h"
#include "platform/core/IUserPrompts.h"
#include "platform/registry/Profile.h"
#include "platform/serial/Archive.h"
#include "platform/ui/keys/VirtualKeys.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"

#include "strings/States.h"
#include "strings/VrDesktop.h"
#include "strings/VrToolbars.h"

#include <algorithm>
#include <cstring>

namespace {

// Context given to objects as they are constructed. setDefaultContext has to run first, or a new
// object has none until Attach supplies one. The pointer is not owned here.
StateContext *g_defaultContext = nullptr;

// The reserved identifier of a code: its first 32 bits, the rest all ones.
CGuid reservedId(int code)
{
    // The code goes in low byte first, whatever the machine's byte order. For -503 the word is
    // 0xFFFFFE09, so the bytes are 09 FE FF FF followed by twelve FF.
    pf::u8 bytes[16];
    std::memset(bytes, 0xFF, sizeof bytes);
    const pf::u32 word = pf::u32(code);
    for (int i = 0; i < 4; ++i)
        bytes[i] = pf::u8(word >> (8 * i));
    return CGuid(pf::Guid::fromBytes(bytes));
}

// The bars stand where the layout says; they are laid out again only when
// they stand elsewhere (a restore hides and shows every bar).
void restoreBarPositions(IStateDesktop *d, int version, const QByteArray &layout)
{
    // An empty layout leaves the bars as they are; a different version number alone is enough to
    // lay them out again.
    if (d && !layout.isEmpty() && (version != d->toolbarLayoutVersion() || layout != d->saveToolbarLayout()))
        d->applyToolbarLayout(version, layout);
}

// Every bar of the list is shown or hidden as the list says.
void restoreBarVisibility(IStateDesktop *d, const std::vector<ToolbarVisibilityEntry> &stored)
{
    if (!d || stored.empty())
        return;
    // A bar is matched by barId, not by place, so the lists may differ in length and order, and a
    // live bar missing from the stored list stays as it is. Entry 0 is the status bar in both
    // lists, which is why both loops start at 1.
    const std::vector<ToolbarVisibilityEntry> live = d->toolbarVisibility();
    for (size_t i = 1; i < live.size(); ++i) {
        for (size_t j = 1; j < stored.size(); ++j) {
            if (stored[j].barId != live[i].barId)
                continue;
            // The visible values differ in encoding (1 or the style bit):
            // shown or not is what counts.
            if ((stored[j].visible != 0) != (live[i].visible != 0))
                d->setToolbarVisible(live[i].barId, stored[j].visible != 0);
            // The first entry with the id decides; a duplicate further down is ignored.
            break;
        }
    }
    // stored[0] exists because an empty list has returned above; the live list still needs the
    // test.
    if (!live.empty() && (stored[0].visible != 0) != (live[0].visible != 0))
        d->setToolbarVisible(ToolbarVisibilityEntry::statusBarId, stored[0].visible != 0);
}

// Swaps panels 0 and 1 in the high word of a view slot and keeps the low word: 0x00010003 becomes
// 0x00000003. A high word above 1 names neither panel and comes back unchanged. Two calls give the
// first value again, which lets Capture and ApplyViewLayout share it.
pf::u32 exchangePanel(pf::u32 word)
{
    const pf::u32 panel = word >> 16;
    if (panel > 1)
        return word;
    return ((panel ^ 1u) << 16) | (word & 0xFFFFu);
}

} // namespace

CZRO_DesktopState::CZRO_DesktopState(CZRO_BaseObject *parent, unsigned kindFlags)
    : CZRO_BaseObject(parent)
    , m_context(g_defaultContext)
{
    // The template bit wins when both bits are set; with neither bit the object is a plain state.
    if (kindFlags & templateKind)
        m_typeCode = ObjectType::StateTemplate;
    else if (kindFlags & currentDesktopKind)
        m_typeCode = ObjectType::CurrentDesktop;
    else
        m_typeCode = ObjectType::DesktopState;
    if (m_typeCode == ObjectType::CurrentDesktop)
        m_name = objectTypeText(m_typeCode);
    m_options.SetDefaults();
}

CZRO_DesktopState::~CZRO_DesktopState()
{
    // The command goes back to its owner first, while this object still has its id and children.
    if (m_commandOwner && hasCommand())
        m_commandOwner->ReleaseStateCommand(this);
    DeleteAllChildren();
}

void CZRO_DesktopState::setDefaultContext(StateContext *context)
{
    g_defaultContext = context;
}

StateContext *CZRO_DesktopState::defaultContext()
{
    return g_defaultContext;
}

// A null context keeps the one from construction. Attaching again to the present parent succeeds
// without a second AddChild, so the state keeps its place among the children; a new parent takes
// it as the last child.
bool CZRO_DesktopState::Attach(CZRO_BaseObject *parent, StateContext *context)
{
    if (context)
        m_context = context;
    if (!parent)
        return false;
    return parentObject() == parent || parent->AddChild(this, INSERT_LAST);
}

// ---- stored form

void CZRO_DesktopState::Serialize(pf::Archive &ar)
{
    // The order is version byte, base record, snapshot, options, 16-bit command id and 32-bit
    // orientation, and the load below must read in the same order. A further field belongs at the
    // end behind a version test, like the orientation.
    if (ar.IsStoring()) {
        ar << storedVersion;
        CZRO_BaseObject::Serialize(ar);
        m_snapshot.Serialize(ar);
        m_options.Serialize(ar);
        ar << pf::i16(m_commandId) << pf::i32(m_orientation);
        return;
    }
    // Files made before states were stored end the templates' record here:
    // no byte is version 0.
    pf::u8 version = 0;
    // On either condition the object keeps the values it already has, since nothing below has run.
    if (ar.Read(&version, 1) != 1 || version < 1)
        return;
    CZRO_BaseObject::Serialize(ar);
    m_snapshot.Serialize(ar);
    m_options.Serialize(ar);
    pf::i16 command = 0;
    ar >> command;
    // The id is stored as a signed value and the cast keeps its bits: 0xFFFF is written as -1 and
    // comes back as 0xFFFF.
    m_commandId = pf::u16(command);
    // A version 1 record ends after the command id, so reading on would eat into whatever follows
    // it. m_orientation then keeps its earlier value.
    if (version >= 2) {
        pf::i32 orientation = 0;
        ar >> orientation;
        m_orientation = orientation;
    }
    // The current desktop's name comes from the running program's string table, so the one in the
    // file is replaced.
    if (isCurrentDesktop())
        m_name = objectTypeText(m_typeCode);
}

// ---- names

int CZRO_DesktopState::CopyName(char *buffer, int size, int variant) const
{
    Q_UNUSED(variant);
    // The length counts bytes in the system code page, not characters, and leaves out the closing
    // zero. A name of 5 bytes returns 5 for a null buffer and -1 for a size of 5 or less; it is
    // copied from a size of 6 on.
    const QByteArray bytes = pf::cp::toSystem(GetName());
    const int length = int(bytes.size());
    if (!buffer)
        return length;
    if (size <= length)
        return -1;
    std::memcpy(buffer, bytes.constData(), size_t(length));
    buffer[length] = '\0';
    return length;
}

// A template ignores m_name and answers with the string table's text, so a loaded name has no
// effect on it.
QString CZRO_DesktopState::GetName(int variant) const
{
    Q_UNUSED(variant);
    return isTemplate() ? pf::StringTable::text(IDS_STATE_TEMPLATE_NAME) : m_name;
}

bool CZRO_DesktopState::CanRename() const
{
    return isPlainState();
}

// Both ends of the range count. An id outside it means the state has no command, and the methods
// that bind or remove keys then leave the shortcut table alone.
bool CZRO_DesktopState::hasCommand() const
{
    return m_commandId >= ID_STATE_FIRST && m_commandId <= ID_STATE_LAST;
}

// Takes over the snapshot and options if the other object is a desktop state of any kind; for
// other types the base part is all that is copied. The command id and the key lists stay out, so a
// copy does not claim its source's command.
void CZRO_DesktopState::CopyFrom(const CZRO_BaseObject *other)
{
    CZRO_BaseObject::CopyFrom(other);
    const auto *state = dynamic_cast<const CZRO_DesktopState *>(other);
    if (!state || state == this)
        return;
    m_snapshot = state->m_snapshot;
    m_options = state->m_options;
}

// The result is built without a parent and as the plain kind, whatever kind this object is,
// because the flags are 0. The caller gets a raw pointer and has to attach it or delete it.
CZRO_BaseObject *CZRO_DesktopState::Clone() const
{
    auto *clone = new CZRO_DesktopState(nullptr, 0);
    clone->m_context = m_context;
    clone->CopyFrom(this);
    // Set after CopyFrom, so that whatever identifier the copy brought along is replaced.
    clone->setObjectGuid(CGuid(1));
    // The current desktop's name is its kind's; a copy is a state of its own.
    if (!isPlainState())
        clone->m_name = pf::StringTable::text(IDS_STATE);
    return clone;
}

CGuid CZRO_DesktopState::GetDefaultIconGuid() const
{
    return reservedId(-503);
}

int CZRO_DesktopState::GetImageIndex(bool) const
{
    return isCurrentDesktop() ? 10 : 21;
}

QString CZRO_DesktopState::GetDescription() const
{
    const QString name = GetDisplayName();
    // The name replaces %s before the rest is added, so a %s inside the comment is left as it is.
    // The tooltip is used only when there is no comment and it differs from the name, which would
    // otherwise appear twice.
    QString text = pf::StringTable::text(IDS_SELECT_STATE_QUOTED).replace(QLatin1String("%s"), name);
    const QString separator = QStringLiteral(" - ");
    if (!comment().isEmpty())
        text += separator + comment();
    else if (!GetTooltip().isEmpty() && GetTooltip() != name)
        text += separator + GetTooltip();
    return text;
}

QString CZRO_DesktopState::GetKindName() const
{
    return pf::StringTable::text(isTemplate() ? IDS_STATE_TEMPLATE : IDS_STATE);
}

QString CZRO_DesktopState::GetTitle() const
{
    if (isTemplate())
        return pf::StringTable::text(IDS_STATE_TEMPLATE);
    if (isCurrentDesktop())
        return m_name;
    // Both values go into one arg call, so a %1 or %2 inside the name is not taken for a
    // placeholder.
    return QStringLiteral("%1: %2").arg(pf::StringTable::text(IDS_STATE), m_name);
}

QString CZRO_DesktopState::GetItemTooltip() const
{
    return pf::StringTable::text(IDS_SELECT_USER_STATE_QUOTED).replace(QLatin1String("%s"), GetDisplayName());
}

// The answer is kept in the shared context and so holds for each state using that context. Without
// a context the call does nothing and GetConfirmDelete says to ask.
void CZRO_DesktopState::SetConfirmDelete(bool ask)
{
    if (m_context)
        m_context->confirmStateDelete = ask;
}

bool CZRO_DesktopState::GetConfirmDelete() const
{
    return m_context ? m_context->confirmStateDelete : true;
}

void CZRO_DesktopState::OnAttach()
{
    if (!isPlainState())
        return;
    auto *manager = dynamic_cast<CZRO_StateManager *>(parentObject());
    if (!manager)
        return;
    // The id has to be assigned first, because RegisterShortcuts binds nothing without one.
    manager->AssignStateCommand(this);
    RegisterShortcuts(false);
}

// ---- shortcuts

bool CZRO_DesktopState::RegisterShortcuts(bool replace)
{
    // Binds the waiting keys to the state's command. Without a table or an id the list is kept for
    // a later call, and the result is true only if nothing was waiting.
    IStateShortcuts *table = m_context ? m_context->hotkeys : nullptr;
    // Without an id the shortcuts wait: binding them to 0xFFFF would give
    // the keys to no command.
    if (!table || !hasCommand())
        return m_pendingShortcuts.empty();
    bool all = true;
    // Each key gets the state's present command id, since the one it carries may come from an
    // earlier binding. A key the table refuses makes the result false but leaves the list with the
    // others.
    for (auto it = m_pendingShortcuts.rbegin(); it != m_pendingShortcuts.rend(); ++it) {
        it->cmd = m_commandId;
        if (!table->addShortcut(*it, replace))
            all = false;
    }
    m_pendingShortcuts.clear();
    return all;
}

// Gives a key to this state even if another command holds it. findCommand yields 0 for a free key,
// and a key already bound here counts as done. A former owner is released before the new binding
// and its command id is kept in m_takenShortcuts, from which GiveBackTakenShortcuts returns the
// key when the edit is cancelled.
bool CZRO_DesktopState::AssignShortcut(pf::u8 flags, pf::u16 key)
{
    IStateShortcuts *table = m_context ? m_context->hotkeys : nullptr;
    if (!table || !hasCommand())
        return false;
    const pf::u16 now = table->findCommand(flags, key);
    if (now == m_commandId)
        return true;
    if (now != 0)
        table->releaseBinding(flags, key, now);
    if (!table->addShortcut(pf::ui::Accelerator { flags, key, m_commandId }, true))
        return false;
    if (now != 0)
        m_takenShortcuts.push_back(pf::ui::Accelerator { flags, key, now });
    return true;
}

// Each entry carries its former owner's command id, so adding the entry itself restores the old
// binding. Without a table or an id the list is just emptied.
void CZRO_DesktopState::GiveBackTakenShortcuts()
{
    IStateShortcuts *table = m_context ? m_context->hotkeys : nullptr;
    if (table && hasCommand()) {
        // Latest first, so a key taken twice ends with its first owner.
        for (auto it = m_takenShortcuts.rbegin(); it != m_takenShortcuts.rend(); ++it) {
            // A key the user removed from the state meanwhile comes back too:
            // the removal is cancelled with the rest. One another command
            // took since keeps it.
            const pf::u16 now = table->findCommand(it->fVirt, it->key);
            if (now != m_commandId && now != 0)
                continue;
            if (now == m_commandId)
                table->releaseBinding(it->fVirt, it->key, m_commandId);
            table->addShortcut(*it, true);
        }
    }
    m_takenShortcuts.clear();
}

void CZRO_DesktopState::RemoveShortcuts()
{
    if (m_context && m_context->hotkeys && hasCommand())
        m_context->hotkeys->removeKey(m_commandId);
}

bool CZRO_DesktopState::RemoveShortcut(pf::u8 flags, pf::u16 key)
{
    return m_context && m_context->hotkeys && hasCommand()
        && m_context->hotkeys->removeShortcut(flags, key, m_commandId);
}

// Compares the bound keys with m_pendingShortcuts by count and then one by one on flags and key
// code. Order and command ids play no part. Without a shortcut table nothing counts as changed.
bool CZRO_DesktopState::ShortcutsChanged() const
{
    if (!m_context || !m_context->hotkeys)
        return false;
    const std::vector<pf::ui::Accelerator> bound = m_context->hotkeys->shortcutsOf(m_commandId);
    if (bound.size() != m_pendingShortcuts.size())
        return true;
    for (const pf::ui::Accelerator &a : m_pendingShortcuts) {
        bool found = false;
        for (const pf::ui::Accelerator &b : bound)
            found = found || (a.fVirt == b.fVirt && a.key == b.key);
        if (!found)
            return true;
    }
    return false;
}

QString CZRO_DesktopState::GetShortcutText() const
{
    if (!m_context || !m_context->hotkeys || !hasCommand())
        return {};
    return m_context->hotkeys->shortcutText(m_commandId);
}

// Counterpart of RegisterShortcuts: the bound keys move back to the waiting list, from where a
// later call can bind them, perhaps to a new command id. They are read before removeKey takes them
// out of the table.
void CZRO_DesktopState::ReleaseShortcuts()
{
    m_pendingShortcuts.clear();
    if (!m_context || !m_context->hotkeys || !hasCommand())
        return;
    m_pendingShortcuts = m_context->hotkeys->shortcutsOf(m_commandId);
    m_context->hotkeys->removeKey(m_commandId);
}

// ---- capture and compare

bool CZRO_DesktopState::panelsExchanged() const
{
    // While Apply runs, m_applyExchanged is 0 or 1 and settles the answer; at -1 it is worked out
    // from the live desktop. Panels change sides only for a plain state with orientation 1 while
    // panel 1 is active, so a template and the current desktop keep theirs.
    if (m_applyExchanged >= 0)
        return m_applyExchanged == 1;
    IStateDesktop *d = m_context ? m_context->desktop : nullptr;
    return d && m_orientation == 1 && isPlainState() && d->activePanelIndex() == 1;
}

// Reads the live desktop into s. Without a desktop it returns false and leaves s untouched.
bool CZRO_DesktopState::Capture(StateSnapshot &s) const
{
    IStateDesktop *d = m_context ? m_context->desktop : nullptr;
    if (!d)
        return false;
    s.windowRect = d->windowRect();
    s.showState = d->showState();
    s.toolbars = d->toolbarVisibility();
    s.toolbarLayoutVersion = d->toolbarLayoutVersion();
    s.toolbarLayout = d->saveToolbarLayout();
    s.viewSlots = d->viewSlots();
    // A snapshot is kept in the state's own panel order. If the panels lie on opposite sides, the
    // slot words and the two panel records are both turned round; turning only one of them would
    // leave the slots pointing at the other panel's record.
    const bool exchanged = panelsExchanged();
    if (exchanged)
        for (pf::u32 &w : s.viewSlots)
            w = exchangePanel(w);
    s.captionsVisible = d->captionsVisible() ? 1 : 0;
    s.maximizedPane = d->maximizedPane();
    s.paneFlags = d->paneFlags();
    s.proportions = d->proportions();
    for (int p = 0; p < 2; ++p) {
        d->capturePanel(p, s.panels[size_t(p)]);
        s.panels[size_t(p)].itemAction = 0;
    }
    if (exchanged)
        std::swap(s.panels[0], s.panels[1]);
    return true;
}

// True when each part whose option is on matches the desktop as it is now; parts with the option
// off are not compared. With no option on the result is therefore true as long as there is a
// desktop.
bool CZRO_DesktopState::EqualsLiveDesktop(const StateOptions *extra) const
{
    IStateDesktop *d = m_context ? m_context->desktop : nullptr;
    if (!d)
        return false;
    namespace po = paneloption;
    // The narrowing is done on a copy, so m_options keeps its values. The bitwise and leaves a bit
    // set only where both option sets have it.
    StateOptions o = m_options;
    if (extra) {
        for (int i : { 1, 2, 3, 5, 6 })
            o.main[size_t(i)] &= extra->main[size_t(i)];
        for (int p = 0; p < 2; ++p)
            for (int r = 0; r < PanelStateOptions::count; ++r)
                if (PanelStateOptions::isApplicable(r))
                    o.panel[size_t(p)][r] &= extra->panel[size_t(p)][r];
    }
    StateSnapshot live;
    Capture(live);
    const StateSnapshot &s = m_snapshot;
    if (o.isOn(stateoption::windowPlacement)
        && (s.windowRect != live.windowRect || s.showState != live.showState))
        return false;
    // Compared by place. A stored bar without a live counterpart is a difference, but extra live
    // bars are not: with 3 stored and 5 live entries the last two are not looked at.
    if (o.isOn(stateoption::toolbarVisibility)) {
        for (size_t i = 0; i < s.toolbars.size(); ++i)
            if (i >= live.toolbars.size() || !(s.toolbars[i] == live.toolbars[i]))
                return false;
    }
    // With this option on, a state without a stored layout never counts as equal, and layouts of
    // different versions differ without a look at their bytes.
    if (o.isOn(stateoption::toolbarLayout)
        && (s.toolbarLayout.isEmpty() || s.toolbarLayoutVersion != d->toolbarLayoutVersion()
            || s.toolbarLayout != d->saveToolbarLayout()))
        return false;
    if (o.isOn(stateoption::captions) && s.captionsVisible != live.captionsVisible)
        return false;
    if (o.isOn(stateoption::viewLayout)
        && (s.viewSlots != live.viewSlots || s.maximizedPane != live.maximizedPane
            || s.paneFlags != live.paneFlags || s.proportions != live.proportions))
        return false;
    for (int p = 0; p < 2; ++p) {
        const PanelStateOptions &po_ = o.panel[size_t(p)];
        const PanelStateRecord &a = s.panels[size_t(p)];
        const PanelStateRecord &b = live.panels[size_t(p)];
        for (int t = 0; t < 6; ++t) {
            if (po_.isOn(po::tabStyle[t]) && a.tabStyle[size_t(t)] != b.tabStyle[size_t(t)])
                return false;
            if (po_.isOn(po::tabSize[t]) && a.tabSize[size_t(t)] != b.tabSize[size_t(t)])
                return false;
        }
        // Five visibility options cover six strips: option 4 belongs to strip 5, and strip 4 has
        // no option and is not compared. Using t directly as the index would compare the wrong
        // strip.
        const int visibleBar[5] = { 0, 1, 2, 3, 5 };
        for (int t = 0; t < 5; ++t)
            if (po_.isOn(po::tabVisible[t])
                && a.tabVisible[size_t(visibleBar[t])] != b.tabVisible[size_t(visibleBar[t])])
                return false;
        // An unequal pair counts only if its option is on. Cabinet, drawer and section share one
        // option and are compared as a whole, as are the three filter ids.
        auto differs = [&po_](int option, bool equal) { return po_.isOn(option) && !equal; };
        if (differs(po::pageTabsEnabled, a.pageTabsEnabled == b.pageTabsEnabled)
            || differs(po::useCabinetSkin, a.useCabinetSkin == b.useCabinetSkin)
            || differs(po::skinId, a.skinId == b.skinId)
            || differs(po::selection,
                a.cabinetId == b.cabinetId && a.drawerId == b.drawerId && a.sectionId == b.sectionId)
            || differs(po::folder, a.folder == b.folder) || differs(po::listItem, a.listItem == b.listItem)
            || differs(po::itemAction, a.itemAction == b.itemAction)
            || differs(po::listViewType, a.listViewType == b.listViewType)
            || differs(po::listViewExtended, a.listViewExtended == b.listViewExtended)
            || differs(po::filterBarVisible, a.filterBarVisible == b.filterBarVisible)
            || differs(po::filtersActive, a.filtersActive == b.filtersActive)
            || differs(po::filterMode, a.filterMode == b.filterMode)
            || differs(po::filterBarPosition, a.filterBarPosition == b.filterBarPosition)
            || differs(po::filterTab,
                a.filterGroupId == b.filterGroupId && a.filterId == b.filterId
                    && a.groupFilterId == b.groupFilterId)
            || differs(po::filterExpression,
                a.filterExpression == b.filterExpression && a.expressionFlags == b.expressionFlags))
            return false;
    }
    return true;
}

// ---- the check

bool CZRO_DesktopState::Validity::allValid() const
{
    bool all = toolbar;
    for (int p = 0; p < 2; ++p)
        all = all && skin[p] && cabinet[p] && drawer[p] && section[p] && folder[p] && item[p] && filter[p];
    return all;
}

// Judges what the options will use: a part whose option is off counts as valid. Cabinet, drawer
// and section are checked downwards, and a failure passes on to the levels below. With the
// selection on and the cabinet missing, all three are false; InvalidList then names just the
// cabinet, because it lists a drawer only when its cabinet is valid.
CZRO_DesktopState::Validity CZRO_DesktopState::CheckComponents() const
{
    namespace po = paneloption;
    Validity v;
    IStateDesktop *d = m_context ? m_context->desktop : nullptr;
    // Without a desktop nothing can be looked up, and the default Validity is returned.
    if (!d)
        return v;
    const StateSnapshot &s = m_snapshot;
    v.toolbar = !m_options.isOn(stateoption::toolbarLayout)
        || d->acceptsToolbarLayout(s.toolbarLayoutVersion, s.toolbarLayout);
    for (int p = 0; p < 2; ++p) {
        const PanelStateOptions &o = m_options.panel[size_t(p)];
        const PanelStateRecord &r = s.panels[size_t(p)];
        // A stored skin is valid when the panel skin store knows it, as the
        // apply step judges it.
        v.skin[p] = !o.isOn(po::skinId) || r.skinId == CGuid() || d->skinKnown(r.skinId);
        const bool select = o.isOn(po::selection);
        v.cabinet[p] = !select || d->cabinetExists(r.cabinetId);
        v.drawer[p] = !select || (v.cabinet[p] && d->drawerExists(r.cabinetId, r.drawerId));
        v.section[p] = !select || (v.drawer[p] && d->sectionExists(r.cabinetId, r.drawerId, r.sectionId));
        // A null folder or list item needs no lookup and passes. The section id is handed on if
        // the section counts as valid, which it also does when the selection option is off.
        v.folder[p] = !o.isOn(po::folder) || r.folder.isNull()
            || d->folderValid(v.section[p] ? r.sectionId : CGuid(), r.folder);
        v.item[p] = !o.isOn(po::listItem) || r.listItem.isNull()
            || (v.folder[p] && d->itemExists(r.folder, r.listItem));
        v.filter[p] = !o.isOn(po::filterTab) || d->filterValid(r.filterId, r.filterGroupId, r.groupFilterId);
    }
    return v;
}

// Builds the dialog text in a fixed order. An entry for the first panel starts a new line and the
// second panel's entry follows it after a comma: with the toolbar and both skins invalid, the
// toolbar stands on the first line and the two skins share the second.
QString CZRO_DesktopState::InvalidList(const Validity &v)
{
    QString list;
    bool pairing = false;
    auto add = [&](bool invalid, int textId, bool first) {
        if (!invalid)
            return;
        if (!list.isEmpty()) {
            if (first) {
                list += QStringLiteral(",\n");
                pairing = true;
            } else {
                list += pairing ? QStringLiteral(", ") : QStringLiteral(",\n");
            }
        } else if (first) {
            pairing = true;
        }
        list += pf::StringTable::text(textId);
    };
    add(!v.toolbar, IDS_INVALID_TOOLBAR_POSITIONS, false);
    add(!v.skin[0], IDS_INVALID_FIRST_SKIN, true);
    add(!v.skin[1], IDS_INVALID_SECOND_SKIN, false);
    add(!v.cabinet[0], IDS_INVALID_FIRST_CABINET, true);
    add(!v.cabinet[1], IDS_INVALID_SECOND_CABINET, false);
    add(v.cabinet[0] && !v.drawer[0], IDS_INVALID_FIRST_DRAWER, true);
    add(v.cabinet[1] && !v.drawer[1], IDS_INVALID_SECOND_DRAWER, false);
    add(v.drawer[0] && !v.section[0], IDS_INVALID_FIRST_SECTION, true);
    add(v.drawer[1] && !v.section[1], IDS_INVALID_SECOND_SECTION, false);
    add(v.section[0] && !v.folder[0], IDS_INVALID_FIRST_FOLDER, true);
    add(v.section[1] && !v.folder[1], IDS_INVALID_SECOND_FOLDER, false);
    add(v.section[0] && !v.item[0], IDS_INVALID_FIRST_ITEM, true);
    add(v.section[1] && !v.item[1], IDS_INVALID_SECOND_ITEM, false);
    add(!v.filter[0], IDS_INVALID_FIRST_FILTER, true);
    add(!v.filter[1], IDS_INVALID_SECOND_FILTER, false);
    return list;
}

// Returns 1 to let the caller go on and 0 to stop it. Invalid parts stop a call that may not show
// the dialog or has no user interface; otherwise the user's choice decides. Removing the invalid
// parts changes m_options itself, not just the options of one apply.
int CZRO_DesktopState::Validate(bool showDialog)
{
    namespace po = paneloption;
    const Validity v = CheckComponents();
    if (v.allValid())
        return 1;
    IStateUi *ui = m_context ? m_context->ui : nullptr;
    if (!showDialog || !ui)
        return 0;
    switch (ui->invalidState(InvalidList(v))) {
    case IStateUi::IgnoreAndContinue:
        return 1;
    case IStateUi::RemoveAndContinue: {
        // Clears the low 16 bits and keeps the high ones: 0x00030001 becomes 0x00030000.
        auto off = [](pf::i32 &value) { value = pf::i32(pf::u32(value) & 0xFFFF0000u); };
        if (!v.toolbar)
            off(m_options.main[stateoption::toolbarLayout]);
        for (int p = 0; p < 2; ++p) {
            PanelStateOptions &o = m_options.panel[size_t(p)];
            if (!v.skin[p])
                off(o[po::skinId]);
            // One option covers all three levels, so a failure at any of them turns the whole
            // selection off.
            if (!v.cabinet[p] || !v.drawer[p] || !v.section[p])
                off(o[po::selection]);
            // The item lies in the folder and the action belongs to the item, so both go off with
            // the folder. An invalid item alone leaves the folder on.
            if (!v.folder[p])
                for (int r : { po::folder, po::listItem, po::itemAction })
                    off(o[r]);
            if (!v.item[p])
                for (int r : { po::listItem, po::itemAction })
                    off(o[r]);
            if (!v.filter[p])
                off(o[po::filterTab]);
        }
        SetModified();
        // Pages that are open still show the options from before the removal, so they are loaded
        // again.
        if (m_pages)
            m_pages->load();
        return 1;
    }
    case IStateUi::Cancel:
        break;
    }
    return 0;
}

// ---- apply

void CZRO_DesktopState::ApplyViewLayout()
{
    IStateDesktop *d = m_context ? m_context->desktop : nullptr;
    if (!d)
        return;
    const StateSnapshot &s = m_snapshot;
    // Captions have an option of their own and are handled before the layout option can end the
    // call. They are set only on a real change.
    if (m_options.isOn(stateoption::captions) && (s.captionsVisible != 0) != d->captionsVisible())
        d->setCaptionsVisible(s.captionsVisible != 0);
    if (!m_options.isOn(stateoption::viewLayout))
        return;
    // A copy is exchanged, so the stored slots keep the state's own order.
    std::array<pf::u32, 4> viewSlots = s.viewSlots;
    if (panelsExchanged())
        for (pf::u32 &w : viewSlots)
            w = exchangePanel(w);
    // Panes run from 0 to 3; any other stored value, such as 7, becomes -1, which stands for no
    // maximized pane.
    const int pane = s.maximizedPane >= 0 && s.maximizedPane <= 3 ? s.maximizedPane : -1;
    // The Desktop Layout page writes its maximized pane into the snapshot at
    // once, so what it shows is what is applied.
    d->applyViewLayout(viewSlots, (s.paneFlags & 0x100) != 0, s.proportions, pane);
}

void CZRO_DesktopState::ApplyPanelSettings(bool quiet)
{
    IStateDesktop *d = m_context ? m_context->desktop : nullptr;
    if (!d)
        return;
    // When exchanged, record p goes to live panel 1 - p, the reverse of the swap in Capture. Each
    // record travels with its own options.
    const bool exchanged = panelsExchanged();
    for (int p = 0; p < 2; ++p) {
        const int target = exchanged ? 1 - p : p;
        d->applyPanel(target, m_snapshot.panels[size_t(p)], m_options.panel[size_t(p)], quiet);
    }
}

void CZRO_DesktopState::ApplyToolbarPositions()
{
    // restoreBarPositions accepts a missing desktop, so only the option and the context are tested
    // here.
    if (m_options.isOn(stateoption::toolbarLayout))
        restoreBarPositions(m_context ? m_context->desktop : nullptr, m_snapshot.toolbarLayoutVersion,
            m_snapshot.toolbarLayout);
}

// Has to follow ApplyToolbarPositions: laying out the bars hides and shows them, which could undo
// what is set here.
void CZRO_DesktopState::ApplyToolbarVisibility()
{
    if (m_options.isOn(stateoption::toolbarVisibility))
        restoreBarVisibility(m_context ? m_context->desktop : nullptr, m_snapshot.toolbars);
}

void CZRO_DesktopState::ApplyMainWindowPlacement(bool restoreFocus)
{
    IStateDesktop *d = m_context ? m_context->desktop : nullptr;
    if (!d || !m_options.isOn(stateoption::windowPlacement))
        return;
    // The focus is read before the placement, which may move it. Apply passes false and takes care
    // of the focus itself at its end.
    const int focus = restoreFocus ? d->focusedPane() : -1;
    d->setWindowPlacement(m_snapshot.windowRect, m_snapshot.showState);
    if (restoreFocus)
        d->restoreFocus(focus);
}

// Returns false before anything on the desktop changes if there is no desktop or the check fails.
// quiet also keeps Validate from asking, so an invalid part then ends the call, while skipCheck
// leaves the check out altogether. What the later steps disturb is saved first: the focused pane,
// the frame's visibility and the recording setting.
bool CZRO_DesktopState::Apply(bool quiet, bool skipCheck)
{
    IStateDesktop *d = m_context ? m_context->desktop : nullptr;
    if (!d)
        return false;
    if (!skipCheck && !Validate(!quiet))
        return false;
    // m_context is not null here, because d was reached through it.
    IStateUi *ui = m_context->ui;
    std::unique_ptr<IStateProgress> progress
        = ui ? ui->execution(quiet ? QString() : GetTitle(), quiet, 1000) : nullptr;
    const int focus = d->focusedPane();
    const bool visible = d->isFrameVisible();
    // The call returns the former setting. Recording is off so that the single steps do not enter
    // the history one by one; one action at the end stands for the whole apply.
    const bool recording = d->setHistoryRecording(false);
    // The panel the user left decides the orientation for the whole apply.
    m_applyExchanged = panelsExchanged() ? 1 : 0;
    // One repaint for the whole change, never half a state.
    if (visible)
        d->setUpdatesEnabled(false);
    ApplyViewLayout();
    ApplyPanelSettings(quiet);
    ApplyToolbarPositions();
    ApplyToolbarVisibility();
    d->updatePaneCaptions();
    if (visible)
        d->setUpdatesEnabled(true);
    // Runs after painting is on again. It gets false because the focus found on entry is dealt
    // with below.
    ApplyMainWindowPlacement(false);
    d->refreshPreview();
    // The pane the user left takes the focus again unless the state
    // maximized one.
    if (!(m_options.isOn(stateoption::viewLayout) && m_snapshot.maximizedPane >= 0))
        d->restoreFocus(focus);
    if (!quiet && ui)
        ui->pause(300);
    progress.reset();
    // The setting found on entry is back before recordHistoryAction, so the closing action is
    // handled under it.
    d->setHistoryRecording(recording);
    // The history gets the options in live panel order, so a copy is swapped when the state was
    // applied exchanged. m_options keeps the state's own order.
    StateOptions applied = m_options;
    if (m_applyExchanged == 1)
        applied.SwapPanels();
    // Undecided again. A value left here would freeze the orientation for later captures,
    // comparisons and page queries.
    m_applyExchanged = -1;
    d->recordHistoryAction(0x190000, -1, GetDisplayName(), &applied);
    qCDebug(lcStates) << "state applied:" << GetDisplayName();
    return true;
}

// ---- the properties dialog

namespace {

// The static is made on first use, so a factory can be set even while globals of other files are
// still being constructed.
CZRO_DesktopState::PagesFactory &pagesFactory()
{
    static CZRO_DesktopState::PagesFactory factory;
    return factory;
}

// The page shown last, per kind, in the program's profile so that it
// survives a restart.
QString pageEntry(bool currentDesktop, const char *what)
{
    // Gives entries such as "State Page Tab" or "Current Desktop Page Row", which keeps the two
    // kinds apart. With other words here, positions already saved would no longer be found.
    return QStringLiteral("%1 Page %2")
        .arg(currentDesktop ? QStringLiteral("Current Desktop") : QStringLiteral("State"),
            QLatin1String(what));
}

// History code for changes made through the current desktop's dialog; Apply records 0x190000
// instead.
constexpr pf::u32 currentDesktopDialogAction = 0x180000;

} // namespace

void CZRO_DesktopState::setPagesFactory(PagesFactory factory)
{
    pagesFactory() = std::move(factory);
}

// A missing entry gives 0 and a negative one is raised to 0, so callers never see a negative row
// or tab.
CZRO_DesktopState::PagePosition CZRO_DesktopState::rememberedPage(bool currentDesktop)
{
    const pf::Profile &profile = pf::Profile::program();
    const QString section = QStringLiteral("Settings");
    return { std::max(profile.GetProfileInt(section, pageEntry(currentDesktop, "Row"), 0), 0),
        std::max(profile.GetProfileInt(section, pageEntry(currentDesktop, "Tab"), 0), 0) };
}

void CZRO_DesktopState::rememberPage(bool currentDesktop, PagePosition position)
{
    pf::Profile &profile = pf::Profile::program();
    const QString section = QStringLiteral("Settings");
    profile.WriteProfileInt(section, pageEntry(currentDesktop, "Row"), position.row);
    profile.WriteProfileInt(section, pageEntry(currentDesktop, "Tab"), position.tab);
}

// Sets the point that RestoreEditState goes back to. The current desktop is captured first, so its
// copy holds what is on screen now. SaveEditState calls this again after saving, so a later cancel
// undoes only what followed that save.
bool CZRO_DesktopState::BeginEdit()
{
    if (isCurrentDesktop())
        Capture();
    if (!m_edit)
        m_edit = std::make_unique<EditCopy>();
    m_edit->snapshot = m_snapshot;
    m_edit->orientation = m_orientation;
    m_edit->options = m_options;
    m_edit->shortcuts.clear();
    m_edit->caption = GetDisplayName();
    m_edit->icon = GetIconGuid();
    // Only a plain state with a command has keys to remember; otherwise the list stays empty from
    // the clear above.
    if (isPlainState() && m_context && m_context->hotkeys && hasCommand())
        m_edit->shortcuts = m_context->hotkeys->shortcutsOf(m_commandId);
    m_pagesChanged = false;
    return true;
}

// Makes the pages once: with pages present or no factory set, the call does nothing. BeginEdit
// comes before load, because for the current desktop it renews the snapshot the pages show.
// Without a dialog the pages are loaded but not inserted.
void CZRO_DesktopState::CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *)
{
    if (m_pages || !pagesFactory())
        return;
    // The first pair of parentheses fetches the stored factory, the second runs it for this
    // object. It may return null.
    m_pages = pagesFactory()(this);
    if (!m_pages)
        return;
    m_dialog = dialog;
    BeginEdit();
    if (dialog)
        m_pages->insert(dialog);
    m_pages->load();
    if (!dialog)
        return;
    // A tab is opened only if it is not the active one already. A template does not use a
    // remembered page: it opens at row 0, tab 0, and ReleasePropertyPages stores nothing for it.
    int row = -1, tab = -1;
    m_pages->activeTab(dialog, &row, &tab);
    const PagePosition remembered = rememberedPage(isCurrentDesktop());
    if (isTemplate() || row != remembered.row || tab != remembered.tab)
        m_pages->openOnTab(dialog, isTemplate() ? 0 : remembered.row, isTemplate() ? 0 : remembered.tab);
}

bool CZRO_DesktopState::ApplyPage(CCtrlTab2DDlgPage *page)
{
    if (!m_pages || !m_pages->apply(page))
        return false;
    // Tells SaveEditState and RestoreEditState that the live desktop may have to follow the pages.
    m_pagesChanged = true;
    SetModified();
    return true;
}

// Returns true on both paths: the warnings inform the user but do not stop the save. Without pages
// or an edit copy there is nothing to do.
bool CZRO_DesktopState::SaveEditState(int)
{
    if (!m_pages || !m_edit)
        return true;
    pf::IUserPrompts *prompts = m_context ? m_context->prompts : nullptr;
    const auto warn = [prompts](int textId) {
        if (prompts)
            prompts->warning({ .text = pf::StringTable::text(textId),
                .textId = textId,
                .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING),
                .captionId = IDS_VELUNOR_DESKTOP_WARNING });
    };
    if (m_pages->hasLayoutPage()) {
        // A layout with an empty view is not kept. The layout fields go back to the edit copy,
        // while the other edits stay.
        if (!m_pages->layoutComplete()) {
            warn(IDS_EMPTY_VIEWS_NOT_ALLOWED);
            const StateSnapshot &e = m_edit->snapshot;
            m_snapshot.captionsVisible = e.captionsVisible;
            m_snapshot.viewSlots = e.viewSlots;
            m_snapshot.maximizedPane = e.maximizedPane;
            m_snapshot.paneFlags = e.paneFlags;
            m_snapshot.proportions = e.proportions;
        } else if (isCurrentDesktop() && m_pages->layoutChanged()) {
            // Has to happen before BeginEdit below, whose capture would otherwise overwrite the
            // edited layout with the old one still on screen.
            ApplyViewLayout();
        }
    }
    if (m_pages->optionsChanged() && !m_options.ContainsOptions())
        warn(IDS_STATE_WITHOUT_OPTIONS);
    // BeginEdit clears m_pagesChanged, but m_changedByPages lasts until ReleasePropertyPages,
    // which then records one history action however often the user saved.
    if (isCurrentDesktop() && m_pagesChanged) {
        ApplyPanelSettings(false);
        m_changedByPages = true;
    }
    KeepTakenShortcuts();
    if (m_context && hasCommand()) {
        const QString name = GetDisplayName();
        // The edit copy still holds the caption and icon from before the edit; BeginEdit below
        // replaces both, so the buttons must be updated first.
        const bool renamed = name != m_edit->caption;
        if (renamed && m_context->renameCommandButtons)
            m_context->renameCommandButtons(m_commandId, m_edit->caption, name);
        if ((renamed || !(GetIconGuid() == m_edit->icon)) && m_context->updateStateButtons)
            m_context->updateStateButtons(m_commandId);
    }
    // What was just saved becomes the new starting point for a cancel.
    BeginEdit();
    m_pages->load();
    return true;
}

void CZRO_DesktopState::RestoreEditState(CZR_ObjectManager *manager)
{
    if (m_edit) {
        // Worked out before the next line overwrites the edited snapshot; afterwards both sides
        // would be equal and the window would stay where the page had moved it.
        const bool windowMoved = m_snapshot.windowRect != m_edit->snapshot.windowRect
            || m_snapshot.showState != m_edit->snapshot.showState;
        m_snapshot = m_edit->snapshot;
        m_options = m_edit->options;
        m_orientation = m_edit->orientation;
        // The keys taken from other commands go back first, then the state's
        // own keys are the saved ones again.
        GiveBackTakenShortcuts();
        IStateShortcuts *table = m_context ? m_context->hotkeys : nullptr;
        if (isPlainState() && table && hasCommand()) {
            // The state's present keys all go before the saved ones return, so a key added during
            // the edit does not stay behind.
            table->removeKey(m_commandId);
            for (auto it = m_edit->shortcuts.rbegin(); it != m_edit->shortcuts.rend(); ++it)
                table->addShortcut(*it, false);
        }
        // The current desktop's window and bars followed its page at once.
        if (isCurrentDesktop() && windowMoved)
            ApplyMainWindowPlacement(true);
        if (isCurrentDesktop() && m_pagesChanged)
            restoreLiveBars(m_edit->snapshot);
        m_pagesChanged = false;
    }
    if (m_pages)
        m_pages->load();
    CZRO_BaseObject::RestoreEditState(manager);
}

// Works from the saved snapshot without looking at the toolbar options, unlike
// ApplyToolbarPositions and ApplyToolbarVisibility. Positions come before visibility for the same
// reason as in Apply, and painting is held back only if the frame is visible.
void CZRO_DesktopState::restoreLiveBars(const StateSnapshot &saved)
{
    IStateDesktop *d = m_context ? m_context->desktop : nullptr;
    if (!d)
        return;
    const bool visible = d->isFrameVisible();
    if (visible)
        d->setUpdatesEnabled(false);
    restoreBarPositions(d, saved.toolbarLayoutVersion, saved.toolbarLayout);
    restoreBarVisibility(d, saved.toolbars);
    if (visible)
        d->setUpdatesEnabled(true);
}

bool CZRO_DesktopState::OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated)
{
    // Set while ReleasePropertyPages removes the pages; a notification arriving meanwhile must not
    // reach a page on its way out.
    if (m_releasing)
        return false;
    if (m_pages && dialog && page && m_pages->owns(page)) {
        m_pages->pageNotify(dialog, page, activated);
        return true;
    }
    return CZRO_BaseObject::OnPageNotify(dialog, page, activated);
}

// With keep the pages stay, but the edit copy and the list of taken keys are dropped in both
// cases. SaveEditState then returns early until BeginEdit has run again.
void CZRO_DesktopState::ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool keep)
{
    if (!keep && m_pages && dialog) {
        m_releasing = true;
        if (!isTemplate()) {
            // The active tab has to be read before removeAll takes the pages out. A row or tab
            // still at -1 is stored as 0.
            int row = -1, tab = -1;
            m_pages->activeTab(dialog, &row, &tab);
            rememberPage(isCurrentDesktop(), { std::max(row, 0), std::max(tab, 0) });
        }
        m_pages->removeAll(dialog);
        m_releasing = false;
    }
    if (!keep) {
        m_pages.reset();
        m_dialog = nullptr;
    }
    CZRO_BaseObject::ReleasePropertyPages(dialog, keep);
    if (isCurrentDesktop() && m_changedByPages) {
        // Cleared before recording, so a second release does not record the same change again.
        m_changedByPages = false;
        if (IStateDesktop *d = m_context ? m_context->desktop : nullptr)
            d->recordHistoryAction(
                currentDesktopDialogAction, -1, pf::StringTable::text(IDS_HA_CURRENT_DESKTOP), &m_options);
    }
    m_edit.reset();
    m_takenShortcuts.clear();
}

// Copies the parts named by mask from the live desktop into the snapshot. Bits 1, 2 and 4 concern
// the whole desktop, bits 8 to 1024 a panel, and a negative panel means both. Mask 16 with panel 0
// takes that panel's cabinet, drawer, section, folder, list item and list view settings and clears
// its item action. Without a desktop it returns false and changes nothing.
bool CZRO_DesktopState::RecaptureComponent(unsigned mask, int panel)
{
    StateSnapshot live;
    // The capture is complete even for a single bit. Its panels are already in the state's order,
    // so the loop below needs no exchange.
    if (!Capture(live))
        return false;
    StateSnapshot &s = m_snapshot;
    if (mask & 1) {
        s.windowRect = live.windowRect;
        s.showState = live.showState;
    }
    if (mask & 2) {
        s.toolbars = live.toolbars;
        s.toolbarLayoutVersion = live.toolbarLayoutVersion;
        s.toolbarLayout = live.toolbarLayout;
    }
    if (mask & 4) {
        s.captionsVisible = live.captionsVisible;
        s.viewSlots = live.viewSlots;
        s.maximizedPane = live.maximizedPane;
        s.paneFlags = live.paneFlags;
        s.proportions = live.proportions;
    }
    for (int p = 0; p < 2; ++p) {
        // Everything (2047) takes both panels, a page's button its own.
        if (panel >= 0 && panel != p && (mask & 2047u) != 2047u)
            continue;
        PanelStateRecord &r = s.panels[size_t(p)];
        const PanelStateRecord &l = live.panels[size_t(p)];
        if (mask & 8) {
            r.skinId = l.skinId;
            r.useCabinetSkin = l.useCabinetSkin;
        }
        if (mask & 16) {
            r.cabinetId = l.cabinetId;
            r.drawerId = l.drawerId;
            r.sectionId = l.sectionId;
            r.folder = l.folder;
            r.listItem = l.listItem;
            r.itemAction = 0;
        }
        // The list view settings come along with the selection, bit 16, as well as with bit 32
        // alone.
        if (mask & (16 | 32)) {
            r.listViewType = l.listViewType;
            r.listViewExtended = l.listViewExtended;
        }
        if (mask & 64) {
            r.listItem = l.listItem;
            // The stored action belonged to the earlier item, so it does not outlast it.
            r.itemAction = 0;
        }
        if (mask & 128)
            r.folder = l.folder;
        // Tree-view strips are 0 and 1, list-view strips 2 to 5.
        for (int t = 0; t < 6; ++t)
            if (mask & (t < 2 ? 512u : 256u)) {
                r.tabStyle[size_t(t)] = l.tabStyle[size_t(t)];
                r.tabSize[size_t(t)] = l.tabSize[size_t(t)];
                r.tabVisible[size_t(t)] = l.tabVisible[size_t(t)];
            }
        // The switch for the page tabs goes with bit 256; bit 512 brings only the style, size and
        // visibility of strips 0 and 1.
        if (mask & 256)
            r.pageTabsEnabled = l.pageTabsEnabled;
        if (mask & 1024) {
            r.filterBarVisible = l.filterBarVisible;
            r.filtersActive = l.filtersActive;
            r.filterMode = l.filterMode;
            r.filterBarPosition = l.filterBarPosition;
            r.filterId = l.filterId;
            r.filterGroupId = l.filterGroupId;
            r.groupFilterId = l.groupFilterId;
            r.filterExpression = l.filterExpression;
            r.expressionFlags = l.expressionFlags;
        }
    }
    SetModified();
    if (m_pages)
        m_pages->load();
    return true;
}

// A page's panel is a live panel through the orientation.
bool CZRO_DesktopState::HasFolderView(int panel) const
{
    IStateDesktop *d = m_context ? m_context->desktop : nullptr;
    // The range is tested before the call, so 1 - panel is also 0 or 1. With exchanged panels,
    // page panel 0 asks live panel 1.
    return d && panel >= 0 && panel <= 1 && d->hasFolderView(panelsExchanged() ? 1 - panel : panel);
}

bool CZRO_DesktopState::HasListSelection(int panel) const
{
    IStateDesktop *d = m_context ? m_context->desktop : nullptr;
    return d && panel >= 0 && panel <= 1 && d->hasListSelection(panelsExchanged() ? 1 - panel : panel);
}

// Serves only the current desktop, whose panels are not exchanged, so the index is used as it is.
void CZRO_DesktopState::ApplyLivePanel(int panel)
{
    IStateDesktop *d = m_context ? m_context->desktop : nullptr;
    if (!d || !isCurrentDesktop() || panel < 0 || panel > 1)
        return;
    d->applyPanel(panel, m_snapshot.panels[size_t(panel)], m_options.panel[size_t(panel)], true);
}

// ---- keys on the object tree

bool CZRO_DesktopState::OnTreeKey(unsigned message, unsigned key, unsigned flags)
{
    namespace vk = pf::ui::vk;
    // Ctrl or Shift rules out both groups of keys. Combinations with Alt arrive as WM_SYSKEYDOWN
    // and need a test of their own.
    const bool down = message == pf::ui::WM_KEYDOWN && !(flags & (treeKeyCtrl | treeKeyShift));
    const bool alt = message == pf::ui::WM_SYSKEYDOWN && !(flags & (treeKeyCtrl | treeKeyShift));
    TreeCommand command {};
    if (down && key == vk::INSERT)
        command = treeInsertState;
    else if (down && key == vk::DEL)
        command = treeDelete;
    else if ((down && key == vk::F2) || (alt && key == 'R'))
        command = treeRename;
    else if (alt && key == vk::UP)
        command = treeMoveUp;
    else if (alt && key == vk::DOWN)
        command = treeMoveDown;
    else if (alt && key == 'A')
        command = treeAddState;
    else if (alt && key == 'C')
        command = treeCreateCopy;
    else
        return false;
    // The key counts as handled even if the command reports false, as it does for each of these
    // keys on a template; the beep is then the only answer.
    if (!RunTreeCommand(command) && m_context && m_context->beep)
        m_context->beep();
    return true;
}

// Only a plain state below a State Manager gets the editing entries; other objects get the undo
// entry alone. An entry that is not enabled is grayed but keeps its place.
void CZRO_DesktopState::FillContextMenu(pf::ui::Menu &menu, bool undoEnabled) const
{
    namespace mf = pf::ui::mf;
    const auto add = [&menu](pf::u32 id, int text, bool enabled) {
        menu.append(enabled ? mf::STRING : mf::STRING | mf::GRAYED, id, pf::StringTable::text(text));
    };
    const auto *manager = dynamic_cast<const CZRO_StateManager *>(parentObject());
    if (isPlainState() && manager) {
        // An index below 0 grays both moves. Of three children, the one at index 0 can only move
        // down, index 1 both ways and index 2 only up.
        const int index = manager->IndexOfChild(this);
        const int count = int(manager->children().size());
        const bool room = count < CZRO_StateManager::maxStates;
        add(treeRename, IDS_MENU_RENAME, true);
        add(treeDelete, IDS_MENU_DELETE, true);
        menu.appendSeparator();
        add(treeMoveUp, IDS_MENU_MOVE_UP, index > 0);
        add(treeMoveDown, IDS_MENU_MOVE_DOWN, index >= 0 && index < count - 1);
        menu.appendSeparator();
        add(treeCreateCopy, IDS_MENU_CREATE_COPY, true);
        menu.appendSeparator();
        add(treeInsertState, IDS_MENU_INSERT_STATE, room);
        add(treeAddState, IDS_MENU_ADD_STATE, room);
        menu.appendSeparator();
    }
    add(treeUndoChanges, IDS_MENU_UNDO_CHANGES, undoEnabled);
}

// Serves the keys and the context menu. treeUndoChanges is refused with false, as is any command
// on an object that is not a plain state below a State Manager.
bool CZRO_DesktopState::RunTreeCommand(TreeCommand command)
{
    auto *manager = dynamic_cast<CZRO_StateManager *>(parentObject());
    if (!isPlainState() || !manager || command == treeUndoChanges)
        return false;
    CZR_ObjectManager *tree = GetObjectManager();
    // Selects a new state and opens its name for editing. The result says whether a state was
    // made, even when there is no tree to show it in.
    const auto select = [tree](CZRO_BaseObject *made) {
        if (tree && made) {
            tree->SelectObject(made, true);
            tree->EditLabel(made);
        }
        return made != nullptr;
    };
    switch (command) {
    case treeDelete:
        // This object itself is being deleted, so no member may be used after the call.
        manager->DeleteChild(this);
        return true;
    case treeRename:
        if (tree)
            tree->EditLabel(this);
        return true;
    case treeMoveUp:
    case treeMoveDown:
        return manager->MoveChild(this, command == treeMoveUp ? -1 : 1) != 0;
    case treeInsertState:
    case treeAddState: {
        // Insert goes before this state.
        const int index = manager->IndexOfChild(this);
        // At index 3 the new state goes after children()[2], which is the place just before this
        // one. At index 0 there is no earlier child to name, so INSERT_FIRST is used.
        const ChildPosition at = command == treeAddState ? ChildPosition(INSERT_LAST)
            : index <= 0                                 ? ChildPosition(INSERT_FIRST)
                         : ChildPosition(manager->children()[size_t(index - 1)]);
        select(manager->NewState(at, nullptr));
        return true;
    }
    case treeCreateCopy:
        return select(manager->NewState(INSERT_LAST, this));
    default:
        return false;
    }
}
