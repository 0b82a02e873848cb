#pragma once
// The State Manager: the desktop's saved states (its children, at most 128),
// the 128 command ids 32996..33123 through which states are applied, and the
// named option sets. Its part of "ZR States": byte 1, the base record, int32
// state count and the states, int32 option-set count and each name and
// options record. A part whose first byte is 0 leaves the manager as it was.
//
// Errors: Serialize throws the archive's exceptions (a count that the bytes
// left cannot hold is endOfFile; a state refused by the tree is a memory
// error); the state being read is deleted first. Messages go through the
// context's IStateUi. Threading: the main thread only.

#include "desktop/objects/ManagerObject.h"
#include "desktop/states/StateOptions.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CProgressSink;
class IOptionPages;
class CZRO_DesktopState;
struct StateContext;

namespace pf::ui {
class Menu;
}

struct OptionSet
{
    QString name;
    StateOptions options;
    OptionSet();
};

class CZRO_StateManager : public CManagerObject
{
public:
    static constexpr pf::u8 storedVersion = 1;
    static constexpr int maxStates = 128;

    explicit CZRO_StateManager(const DesktopServices &services);
    ~CZRO_StateManager() override;

    void Serialize(pf::Archive &ar) override;
    // With a parent: becomes its last child. With null: removes and destroys
    // every state.
    bool Attach(CZRO_BaseObject *parent) override;
    // Deletes the states (last first), their shortcuts released first.
    void Clear(CProgressSink *progress);
    void ClearStates(CProgressSink *progress) { Clear(progress); }
    // Every state and the live option sets go; the saved option sets stay.
    void ResetAll();
    int GetImageIndex(bool selected) const override;
    bool DeleteChild(CZRO_BaseObject *child) override;
    // The state deleted last back at its place; the States page follows.
    bool UndoRemoveChild(CZR_ObjectManager *manager) override;
    bool holdsRemovedState() const { return m_heldChild != nullptr; }
    // By name; the States page follows (the window sorts its own items).
    void SortStates();
    void OnPurge() override;
    // ---- the properties dialog: the States and Option Sets pages, made by
    // the program's UI. Of the pages interface, load refreshes both pages,
    // read stores the Option Sets page's working record into the set it
    // shows, changed is that page's changed flag.
    using PagesFactory = std::function<std::unique_ptr<IOptionPages>(CZRO_StateManager *manager)>;
    static void setPagesFactory(PagesFactory factory);
    void CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *previous) override;
    bool SaveEditState(int reserved) override { return ApplyOptionSets(); }
    void RestoreEditState(CZR_ObjectManager *manager) override;
    bool ApplyPage(CCtrlTab2DDlgPage *page) override;
    bool OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated) override;
    void ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool keep) override;
    bool HasGeneralPage() const override { return m_pages != nullptr; }
    IOptionPages *pages() const { return m_pages.get(); }
    // The States page shows the list again.
    void RefreshPages();

    // ---- command ids
    int AssignStateCommand(CZRO_DesktopState *state);
    bool ReleaseStateCommand(const CZRO_DesktopState *state);
    bool isCommandTaken(int id) const;
    // The state whose command id is the low 16 bits of id, last first.
    CZRO_DesktopState *FindStateByCommand(unsigned id) const;
    // The whole id compared: ids with upper bits set find nothing.
    CZRO_DesktopState *FindStateByExactCommand(unsigned id) const;
    bool ApplyStateByCommand(unsigned id);
    bool RemoveStateShortcut(pf::u8 flags, pf::u16 key, unsigned command);
    void ReleaseAllShortcuts();
    bool RegisterAllShortcuts();

    // ---- states
    CZRO_DesktopState *stateAt(int index) const;
    int stateCount() const { return int(children().size()); }
    // True below 128 states; else the limit message (with show) and false.
    bool CheckStateLimit(bool show);
    // A clone of the source (default: the current desktop) at the position
    // under a unique name; a source of the current-desktop or template kind
    // makes the new state capture the live desktop. Null when refused.
    CZRO_DesktopState *NewState(ChildPosition position, CZRO_DesktopState *source);
    bool AddStateCopy(CZRO_DesktopState *source, ChildPosition position);
    // The source NewState takes when none is given.
    void setCurrentDesktop(CZRO_DesktopState *state) { m_currentDesktop = state; }
    CZRO_DesktopState *currentDesktop() const { return m_currentDesktop; }

    // "Select State": one item per state (at most last - first + 1) at the
    // position, or "No States defined"; false without a menu.
    bool FillStatesMenu(
        pf::ui::Menu *menu, unsigned first, unsigned last, bool withShortcuts, int position) const;

    // ---- option sets
    std::vector<OptionSet> &optionSets() { return m_optionSets; }
    const std::vector<OptionSet> &optionSets() const { return m_optionSets; }
    int FindOptionSetByName(const QString *name) const;
    int FindMatchingOptionSet(const StateOptions &options) const;
    // Asks the name ("Create New Option Set"); the new index or -1.
    int CreateOptionSet(const StateOptions &options);
    bool ConfirmDeleteOptionSet(int index);
    void TakeOptionSetSnapshot();
    // Stores the page's working record into the set it shows, then snaps
    // again; the page itself comes with the state pages.
    bool ApplyOptionSets();
    void UndoOptionSets();
    const std::vector<OptionSet> &savedOptionSets() const { return m_savedOptionSets; }

    StateContext *context() const;
    void setContext(StateContext *context) { m_context = context; }
    // A bar shown or hidden: every state and the current desktop hear it.
    void NotifyStatesOfToolbarChange(int barId, bool visible);

private:
    std::array<pf::u8, maxStates> m_slots {};
    std::vector<OptionSet> m_optionSets;
    std::vector<OptionSet> m_savedOptionSets;
    CZRO_DesktopState *m_currentDesktop = nullptr;
    StateContext *m_context = nullptr;
    std::unique_ptr<IOptionPages> m_pages;
    bool m_releasing = false;
};
