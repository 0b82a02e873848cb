/*
 * Connects the content model to Qt widgets by filling a ContentUiHooks with functions for menus,
 * icons, choosers and the management window. Control runs from the model through a hook into one
 * of these functions, which shows a dialog or menu and hands back a plain result such as a command
 * id, an item list or a path. Three function or file statics carry state between calls: the open
 * window, the replaceable icon chooser and the installed flag. installContentUi has to run before
 * fillInstalledContentUi has any effect.
 */
#include "desktop/content/ui/ContentUi.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ui/DesktopWizard.h"
#include "desktop/content/ui/DlgLinkModification.h"
#include "desktop/content/ui/DlgModifyLink.h"
#include "desktop/content/ui/ZR_ObjectManagerWindow.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/controls/FileDialogEx.h"
#include "desktop/controls/SmallEditHelpers.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/looks/ui/PageSource.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/pidl/PidlHelpers.h"
#include "platform/shell/gui/FileIcons.h"
#include "platform/shell/views/BrowseForFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QMenu>

namespace {

// Copies the model recursively, one QMenu for each submenu. The command id travels in the action's
// data, which is where popupMenuModel reads the choice back.
void fillMenu(QMenu *into, const pf::ui::Menu &menu)
{
    for (int i = 0; i < menu.count(); ++i) {
        const pf::ui::Menu::Item *item = menu.itemAt(i);
        if (item->isSeparator()) {
            into->addSeparator();
            continue;
        }
        QString text = item->text;
        // Qt shows the text after a tab in the shortcut column; a space keeps the whole label
        // together.
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
        if (item->subMenu) {
            fillMenu(into->addMenu(text), *item->subMenu);
            continue;
        }
        QAction *a = into->addAction(text);
        a->setData(item->id);
        a->setEnabled(!(item->flags & (pf::ui::mf::GRAYED | pf::ui::mf::DISABLED)));
        // Must come before setChecked, which has no effect on an action that is not checkable.
        a->setCheckable(item->flags & pf::ui::mf::CHECKED);
        a->setChecked(item->flags & pf::ui::mf::CHECKED);
        if (item->isDefault) {
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
        }
    }
}

// The folder chooser over the namespace tree, opened on the start item;
// with files the items show too.
IdList chooseItem(QWidget *anchor, const pf::u8 *start, bool files)
{
    using namespace pf::shell;
    BrowseInfo info;
    info.owner = anchor;
    info.flags = bif::NEWDIALOGSTYLE | (files ? bif::BROWSEINCLUDEFILES : bif::RETURNONLYFSDIRS);
    // The callback captures this copy by reference, so it has to outlive the browseForFolder call
    // below.
    const IdList from = IdList::copyOf(start);
    // The start item can be selected only once the dialog reports that it is initialized; a null
    // start leaves the dialog's own selection.
    info.callback = [&from](IBrowseControl &dialog, pf::u32 msg, const pf::u8 *) {
        if (msg == bffm::INITIALIZED && !from.isNull())
            dialog.setSelection(from.data());
    };
    return browseForFolder(info);
}

QString openFile(QWidget *window, const QString &start)
{
    CFileDialogEx dialog(true, {}, start, CFileDialogEx::OFN_FILEMUSTEXIST,
        pf::StringTable::text(IDS_ANY_FILE_FILTER), window);
    // A cancelled dialog gives a null string, so callers test for an empty path.
    return dialog.DoModal() == 1 ? dialog.GetPathName() : QString();
}

int iconIndex(const pf::u8 *list, const QString &name)
{
    pf::shell::FileInfo info;
    using namespace pf::shell::shgfi;
    // An item list is looked up as the item itself. Without one, the name is looked up with
    // USEFILEATTRIBUTES, which in the shell's convention goes by the name and attributes and does
    // not need the file to exist. A failed lookup gives -1, since 0 is a valid index.
    const bool ok = list ? pf::shell::FileIcons::instance().fileInfo(list, SYSICONINDEX | SMALLICON, &info)
                         : pf::shell::FileIcons::instance().fileInfo(
                             name, false, SYSICONINDEX | SMALLICON | USEFILEATTRIBUTES, &info);
    return ok ? info.iconIndex : -1;
}

// The one Desktop Management window of the program while it is open.
CZR_ObjectManagerWindow *&openWindow()
{
    static CZR_ObjectManagerWindow *window = nullptr;
    // Returned by reference so that showObjectManager can set and clear the pointer through the
    // call.
    return window;
}

// Returns an object only from a modal run. With a window already open, that window is brought
// forward and the other arguments, title and flags included, are ignored; a modeless open returns
// null at once.
CZRO_BaseObject *showObjectManager(QWidget *parent, CZRO_BaseObject *top, CZRO_BaseObject *select, int row,
    int tab, const QString &title, unsigned flags)
{
    if (CZR_ObjectManagerWindow *open = openWindow()) {
        if (select)
            open->SelectObject(select, true);
        if (CCtrlTab2DDlg *d = open->dialog()) {
            d->activateWindow();
            d->raise();
        }
        return nullptr;
    }
    auto *window = new CZR_ObjectManagerWindow(top);
    // Registered before Open, because a modal Open does not return until the window closes and a
    // call made meanwhile must find this window.
    openWindow() = window;
    if (flags & CZR_ObjectManagerWindow::Modal) {
        CZRO_BaseObject *chosen = window->Open(parent, select, row, tab, title, flags);
        // Cleared before the delete so that the shared pointer never refers to a destroyed window.
        openWindow() = nullptr;
        delete window;
        return chosen;
    }
    // Set before Open so that no close is missed. The comparison keeps a late close from clearing
    // the entry of another window, and deleteLater is used because the window may still be running
    // the code that called back.
    window->onClosed = [window] {
        if (openWindow() == window)
            openWindow() = nullptr;
        window->deleteLater();
    };
    window->Open(parent, select, row, tab, title, flags);
    return nullptr;
}

IconChooser &iconChooser()
{
    static IconChooser chooser;
    return chooser;
}

} // namespace

