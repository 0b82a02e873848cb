/*
 * Shows a skin on live sample windows before it is applied. Create builds a splitter with one
 * pane, and SetSampleType puts the tree, list or page sample into that pane, building each one on
 * first use and then applying the current looks, borders and caption. The look fields are only
 * read at that point, so after changing them SetSampleType must be called again, with the same
 * kind if need be. The Active and Inactive buttons switch how the pane is drawn, and a timer
 * switches to active when the focus enters the preview.
 */
#include "desktop/looks/ui/DlgSkinSample.h"

#include "desktop/controls/CtrlPeSplitter.h"
#include "desktop/controls/CtrlPeTab2D.h"
#include "desktop/looks/ui/SampleTabHost.h"
#include "desktop/looks/ui/SkinSampleViews.h"
#include "desktop/looks/ui/WndSampleTabbedView.h"
#include "desktop/looks/ui/Wnd_WEBSamplePage.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/panels/ui/WndViewFrame.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrLooks.h"

#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QStyle>
#include <QTimerEvent>

namespace {

constexpr int treeHostId = 100;
constexpr int listHostId = 101;
constexpr int webSampleId = 1;

// The frame a view border style (0..4) gives a sample page.
void setBorder(QWidget *window, int style)
{
    auto *frame = qobject_cast<QFrame *>(window);
    if (!frame)
        return;
    const pf::u32 plain = BorderStyleToWindowStyle(style);
    const pf::u32 edges = BorderStyleToExStyle(style);
    int shape = QFrame::NoFrame;
    int shadow = QFrame::Plain;
    int width = 1;
    // The exact match has to come first: 0x301 also contains 0x100 and 0x200, so a later test
    // would never be reached and the frame would be 2 wide instead of 3.
    if (edges == 0x301) {
        shape = QFrame::Panel;
        shadow = QFrame::Raised;
        width = 3;
    } else if (edges & 0x100) {
        shape = QFrame::Panel;
        shadow = QFrame::Raised;
        width = 2;
    } else if (edges & 0x200) {
        shape = QFrame::Panel;
        shadow = QFrame::Sunken;
        width = 2;
    } else if (plain) {
        shape = QFrame::Box;
    }
    // Leaves an unchanged frame untouched, since SetSampleType applies the border again on each
    // call.
    if (frame->frameShape() == shape && frame->frameShadow() == shadow && frame->lineWidth() == width)
        return;
    frame->setFrameStyle(shape | shadow);
    frame->setLineWidth(width);
}

QIcon sampleIcon(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which);
}

} // namespace

CDlgSkinSample::CDlgSkinSample(QWidget *parent, bool autoDelete)
    : QDialog(parent)
    , m_bAutoDelete(autoDelete)
{
    setObjectName(QString::number(templateId));
    setWindowTitle(QStringLiteral("Skin sample"));
    setModal(false);
    setSizeGripEnabled(true);
    // Only a real close deletes the dialog; the Hide button just runs closedCallback. Without
    // autoDelete the owner has to delete it.
    if (autoDelete)
        setAttribute(Qt::WA_DeleteOnClose);
    m_pInactive = new QPushButton(QStringLiteral("&Inactive"), this);
    m_pActive = new QPushButton(QStringLiteral("&Active"), this);
    m_pHide = new QPushButton(QStringLiteral("Hide"), this);
    m_pInactive->setObjectName(QString::number(InactiveId));
    m_pActive->setObjectName(QString::number(ActiveId));
    m_pHide->setObjectName(QString::number(HideId));
    // Auto-exclusive buttons with the same parent form a group, so checking one unchecks the
    // other; Hide is not checkable and stays out of it. With autoDefault off, Enter in the dialog
    // does not press any of them.
    for (QPushButton *b : { m_pInactive, m_pActive }) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setAutoDefault(false);
    }
    m_pHide->setAutoDefault(false);
    m_pInactive->setChecked(true);
    connect(m_pActive, &QPushButton::clicked, this, [this] { OnActive(); });
    connect(m_pInactive, &QPushButton::clicked, this, [this] { OnInactive(); });
    connect(m_pHide, &QPushButton::clicked, this, [this] { OnHide(); });
    resize(372, 188);
}

