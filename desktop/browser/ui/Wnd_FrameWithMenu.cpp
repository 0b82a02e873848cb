#include "desktop/browser/ui/Wnd_FrameWithMenu.h"

#include "desktop/browser/LinksPageHost.h"
#include "desktop/toolbars/QXHMenuBar.h"
#include "interfaces/PreviewerInterfaces.h"
#include "platform/com/ComPtr.h"
#include "platform/ui/bars/ToolbarButton.h"
#include "platform/ui/bars/ui/BarWidget.h"
#include "platform/ui/menu/Menu.h"

#include <QFocusEvent>

namespace {
// Ids from here up are the frame's own, never the previewer's.
constexpr unsigned kFirstFrameCommand = 0x20000;
constexpr char kBlankPage[] = "about:blank";
} // namespace

CWnd_FrameWithMenu::CWnd_FrameWithMenu() = default;

CWnd_FrameWithMenu::~CWnd_FrameWithMenu()
{
    releaseHost();
    releasePreviewer();
    if (m_menuWidget)
        m_menuWidget->setModel(nullptr);
}

bool CWnd_FrameWithMenu::Create(QWidget *parent, const QRect &rect)
{
    setParent(parent);
    setObjectName(QStringLiteral("VDesktop:FrameWithMenu"));
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(rect);
    hide();
    return true;
}

void CWnd_FrameWithMenu::AdoptWindow(QWidget *window)
{
    if (window == m_adopted)
        return;
    if (m_adopted)
        m_adopted->hide();
    m_adopted = window;
    if (!window)
        return;
    window->setParent(this);
    layoutChildren();
    window->show();
}

bool CWnd_FrameWithMenu::SetPreviewer(IPreviewer *previewer, bool adopt)
{
    releasePreviewer();
    if (!previewer) {
        if (adopt)
            AdoptWindow(nullptr);
        return true;
    }
    m_previewer = pf::ComPtr<IPreviewer>(previewer);
    const pf::ComPtr<IPreviewer> &p = m_previewer;
    const bool complete = pf::succeeded(p.queryInterface(IID_IPreviewerWindow, m_window))
        && pf::succeeded(p.queryInterface(IID_IPreviewerCommands, m_commands))
        && pf::succeeded(p.queryInterface(IID_IPreviewerOptions, m_options))
        && pf::succeeded(p.queryInterface(IID_IPreviewerBrowser, m_browser))
        && pf::succeeded(p.queryInterface(IID_IPreviewerAssociations, m_associations))
        && pf::succeeded(p.queryInterface(IID_IPreviewerMenus, m_menus));
    if (!complete) {
        releasePreviewer();
        return false;
    }
    if (adopt)
        AdoptWindow(m_window->GetWindow());
    return true;
}

bool CWnd_FrameWithMenu::previewerBound() const
{
    return m_previewer && m_window && m_commands && m_options && m_browser && m_associations && m_menus;
}

void CWnd_FrameWithMenu::releasePreviewer()
{
    m_menus.reset();
    m_associations.reset();
    m_browser.reset();
    m_options.reset();
    m_commands.reset();
    m_window.reset();
    m_previewer.reset();
}

void CWnd_FrameWithMenu::SetMenu(const pf::ui::Menu *menu)
{
    if (!m_menuBar) {
        m_menuBar = std::make_unique<CQXHMenuBar>();
        m_menuWidget = new pf::ui::BarWidget(m_menuBar.get(), this);
        m_menuWidget->setObjectName(QStringLiteral("FrameMenuBar"));
        QObject::connect(
            m_menuWidget, &pf::ui::BarWidget::commandInvoked, this, [this](unsigned id) { OnCommand(id); });
        QObject::connect(m_menuWidget, &pf::ui::BarWidget::popupRequested, this,
            [this](pf::ui::ToolbarButton *button, QPoint at) {
                showPopup(unsigned(m_menuBar->ButtonToIndex(button)), at);
            });
    }
    // The bar keeps pointers into its menu: the copy it shows stays ours.
    std::unique_ptr<pf::ui::Menu> copy = menu ? menu->clone() : nullptr;
    m_menuBar->CreateFromMenu(copy.get(), false, 1);
    m_menuSource = std::move(copy);
    m_menuWidget->setVisible(m_menuSource != nullptr);
    m_menuWidget->relayout();
    layoutChildren();
}

bool CWnd_FrameWithMenu::SetPreviewerMenu()
{
    if (!m_commands)
        return false;
    pf::ui::Menu menu;
    if (!m_commands->MergeMenu(&menu, 0, 0, int(kFirstFrameCommand - 1)))
        return false;
    SetMenu(&menu);
    return true;
}

QWidget *CWnd_FrameWithMenu::menuBarWidget() const
{
    return m_menuWidget;
}

void CWnd_FrameWithMenu::showPopup(unsigned position, QPoint globalPos)
{
    pf::ui::Menu *popup = m_menuSource ? m_menuSource->subMenu(int(position)) : nullptr;
    if (!popup)
        return;
    const pf::u32 id = pf::ui::trackPopupMenu(
        *popup, pf::ui::tpm::RETURNCMD | pf::ui::tpm::NONOTIFY, globalPos.x(), globalPos.y(), this);
    if (id != 0)
        OnCommand(id);
}

bool CWnd_FrameWithMenu::OnCommand(unsigned id)
{
    if (id >= kFirstFrameCommand || !m_window)
        return false;
    return pf::succeeded(m_window->ExecCommand(int(id & 0xFFFF)));
}

void CWnd_FrameWithMenu::layoutChildren()
{
    int top = 0;
    if (m_menuWidget && m_menuWidget->isVisibleTo(this)) {
        top = m_menuWidget->sizeHint().height();
        m_menuWidget->setGeometry(0, 0, width(), top);
    }
    if (m_adopted)
        m_adopted->setGeometry(0, top, width(), qMax(0, height() - top));
}

void CWnd_FrameWithMenu::SetLinksPageHost(CLinksPageHost *host)
{
    if (host == m_linksHost)
        return;
    if (host)
        host->AddRef();
    releaseHost();
    m_linksHost = host;
}

void CWnd_FrameWithMenu::releaseHost()
{
    const auto host = pf::ComPtr<CLinksPageHost>::adopt(m_linksHost);
    m_linksHost = nullptr;
    if (host)
        host->Close();
}

void CWnd_FrameWithMenu::SysClose()
{
    hide();
    if (previewerBound()) {
        m_window->SetNotifySite(false);
        m_browser->Navigate(kBlankPage);
    }
    // The view's window goes first, while the frame still exists.
    releaseHost();
    deleteLater();
}

void CWnd_FrameWithMenu::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void CWnd_FrameWithMenu::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (m_adopted)
        m_adopted->setFocus(event->reason());
}
