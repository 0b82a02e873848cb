/*
 * Keeps the desktop's undo list, newest entry first, and moves the live desktop along it.
 * RecordAction drops the entries newer than m_current, has PushCurrentState capture the changed
 * desktop as the new head, and then writes the change into the entry before it. GoBack, GoForward
 * and GoToEntry gather the marks of the changes they cross, clear invalid entries out of their way
 * and apply the entry they reach. The older of two neighbours names the step between them, which
 * decides whose marks a move needs. m_busy blocks nested moves, and m_recording keeps applied
 * states from being recorded.
 */
#include "desktop/states/ZRO_StateHistory.h"

#include "commands/CommandIds.h"
#include "desktop/helpers/TextHelpers.h"
#include "desktop/states/IStateDesktop.h"
#include "desktop/states/IStateUi.h"
#include "desktop/states/StatesLogging.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "platform/core/IUserPrompts.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"

#include "strings/States.h"
#include "strings/VrToolbars.h"

#include <new>

namespace {

struct ActionRow
{
    pf::u32 code;
    int text;
    // Index into eventFlags; -1 keeps a code such as 0x30000 from being recorded, though it still
    // has a text.
    int event;
};

// Codes, their texts and the event flag that lets them be recorded.
constexpr ActionRow kActions[] = {
    { 0x10000, IDS_HA_MAXIMIZED, 1 },
    { 0x10001, IDS_HA_RESTORED, 1 },
    { 0x10002, IDS_HA_MOVED, 1 },
    { 0x10003, IDS_HA_FULL_SCREEN_ON, 1 },
    { 0x10004, IDS_HA_FULL_SCREEN_OFF, 1 },
    { 0x30000, IDS_HA_TOOLBARS, -1 },
    { 0x40000, IDS_HA_CAPTIONS_HIDDEN, 4 },
    { 0x40001, IDS_HA_CAPTIONS_VISIBLE, 4 },
    { 0x50000, IDS_HA_VIEWS, 5 },
    { 0x60000, IDS_HA_SKIN, 8 },
    { 0x70000, IDS_HA_USE_CABINET_SKIN, 9 },
    { 0x80000, IDS_HA_LIST_TYPE, 11 },
    { 0x90000, IDS_HA_LIST_EXTENDED, 12 },
    { 0xA0000, IDS_HA_CABINET, 27 },
    { 0xB0000, IDS_HA_DRAWER, 27 },
    { 0xC0000, IDS_HA_SECTION, 27 },
    { 0xD0000, IDS_HA_FOLDER, 28 },
    { 0xE0000, IDS_HA_ITEM, 13 },
    { 0xF0000, IDS_HA_TAB_VISIBILITY, 15 },
    { 0x100000, IDS_HA_TAB_STYLE, 17 },
    { 0x110000, IDS_HA_FILTER_BAR_VISIBLE, 19 },
    { 0x110001, IDS_HA_FILTER_BAR_HIDDEN, 19 },
    { 0x120000, IDS_HA_FILTERS_DISABLED, 20 },
    { 0x120001, IDS_HA_FILTERS_ENABLED, 20 },
    { 0x130000, IDS_HA_TAB_MODE, 21 },
    { 0x140001, IDS_HA_MANUAL_MODE, 21 },
    { 0x140000, IDS_HA_FILTER_TABS, 22 },
    { 0x150000, IDS_HA_FILTER, 23 },
    { 0x160000, IDS_HA_FILTER_BAR_POSITION, 24 },
    { 0x170000, IDS_HA_FILTER_EXPRESSION, 25 },
    { 0x180000, IDS_HA_CURRENT_DESKTOP, 29 },
    { 0x190000, IDS_HA_STATE, 30 },
    { 0x1A0000, IDS_HA_TAB_SIZE, 16 },
};

const ActionRow *rowOf(pf::u32 code)
{
    // The rows are not sorted throughout (0x140001 stands before 0x140000), so the table is
    // scanned.
    for (const ActionRow &row : kActions)
        if (row.code == code)
            return &row;
    return nullptr;
}

// The codes whose text takes a panel number and whose entry keeps the panel; for the others
// RecordAction stores -1.
bool isPanelCode(pf::u32 code)
{
    return code >= 0x60000 && code != 0x180000 && code != 0x190000;
}

} // namespace