CDlgSkinSample::~CDlgSkinSample()
{
    m_timer.stop();
    // The tab controls go with the splitter; their holders must not
    // outlive them pointing at nothing.
    destroySamples();
    // The bitmaps are released only after the samples styled from these looks are gone.
    pageBarLook.ReleaseBitmaps();
    filterBarLook.ReleaseBitmaps();
    treeLook.settings.ReleaseBitmaps();
    listLook.settings.ReleaseBitmaps();
}

// Returns false only if the pane cannot be made. The timer may already run by then, which is why
// timerEvent checks for the splitter.
bool CDlgSkinSample::Create()
{
    hide();
    m_timer.start(focusTimerMs, this);
    return buildPreview();
}

CCtrlPeSplitter *CDlgSkinSample::splitter() const
{
    return m_pSplitter;
}

CWndViewFrame *CDlgSkinSample::viewFrame() const
{
    return m_pViewFrame;
}

CWnd_WEBSamplePage *CDlgSkinSample::webSample() const
{
    return m_pWebSample;
}

// Three buttons of 75 plus four gaps of 5 need 245, so any width above 244 gets full buttons.
// Below that the rest is shared: a width of 200 gives (200 - 20) / 3 = 60.
int CDlgSkinSample::ButtonWidth(int clientWidth)
{
    return clientWidth > 244 ? 75 : (clientWidth - 20) / 3;
}

// Null means that the sample has not been built yet, or that the kind is unknown; SetSampleType
// relies on this to decide whether to build.
QWidget *CDlgSkinSample::sampleWindow(int kind) const
{
    switch (kind) {
    case TreeView:
        return m_treeHost ? m_treeHost->GetControl() : nullptr;
    case ListView:
        return m_listHost ? m_listHost->GetControl() : nullptr;
    case PreView:
        return m_pWebSample;
    default:
        return nullptr;
    }
}

bool CDlgSkinSample::buildPreview()
{
    auto *splitter = new CCtrlPeSplitter(this, true);
    auto *frame = new CWndViewFrame(splitter);
    frame->resize(100, 100);
    // Both members must be set before SetSampleType below, which does nothing while either is
    // null.
    m_pSplitter = splitter;
    m_pViewFrame = frame;
    splitter->StatusBandHeight = 0;
    splitter->PaneBorderX = splitter->PaneBorderY = 0;
    splitter->UpdateLayout();
    splitter->FrameStyle = 0;
    splitter->UpdateLayout();
    splitter->SetAlignedBars(true);
    splitter->KeepActivePane = false;
    splitter->CaptionIcons = 1;
    splitter->Refresh();
    splitter->SetCaptionButtons(false, true, false, false);
    splitter->AllowPaneDrag = 0;
    splitter->SetUseLookFonts(true);
    if (!splitter->AddPane(0, 0, frame)) {
        qCWarning(lcDesktopCore) << "the skin preview's pane could not be made";
        delete splitter;
        // With both members cleared, later calls to SetSampleType return at once and layoutButtons
        // places only the buttons.
        m_pSplitter = nullptr;
        m_pViewFrame = nullptr;
        return false;
    }
    // Builds the sample of the initial kind. A failure there is logged but does not make this
    // method fail: the pane stays, without a sample.
    SetSampleType(m_nKind);
    splitter->show();
    // Earlier layouts skipped the splitter because it did not exist, so it gets its geometry here.
    layoutButtons();
    return true;
}

// Afterwards sampleWindow gives null for every kind, so the next SetSampleType builds its sample
// afresh. Calling this with nothing built is harmless.
void CDlgSkinSample::destroySamples()
{
    if (m_treeHost)
        m_treeHost->DestroyWindow();
    if (m_listHost)
        m_listHost->DestroyWindow();
    m_treeHost.reset();
    m_listHost.reset();
    delete m_pWebSample.data();
    m_pWebSample = nullptr;
}

