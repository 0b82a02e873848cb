/*
 * Edits a window rectangle, a show state and toolbar visibility, either for a stored state or for
 * the live desktop. m_rect and m_showState hold the page's values between fill() and store(). For
 * the current desktop, toolbar checks and store() act on the real frame, and OnKickIdle() and
 * OnToolbarShown() bring the frame's own changes back to the page. m_loading and m_selfShowing
 * keep the page from answering its own writes, so code that sets several edits in a row must raise
 * m_loading first.
 */
#include "desktop/states/IStateDesktop.h"
#include "desktop/states/StateOptions.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ui/StatePages.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/bars/ui/QXHCheckListBox.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>

namespace {

constexpr int idShowState = 4761;
constexpr int idEdits[4] = { 4762, 4763, 4764, 4765 };
constexpr int idToolbars = 4767;
constexpr int idWindowSnapshot = 4770;
constexpr int idToolbarSnapshot = 4771;
// Show states are the full list's row plus one: 1 normal, 2 minimized, 3 maximized, 4 full screen.
constexpr int maximizedState = 3;

// Finishing an edit with Enter or by leaving it: the page then clamps.
class WindowEdit final : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;
    std::function<void()> left;

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        // The base class goes first because it turns the typed text into the value that left()
        // then reads.
        QSpinBox::focusOutEvent(event);
        if (left)
            left();
    }
};

} // namespace

CDP_State_MainWindow::CDP_State_MainWindow(CZRO_DesktopState *state)
    : CStatePage(448, state, -1)
{
}

// Gives the area free of taskbars on the page's own screen, else on the primary one. With no
// screen at all it falls back to 1024 by 768, so clamping still has a size to work with.
QSize CDP_State_MainWindow::screenSize() const
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1024, 768);
}

