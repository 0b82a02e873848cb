/*
 * Owns the saved desktop states as children, together with named sets of state options, and stores
 * both in an archive. States take their command ids from m_slots, one slot per id, and menus and
 * command handling find a state again through that id. While property pages are open, m_optionSets
 * is the working list and m_savedOptionSets the copy to fall back on: CreatePropertyPages takes
 * the copy, ApplyOptionSets renews it, UndoOptionSets restores it and ReleasePropertyPages clears
 * it at the end.
 */
#include "desktop/states/ZRO_StateManager.h"

#include "commands/CommandIds.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/helpers/TextHelpers.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/states/IStatePages.h"
#include "desktop/states/IStateUi.h"
#include "desktop/states/OptionNodes.h"
#include "desktop/states/StatesLogging.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "platform/core/IUserPrompts.h"
#include "platform/serial/Archive.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"

#include "strings/States.h"
#include "strings/VrDesktop.h"

OptionSet::OptionSet()
{
    options.SetDefaults();
}

CZRO_StateManager::CZRO_StateManager(const DesktopServices &services)
    : CManagerObject(ObjectType::StateManager, services)
{
}

CZRO_StateManager::~CZRO_StateManager()
{
    // The states give their ids back while the slots still exist, the one
    // kept for undo too (the base would free it after this part is gone).
    PurgeRemovedChild(false);
    DeleteAllChildren();
}

StateContext *CZRO_StateManager::context() const
{
    // A context set here wins over the shared default; callers test the result for null.
    return m_context ? m_context : CZRO_DesktopState::defaultContext();
}

// Both branches keep one order: version, base part, states, option sets. Loading adds states to
// those already held but replaces the option sets, and it ends unmodified even for version 0,
// where nothing more is read.
void CZRO_StateManager::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << storedVersion;
        CZRO_BaseObject::Serialize(ar);
        ar << pf::i32(children().size());
        for (CZRO_BaseObject *child : children())
            child->Serialize(ar);
        ar << pf::i32(m_optionSets.size());
        for (OptionSet &set : m_optionSets) {
            ar << set.name;
            set.options.Serialize(ar);
        }
        return;
    }
    // A part written before the states were stored is empty: version 0.
    pf::u8 version = 0;
    if (ar.Read(&version, 1) != 1)
        version = 0;
    if (version != 0) {
        CZRO_BaseObject::Serialize(ar);
        // The name read by the base is replaced by the type's own text.
        m_name = objectTypeText(ObjectType::StateManager);
        // With 100 states held, a count of 28 still fits and 29 throws.
        pf::i32 count = 0;
        ar >> count;
        // A damaged count never makes more states than can be there, nor
        // more than the 128 the ids allow.
        if (count < 0 || count + stateCount() > maxStates)
            throw pf::ArchiveException(pf::ArchiveException::genericException);
        ar.requireBytes(pf::u64(count), 1);
        for (pf::i32 i = 0; i < count; ++i) {
            // Until AttachChild succeeds only this loop knows the state, so both failure paths
            // free it before throwing.
            auto *state = new CZRO_DesktopState(nullptr, 0);
            if (m_context)
                state->Attach(nullptr, m_context);
            try {
                state->Serialize(ar);
            } catch (...) {
                deleteOwned(state);
                throw;
            }
            if (!AttachChild(state, false, false)) {
                deleteOwned(state);
                throw pf::MemoryException();
            }
            state->OnAttach();
        }
        pf::i32 sets = 0;
        ar >> sets;
        if (sets < 0)
            throw pf::ArchiveException(pf::ArchiveException::genericException);
        // At least a one-byte name and a four-byte marker each.
        ar.requireBytes(pf::u64(sets), 5);
        m_optionSets.resize(size_t(sets));
        for (OptionSet &set : m_optionSets) {
            ar >> set.name;
            set.options.Serialize(ar);
        }
    }
    ClearModified(true);
}

