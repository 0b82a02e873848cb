#pragma once
// The desktop history: Back and Forward through recent changes of the
// desktop's arrangement. Each entry keeps a full state of the desktop as it
// was captured when the entry was made, the code and text of the change that
// led on to the next newer entry, and the panel it touched. The newest entry
// (the head) has code 0 and no text. A member of the Desktop Manager; the
// entries' states are its children.
//
// The live desktop and the user come through the context the history was
// given (SetContext). Busy and recording guard against re-entry while a
// state is applied. Threading: the main thread only.

#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/states/StateOptions.h"

#include <QString>

#include <array>
#include <list>

class CZRO_DesktopState;
struct StateContext;

namespace pf::ui {
class Menu;
}

class CZRO_StateHistory : public CZRO_BaseObject
{
public:
    static constexpr int eventCount = 31;

    struct Entry
    {
        pf::u32 code = 0;
        int panel = -1;
        CZRO_DesktopState *state = nullptr;
        QString text;
    };

    CZRO_StateHistory();
    ~CZRO_StateHistory() override;

    // Keeps the Desktop Manager (the owner) and the states' context; false
    // without an owner.
    bool Attach(CZRO_BaseObject *desktopManager, StateContext *context = nullptr);
    bool SetDesktopManager(CZRO_BaseObject *desktopManager) { return Attach(desktopManager, m_context); }
    void SetContext(StateContext *context) { m_context = context; }

    // The 31 event flags (low 16 bits on/off, 0x10001 always on).
    std::array<pf::i32, eventCount> eventFlags;
    // Event flags 0..25 on, 26..30 always on (the settings' reset).
    void ResetEventFlags();

    bool RecordAction(pf::u32 code, int panel, const QString &text, const StateOptions *options);
    bool PushCurrentState();
    void GoBack();
    void GoForward();
    bool GoToEntry(unsigned command);
    bool FillHistoryMenu(pf::ui::Menu *menu, bool back) const;
    // "Clear History": with ask, the question first (54445); the push's result.
    bool Clear(bool ask);
    // Below 10 is ignored.
    void SetMaxEntries(int n);
    int maxEntries() const { return m_max; }
    bool RefreshCurrentEntry();
    static QString GetActionText(pf::u32 code);
    // The event flag that lets a code be recorded, -1 for a code not recorded.
    static int EventOf(pf::u32 code);

    bool canGoBack() const { return m_canGoBack; }
    bool canGoForward() const { return m_canGoForward; }
    bool isRecording() const { return m_recording; }
    bool isBusy() const { return m_busy; }
    int entryCount() const { return int(m_entries.size()); }
    // Head first.
    const std::list<Entry> &entries() const { return m_entries; }
    // Position of the current entry from the head, -1 with none.
    int currentIndex() const;

private:
    using Iter = std::list<Entry>::iterator;
    void DiscardRedoEntries();
    void removeEntry(Iter it);
    void trimOldest();
    bool isValid(const Entry &e) const;
    void applyWith(Entry &e, const StateOptions &marks);
    void tellInvalid();
    Iter older(Iter it) { return it == m_entries.end() ? it : std::next(it); }
    Iter SkipInvalidEntries(Iter target, bool back);

    int m_max = 50;
    CZRO_BaseObject *m_desktopManager = nullptr;
    StateContext *m_context = nullptr;
    std::list<Entry> m_entries;
    Iter m_current;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
    bool m_recording = true;
    bool m_busy = false;
};
