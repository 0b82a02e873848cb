#pragma once
// A live desktop held in plain values, a user who answers from a script, and
// a shortcut table in a list: the states' algorithms run on them as on the
// real desktop.

#include "desktop/states/IStateDesktop.h"
#include "desktop/states/IStateUi.h"
#include "desktop/states/StateOptions.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "platform/core/IUserPrompts.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <QStringList>

#include <functional>
#include <set>

namespace vrtest {

// Fills the sixteen bytes with consecutive values from first, so stateGuid(1) holds 1 to 16.
// Values wrap at 256; two arguments give the same id only if they are equal modulo 256.
inline CGuid stateGuid(int first)
{
    pf::u8 bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = pf::u8(first + i);
    return CGuid(pf::Guid::fromBytes(bytes));
}

inline QByteArray storeRecord(const std::function<void(pf::Archive &)> &body)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    body(ar);
    // Closing comes before Detach so that anything the archive still holds back reaches the file
    // before its bytes are taken.
    ar.Close();
    return file.Detach();
}

inline void loadRecord(const QByteArray &bytes, const std::function<void(pf::Archive &)> &body)
{
    // The file is declared before the archive, so it is destroyed after it and the archive never
    // outlives what it reads from.
    pf::MemFile file;
    file.Attach(bytes);
    pf::Archive ar(&file, pf::Archive::load);
    body(ar);
}

// Setters change the same fields the getters return, so applying a state and capturing again gives
// a round trip. Panel arguments index two-element arrays without a check and must be 0 or 1.
class FakeDesktop : public IStateDesktop
{
public:
    QRect rect { 10, 20, 290, 380 };
    int show = 1;
    bool visible = true;
    int updatesOff = 0; // how many times painting stopped
    bool painting = true;
    int paintChangesWhileOff = 0;
    std::vector<ToolbarVisibilityEntry> bars { { 59393, 0x10000000 }, { 59445, 1 }, { 59446, 0 } };
    QByteArray layout = QByteArray("dock-1");
    bool captions = true;
    std::array<pf::u32, 4> viewWords { 0x00000000u, 0xFFFF0000u, 0xFFFF0000u, 0x00000001u };
    // -1 means that no pane is maximized; applyViewLayout moves the focus only for values from 0
    // up.
    int maximized = -1;
    int flags = 0x109;
    std::array<double, 4> props { 0.5, 0.5, 0.25, 0.75 };
    std::array<PanelStateRecord, 2> panel;
    int active = 0;
    int focus = 0;
    // What exists for the checks.
    std::set<QString> known; // "c:<guid>", "d:<guid>", "s:<guid>", "skin:...", "filter:..."
    bool foldersValid = true;
    std::array<bool, 2> folderView {};
    std::array<bool, 2> listSelection {};
    bool recording = true;
    // Holds each code and text passed to recordHistoryAction, including those that arrive while
    // recording is off.
    std::vector<std::pair<pf::u32, QString>> recorded;
    std::function<bool(pf::u32, int, const QString &, const StateOptions *)> onRecord;
    // Runs after the views were laid out (the real desktop moves the focus).
    std::function<void()> onViewLayout;
    int applies = 0;

    static QString key(const char *kind, const CGuid &g) { return QString::fromLatin1(kind) + g.Format(); }
    void know(const char *kind, const CGuid &g) { known.insert(key(kind, g)); }