bool CZRO_StateManager::Attach(CZRO_BaseObject *parent)
{
    if (!parent) {
        // No parent means detaching: the states go and the call succeeds.
        DeleteAllChildren();
        return true;
    }
    return AttachToParent(parent);
}

void CZRO_StateManager::Clear(CProgressSink *progress)
{
    // Shortcuts are given up while the states still exist to release them.
    for (auto it = children().rbegin(); it != children().rend(); ++it)
        if (auto *state = dynamic_cast<CZRO_DesktopState *>(*it))
            state->ReleaseShortcuts();
    clearChildren(progress, children().empty() ? 0 : IDS_CLEARING_STATES);
}

void CZRO_StateManager::ResetAll()
{
    // Unlike Clear, this drops the option sets too and shows no progress.
    DeleteAllChildren();
    m_optionSets.clear();
}

int CZRO_StateManager::GetImageIndex(bool) const
{
    return 7;
}

bool CZRO_StateManager::DeleteChild(CZRO_BaseObject *child)
{
    // Nothing is touched until the child proves to be a state of this manager and ConfirmDelete
    // agrees, so a refusal leaves toolbars and shortcuts as they were.
    auto *state = dynamic_cast<CZRO_DesktopState *>(child);
    if (!state || state->parentObject() != this || !state->ConfirmDelete())
        return false;
    StateContext *c = context();
    // Toolbars know the state by its command id, so this comes before the state is removed.
    if (c && c->removeCommandFromToolbars && state->hasCommand())
        c->removeCommandFromToolbars(state->GetCommandId());
    state->ReleaseShortcuts();
    return RemoveChild(state, true);
}

bool CZRO_StateManager::UndoRemoveChild(CZR_ObjectManager *manager)
{
    if (!CZRO_BaseObject::UndoRemoveChild(manager))
        return false;
    RefreshPages();
    return true;
}

void CZRO_StateManager::SortStates()
{
    SortChildren();
    RefreshPages();
    SetModified();
}

void CZRO_StateManager::OnPurge()
{
    CManagerObject::OnPurge();
}

// ---- command ids

int CZRO_StateManager::AssignStateCommand(CZRO_DesktopState *state)
{
    // A state keeps the id it brings if that slot is free, else it takes the lowest free one: of
    // two states loaded with slot 3 the second may end up with slot 0. Call this once per state,
    // since a second call finds the state's own slot taken and gives it a new id.
    if (!state)
        return -1;
    const int id = state->GetCommandId();
    // hasCommand() is tested first, as only a real id gives a valid index into m_slots.
    if (state->hasCommand() && !m_slots[size_t(id - ID_STATE_FIRST)]) {
        m_slots[size_t(id - ID_STATE_FIRST)] = 1;
        state->setCommandOwner(this);
        return id;
    }
    // A damaged file may give two states one id: the second takes a free one.
    for (int i = 0; i < maxStates; ++i) {
        if (m_slots[size_t(i)])
            continue;
        m_slots[size_t(i)] = 1;
        state->setCommandId(pf::u16(ID_STATE_FIRST + i));
        state->setCommandOwner(this);
        SetModified();
        return ID_STATE_FIRST + i;
    }
    // With no slot free the state stays in the list without an id, and FillStatesMenu shows it
    // grayed.
    state->setCommandId(CZRO_DesktopState::noCommand);
    return -1;
}

bool CZRO_StateManager::ReleaseStateCommand(const CZRO_DesktopState *state)
{
    if (!state || !state->hasCommand())
        return false;
    pf::u8 &slot = m_slots[size_t(state->GetCommandId() - ID_STATE_FIRST)];
    if (!slot)
        return false;
    // Only the slot is freed, the state keeps its number; a second release then finds 0 and
    // returns false.
    slot = 0;
    return true;
}