bool chooseIcon(QWidget *parent, const QString &title, CGuid *icon)
{
    // An installed chooser replaces the store's dialog completely, so it works even when there is
    // no CZR_Images store.
    if (const IconChooser &hook = iconChooser())
        return hook(parent, title, icon);
    auto *store = dynamic_cast<CZR_Images *>(CZRO_BaseObject::iconStore());
    if (!store)
        return false;
    // The store's view kept, the last group, editing allowed.
    constexpr unsigned flags = 0x02 | 0x10 | 0x40;
    return SelectImage(store, parent, &title, icon, flags);
}

void setIconChooser(IconChooser chooser)
{
    iconChooser() = std::move(chooser);
}

pf::u32 popupMenuModel(QWidget *owner, const pf::ui::Menu &menu, QPoint at)
{
    QMenu popup(owner);
    fillMenu(&popup, menu);
    QAction *chosen = popup.exec(at);
    // Dismissing the menu yields a null action and so 0, which means a command with id 0 could not
    // be told from no choice.
    return chosen ? chosen->data().toUInt() : 0;
}

// Can be called again on the same hooks, since a filled member is left as it is.
void fillContentUi(ContentUiHooks &ui)
{
    // Needs a lambda because the hook passes two coordinates where popupMenuModel takes a QPoint.
    if (!ui.popupMenu)
        ui.popupMenu = [](QWidget *owner, const pf::ui::Menu &menu, int x, int y) {
            return popupMenuModel(owner, menu, QPoint(x, y));
        };
    // Hooks a test or the program filled already stay.
    const auto fill = [](auto &hook, auto value) {
        if (!hook)
            hook = value;
    };
    fill(ui.iconIndex, iconIndex);
    fill(ui.chooseItem, chooseItem);
    fill(ui.openFile, openFile);
    fill(ui.modifyLink, runModifyLink);
    fill(ui.checkLinkAvailability, checkLinkAvailability);
    fill(ui.showObjectManager, showObjectManager);
    fill(ui.desktopWizard, runDesktopWizard);
}

namespace {
bool s_installed = false;
} // namespace

void fillInstalledContentUi(ContentUiHooks &ui)
{
    if (s_installed)
        fillContentUi(ui);
}

void installContentUi()
{
    s_installed = true;
    CZRO_BaseObject::SetDeleteWarningHandler([](const QString &label, const QString &item) {
        // A question: Yes deletes, No (the default) keeps.
        CZRO_BaseObject::DeleteWarningAnswer answer;
        CDlgDeleteWarning question(QApplication::activeWindow());
        question.m_strLabel = label;
        question.m_strItem = item;
        answer.yes = question.DoModal() == 1;
        // Read whichever button closed the question, so the check box is passed on with a No as
        // well.
        answer.dontAskAgain = question.m_bDontShowAgain;
        return answer;
    });
}