    QRect windowRect() const override { return rect; }
    int showState() const override { return show; }
    void setWindowPlacement(const QRect &r, int s) override
    {
        rect = r;
        show = s;
        // Counts placements made while painting is stopped, which lets a test prove that the
        // window was moved between setUpdatesEnabled(false) and setUpdatesEnabled(true).
        paintChangesWhileOff += painting ? 0 : 1;
    }
    bool isFrameVisible() const override { return visible; }
    void setUpdatesEnabled(bool on) override
    {
        painting = on;
        // Counts every call with false, so two in a row add two even though painting was already
        // off.
        updatesOff += on ? 0 : 1;
    }
    int focusedPane() const override { return focus; }
    void restoreFocus(int pane) override { focus = pane; }
    std::vector<ToolbarVisibilityEntry> toolbarVisibility() const override { return bars; }
    void setToolbarVisible(int id, bool on) override
    {
        for (ToolbarVisibilityEntry &e : bars)
            if (e.barId == id)
                e.visible = id == 59393 ? (on ? 0x10000000 : 0) : (on ? 1 : 0);
    }
    int toolbarLayoutVersion() const override { return 1; }
    QByteArray saveToolbarLayout() const override { return layout; }
    bool acceptsToolbarLayout(int version, const QByteArray &l) const override
    {
        return version == 1 && !l.isEmpty();
    }
    // Takes the layout unconditionally; the version and emptiness test sits in
    // acceptsToolbarLayout, which a caller has to ask first.
    void applyToolbarLayout(int, const QByteArray &l) override { layout = l; }
    bool captionsVisible() const override { return captions; }
    void setCaptionsVisible(bool v) override { captions = v; }
    std::array<pf::u32, 4> viewSlots() const override { return viewWords; }
    int maximizedPane() const override { return maximized; }
    int paneFlags() const override { return flags; }
    std::array<double, 4> proportions() const override { return props; }
    void applyViewLayout(
        const std::array<pf::u32, 4> &w, bool keep, const std::array<double, 4> &p, int pane) override
    {
        viewWords = w;
        // Keeps the low byte and rebuilds the rest from keep alone: 0x109 becomes 0x009 with keep
        // false and stays 0x109 with keep true.
        flags = (flags & 0xFF) | (keep ? 0x100 : 0);
        props = p;
        maximized = pane;
        if (pane >= 0)
            focus = pane;
        // The hook runs last, so a focus it sets overrides the one chosen just above, and a caller
        // that wants the old focus has to restore it after this call.
        if (onViewLayout)
            onViewLayout();
    }
    int activePanelIndex() const override { return active; }
    void capturePanel(int p, PanelStateRecord &r) const override { r = panel[size_t(p)]; }
    // Copies just the fields whose option is on and leaves the others as they were, so a test can
    // tell a skipped option from an applied one. The call is counted even if no option is on.
    void applyPanel(int p, const PanelStateRecord &r, const PanelStateOptions &o, bool) override
    {
        ++applies;
        PanelStateRecord &t = panel[size_t(p)];
        if (o.isOn(paneloption::selection)) {
            t.cabinetId = r.cabinetId;
            t.drawerId = r.drawerId;
            t.sectionId = r.sectionId;
        }
        if (o.isOn(paneloption::folder))
            t.folder = r.folder;
        if (o.isOn(paneloption::listViewType))
            t.listViewType = r.listViewType;
        if (o.isOn(paneloption::filterBarVisible))
            t.filterBarVisible = r.filterBarVisible;
        // Of the tab sizes only index 4 is carried over; differences in the other elements do not
        // reach the panel.
        if (o.isOn(paneloption::tabSize[4]))
            t.tabSize[4] = r.tabSize[4];
    }
    bool hasFolderView(int p) const override { return folderView[size_t(p)]; }
    bool hasListSelection(int p) const override { return listSelection[size_t(p)]; }
    void updatePaneCaptions() override { }
    void refreshPreview() override { }
    bool skinKnown(const CGuid &g) const override { return known.count(key("skin:", g)) > 0; }
    bool cabinetExists(const CGuid &g) const override { return known.count(key("c:", g)) > 0; }
    // The parent id is ignored here and in sectionExists: a drawer registered with know("d:", id)
    // exists under any cabinet.
    bool drawerExists(const CGuid &, const CGuid &g) const override { return known.count(key("d:", g)) > 0; }
    bool sectionExists(const CGuid &, const CGuid &, const CGuid &g) const override
    {
        return known.count(key("s:", g)) > 0;
    }
    bool folderValid(const CGuid &, const pf::shell::IdList &) const override { return foldersValid; }
    bool itemExists(const pf::shell::IdList &, const pf::shell::IdList &) const override { return true; }
    bool filterValid(const CGuid &f, const CGuid &, const CGuid &) const override
    {
        // A default-constructed id passes without being registered; any other filter must have
        // been added with know("filter:", id).
        return f == CGuid() || known.count(key("filter:", f)) > 0;
    }
    bool setHistoryRecording(bool on) override
    {
        // Returns the previous setting so that a caller can put it back, which keeps nested
        // switching off and on correct.
        const bool was = recording;
        recording = on;
        return was;
    }
    bool recordHistoryAction(pf::u32 code, int p, const QString &text, const StateOptions *o) override
    {
        recorded.push_back({ code, text });
        // The attempt is logged before this test, but onRecord is consulted only while recording
        // is on. Without a hook the answer is false.
        return onRecord && recording ? onRecord(code, p, text, o) : false;
    }
};

class ScriptedUi : public IStateUi
{
public:
    QStringList asked;
    InvalidChoice invalidAnswer = IgnoreAndContinue;
    bool yes = true;
    bool tick = false;
    QStringList names; // answers of the option-set dialog, tried in turn
    int executions = 0;
    int pauses = 0;

    InvalidChoice invalidState(const QString &list) override
    {
        asked << list;
        return invalidAnswer;
    }
    std::optional<QString> optionSetName(const std::function<bool(const QString &)> &accept) override
    {
        // Each name is used up whether accepted or not. With names "a", "b" and an accept that
        // refuses "a", the result is "b"; once the list runs dry the result is empty, as if the
        // dialog had been cancelled.
        while (!names.isEmpty()) {
            const QString name = names.takeFirst();
            if (accept(name))
                return name;
        }
        return std::nullopt;
    }
    std::unique_ptr<IStateProgress> execution(const QString &title, bool, int) override
    {
        ++executions;
        asked << QStringLiteral("execution:") + title;
        return std::make_unique<IStateProgress>();
    }
    bool panelViews(const CPanelViewList &, pf::i32 *) override
    {
        asked << QStringLiteral("panel views");
        // Answers false and leaves the array untouched; only the request is logged.
        return false;
    }
    void pause(int) override { ++pauses; }
};