bool CZRO_StateManager::isCommandTaken(int id) const
{
    return id >= ID_STATE_FIRST && id <= ID_STATE_LAST && m_slots[size_t(id - ID_STATE_FIRST)];
}

CZRO_DesktopState *CZRO_StateManager::stateAt(int index) const
{
    return dynamic_cast<CZRO_DesktopState *>(GetChildAt(index));
}

CZRO_DesktopState *CZRO_StateManager::FindStateByCommand(unsigned id) const
{
    // The high half is dropped, so 0x18005 finds the state with id 0x8005.
    return FindStateByExactCommand(id & 0xFFFFu);
}

CZRO_DesktopState *CZRO_StateManager::FindStateByExactCommand(unsigned id) const
{
    for (auto it = children().rbegin(); it != children().rend(); ++it)
        if (auto *state = dynamic_cast<CZRO_DesktopState *>(*it); state && state->GetCommandId() == id)
            return state;
    return nullptr;
}

bool CZRO_StateManager::ApplyStateByCommand(unsigned id)
{
    CZRO_DesktopState *state = FindStateByCommand(id);
    return state && state->Apply(false, false);
}

bool CZRO_StateManager::RemoveStateShortcut(pf::u8 flags, pf::u16 key, unsigned command)
{
    CZRO_DesktopState *state = FindStateByCommand(command);
    return state && state->RemoveShortcut(flags, key);
}

void CZRO_StateManager::ReleaseAllShortcuts()
{
    for (auto it = children().rbegin(); it != children().rend(); ++it)
        if (auto *state = dynamic_cast<CZRO_DesktopState *>(*it))
            state->ReleaseShortcuts();
}

bool CZRO_StateManager::RegisterAllShortcuts()
{
    bool all = true;
    // The call stands left of && so that each state is tried even after one has failed.
    for (auto it = children().rbegin(); it != children().rend(); ++it)
        if (auto *state = dynamic_cast<CZRO_DesktopState *>(*it))
            all = state->RegisterShortcuts(false) && all;
    return all;
}

// ---- states

bool CZRO_StateManager::CheckStateLimit(bool show)
{
    // show decides only on the warning; at the limit the answer is false either way.
    if (stateCount() < maxStates)
        return true;
    StateContext *c = context();
    if (show && c && c->prompts)
        c->prompts->warning({ .text = pf::StringTable::text(IDS_MAX_STATES_DEFINED)
                                          .replace(QLatin1String("%d"), QString::number(maxStates)),
            .textId = IDS_MAX_STATES_DEFINED,
            .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING),
            .captionId = IDS_VELUNOR_DESKTOP_WARNING });
    return false;
}

CZRO_DesktopState *CZRO_StateManager::NewState(ChildPosition position, CZRO_DesktopState *source)
{
    if (!CheckStateLimit(true))
        return nullptr;
    if (!source)
        source = m_currentDesktop;
    if (!source)
        return nullptr;
    auto *made = dynamic_cast<CZRO_DesktopState *>(source->InsertCloneInto(this, position));
    if (!made)
        return nullptr;
    // A plain state is copied as it stands. From any other source the clone captures the desktop
    // anew, so it holds the present arrangement and not what the source last held.
    if (!source->isPlainState())
        made->Capture();
    SetModified();
    return made;
}

bool CZRO_StateManager::AddStateCopy(CZRO_DesktopState *source, ChildPosition position)
{
    // The order matters: at the limit the warning comes and no clone is made.
    return source && CheckStateLimit(true) && source->InsertCloneInto(this, position) != nullptr;
}