void CDP_State_MainWindow::build()
{
    auto *layout = new QVBoxLayout(this);
    auto *place = new QGroupBox(QStringLiteral("State && Position"), this);
    pf::ui::setControlId(place, 4768);
    auto *grid = new QGridLayout(place);
    QStringList states { QStringLiteral("Normal"), QStringLiteral("Minimized"), QStringLiteral("Maximized"),
        QStringLiteral("Full Screen") };
    // The current desktop has no Minimized row, so from row 1 on its rows are one lower than in
    // the full list. The choice handler below, fill() and OnKickIdle() each allow for this.
    if (isCurrentDesktop())
        states.removeAt(1);
    m_show = combo(idShowState, states);
    m_show->setToolTip(QStringLiteral("Main Window State"));
    auto *stateLabel = new QLabel(QStringLiteral("&State:"), place);
    stateLabel->setBuddy(m_show);
    grid->addWidget(stateLabel, 0, 0);
    grid->addWidget(m_show, 0, 1);
    m_windowSnap
        = snapshotButton(idWindowSnapshot, QStringLiteral("Take a snapshot of the Main Window position"), 1);
    grid->addWidget(m_windowSnap, 0, 3, Qt::AlignRight);
    const QString labels[4] = { QStringLiteral("&Left:"), QStringLiteral("&Top:"), QStringLiteral("&Width:"),
        QStringLiteral("&Height:") };
    const QString tips[4] = { QStringLiteral("Left position of the Main Window"),
        QStringLiteral("Top position of the Main Window"), QStringLiteral("Main Window Width"),
        QStringLiteral("Main Window Height") };
    for (int i = 0; i < 4; ++i) {
        auto *edit = new WindowEdit(place);
        pf::ui::setControlId(edit, idEdits[i]);
        // Typed values are taken as they stand and clamped on leaving.
        edit->setRange(-100000, 100000);
        // Without this, typing 800 would report 8 and 80 on the way and move the rectangle each
        // time.
        edit->setKeyboardTracking(false);
        edit->setToolTip(tips[i]);
        edit->left = [this] { editsLeft(); };
        // Leaving an edit can reach editsLeft() both here and through left. The second call finds
        // the rectangle already in m_rect and returns.
        connect(edit, &QSpinBox::editingFinished, this, [this] { editsLeft(); });
        connect(edit, &QSpinBox::valueChanged, this, [this] {
            // While several edits are set in turn, a rectangle read from them would mix old and
            // new numbers.
            if (m_loading)
                return;
            // An up-down step or a finished edit: the rectangle follows.
            const QRect next(
                m_edits[0]->value(), m_edits[1]->value(), m_edits[2]->value(), m_edits[3]->value());
            if (next != m_rect) {
                m_rect = next;
                changed();
            }
        });
        m_edits[size_t(i)] = edit;
        auto *label = new QLabel(labels[i], place);
        label->setBuddy(edit);
        // Two edits to a row, each after its label: the height, i = 3, has its label in row 2,
        // column 2 and its edit in column 3.
        grid->addWidget(label, 1 + i / 2, (i % 2) * 2);
        grid->addWidget(edit, 1 + i / 2, (i % 2) * 2 + 1);
    }
    layout->addWidget(place);
    auto *bars = new QGroupBox(QStringLiteral("Toolbar &Visibility"), this);
    pf::ui::setControlId(bars, 4769);
    auto *barsLayout = new QGridLayout(bars);
    m_bars = new CQXHCheckListBox(bars);
    pf::ui::setControlId(m_bars, idToolbars);
    m_bars->setToolTip(QStringLiteral("Select the toolbars to be displayed"));
    m_barsSnap = snapshotButton(idToolbarSnapshot,
        QStringLiteral("Take a snapshot of the toolbar positions and their visibility"), 2);
    barsLayout->addWidget(m_barsSnap, 0, 1, Qt::AlignRight);
    barsLayout->addWidget(m_bars, 1, 0, 1, 2);
    layout->addWidget(bars, 1);
    connect(m_show, &QComboBox::activated, this, [this](int index) {
        // For the current desktop row 1 gives 2 and is raised to 3, Maximized; row 0 stays 1.
        int show = index + 1;
        if (isCurrentDesktop() && index > 0)
            ++show;
        if (show == m_showState)
            return;
        m_showState = show;
        enable();
        changed();
    });
    connect(m_bars, &CQXHCheckListBox::checkChanged, this, &CDP_State_MainWindow::onToolbarCheck);
    connect(m_bars, &CQXHCheckListBox::disabledLineActivated, this, [] { pf::ui::messageBeep(0); });
}

void CDP_State_MainWindow::fill()
{
    m_rect = m_state->snapshot().windowRect;
    m_showState = m_state->snapshot().showState;
    // A stored value outside 1 to 4 is shown as Normal, so the row worked out below is valid.
    if (m_showState < 1 || m_showState > 4)
        m_showState = 1;
    const int values[4] = { m_rect.left(), m_rect.top(), m_rect.width(), m_rect.height() };
    for (int i = 0; i < 4; ++i)
        m_edits[size_t(i)]->setValue(values[i]);
    // The reverse of the choice handler: state 3 is row 2, or row 1 for the current desktop.
    int index = m_showState - 1;
    if (isCurrentDesktop() && m_showState >= maximizedState)
        --index;
    m_show->setCurrentIndex(index);
    fillToolbars();
    enable();
}

