/*
 * Implements the base class of a desktop state's property pages and the object that creates these
 * pages, puts them in the dialog's rows and keeps them in step. A page moves values both ways:
 * load() fills its controls from the state, and a user's change ends in apply(), which calls the
 * page's store() and then refreshes the pages and the preview that depend on it. Program-wide
 * sources and factories live in one shared registration, which the constructor reads when it makes
 * the panel pages, so they have to be set before that. The tab preview is one window, created on
 * first use and shared by the four Tabs pages.
 */
#include "desktop/states/ui/StatePages.h"

#include "desktop/controls/CtrlTab2D.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "platform/registry/Profile.h"
#include "platform/ui/ControlId.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

// ---- what the pages share

CStatePage::CStatePage(int templateId, CZRO_DesktopState *state, int panel)
    : CCtrlTab2DDlgPage(templateId, nullptr, true)
    , m_state(state)
    , m_panel(panel)
{
}

// Builds the controls before the first fill. m_built has to be set between the two, because load()
// returns at once while it is false.
bool CStatePage::OnInitDialog()
{
    build();
    m_built = true;
    load();
    m_bReady = true;
    return true;
}

// May be called for a page whose controls don't exist yet; it then does nothing, and OnInitDialog
// loads the values later. m_loading is up during fill(), so control signals that reach changed()
// are not reported as edits, and the page ends up unchanged.
void CStatePage::load()
{
    if (!m_built)
        return;
    m_loading = true;
    fill();
    m_loading = false;
    m_bChanged = false;
}

void CStatePage::changed()
{
    if (!m_loading)
        OnDataChanged();
}

bool CStatePage::isCurrentDesktop() const
{
    return m_state->isCurrentDesktop();
}

bool CStatePage::isOptionSet() const
{
    return false;
}

// For the current desktop the option bits are not consulted at all.
bool CStatePage::mainOn(int index) const
{
    return isCurrentDesktop() || m_state->options().isOn(index);
}

// The test of m_panel comes before the index: a page without a panel has -1, which as size_t would
// lie far outside the array. Such a page gets false here unless the state is the current desktop.
bool CStatePage::panelOn(int r) const
{
    return isCurrentDesktop() || (m_panel >= 0 && m_state->options().panel[size_t(m_panel)].isOn(r));
}

// Gives a writable reference into the state's own snapshot, even from a const page, so writes
// through it change the state directly. A page without a panel (-1) gets the record of panel 0.
PanelStateRecord &CStatePage::record() const
{
    return m_state->snapshot().panels[size_t(m_panel < 0 ? 0 : m_panel)];
}

// A click reports a change just when RecaptureComponent returns true. The page's panel goes along
// with the mask, -1 for a page without one.
QToolButton *CStatePage::snapshotButton(int id, const QString &tip, unsigned mask)
{
    auto *button = new QToolButton(this);
    pf::ui::setControlId(button, id);
    button->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    button->setAutoRaise(true);
    if (!isCurrentDesktop())
        button->setToolTip(tip);
    connect(button, &QToolButton::clicked, this, [this, mask] {
        if (m_state->RecaptureComponent(mask, m_panel))
            changed();
    });
    return button;
}

QComboBox *CStatePage::combo(int id, const QStringList &items)
{
    auto *box = new QComboBox(this);
    pf::ui::setControlId(box, id);
    box->addItems(items);
    return box;
}

// ---- the pages of one state