CZRO_StateHistory::CZRO_StateHistory()
    : m_current(m_entries.end())
{
    // Flags 0 to 25 start off, so until they are set only events 26 to 30 are recorded, such as
    // 0xA0000 with event 27.
    eventFlags.fill(0);
    for (int i = 26; i < eventCount; ++i)
        eventFlags[size_t(i)] = 0x10001;
}

CZRO_StateHistory::~CZRO_StateHistory()
{
    while (!m_entries.empty())
        removeEntry(m_entries.begin());
}

bool CZRO_StateHistory::Attach(CZRO_BaseObject *desktopManager, StateContext *context)
{
    m_desktopManager = desktopManager;
    // A null context leaves the earlier one in place.
    if (context)
        m_context = context;
    return desktopManager != nullptr;
}

void CZRO_StateHistory::ResetEventFlags()
{
    for (int i = 0; i < eventCount; ++i)
        eventFlags[size_t(i)] = i < 26 ? 1 : 0x10001;
}

QString CZRO_StateHistory::GetActionText(pf::u32 code)
{
    const ActionRow *row = rowOf(code);
    return row ? pf::StringTable::text(row->text) : QString();
}

int CZRO_StateHistory::EventOf(pf::u32 code)
{
    const ActionRow *row = rowOf(code);
    return row ? row->event : -1;
}

int CZRO_StateHistory::currentIndex() const
{
    int i = 0;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it, ++i)
        if (it == std::list<Entry>::const_iterator(m_current))
            return i;
    return -1;
}

void CZRO_StateHistory::removeEntry(Iter it)
{
    // m_current must leave the entry before the erase or it would dangle. At end() it means no
    // current entry, so whoever removes the current one has to choose another.
    if (it == m_current)
        m_current = m_entries.end();
    CZRO_DesktopState *state = it->state;
    m_entries.erase(it);
    if (state)
        deleteOwned(state);
}

void CZRO_StateHistory::trimOldest()
{
    while (int(m_entries.size()) > m_max && std::prev(m_entries.end()) != m_current)
        removeEntry(std::prev(m_entries.end()));
}

void CZRO_StateHistory::DiscardRedoEntries()
{
    if (m_current == m_entries.end())
        return;
    while (m_entries.begin() != m_current)
        removeEntry(m_entries.begin());
    m_current->code = 0;
    // This runs before the push: with m_max 50 the list is cut to 50 here and stands at 51 until
    // the next record. The current entry is never cut.
    trimOldest();
    m_canGoForward = false;
}

bool CZRO_StateHistory::isValid(const Entry &e) const
{
    return e.state && e.state->CheckComponents().allValid();
}

void CZRO_StateHistory::tellInvalid()
{
    if (!m_context || !m_context->showInvalidHistoryEntries || !m_context->prompts)
        return;
    bool dontShow = false;
    m_context->prompts->askDontShow({ .text = pf::StringTable::text(IDS_HISTORY_ENTRIES_INVALID),
                                        .textId = IDS_HISTORY_ENTRIES_INVALID,
                                        .style = pf::ui::MB_OK | pf::ui::MB_ICONINFORMATION },
        &dontShow);
    if (dontShow)
        m_context->showInvalidHistoryEntries = false;
}

void CZRO_StateHistory::applyWith(Entry &e, const StateOptions &marks)
{
    const StateOptions own = e.state->options();
    // The state applies what its options name, so the marks stand in for them during the call:
    // only what the crossed changes touched is applied. Afterwards the entry gets its own options
    // back.
    e.state->options() = marks;
    e.state->Apply(true, false);
    e.state->options() = own;
}