bool CZRO_StateManager::FillStatesMenu(
    pf::ui::Menu *menu, unsigned first, unsigned last, bool withShortcuts, int position) const
{
    namespace mf = pf::ui::mf;
    if (!menu)
        return false;
    // Both ends count, so ids 100 to 109 have room for 10 states.
    const int n = std::min(stateCount(), int(last - first + 1));
    for (int i = 0; i < n; ++i) {
        const CZRO_DesktopState *state = stateAt(i);
        if (!state)
            continue;
        QString text = DoubleAmpersands(state->caption().isEmpty() ? state->GetName() : state->caption());
        if (withShortcuts) {
            const QString key = state->GetShortcutText();
            if (!key.isEmpty())
                text += QLatin1Char('\t') + key;
        }
        // A state without an id (none was free) shows, but runs nothing.
        const bool runs = state->hasCommand();
        // The id follows the command slot and not the place in the menu, so a state with slot 5
        // listed first gets first + 5. If that lies past last, the item is grayed with id 0.
        const unsigned id = runs ? first + unsigned(state->GetCommandId() - ID_STATE_FIRST) : 0;
        menu->insert(position + i, runs && id <= last ? mf::STRING : mf::GRAYED, id <= last ? id : 0, text);
        // The item shows the state's icon.
        pf::ui::Menu::Item *item = menu->itemAt(position + i);
        item->object = state->objectGuid().toGuid();
        item->image = state->GetIconGuid().toGuid();
    }
    if (n == 0)
        menu->insert(position, mf::GRAYED, 0xFFFF, pf::StringTable::text(IDS_NO_STATES_DEFINED));
    return true;
}

// ---- option sets

int CZRO_StateManager::FindOptionSetByName(const QString *name) const
{
    if (!name)
        return -1;
    // Case is ignored, so CreateOptionSet refuses "WORK" once "Work" exists.
    for (int i = int(m_optionSets.size()) - 1; i >= 0; --i)
        if (m_optionSets[size_t(i)].name.compare(*name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int CZRO_StateManager::FindMatchingOptionSet(const StateOptions &options) const
{
    for (size_t i = 0; i < m_optionSets.size(); ++i)
        if (StateOptions::MatchesForOptionSet(m_optionSets[i].options, options))
            return int(i);
    return -1;
}

int CZRO_StateManager::CreateOptionSet(const StateOptions &options)
{
    StateContext *c = context();
    if (!c || !c->ui)
        return -1;
    // The callback answers true for a name that may be used. A taken name is refused even when
    // there are no prompts to say why.
    const std::optional<QString> name = c->ui->optionSetName([this, c](const QString &text) {
        if (FindOptionSetByName(&text) < 0)
            return true;
        if (c->prompts)
            c->prompts->warning(
                { .text = pf::StringTable::text(IDS_OPTION_SET_EXISTS).replace(QLatin1String("%s"), text),
                    .textId = IDS_OPTION_SET_EXISTS,
                    .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING),
                    .captionId = IDS_VELUNOR_DESKTOP_WARNING });
        return false;
    });
    if (!name)
        return -1;
    OptionSet set;
    set.name = *name;
    set.options = options;
    m_optionSets.push_back(std::move(set));
    SetModified();
    return int(m_optionSets.size()) - 1;
}

// Asks only and deletes nothing. With the question turned off it answers true before looking at
// the index, so true does not vouch for the index.
bool CZRO_StateManager::ConfirmDeleteOptionSet(int index)
{
    StateContext *c = context();
    if (!c || !c->confirmOptionSetDelete)
        return true;
    if (index < 0 || index >= int(m_optionSets.size()) || !c->prompts)
        return false;
    bool dontShow = false;
    const QString text = pf::StringTable::text(IDS_DELETE_OPTION_SET) + QStringLiteral(" \"")
        + m_optionSets[size_t(index)].name + QLatin1Char('"');
    const bool yes
        = c->prompts->askDontShow({ .text = text,
                                      .textId = IDS_DELETE_OPTION_SET,
                                      .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING),
                                      .captionId = IDS_VELUNOR_DESKTOP_WARNING,
                                      .style = pf::ui::MB_OKCANCEL | pf::ui::MB_ICONEXCLAMATION },
              &dontShow)
        == pf::ui::IDOK;
    // "Don't ask again" with Cancel would delete unasked next time.
    if (dontShow && yes)
        c->confirmOptionSetDelete = false;
    return yes;
}

void CZRO_StateManager::TakeOptionSetSnapshot()
{
    m_savedOptionSets = m_optionSets;
}

bool CZRO_StateManager::ApplyOptionSets()
{
    if (m_pages && m_pages->changed())
        m_pages->read();
    // The copy is renewed after the pages are read, so a later undo returns to this point and not
    // to the opening of the dialog.
    TakeOptionSetSnapshot();
    return true;
}

void CZRO_StateManager::UndoOptionSets()
{
    // Unchanged pages have nothing to take back. Without pages the copy is restored regardless, so
    // RestoreEditState has to run before ReleasePropertyPages, which clears it.
    if (m_pages && !m_pages->changed())
        return;
    m_optionSets = m_savedOptionSets;
    if (m_pages)
        m_pages->load();
}

void CZRO_StateManager::NotifyStatesOfToolbarChange(int barId, bool visible)
{
    qCDebug(lcStates) << "bar" << barId << (visible ? "shown" : "hidden");
    for (int i = 0; i < stateCount(); ++i)
        if (IStatePages *pages = stateAt(i)->pages())
            pages->toolbarShown(barId, visible);
    // The loop reaches only the children, so m_currentDesktop is told by itself.
    if (m_currentDesktop && m_currentDesktop->pages())
        m_currentDesktop->pages()->toolbarShown(barId, visible);
}

// ---- the properties dialog

namespace {

CZRO_StateManager::PagesFactory &managerPagesFactory()
{
    // Built on first use, so setPagesFactory can be called during static start-up; one factory
    // serves each manager.
    static CZRO_StateManager::PagesFactory factory;
    return factory;
}

} // namespace

void CZRO_StateManager::setPagesFactory(PagesFactory factory)
{
    managerPagesFactory() = std::move(factory);
}

void CZRO_StateManager::CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *)
{
    if (m_pages || !managerPagesFactory())
        return;
    // Taken before the pages exist, so it holds the sets from before any edit. Until insert
    // succeeds the pages stay in a local, so a failure frees them and a later call can try again.
    TakeOptionSetSnapshot();
    std::unique_ptr<IOptionPages> pages = managerPagesFactory()(this);
    if (!pages || (dialog && !pages->insert(dialog)))
        return;
    m_pages = std::move(pages);
    m_pages->load();
    if (dialog)
        m_pages->openOnTab(dialog, 0, 0);
}