// Makes the sample of one kind inside the view frame. On failure the half-made sample is freed
// here, and the caller then drops the other samples too.
bool CDlgSkinSample::buildSample(int kind)
{
    if (kind == PreView) {
        auto *web = new CWnd_WEBSamplePage(true);
        if (!web->Create(QString(), QRect(0, 0, 100, 100), m_pViewFrame, webSampleId)) {
            delete web;
            return false;
        }
        // Has to be stored before fillPageTabs, which works on this member.
        m_pWebSample = web;
        fillPageTabs();
        web->show();
        return true;
    }
    const CSkinData &look = kind == TreeView ? treeLook : listLook;
    // The holder stays local until it is complete, so each early return frees it. It moves into
    // its member last, which is why fillDrawerTabs takes it as a parameter.
    auto host = std::make_unique<CCtrlViewHolder>(nullptr, false);
    // Only a valid look makes a tab control, and with it a sample.
    if (host->SetKind(look.Flag, nullptr) != 1 || !host->GetControl())
        return false;
    host->SetClickFocus(1, false);
    if (!host->Create(m_pViewFrame, QRect(0, 0, 100, 100), kind == TreeView ? treeHostId : listHostId))
        return false;
    CCtrlPeTab2D *control = host->GetControl();
    // Sample strips always show their scroll buttons while tabs do not fit.
    control->rowStrip()->setUsesScrollButtons(true);
    control->tabStrip()->setUsesScrollButtons(true);
    m_pViewFrame->SetView(control);
    fillDrawerTabs(host.get(), kind);
    (kind == TreeView ? m_treeHost : m_listHost) = std::move(host);
    return true;
}

// Fills the control with two drawers of two sections each, four pages in all. A tree section holds
// the view itself; a list section wraps it in a tabbed view with two filter tabs. A drawer or page
// that cannot be made is skipped and the rest still go in.
void CDlgSkinSample::fillDrawerTabs(CCtrlViewHolder *host, int kind)
{
    const QIcon drawerIcon = sampleIcon(QStyle::SP_DirClosedIcon);
    const QIcon sectionIcon = sampleIcon(QStyle::SP_DirOpenIcon);
    const QIcon filterIcon = sampleIcon(QStyle::SP_FileDialogContentsView);
    // One tip per line of the string; value() below gives an empty tip if there are fewer lines
    // than tabs.
    const QStringList filterTips = pf::loadString(IDS_SAMPLE_FILTER_TIPS).split(QLatin1Char('\n'));
    auto numbered
        = [](int id, int n) { return pf::loadString(id).replace(QLatin1String("%d"), QString::number(n)); };
    for (int row = 0; row < 2; ++row) {
        HolderTabDesc drawer;
        drawer.mask = CtrlTabInfo::Text | CtrlTabInfo::ToolTip | CtrlTabInfo::Image;
        drawer.text = numbered(IDS_SAMPLE_DRAWER, row + 1);
        drawer.toolTip = numbered(IDS_SAMPLE_DRAWER_TIP, row + 1);
        drawer.icon = drawerIcon;
        // The sections go in at the returned position, not at the loop's row, as the two can
        // differ when an earlier drawer was skipped.
        const int at = host->InsertRow(row, drawer);
        if (at < 0)
            continue;
        for (int section = 0; section < 2; ++section) {
            QWidget *page = nullptr;
            if (kind == TreeView) {
                page = CreateSampleView(host->GetControl(), true);
            } else {
                auto *view = new CWndSampleTabbedView;
                // The id holds the row in its high half and the section in its low half, so the
                // four pages get different ids: row 1, section 1 gives 65537.
                if (view->Create(host->GetControl(), row << 16 | section)) {
                    view->SetTabLook(filterBarLook);
                    for (int f = 0; f < 2; ++f)
                        view->AddSampleTab(
                            numbered(IDS_SAMPLE_FILTER_TAB, f + 1), filterTips.value(f), filterIcon, 0);
                    if (QWidget *list = CreateSampleView(view, false))
                        view->SetContent(list);
                    view->ShowTabs(showFilterTabs);
                    page = view;
                } else {
                    delete view;
                }
            }
            if (!page)
                continue;
            HolderTabDesc tab;
            tab.mask = CtrlTabInfo::Text | CtrlTabInfo::ToolTip | CtrlTabInfo::Image;
            tab.text = numbered(IDS_SAMPLE_SECTION, section + 1);
            tab.toolTip = numbered(IDS_SAMPLE_SECTION_TIP, section + 1);
            tab.icon = sectionIcon;
            host->InsertTab(at, section, tab, page);
        }
    }
    host->SelectTab(0, 0, false);
}

