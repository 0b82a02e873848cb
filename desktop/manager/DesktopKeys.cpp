// The desktop's keys ahead of the focus widget (the program installs the
// event filter on the application): the Shift+context-menu key, the
// keyboard shortcut table, Ctrl+Tab between the panes, Ctrl+T, the hidden
// switch of the extended panel menus and the panel's own keys. Keys are
// left alone while a modal dialog or a pop-up menu of the bar kit runs.

#include "desktop/manager/DesktopKeyFilter.h"
#include "desktop/manager/IDesktopSplitter.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/web/browser/BrowserWindows.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/ui/keys/VirtualKeys.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

const QString extendedMenuValue = QStringLiteral("Panel Extended Menu");

QString programKey(bool portable)
{
    return portable ? QStringLiteral("Software\\Corvana\\Velunor Desktop Roamix")
                    : QStringLiteral("Software\\Corvana\\Velunor Desktop");
}

// The panel's Shift+Alt keys: Page Up .. Down as virtual keys (33 .. 40).
int panelKeyOf(int qtKey)
{
    const unsigned vk = pf::ui::virtualKey(qtKey);
    return vk >= 33 && vk <= 40 ? int(vk) : 0;
}

} // namespace

bool CDesktopKeys::usesPortableKeys() const
{
    return m_dm.services().isPortableMode();
}

int CDesktopKeys::extendedMenuSetting() const
{
    if (m_extendedMenu == -1) {
        pf::u32 value = 0;
        pf::RegistryKey key;
        if (pf::Registry::program().openKey(
                pf::RegistryRoot::CurrentUser, programKey(usesPortableKeys()), pf::RegistryAccess::Read, &key)
                == 0
            && key.readDword(extendedMenuValue, &value) == 0)
            m_extendedMenu = int(value);
        else
            m_extendedMenu = 0;
    }
    return m_extendedMenu;
}

int CDesktopKeys::ToggleExtendedMenu()
{
    pf::u32 old = 0;
    pf::RegistryKey key;
    if (pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser, programKey(usesPortableKeys()), &key)
        != 0) {
        qCWarning(lcDesktopCore) << "the extended menu switch cannot be stored";
        return extendedMenuSetting();
    }
    if (key.readDword(extendedMenuValue, &old) != 0)
        old = 0;
    const int next = pf::i32(old) <= 0 ? 1 : 0;
    key.setDword(extendedMenuValue, pf::u32(next));
    m_extendedMenu = next;
    return next;
}

bool CDesktopKeys::TranslateShortcut(QKeyEvent *event)
{
    // The shortcut table's command goes to the frame, as the menu's would.
    const std::optional<pf::u16> command = m_hotkeys.TranslateKey(event);
    if (!command)
        return false;
    m_dm.wiring().frame().postCommand(*command, 0);
    return true;
}

bool CDesktopKeys::cycleFocus(bool backwards)
{
    if (!m_dm.paneLayout().splitter())
        return false;
    m_dm.paneLayout().splitter()->RefreshFocusTracking();
    const int active = m_dm.paneLayout().splitter()->ActivePane();
    if (active < 0 || m_dm.paneLayout().splitter()->MaximizedPane() >= 0)
        return false;
    for (int step = 1; step < 4; ++step) {
        const int cell = backwards ? (active + 4 - step) % 4 : (active + step) % 4;
        if (m_dm.paneLayout().paneTable()[cell].occupied()
            && m_dm.paneLayout().splitter()->PaneTakesFocus(cell))
            return m_dm.paneLayout().splitter()->ActivatePane(cell);
    }
    return false;
}

void CZRO_DesktopManager::RememberWebViewText(QObject *window)
{
    m_keys.m_webViewText.clear();
    for (QObject *o = window ? window->parent() : nullptr; o; o = o->parent()) {
        const QByteArray kind = o->property("vrWindowClass").toByteArray();
        if (kind == "VrView:WebView" || kind == "VDesktop:WebView") {
            m_keys.m_webViewText = o->property("windowTitle").toString().left(2048);
            return;
        }
    }
}

bool CZRO_DesktopManager::PreTranslateMessage(QEvent *event)
{
    IDesktopFrame &ui = m_wiring.frame();
    if (!event)
        return false;
    const bool modal = ui.modalRunning() || m_commandSupport.m_modalCount > 0;
    CZR_PanelApp *panel = GetActivePanel();
    if (event->type() == QEvent::ContextMenu) {
        auto *menu = static_cast<QContextMenuEvent *>(event);
        if (modal || !(menu->modifiers() & Qt::ShiftModifier) || !panel || !m_paneLayout.m_splitter)
            return false;
        m_paneLayout.m_splitter->RefreshFocusTracking();
        const int cell = m_paneLayout.m_splitter->ActivePane();
        QWidget *window = cell >= 0 ? m_paneLayout.m_splitter->PaneWindow(cell) : nullptr;
        return window && panel->ShowContextMenuAt(window, menu->globalPos().x(), menu->globalPos().y());
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    if (modal || ui.popupOpen())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    // A shortcut override asks whether we take the key: the same answer as
    // for the key press, so Ctrl+Tab is not lost to the focus chain.
    const bool press = event->type() == QEvent::KeyPress;
    if (press && m_keys.TranslateShortcut(key))
        return true;
    // The table's keys come before the menu bar's access keys, as the
    // frame's accelerators do on Windows: claimed here, run on the press.
    if (!press && m_keys.m_hotkeys.TranslateKey(key))
        return true;
    // A focused internal-browser window keeps its keys.
    if (IBrowserWindows *browsers = browserWindows(); browsers && browsers->HasFocusedBrowserFrame())
        return false;
    if (key->key() == Qt::Key_F1 && !shift && !ctrl && !alt)
        return false;
    if (key->key() == Qt::Key_Menu && shift && ctrl && alt) {
        if (press && !key->isAutoRepeat())
            m_keys.ToggleExtendedMenu();
        return true;
    }
    if (!panel || !panel->activeView())
        return false;
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (tab && ctrl) {
        if (press)
            m_keys.cycleFocus(shift || key->key() == Qt::Key_Backtab);
        return true;
    }
    if (key->key() == Qt::Key_T && ctrl && !shift && !alt && m_wiring.addressBar().addressBarVisible()) {
        if (press)
            ShowAddressFolderDropDown();
        return true;
    }
    if (m_wiring.addressBar().addressHasFocus())
        return false;
    if (press && shift && alt && !ctrl) {
        const int code = panelKeyOf(key->key());
        if (code && panel->OnShiftAltKey(code))
            return true;
    }
    return false;
}

bool CDesktopKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (m_manager && type == QEvent::MouseButtonPress && watched->isWidgetType()) {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (button == Qt::LeftButton || button == Qt::RightButton)
            m_manager->RememberWebViewText(watched);
        return QObject::eventFilter(watched, event);
    }
    const bool ours
        = type == QEvent::KeyPress || type == QEvent::ShortcutOverride || type == QEvent::ContextMenu;
    // Only widgets ask; a key passed on to a parent widget comes here again
    // and gets the same answer.
    if (!m_manager || !ours || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    // The keys of a dialog window are its own, as a modeless dialog's are
    // on Windows: the Shortcut Manager's key field takes a combination the
    // table holds.
    if (type != QEvent::ContextMenu && m_manager->wiring().frame().inDialogWindow(watched))
        return QObject::eventFilter(watched, event);
    if (m_manager->PreTranslateMessage(event)) {
        // An accepted override keeps the key from the shortcuts: the key
        // press follows and is taken here.
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
