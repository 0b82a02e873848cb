#include "desktop/content/ui/ContentUi.h"

#include "desktop/content/ContentServices.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/controls/FileDialogEx.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/pidl/PidlHelpers.h"
#include "platform/shell/FileIcons.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "strings/VrDesktop.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QMenu>

namespace {

void fillMenu(QMenu *into, const pf::ui::Menu &menu)
{
    for (int i = 0; i < menu.count(); ++i) {
        const pf::ui::Menu::Item *item = menu.itemAt(i);
        if (item->isSeparator()) {
            into->addSeparator();
            continue;
        }
        QString text = item->text;
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
        if (item->subMenu) {
            fillMenu(into->addMenu(text), *item->subMenu);
            continue;
        }
        QAction *a = into->addAction(text);
        a->setData(item->id);
        a->setEnabled(!(item->flags & (pf::ui::mf::GRAYED | pf::ui::mf::DISABLED)));
        a->setCheckable(item->flags & pf::ui::mf::CHECKED);
        a->setChecked(item->flags & pf::ui::mf::CHECKED);
        if (item->isDefault) {
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
        }
    }
}

// The folder chooser; until the file browser brings its own it is the
// program's file dialog in folder mode.
IdList chooseItem(QWidget *anchor, const pf::u8 *start, bool files)
{
    // Deferred: the folder chooser over the namespace tree (pf::shell::browseForFolder, the file browser).
    CFileDialogEx dialog(true, {}, start ? GetPidlPath(start) : QString(), 0, {}, anchor);
    if (!files) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    }
    if (dialog.DoModal() != 1)
        return {};
    return PidlFromPath(dialog.GetPathName());
}

QString openFile(QWidget *window, const QString &start)
{
    CFileDialogEx dialog(true, {}, start, CFileDialogEx::OFN_FILEMUSTEXIST,
        pf::StringTable::text(IDS_ANY_FILE_FILTER), window);
    return dialog.DoModal() == 1 ? dialog.GetPathName() : QString();
}

int iconIndex(const pf::u8 *list, const QString &name)
{
    pf::shell::FileInfo info;
    using namespace pf::shell::shgfi;
    const bool ok = list ? pf::shell::FileIcons::instance().fileInfo(list, SYSICONINDEX | SMALLICON, &info)
                         : pf::shell::FileIcons::instance().fileInfo(
                             name, false, SYSICONINDEX | SMALLICON | USEFILEATTRIBUTES, &info);
    return ok ? info.iconIndex : -1;
}

} // namespace

pf::u32 popupMenuModel(QWidget *owner, const pf::ui::Menu &menu, QPoint at)
{
    QMenu popup(owner);
    fillMenu(&popup, menu);
    QAction *chosen = popup.exec(at);
    return chosen ? chosen->data().toUInt() : 0;
}

void installContentUi()
{
    ContentServices &s = contentServices();
    ContentUiHooks &ui = s.ui;
    if (!ui.popupMenu)
        ui.popupMenu = [](QWidget *owner, const pf::ui::Menu &menu, int x, int y) {
            return popupMenuModel(owner, menu, QPoint(x, y));
        };
    if (!ui.iconIndex)
        ui.iconIndex = iconIndex;
    if (!ui.chooseItem)
        ui.chooseItem = chooseItem;
    if (!ui.openFile)
        ui.openFile = openFile;
    // Deferred: the Modify Link dialog (ui.modifyLink) comes with the link dialogs.
    if (!s.warn)
        s.warn = [](QWidget *window, const QString &text, const QString &title) {
            pf::ui::messageBox(window, text, title, pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
        };
    CZRO_BaseObject::SetDeleteWarningHandler([](const QString &label, const QString &item) {
        CZRO_BaseObject::DeleteWarningAnswer answer;
        CDlgWarningQuestion question(QApplication::activeWindow());
        question.m_strMessage = label + QLatin1Char('\n') + item;
        question.SetOptions(false, false, IDS_VELUNOR_DESKTOP_WARNING);
        answer.yes = question.DoModal() == CDlgWarningQuestion::IDOK;
        answer.dontAskAgain = answer.yes && question.m_bDontShow;
        return answer;
    });
}