void CDlgSkinSample::fillPageTabs()
{
    const QIcon icon = sampleIcon(QStyle::SP_DriveNetIcon);
    for (int n = 1; n <= 2; ++n)
        m_pWebSample->AddSampleTab(
            pf::loadString(IDS_SAMPLE_PAGE_TAB).replace(QLatin1String("%d"), QString::number(n)),
            pf::loadString(IDS_SAMPLE_PAGE_TAB_TIP), icon, 0);
    m_pWebSample->ShowTabs(showPageTabs);
}

// On list pages the border goes to the content inside the tabbed view, not around the view with
// its filter tabs.
void CDlgSkinSample::applyBorderStyle(CCtrlViewHolder *host, int style)
{
    for (int row = host->GetRowCount() - 1; row >= 0; --row)
        for (int tab = host->GetTabCount(row) - 1; tab >= 0; --tab) {
            QWidget *page = host->GetTabWindow(row, tab);
            if (auto *tabbed = qobject_cast<CWndSampleTabbedView *>(page))
                page = tabbed->content();
            setBorder(page, style);
        }
}

// One shared caption sits at index 0 and the ones per kind follow it, so kind 1 reads captions[2]
// unless sameCaption is set. A caption without a pair removes the pane's own look.
void CDlgSkinSample::applyCaption(int kind)
{
    const SkinSampleCaption &c = sameCaption ? captions[0] : captions[size_t(kind + 1)];
    if (c.pair) {
        // The splitter takes the inactive record first.
        const CaptionLook looks[2] = { CaptionLookFromSkin(c.pair[1]), CaptionLookFromSkin(c.pair[0]) };
        m_pSplitter->SetPaneLook(m_pViewFrame, c.painted, looks);
    } else {
        m_pSplitter->SetPaneLook(m_pViewFrame, false, nullptr);
    }
    if (auto &pane = m_pSplitter->panes[0]) {
        // The heights are set before the update and layout calls below, so that these work with
        // the new values. A fixed height is also written to captionHeight directly; an automatic
        // one leaves that field alone here.
        pane->followsCommonHeight = c.autoHeight;
        pane->ownCaptionHeight = c.height;
        if (!c.autoHeight)
            pane->captionHeight = c.height;
    }
    m_pSplitter->UpdateCaptionHeight();
    m_pSplitter->RecalcLayout();
    m_pSplitter->Refresh();
}