namespace {

// The callbacks and sources shared by the pages of every state. The two source pointers are not
// owned, so what they point to has to outlive the pages that were given them.
struct Registration
{
    CZRO_StateManager *(*manager)() = nullptr;
    bool (*pageTabsEnabled)() = nullptr;
    CStatePages::TabPreviewFactory preview;
    const IStatePageSource *source = nullptr;
    const IStateShellSource *shell = nullptr;
};

// QRect's right() and bottom() name the last pixel inside, while EdgeRect holds the edge just past
// it. A QRect at 10,20 of size 100x50 has right() 109 and bottom() 69 and becomes 10, 20, 110, 70.
statepage::EdgeRect edgesOf(const QRect &r)
{
    return { r.left(), r.top(), r.right() + 1, r.bottom() + 1 };
}

// Inverse of edgesOf: 10, 20, 110, 70 gives corners 10,20 and 109,69, again 100x50.
QRect rectOf(const statepage::EdgeRect &e)
{
    return QRect(QPoint(e.left, e.top), QPoint(e.right - 1, e.bottom - 1));
}

// "State Sample Rect" in the program's "Settings"; empty when none.
statepage::EdgeRect storedSampleRect()
{
    QRect rect;
    if (!pf::Profile::program().GetProfileRect(
            QStringLiteral("Settings"), QString::fromLatin1(CStatePages::sampleRectValue), &rect))
        return {};
    return edgesOf(rect);
}

void storeSampleRect(const statepage::EdgeRect &r)
{
    pf::Profile::program().WriteProfileRect(
        QStringLiteral("Settings"), QString::fromLatin1(CStatePages::sampleRectValue), rectOf(r));
}

// A function-local static is created at the first call, so the setters work whenever they run,
// even during static initialization.
Registration &registration()
{
    static Registration r;
    return r;
}

} // namespace

// The kind of state decides which pages exist: the current desktop has no Options page, a template
// stops after it, and other states get the full set. Members left null mark the missing pages, and
// the other methods test for that.
CStatePages::CStatePages(CZRO_DesktopState *state, CZRO_StateManager *manager, bool pageTabsEnabled)
    : m_state(state)
{
    if (!state->isCurrentDesktop())
        m_options = new CDP_State_Options(state, manager);
    if (state->isTemplate())
        return;
    m_window = new CDP_State_MainWindow(state);
    m_layout = new CDP_State_Layout(state);
    for (int p = 0; p < 2; ++p) {
        m_general[size_t(p)] = new CDP_State_PanelGeneral(state, p, registration().source);
        m_selection[size_t(p)]
            = new CDP_State_PanelSelection(state, p, registration().source, registration().shell);
        m_filters[size_t(p)] = new CDP_State_PanelFilters(state, p, registration().source);
        // Tabs pages are stored as panel * 2 + side: panel 1 has its TreeView page (side 0) at 2
        // and its ListView page (side 1) at 3.
        for (int side = 0; side < 2; ++side)
            m_tabs[size_t(p * 2 + side)] = new CDP_State_Tabs(state, p, side, pageTabsEnabled);
    }
    for (const QPointer<CDP_State_Tabs> &tab : m_tabs)
        tab->togglePreview
            = [this](CDP_State_Tabs *page) { ShowTabPreview(isPreviewShown() ? nullptr : page); };
}

void CStatePages::setPageSource(const IStatePageSource *source)
{
    registration().source = source;
}

void CStatePages::setShellSource(const IStateShellSource *source)
{
    registration().shell = source;
}

void CStatePages::setTabPreviewFactory(TabPreviewFactory factory)
{
    registration().preview = std::move(factory);
}

// A preview that exists but is hidden counts as not shown; hiding keeps the window for the next
// time.
bool CStatePages::isPreviewShown() const
{
    return m_preview && m_preview->window() && m_preview->window()->isVisible();
}

