#include "desktop/panels/ui/PanelWindowSet.h"

#include "desktop/panels/ui/PanelDragDrop.h"

#include "desktop/content/ZRO_Section.h"
#include "desktop/panels/ZR_Panel.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/panels/ui/CtrlPageBar.h"
#include "desktop/panels/ui/PanelTabControl.h"
#include "desktop/panels/ui/WndViewFrame.h"
#include "desktop/search/ui/CtrlFilterBar.h"
#include "platform/ui/ControlId.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int paneIds[3] = { IPanelWindows::TreePane, IPanelWindows::ListPane, IPanelWindows::PreviewPane };

// The stand-in content of a section: its name and its link.
QLabel *makeSectionLabel(CZR_PanelView *view, bool withLink)
{
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("sectionView"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setMargin(8);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Base);
    label->setFocusPolicy(Qt::StrongFocus);
    const QString name = view->sectionName();
    label->setText(withLink ? name + QStringLiteral("\n\n") + view->GetLocationText() : name);
    return label;
}

} // namespace

CPanelWindowSet::CPanelWindowSet(CZR_Panel *panel, QWidget *parent)
    : m_panel(panel)
{
    for (int i = 0; i < 3; ++i) {
        auto *frame = new CWndViewFrame(parent);
        pf::ui::setControlId(frame, paneIds[i]);
        frame->hide();
        frame->resize(200, 200);
        m_frames[i] = frame;
    }
    m_treeTabs = std::make_unique<CPanelTabControl>(0x2000, m_frames[0]);
    m_listTabs = std::make_unique<CPanelTabControl>(0x3000, m_frames[1]);
    m_frames[0]->SetView(m_treeTabs->control());
    m_frames[1]->SetView(m_listTabs->control());
    m_treeTabs->ShowRowStrip(false);
    m_treeTabs->ShowTabStrip(false);

    m_listPageBar = new CCtrlPageBar;
    m_listPageBar->Create(m_frames[1], 102);
    m_frames[1]->SetBottomBar(m_listPageBar);
    m_listPageBar->SetPages(&m_listPages, -1);

    m_previewer = new QWidget;
    pf::ui::setControlId(m_previewer, 0x4000);
    m_previewer->setAutoFillBackground(true);
    m_previewer->setBackgroundRole(QPalette::Base);
    m_previewer->setFocusPolicy(Qt::StrongFocus);
    m_frames[2]->SetView(m_previewer);
    m_previewPageBar = new CCtrlPageBar;
    m_previewPageBar->Create(m_frames[2], 101);
    m_frames[2]->SetBottomBar(m_previewPageBar);
    // The panel's own previewer is the preview pane's first page.
    m_previewPage = new CPageRecord;
    m_previewPage->iconKind = 9;
    m_previewPage->title = QStringLiteral("Preview");
    m_previewPage->pageWnd = m_previewer;
    m_previewPages.push_back(m_previewPage);
    m_previewPageBar->SetPages(&m_previewPages, 0);

    // The filter bar of the panel's file lists, lent to the active view.
    if (auto *app = dynamic_cast<CZR_PanelApp *>(panel)) {
        m_filterBar = new CCtrlFilterBar(m_frames[1]);
        m_filterBarAlive = m_filterBar;
        m_filterBar->setCallback(
            [app](int code, qintptr value, qintptr extra) { app->OnFilterBarEvent(code, value, extra); });
        app->setFilterBar(m_filterBar);
        app->ApplyFilterSettings();
    }

    m_tabDrops = std::make_unique<CPanelTabDragDrop>(panel, m_treeTabs.get(), m_listTabs.get());
    m_listPageDrops = std::make_unique<CPageBarDropTarget>(m_listPageBar);
    m_previewPageDrops = std::make_unique<CPageBarDropTarget>(m_previewPageBar);
    // Deferred: opening dropped files and addresses as pages (page tabs for paths that are no folders).

    m_focusConnection = QObject::connect(
        qApp, &QApplication::focusChanged, [this](QWidget *old, QWidget *now) { onFocusChanged(old, now); });
}