// Switches the sample or, given the current kind, applies changed looks to it. Before Create this
// does nothing and does not record the kind. A kind out of range hides the current sample and
// shows no other.
void CDlgSkinSample::SetSampleType(int kind)
{
    if (!m_pSplitter || !m_pViewFrame)
        return;
    if (kind != m_nKind) {
        if (QWidget *shown = sampleWindow(m_nKind))
            shown->hide();
        m_nKind = kind;
    }
    if (kind < TreeView || kind > PreView)
        return;
    if (!sampleWindow(kind) && !buildSample(kind)) {
        qCWarning(lcDesktopCore) << "the skin preview's sample could not be made";
        // Drops every sample, including those of other kinds built earlier; a later call can then
        // start again.
        destroySamples();
        setUpdatesEnabled(true);
        return;
    }
    if (kind != PreView) {
        CCtrlViewHolder *host = kind == TreeView ? m_treeHost.get() : m_listHost.get();
        host->SetAppearance(TabAppearanceFromSkin(kind == TreeView ? treeLook.settings : listLook.settings));
        applyBorderStyle(host, kind == TreeView ? treeBorderStyle : listBorderStyle);
    }
    applyCaption(kind);
    QWidget *window = sampleWindow(kind);
    if (m_pViewFrame->view() != window)
        m_pViewFrame->SetView(window);
    // isHidden tells whether the sample itself was hidden, as a switch to another kind does.
    // isVisible would also be false just because the dialog is not shown yet, as during Create.
    if (window->isHidden())
        window->show();
    // Indexed by kind, whose range was checked above; a new kind needs its title here.
    static const int titles[3] = { IDS_SAMPLE_TREEVIEW, IDS_SAMPLE_LISTVIEW, IDS_SAMPLE_PREVIEW };
    m_pViewFrame->SetTitle(pf::loadString(titles[kind]));
    m_pViewFrame->setWindowIcon(QApplication::windowIcon());
    // The tab bars were given their look when they were built, so it is set again here to bring in
    // later changes.
    if (kind == ListView) {
        for (int row = 0; row < m_listHost->GetRowCount(); ++row)
            for (int tab = 0; tab < m_listHost->GetTabCount(row); ++tab)
                if (auto *view = qobject_cast<CWndSampleTabbedView *>(m_listHost->GetTabWindow(row, tab))) {
                    view->SetTabLook(filterBarLook);
                    view->ShowTabs(showFilterTabs);
                }
    } else if (kind == PreView) {
        m_pWebSample->SetTabLook(pageBarLook);
        m_pWebSample->ShowTabs(showPageTabs);
    }
    m_pSplitter->update();
    m_pSplitter->Refresh();
}

void CDlgSkinSample::OnActive()
{
    // Set before anything else, so that timerEvent leaves the preview alone from now on.
    m_bActive = true;
    if (!m_pSplitter)
        return;
    // The focus goes back to this widget at the end, so pressing Active does not leave it in the
    // preview. The QPointer turns null if the widget is destroyed while the focus moves.
    QPointer<QWidget> focus = QApplication::focusWidget();
    m_pSplitter->KeepActivePane = true;
    m_pSplitter->setFocus();
    // The splitter hands the focus to its pane, which becomes the active one.
    m_pSplitter->SetActivePane(0, 0);
    m_pSplitter->RefreshFocus();
    if (focus && focus != m_pSplitter)
        focus->setFocus();
}

void CDlgSkinSample::OnInactive()
{
    m_bActive = false;
    if (!m_pSplitter)
        return;
    m_pSplitter->KeepActivePane = false;
    m_pSplitter->RefreshFocus();
}

// Does not hide the dialog itself; that is left to the callback, and without one the click has no
// effect.
void CDlgSkinSample::OnHide()
{
    if (closedCallback)
        closedCallback();
}

void CDlgSkinSample::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId())
        return QDialog::timerEvent(event);
    const QWidget *focus = QApplication::focusWidget();
    // The timer only ever switches to active; going back takes the Inactive button.
    if (m_bActive || !m_pSplitter || !focus || !m_pSplitter->isAncestorOf(focus))
        return;
    // setChecked does not emit clicked, so OnActive has to be called as well. Checking this button
    // also releases Inactive.
    m_pActive->setChecked(true);
    OnActive();
}

void CDlgSkinSample::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutButtons();
}

// With a height of 188 and buttons 24 high, the splitter takes the top 158 and the buttons start
// at 162, leaving 4 above them and 2 below. At a width of 372 they are 75 wide and start at 5, 85
// and 292; Hide is placed from the right edge.
void CDlgSkinSample::layoutButtons()
{
    const int cx = width();
    const int cy = height();
    const int hb = m_pInactive->sizeHint().height();
    if (m_pSplitter)
        m_pSplitter->setGeometry(0, 0, cx, cy - hb - 6);
    const int a = ButtonWidth(cx);
    const int y = cy - hb - 2;
    m_pInactive->setGeometry(5, y, a, hb);
    m_pActive->setGeometry(5 + a + 5, y, a, hb);
    m_pHide->setGeometry(cx - a - 5, y, a, hb);
}