// Call this after the change is made, since the push captures the desktop as it then is. True also
// covers a move merged into the current entry.
bool CZRO_StateHistory::RecordAction(
    pf::u32 code, int panel, const QString &text, const StateOptions *options)
{
    if (!m_recording)
        return false;
    const ActionRow *row = rowOf(code);
    if (!row || row->event < 0)
        return false;
    const pf::i32 flag = eventFlags[size_t(row->event)];
    // For 0xA0000 to 0xC0000 any non-zero flag is on, for the others only bit 0 counts: a flag of
    // 0x10000 lets 0xA0000 through but stops 0xD0000.
    const bool on = code >= 0xA0000 && code <= 0xC0000 ? flag != 0 : (flag & 1) != 0;
    if (!on)
        return false;
    if (code == 0xC0000 && text.isNull())
        return false;
    const bool hasCurrent = m_current != m_entries.end() && m_current->state;
    // An entry equal to the current one would give a Back step that changes nothing.
    if (code == 0x180000 && hasCurrent && m_current->state->EqualsLiveDesktop(nullptr))
        return false;
    if (code == 0x190000 && hasCurrent && m_current->state->EqualsLiveDesktop(options))
        return false;
    DiscardRedoEntries();
    if (code == 0x10002 && hasCurrent) {
        // Moves in a row share one entry: if a 0x10002 also led to the current entry, its window
        // rectangle and show state are updated and nothing is pushed, so ten moves take one Back
        // step.
        const Iter previous = std::next(m_current);
        if (previous != m_entries.end() && previous->code == 0x10002) {
            IStateDesktop *d = m_context ? m_context->desktop : nullptr;
            if (d) {
                m_current->state->snapshot().windowRect = d->windowRect();
                m_current->state->snapshot().showState = d->showState();
            }
            return true;
        }
    }
    QString description = pf::StringTable::text(row->text);
    const QString number = QString::number(panel + 1);
    if (code == 0x50000) {
        if (!text.isEmpty())
            description = text;
    } else if (code == 0x190000) {
        description.replace(QLatin1String("%s"), text);
    } else if (isPanelCode(code)) {
        if (code == 0xE0000 && text.isEmpty())
            description = pf::StringTable::text(IDS_HA_ITEM_DESELECTED);
        // %d is filled in before %s, so a %d inside the caller's text stays as it is.
        description.replace(QLatin1String("%d"), number).replace(QLatin1String("%s"), text);
    }
    // The entry takes the change only once the new newest entry stands, so
    // a failed push leaves the list as it was.
    const Iter changed = m_current;
    if (!PushCurrentState())
        return false;
    if (changed != m_entries.end()) {
        changed->code = code;
        changed->panel = isPanelCode(code) ? panel : -1;
        changed->text = description;
    }
    return true;
}

bool CZRO_StateHistory::PushCurrentState()
{
    CZRO_DesktopState *state = nullptr;
    try {
        state = new CZRO_DesktopState(nullptr, 0);
        state->options().FromHistoryEvents(eventFlags);
        state->Attach(this, m_context);
        state->Capture();
        // The entry is linked only after the capture; if memory runs out before that, the catch
        // still owns the state and frees it.
        m_entries.push_front(Entry { 0, -1, state, QString() });
    } catch (const std::bad_alloc &) {
        qCWarning(lcStates) << "no memory for a history entry";
        if (state)
            deleteOwned(state);
        return false;
    }
    m_current = m_entries.begin();
    m_canGoBack = true;
    return true;
}

void CZRO_StateHistory::GoBack()
{
    if (!m_canGoBack || m_busy || m_current == m_entries.end())
        return;
    m_busy = true;
    // Recording is off during the move, as a RecordAction call from inside Apply would discard the
    // newer entries GoForward needs.
    m_recording = false;
    StateOptions marks;
    Iter e = std::next(m_current);
    int passed = 0;
    for (; e != m_entries.end(); ++e) {
        // An older entry's code names the change being undone, so marking starts at the neighbour
        // and not at the current entry.
        marks.MarkAction(e->code, e->state->options());
        if (isValid(*e))
            break;
        ++passed;
    }
    if (passed > 0) {
        const Iter firstOlder = std::next(m_current);
        if (e != m_entries.end()) {
            // With current A, invalid B and valid C, C now leads straight to A, so it takes B's
            // text before B is removed.
            e->text = firstOlder->text;
            while (std::next(m_current) != e)
                removeEntry(std::next(m_current));
        } else {
            while (std::next(m_current) != m_entries.end())
                removeEntry(std::next(m_current));
        }
        tellInvalid();
    }
    if (e != m_entries.end()) {
        m_current = e;
        applyWith(*e, marks);
        m_canGoForward = true;
        m_canGoBack = std::next(e) != m_entries.end();
    } else {
        m_canGoBack = false;
        m_canGoForward = m_current != m_entries.begin();
    }
    m_busy = false;
    m_recording = true;
}