void CStatePages::ShowTabPreview(CDP_State_Tabs *page)
{
    if (!page) {
        if (isPreviewShown()) {
            // The position is saved on hiding, from the window's geometry, so a later session can
            // place it there again.
            storeSampleRect(edgesOf(m_preview->window()->geometry()));
            m_preview->window()->hide();
        }
        m_previewPage = nullptr;
        for (const QPointer<CDP_State_Tabs> &tab : m_tabs)
            if (tab)
                tab->UpdatePreviewButton(false);
        return;
    }
    // Taken before the preview window is made or shown, so that the focus can be given back
    // afterwards.
    QWidget *focus = QApplication::focusWidget();
    m_previewPage = page;
    if (!m_preview) {
        if (!registration().preview)
            return;
        m_preview = registration().preview(m_dialog);
        if (!m_preview || !m_preview->window())
            return;
        // The sample's own Hide button takes the same path as the toggle, so the position is
        // stored and the Tabs pages' buttons are reset.
        m_preview->closed = [this] { ShowTabPreview(nullptr); };
        QWidget *w = m_preview->window();
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        // Changing window flags hides a widget in Qt, so this is done before the window is placed
        // and shown.
        w->setWindowFlag(Qt::Tool);
        const QRect dialog = m_dialog ? m_dialog->frameGeometry() : QRect(0, 0, 600, 400);
        // screenAt() gives null when the dialog's centre lies on no screen, for instance when it
        // was dragged mostly off the desktop; the primary screen serves then.
        const QScreen *screen = QGuiApplication::screenAt(dialog.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        // Placement happens just once, when the preview is created. Later calls show the window
        // where it was left.
        const QRect at
            = rectOf(statepage::PlaceTabPreview(storedSampleRect(), edgesOf(dialog), edgesOf(area)));
        w->setGeometry(at);
    }
    // Filled before show(), so the window doesn't first appear with old content.
    updatePreview();
    m_preview->window()->show();
    m_preview->window()->setWindowTitle(QStringLiteral("Tab Preview"));
    // The dialog keeps the keyboard.
    if (focus)
        focus->setFocus();
    for (const QPointer<CDP_State_Tabs> &tab : m_tabs)
        if (tab)
            tab->UpdatePreviewButton(true);
}

void CStatePages::updatePreview()
{
    if (m_preview && m_previewPage)
        m_preview->update(m_state->snapshot().panels[size_t(m_previewPage->panel())], m_previewPage->side());
}

// Hiding first stores the preview's position. A page with a dialog or a parent is left for that
// owner to delete.
CStatePages::~CStatePages()
{
    if (isPreviewShown())
        ShowTabPreview(nullptr);
    // Pages never given to a dialog are ours.
    for (const QPointer<CStatePage> &page : all())
        if (page && !page->m_pDlg && !page->parent())
            delete page.data();
}

// Entries may be null, so callers test them. The list holds QPointers, which turn null if a page
// is deleted while a caller is still walking it.
std::vector<QPointer<CStatePage>> CStatePages::all() const
{
    std::vector<QPointer<CStatePage>> pages { m_options.data(), m_window.data(), m_layout.data() };
    for (const auto &tab : m_tabs)
        pages.push_back(tab.data());
    for (int p = 0; p < 2; ++p) {
        pages.push_back(m_general[size_t(p)].data());
        pages.push_back(m_selection[size_t(p)].data());
        pages.push_back(m_filters[size_t(p)].data());
    }
    return pages;
}

// Rows are appended, so their numbers depend on which pages exist. In an empty dialog a full state
// has Settings 0, Main Window 1, Splitter 2 and the panels at 3 and 4; for the current desktop the
// panels are at 2 and 3.
void CStatePages::insert(CCtrlTab2DDlg *dialog)
{
    m_dialog = dialog;
    const auto row = [dialog](const QString &caption, const QString &tip) {
        const int at = dialog->rowCount();
        dialog->InsertRow(at, caption, tip);
        return at;
    };
    if (m_options) {
        const int at = row(QStringLiteral("Settings"), QStringLiteral("State Options and Shortcuts"));
        dialog->InsertPage(
            at, 0, QStringLiteral("Options"), QStringLiteral("Saved State options"), m_options);
    }
    if (m_window) {
        const QString tip = QStringLiteral("Main Window state and toolbar visibilities");
        dialog->InsertPage(
            row(QStringLiteral("Main Window"), tip), 0, QStringLiteral("Main Window"), tip, m_window);
    }
    if (m_layout) {
        const QString tip = QStringLiteral("View Window setup");
        dialog->InsertPage(
            row(QStringLiteral("Splitter"), tip), 0, QStringLiteral("Splitter"), tip, m_layout);
    }
    for (int p = 0; p < 2; ++p) {
        if (!m_tabs[size_t(p * 2)])
            continue;
        const QString name = panelName(p);
        // The row number is kept because retitlePanelRows() needs it when the orientation changes.
        const int at = m_panelRows[size_t(p)] = row(name, QStringLiteral("%1 setup").arg(name));
        dialog->InsertPage(
            at, 0, QStringLiteral("General"), QStringLiteral("General Settings"), m_general[size_t(p)]);
        dialog->InsertPage(at, 1, QStringLiteral("Selected"),
            QStringLiteral("Selection in TreeView and ListView"), m_selection[size_t(p)]);
        dialog->InsertPage(
            at, 2, QStringLiteral("Filters"), QStringLiteral("Panel Filters"), m_filters[size_t(p)]);
        dialog->InsertPage(at, 3, QStringLiteral("TreeView"), QStringLiteral("TreeView Tab Settings"),
            m_tabs[size_t(p * 2)]);
        dialog->InsertPage(at, 4, QStringLiteral("ListView"), QStringLiteral("ListView Tab Settings"),
            m_tabs[size_t(p * 2 + 1)]);
    }
}

bool CStatePages::owns(const CCtrlTab2DDlgPage *page) const
{
    // The null test matters: missing pages are null entries in the list, and a null argument would
    // match one of them.
    for (const QPointer<CStatePage> &p : all())
        if (page && p == page)
            return true;
    return false;
}

void CStatePages::load()
{
    for (const QPointer<CStatePage> &page : all())
        if (page)
            page->load();
    // Cleared after the fill, so a flag raised while the pages were loading doesn't survive.
    if (m_options)
        m_options->clearOptionsChanged();
    if (m_layout)
        m_layout->clearLayoutChanged();
}

// Returns false, with nothing stored, for a page that isn't one of this state's.
bool CStatePages::apply(CCtrlTab2DDlgPage *page)
{
    CStatePage *target = nullptr;
    for (const QPointer<CStatePage> &p : all())
        if (p && p == page)
            target = p;
    if (!target)
        return false;
    // Read before store(), which may change it; the comparison further down needs the old value.
    const int orientation = m_state->orientation();
    target->store();
    // The filter bar and the page tabs share their place: each page of the
    // panel shows what the other's change did. A new section starts the
    // Selected page on its own folder.
    if (target->panel() >= 0) {
        const size_t p = size_t(target->panel());
        for (CStatePage *other : { static_cast<CStatePage *>(m_filters[p].data()),
                 static_cast<CStatePage *>(m_tabs[p * 2 + 1].data()) })
            if (other && other != target)
                other->load();
        if (target == m_general[p] && m_selection[p])
            m_selection[p]->load();
    }
    // The preview is drawn from the state's snapshot, so it is refreshed after the store.
    if (isPreviewShown())
        updatePreview();
    if (m_state->orientation() != orientation) {
        retitlePanelRows();
        if (m_layout)
            m_layout->load();
    }
    return true;
}

// The captions depend on the orientation: panel 1 is "Inactive Panel" when it is 1 and "Panel #2"
// otherwise.
QString CStatePages::panelName(int panel) const
{
    if (m_state->orientation() == 1)
        return panel == 0 ? QStringLiteral("Active Panel") : QStringLiteral("Inactive Panel");
    return QStringLiteral("Panel #%1").arg(panel + 1);
}

void CStatePages::retitlePanelRows()
{
    if (!m_dialog)
        return;
    // A row number of -1 means the panel was never inserted, as with a template.
    for (int p = 0; p < 2; ++p)
        if (m_panelRows[size_t(p)] >= 0)
            m_dialog->SetRowText(
                m_panelRows[size_t(p)], panelName(p), QStringLiteral("%1 setup").arg(panelName(p)));
}

// A state without a layout page counts as complete, so its absence doesn't hold anything up;
// layoutChanged() likewise answers false.
bool CStatePages::layoutComplete() const
{
    return !m_layout || m_layout->IsLayoutComplete();
}

bool CStatePages::layoutChanged() const
{
    return m_layout && m_layout->layoutChanged();
}

bool CStatePages::optionsChanged() const
{
    return m_options && m_options->optionsChanged();
}

void CStatePages::pageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated)
{
    // The preview stands beside the Tabs pages only: another page hides it
    // until a Tabs page comes up again.
    auto *tabs = qobject_cast<CDP_State_Tabs *>(page);
    // Three cases on activation: a Tabs page brings back a preview that was hidden by leaving, a
    // Tabs page takes over a visible preview by retargeting it, and another page hides it and
    // notes that in m_previewWanted. A preview the user closed leaves no such note and stays
    // closed.
    if (activated && tabs && m_previewWanted) {
        m_previewWanted = false;
        ShowTabPreview(tabs);
    } else if (activated && tabs && isPreviewShown()) {
        m_previewPage = tabs;
        updatePreview();
    } else if (activated && !tabs && isPreviewShown()) {
        ShowTabPreview(nullptr);
        m_previewWanted = true;
    }
    if (tabs && activated)
        tabs->UpdatePreviewButton(isPreviewShown());
    // The pages alone in their rows need no tab strip.
    const bool single = page == m_options || page == m_window || page == m_layout;
    // The strip goes away when such a page comes up and returns when it is left, so that the panel
    // rows have it.
    if (single && dialog->container())
        dialog->container()->ShowTabStrip(!activated);
}