void CDP_State_MainWindow::fillToolbars()
{
    m_bars->ResetContent();
    IStateDesktop *d = m_state->context() ? m_state->context()->desktop : nullptr;
    const std::vector<ToolbarVisibilityEntry> &stored = m_state->snapshot().toolbars;
    // An ordinary state that does not keep toolbar visibility shows an empty list, without even
    // the status bar line.
    if (!isCurrentDesktop() && !mainOn(stateoption::toolbarVisibility))
        return;
    if (d) {
        for (const ToolbarVisibilityEntry &live : d->toolbarVisibility()) {
            // The status bar gets its own line at the end.
            if (live.barId == ToolbarVisibilityEntry::statusBarId)
                continue;
            bool visible = live.visible != 0;
            if (!isCurrentDesktop()) {
                // Searched from the back, so the last of several entries for one bar counts.
                // onToolbarCheck() searches the same way and thus changes the entry shown here.
                const auto it = std::find_if(stored.rbegin(), stored.rend(),
                    [&live](const ToolbarVisibilityEntry &e) { return e.barId == live.barId; });
                // A bar that the frame has but the state's list lacks gets no line.
                if (it == stored.rend())
                    continue;
                visible = it->visible != 0;
            }
            QString title = d->toolbarTitle(live.barId);
            if (title.isEmpty())
                title = QStringLiteral("<Untitled>");
            m_bars->AddLine(title, std::uintptr_t(live.barId), visible, d->toolbarCanHide(live.barId));
        }
    }
    // The first entry of a list is read as the status bar's. For the current desktop the live list
    // takes the place of the stored one.
    bool status = !stored.empty() && stored[0].visible != 0;
    if (isCurrentDesktop() && d) {
        const auto live = d->toolbarVisibility();
        status = !live.empty() && live[0].visible != 0;
    }
    // Item data 0 marks the status bar line; onToolbarCheck() and OnToolbarShown() depend on it.
    m_bars->AddLine(QStringLiteral("Status Bar"), 0, status);
}

void CDP_State_MainWindow::enable()
{
    const bool ordinary = !isCurrentDesktop();
    const bool placement = mainOn(stateoption::windowPlacement);
    // The numbers can be edited for a normal window alone; in the other states they are shown but
    // locked.
    const bool edits = m_showState == 1 && placement;
    for (QSpinBox *e : m_edits) {
        e->setEnabled(edits);
        // The fields are blanked when an ordinary state keeps no placement. The current desktop's
        // numbers stay visible.
        if (ordinary && !placement)
            e->clear();
    }
    m_show->setEnabled(placement);
    // No row is shown, but m_showState keeps its value, since the choice handler listens to
    // activated, which this does not send.
    if (!placement)
        m_show->setCurrentIndex(-1);
    m_windowSnap->setEnabled(ordinary && placement);
    const bool bars = mainOn(stateoption::toolbarVisibility);
    m_bars->setEnabled(bars);
    m_barsSnap->setEnabled(ordinary && bars);
}

// Clamps the four numbers together, writes them back if they changed and takes over the rectangle.
// A change is reported only if the result differs from m_rect.
void CDP_State_MainWindow::editsLeft()
{
    if (m_loading || !m_built)
        return;
    statepage::WindowEdits e { m_edits[0]->value(), m_edits[1]->value(), m_edits[2]->value(),
        m_edits[3]->value() };
    const statepage::WindowEdits clamped = statepage::ClampWindowEdits(e, screenSize());
    if (!(clamped == e)) {
        // Stops the valueChanged handler from storing a half-clamped rectangle between the four
        // calls.
        m_loading = true;
        m_edits[0]->setValue(clamped.left);
        m_edits[1]->setValue(clamped.top);
        m_edits[2]->setValue(clamped.width);
        m_edits[3]->setValue(clamped.height);
        m_loading = false;
    }
    const QRect next(clamped.left, clamped.top, clamped.width, clamped.height);
    if (next == m_rect)
        return;
    m_rect = next;
    changed();
}