void CZRO_StateHistory::GoForward()
{
    if (!m_canGoForward || m_busy || m_current == m_entries.end())
        return;
    m_busy = true;
    m_recording = false;
    StateOptions marks;
    Iter step = m_current;
    Iter e = m_entries.end();
    int passed = 0;
    while (true) {
        // Going forward the current entry's own code comes first, as it names the step to the
        // newer neighbour.
        marks.MarkAction(step->code, step->state->options());
        if (step == m_entries.begin())
            break;
        Iter newer = std::prev(step);
        if (isValid(*newer)) {
            e = newer;
            break;
        }
        ++passed;
        step = newer;
    }
    if (passed > 0) {
        if (e != m_entries.end()) {
            // The last invalid entry named the step into e, so its text moves to the current
            // entry, which now borders e.
            m_current->text = std::next(e)->text;
            while (std::prev(m_current) != e)
                removeEntry(std::prev(m_current));
        } else {
            while (m_current != m_entries.begin())
                removeEntry(m_entries.begin());
            // The current entry is the newest now.
            m_current->text.clear();
            m_current->code = 0;
        }
        tellInvalid();
    }
    if (e != m_entries.end()) {
        m_current = e;
        applyWith(*e, marks);
        m_canGoBack = true;
        m_canGoForward = e != m_entries.begin();
    } else {
        m_canGoForward = false;
        m_canGoBack = std::next(m_current) != m_entries.end();
    }
    m_busy = false;
    m_recording = true;
}

// Removes the invalid entries after the current one up to and including the target, and returns
// the survivor closest to the target. That may be m_current itself, and then GoToEntry applies
// nothing.
CZRO_StateHistory::Iter CZRO_StateHistory::SkipInvalidEntries(Iter target, bool back)
{
    // The limit: just beyond the target in the direction of travel (end()
    // for none).
    Iter limit
        = back ? std::next(target) : (target == m_entries.begin() ? m_entries.end() : std::prev(target));
    bool removed = false;
    Iter it = back ? std::next(m_current)
                   : (m_current == m_entries.begin() ? m_entries.end() : std::prev(m_current));
    while (it != m_entries.end() && it != limit) {
        // Taken before removeEntry destroys this entry.
        Iter next = back ? std::next(it) : (it == m_entries.begin() ? m_entries.end() : std::prev(it));
        if (!isValid(*it)) {
            if (std::next(it) != m_entries.end())
                std::next(it)->text = it->text;
            removeEntry(it);
            removed = true;
        }
        it = next;
    }
    if (removed)
        tellInvalid();
    m_canGoBack = std::next(m_current) != m_entries.end();
    m_canGoForward = m_current != m_entries.begin();
    if (back)
        return limit == m_entries.end() ? std::prev(m_entries.end()) : std::prev(limit);
    return limit == m_entries.end() ? m_entries.begin() : std::next(limit);
}