void CZRO_StateManager::RestoreEditState(CZR_ObjectManager *manager)
{
    UndoOptionSets();
    CZRO_BaseObject::RestoreEditState(manager);
}

bool CZRO_StateManager::ApplyPage(CCtrlTab2DDlgPage *page)
{
    if (!m_pages || !m_pages->owns(page))
        return false;
    // The edits themselves are read later, in ApplyOptionSets.
    SetModified();
    return true;
}

bool CZRO_StateManager::OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated)
{
    // Notices raised while removeAll takes the pages away are ignored.
    if (m_releasing)
        return false;
    if (m_pages && dialog && page && m_pages->owns(page)) {
        m_pages->showStrips(dialog, true, false, !activated);
        return true;
    }
    return CZRO_BaseObject::OnPageNotify(dialog, page, activated);
}

void CZRO_StateManager::ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool keep)
{
    // Pending edits are read first, while there are still pages to read; a cancel has to go
    // through RestoreEditState before this.
    ApplyOptionSets();
    if (!keep && m_pages && dialog) {
        m_releasing = true;
        m_pages->removeAll(dialog);
        m_releasing = false;
        m_pages.reset();
    }
    m_savedOptionSets.clear();
    CZRO_BaseObject::ReleasePropertyPages(dialog, keep);
}

void CZRO_StateManager::RefreshPages()
{
    if (m_pages)
        m_pages->load();
}