// The messages, answered as the user of ScriptedUi answers: Yes/OK (or No
// and Cancel), the tick as set; each text joins the same list.
class ScriptedPrompts : public pf::IUserPrompts
{
public:
    // Keeps a reference to the user, so the ScriptedUi must outlive this object. Changes to yes or
    // tick take effect from the next question.
    explicit ScriptedPrompts(ScriptedUi &user)
        : m_user(user)
    {
    }
    int messageBox(const pf::UserPrompt &p) override
    {
        m_user.asked << (p.caption.isEmpty() ? p.text : p.caption + QLatin1Char('|') + p.text);
        return answer(p.style);
    }
    // Logs the text without the caption, unlike messageBox, and always writes through dontShow,
    // which must not be null.
    int askDontShow(const pf::UserPrompt &p, bool *dontShow) override
    {
        m_user.asked << p.text;
        *dontShow = m_user.tick;
        return answer(p.style);
    }
    // Always cancels and leaves no entry in the asked list.
    pf::ReplaceAnswer askReplace(const pf::UserPrompt &) override { return pf::ReplaceAnswer::Cancel; }

private:
    int answer(unsigned style) const
    {
        // Icon and default-button bits are masked off so that only the button set decides the
        // answer.
        const unsigned buttons = style & pf::ui::MB_TYPEMASK;
        // With yes false, a Yes/No/Cancel box gets No, never Cancel.
        if (buttons == pf::ui::MB_YESNO || buttons == pf::ui::MB_YESNOCANCEL)
            return m_user.yes ? pf::ui::IDYES : pf::ui::IDNO;
        if (buttons == pf::ui::MB_OKCANCEL)
            return m_user.yes ? pf::ui::IDOK : pf::ui::IDCANCEL;
        // Every other button set is answered OK, even when yes is false.
        return pf::ui::IDOK;
    }
    ScriptedUi &m_user;
};

// Entries are identified by fVirt and key together, and addShortcut keeps that pair unique. Tests
// that fill table directly must do the same, since findCommand returns the first match.
class ListShortcuts : public IStateShortcuts
{
public:
    std::vector<pf::ui::Accelerator> table;
    bool addShortcut(const pf::ui::Accelerator &a, bool replace) override
    {
        for (pf::ui::Accelerator &e : table)
            if (e.fVirt == a.fVirt && e.key == a.key) {
                // A taken key is refused without replace, even if it already belongs to the same
                // command. With replace, the entry changes its command in place and keeps its
                // position.
                if (!replace)
                    return false;
                e.cmd = a.cmd;
                return true;
            }
        table.push_back(a);
        return true;
    }
    bool removeShortcut(pf::u8 f, pf::u16 k, pf::u16 c) override
    {
        const auto before = table.size();
        // All three values must match, so a key that has since passed to another command is left
        // alone. The size comparison below tells whether anything was removed.
        std::erase_if(
            table, [&](const pf::ui::Accelerator &e) { return e.fVirt == f && e.key == k && e.cmd == c; });
        return table.size() != before;
    }
    void removeKey(pf::u16 c) override
    {
        // The argument is matched against the command, not the key, so every shortcut of that
        // command goes.
        std::erase_if(table, [&](const pf::ui::Accelerator &e) { return e.cmd == c; });
    }
    pf::u16 findCommand(pf::u8 f, pf::u16 k) const override
    {
        for (const pf::ui::Accelerator &e : table)
            if (e.fVirt == f && e.key == k)
                return e.cmd;
        // 0 means that the key is free, so command 0 cannot serve as a real binding in these
        // tests.
        return 0;
    }
    std::vector<pf::ui::Accelerator> shortcutsOf(pf::u16 c) const override
    {
        std::vector<pf::ui::Accelerator> out;
        for (const pf::ui::Accelerator &e : table)
            if (e.cmd == c)
                out.push_back(e);
        return out;
    }
    QString shortcutText(pf::u16 c) const override
    {
        // Shows the first shortcut in table order and writes "Ctrl+" whatever fVirt says: key 0x41
        // gives "Ctrl+A".
        return shortcutsOf(c).empty() ? QString()
                                      : QStringLiteral("Ctrl+%1").arg(QChar(shortcutsOf(c).front().key));
    }
    bool releaseBinding(pf::u8 f, pf::u16 k, pf::u16 c) override { return removeShortcut(f, k, c); }
};

// The three together as a context new states take.
struct StateWorld
{
    FakeDesktop desktop;
    ScriptedUi ui;
    // Must stay declared after ui, because members are built in declaration order and this one
    // binds to ui.
    ScriptedPrompts prompts { ui };
    ListShortcuts keys;
    StateContext context;
    // The context stores addresses of this object's own members, so a world must stay where it was
    // built and not be copied.
    StateWorld()
    {
        context.desktop = &desktop;
        context.prompts = &prompts;
        context.ui = &ui;
        context.hotkeys = &keys;
        CZRO_DesktopState::setDefaultContext(&context);
    }
    // Resets the default to null rather than to an earlier context, so worlds should follow one
    // another and not overlap.
    ~StateWorld() { CZRO_DesktopState::setDefaultContext(nullptr); }
};

} // namespace vrtest