bool CZRO_StateHistory::GoToEntry(unsigned command)
{
    if (m_busy)
        return false;
    m_busy = true;
    // Position 0 is the head. A command below the first id wraps to a huge number, so the walk
    // reaches end() and nothing is applied.
    const unsigned position = command - unsigned(ID_STATE_HISTORY_FIRST);
    Iter target = m_entries.begin();
    bool passedCurrent = false;
    for (unsigned i = 0; i < position && target != m_entries.end(); ++i) {
        if (target == m_current)
            passedCurrent = true;
        ++target;
    }
    if (target == m_entries.end() || m_current == m_entries.end()) {
        m_busy = false;
        return true;
    }
    const bool back = passedCurrent;
    // One code is marked per step crossed: from current 1 back to 3 entries 2 and 3, from current
    // 3 forward to 1 entries 3 and 2. This comes before any removal, while skipped entries still
    // have their codes.
    StateOptions marks;
    if (back) {
        for (Iter it = std::next(m_current);; ++it) {
            marks.MarkAction(it->code, it->state->options());
            if (it == target)
                break;
        }
    } else {
        for (Iter it = m_current; it != target; --it)
            marks.MarkAction(it->code, it->state->options());
    }
    if (!isValid(*target))
        target = SkipInvalidEntries(target, back);
    if (target != m_current) {
        m_current = target;
        m_recording = false;
        applyWith(*target, marks);
        m_canGoForward = target != m_entries.begin();
        m_canGoBack = std::next(target) != m_entries.end();
        m_recording = true;
    }
    m_busy = false;
    return true;
}

bool CZRO_StateHistory::FillHistoryMenu(pf::ui::Menu *menu, bool back) const
{
    namespace mf = pf::ui::mf;
    if (!menu)
        return false;
    menu->clear();
    const int current = currentIndex();
    if (current >= 0) {
        // An id holds the position to go to. With current 2, the first Back item is entry 3 with
        // offset 3; the first Forward item has the text of entry 2 but offset 1, where that step
        // leads.
        int position = back ? current + 1 : current;
        auto it = m_entries.begin();
        std::advance(it, position);
        if (back) {
            for (; it != m_entries.end(); ++it, ++position) {
                const unsigned id = unsigned(ID_STATE_HISTORY_FIRST) + unsigned(position);
                if (id > unsigned(ID_STATE_HISTORY_LAST))
                    break;
                menu->append(mf::STRING, id, DoubleAmpersands(it->text));
            }
        } else {
            // Towards the head, which is never listed.
            for (; position > 0; --it, --position)
                menu->append(mf::STRING, unsigned(ID_STATE_HISTORY_FIRST) + unsigned(position) - 1,
                    DoubleAmpersands(it->text));
        }
    }
    if (menu->count() == 0)
        menu->append(mf::GRAYED, unsigned(ID_STATE_HISTORY_FIRST), pf::StringTable::text(IDS_EMPTY));
    return true;
}

bool CZRO_StateHistory::Clear(bool ask)
{
    if (ask && m_context && m_context->confirmClearHistory && m_context->prompts) {
        bool dontShow = false;
        const bool yes
            = m_context->prompts->askDontShow({ .text = pf::StringTable::text(IDS_CLEAR_HISTORY_QUESTION),
                                                  .textId = IDS_CLEAR_HISTORY_QUESTION,
                                                  .style = pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION },
                  &dontShow)
            == pf::ui::IDYES;
        // "Don't ask again" with No would clear unasked next time.
        if (dontShow && yes)
            m_context->confirmClearHistory = false;
        if (!yes)
            return false;
    }
    while (!m_entries.empty())
        removeEntry(m_entries.begin());
    m_current = m_entries.end();
    // The present desktop becomes the only entry. The push turns m_canGoBack on, so the flags are
    // set after it.
    const bool pushed = PushCurrentState();
    m_canGoBack = false;
    m_canGoForward = false;
    return pushed;
}

void CZRO_StateHistory::SetMaxEntries(int n)
{
    if (n == m_max || n < 10)
        return;
    m_max = n;
    // This may remove the current entry, and the oldest one left then takes over. Cutting 40
    // entries to 20 with current 30 gives current 19; newer entries remain, so m_canGoForward
    // holds.
    while (int(m_entries.size()) > m_max)
        removeEntry(std::prev(m_entries.end()));
    if (m_current == m_entries.end() && !m_entries.empty())
        m_current = std::prev(m_entries.end());
    m_canGoBack = m_current != m_entries.end() && std::next(m_current) != m_entries.end();
}

// Captures the desktop into the current entry again and adds none.
bool CZRO_StateHistory::RefreshCurrentEntry()
{
    return m_current != m_entries.end() && m_current->state && m_current->state->Capture();
}