void CStatePages::activeTab(CCtrlTab2DDlg *dialog, int *row, int *tab) const
{
    dialog->GetActivePageIndex(row, tab);
}

void CStatePages::openOnTab(CCtrlTab2DDlg *dialog, int row, int tab)
{
    // A row out of range resets the tab too: with five rows, row 7, tab 3 opens row 0, tab 0. The
    // tab by itself is not checked here.
    if (row < 0 || row >= dialog->rowCount())
        row = tab = 0;
    dialog->InitialRow = row;
    dialog->InitialTab = tab;
    // The row is tested again because a dialog without rows leaves row 0 equal to rowCount().
    if (dialog->isVisible() && dialog->container() && row < dialog->rowCount())
        dialog->container()->SelectTab(row, tab);
}

void CStatePages::removeAll(CCtrlTab2DDlg *dialog)
{
    if (isPreviewShown())
        ShowTabPreview(nullptr);
    // The active page is deactivated while it is still in the dialog, before the removal below.
    if (CCtrlTab2DDlgPage *active = dialog->GetActivePage(); active && active->isCreated() && owns(active))
        active->DeactivatePage();
    for (const QPointer<CStatePage> &page : all())
        if (page)
            dialog->RemovePage(page, true);
}

void CStatePages::toolbarShown(int barId, bool visible)
{
    if (m_window)
        m_window->OnToolbarShown(barId, visible);
}

// The two functions are kept, not called here. They run each time a state asks for its pages, so
// the answers are current then; without them the manager is null and page tabs count as on.
void CStatePages::Register(CZRO_StateManager *(*manager)(), bool (*pageTabsEnabled)())
{
    registration().manager = manager;
    registration().pageTabsEnabled = pageTabsEnabled;
    CZRO_DesktopState::setPagesFactory([](CZRO_DesktopState *state) -> std::unique_ptr<IStatePages> {
        const Registration &r = registration();
        return std::make_unique<CStatePages>(
            state, r.manager ? r.manager() : nullptr, r.pageTabsEnabled ? r.pageTabsEnabled() : true);
    });
}