CPanelWindowSet::~CPanelWindowSet()
{
    QObject::disconnect(m_focusConnection);
    if (auto *app = dynamic_cast<CZR_PanelApp *>(m_panel);
        app && m_filterBarAlive && app->filterBar() == m_filterBar) {
        app->TakeBackFilterBar();
        app->setFilterBar(nullptr);
    }
    for (CPageRecord *page : m_listPages)
        page->Release();
    m_previewPage->Release();
    m_tabDrops.reset();
    m_listPageDrops.reset();
    m_previewPageDrops.reset();
    // The tab models go before their controls' frames.
    m_treeTabs.reset();
    m_listTabs.reset();
    for (auto &frame : m_frames)
        delete frame.data();
}

CPanelTabsModel *CPanelWindowSet::treeTabs()
{
    return m_treeTabs.get();
}

CPanelTabsModel *CPanelWindowSet::listTabs()
{
    return m_listTabs.get();
}

QWidget *CPanelWindowSet::frame(int index) const
{
    return index >= 0 && index < 3 ? m_frames[index].data() : nullptr;
}

void CPanelWindowSet::setFrameTitle(int index, const QString &title)
{
    if (CWndViewFrame *f = index >= 0 && index < 3 ? m_frames[index].data() : nullptr)
        f->SetTitle(title);
}

QString CPanelWindowSet::frameTitle(int index) const
{
    const CWndViewFrame *f = index >= 0 && index < 3 ? m_frames[index].data() : nullptr;
    return f ? f->windowTitle() : QString();
}

int CPanelWindowSet::paneOf(const QWidget *window) const
{
    for (int i = 0; i < 3; ++i)
        if (window && m_frames[i] && (window == m_frames[i] || m_frames[i]->isAncestorOf(window)))
            return paneIds[i];
    return 0;
}

int CPanelWindowSet::focusedPane() const
{
    return paneOf(QApplication::focusWidget());
}

void CPanelWindowSet::focusPane(int pane)
{
    for (int i = 0; i < 3; ++i)
        if (paneIds[i] == pane && m_frames[i] && m_frames[i]->isVisible() && !m_frames[i]->hasFocusInside())
            m_frames[i]->setFocus(Qt::OtherFocusReason);
}

void CPanelWindowSet::onFocusChanged(QWidget *old, QWidget *now)
{
    const int from = paneOf(old);
    const int to = paneOf(now);
    if (from == to)
        return;
    if (from)
        m_panel->OnPaneActivated(from, false);
    if (to)
        m_panel->OnPaneActivated(to, true);
}

SectionViewWindows CPanelWindowSet::createSectionWindows(
    CZR_PanelView *view, const SectionViewWindows &content)
{
    SectionViewWindows windows = content;
    if (!windows.tree)
        windows.tree = makeSectionLabel(view, false);
    if (!windows.list)
        windows.list = makeSectionLabel(view, true);
    // The list pane's page bar shows the view's page 0.
    for (CPageRecord *page : m_listPages)
        page->Release();
    m_listPages.clear();
    auto *page = new CPageRecord;
    page->title = view->sectionName();
    page->address = view->GetLocationText();
    page->pageWnd = windows.list;
    m_listPages.push_back(page);
    m_listPageBar->SetPages(&m_listPages, 0);
    return windows;
}

void CPanelWindowSet::updateSectionWindows(CZR_PanelView *view, const SectionViewWindows &windows)
{
    if (auto *tree = qobject_cast<QLabel *>(windows.tree))
        tree->setText(view->sectionName());
    if (auto *list = qobject_cast<QLabel *>(windows.list))
        list->setText(view->sectionName() + QStringLiteral("\n\n") + view->GetLocationText());
}

void CPanelWindowSet::destroySectionWindows(const SectionViewWindows &windows)
{
    for (CPageRecord *page : m_listPages)
        if (page->pageWnd == windows.list)
            page->pageWnd = nullptr;
    delete windows.tree;
    delete windows.list;
}