void CDP_State_MainWindow::onToolbarCheck(int line, bool checked)
{
    const int barId = int(m_bars->GetItemData(line));
    const bool status = barId == 0;
    IStateDesktop *d = m_state->context() ? m_state->context()->desktop : nullptr;
    if (isCurrentDesktop()) {
        if (d) {
            // An OnToolbarShown() call made while the bar is being switched returns at once, so it
            // does not set the check a second time.
            m_selfShowing = true;
            d->setToolbarVisible(status ? ToolbarVisibilityEntry::statusBarId : barId, checked);
            m_selfShowing = false;
        }
    } else {
        std::vector<ToolbarVisibilityEntry> &list = m_state->snapshot().toolbars;
        // A list made for other bars is made again from the frame's first.
        if (d) {
            const std::vector<ToolbarVisibilityEntry> live = d->toolbarVisibility();
            // The ids must agree in order as well: 5, 7 against 7, 5 is no match. The list is then
            // replaced whole, with the live visibility, before the new check goes in.
            const bool matches = live.size() == list.size()
                && std::equal(live.begin(), live.end(), list.begin(),
                    [](const ToolbarVisibilityEntry &a, const ToolbarVisibilityEntry &b) {
                        return a.barId == b.barId;
                    });
            if (!matches)
                list = live;
        }
        if (status) {
            // The status bar's entry is the first, so an empty list needs one before index 0 is
            // written.
            if (list.empty())
                list.push_back({ ToolbarVisibilityEntry::statusBarId, 0 });
            list[0].visible = checked ? ToolbarVisibilityEntry::statusBarVisible : 0;
        } else {
            const auto it = std::find_if(list.rbegin(), list.rend(),
                [barId](const ToolbarVisibilityEntry &e) { return e.barId == barId; });
            // A bar without an entry is left alone; none is added for it.
            if (it != list.rend())
                it->visible = checked ? 1 : 0;
        }
    }
    changed();
}

void CDP_State_MainWindow::OnToolbarShown(int barId, bool visible)
{
    if (!m_built || m_selfShowing)
        return;
    // The status bar's id is turned into the 0 its line carries. A bar without a line gives a
    // negative result and is ignored.
    const int line
        = m_bars->FindData(barId == ToolbarVisibilityEntry::statusBarId ? 0 : std::uintptr_t(barId));
    if (line >= 0)
        m_bars->SetCheck(line, visible);
}

void CDP_State_MainWindow::store()
{
    StateSnapshot &s = m_state->snapshot();
    // Compared before the snapshot is overwritten, as afterwards both sides would be equal. A
    // toolbar check alone therefore does not place the window again.
    const bool moved = s.windowRect != m_rect || s.showState != m_showState;
    s.windowRect = m_rect;
    s.showState = m_showState;
    // The current desktop's window follows its page at once.
    if (isCurrentDesktop() && moved)
        if (IStateDesktop *d = m_state->context() ? m_state->context()->desktop : nullptr)
            d->setWindowPlacement(m_rect, m_showState);
}

void CDP_State_MainWindow::OnKickIdle()
{
    // The current desktop's page follows the real window as the user moves,
    // sizes or maximizes it.
    if (!m_built || !isCurrentDesktop() || !isVisible())
        return;
    IStateDesktop *d = m_state->context() ? m_state->context()->desktop : nullptr;
    if (!d)
        return;
    const int live = d->showState();
    const bool maximized = live == maximizedState;
    // True when page and window agree on being maximized, or when the page shows Full Screen; then
    // at most the rectangle is taken. If the page says Maximized and the window is normal again,
    // the other branch sets state 1, and a later idle call picks up the rectangle.
    if (maximized == (m_showState == maximizedState) || m_showState == 4) {
        const QRect rect = d->windowRect();
        // The rectangle of a maximized window is not taken, so m_rect keeps the last normal one.
        if (maximized || rect == m_rect)
            return;
        m_rect = rect;
    } else {
        m_showState = maximized ? maximizedState : 1;
    }
    m_loading = true;
    const int values[4] = { m_rect.left(), m_rect.top(), m_rect.width(), m_rect.height() };
    for (int i = 0; i < 4; ++i)
        m_edits[size_t(i)]->setValue(values[i]);
    // With Minimized missing, state 3 is row 1 and state 4 is row 2, while state 1 stays row 0.
    m_show->setCurrentIndex(m_showState >= maximizedState ? m_showState - 2 : m_showState - 1);
    m_loading = false;
    enable();
    changed();
}
