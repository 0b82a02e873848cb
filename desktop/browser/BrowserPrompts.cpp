#include "desktop/browser/BrowserPrompts.h"

#include "desktop/browser/DlgRename.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/controls/SmallPrompts.h"
#include "platform/shell/FileIcons.h"
#include "platform/ui/ModalResponder.h"

void InstallBrowserPrompts(CShellBrowserEngine *engine)
{
    if (!engine)
        return;
    engine->setRenamePrompt([engine](QWidget *window, const pf::u8 *list, const QString &name) {
        CDlgRename dlg(window);
        dlg.setEngine(engine);
        dlg.setPidl(list);
        dlg.setName(name);
        if (pf::ui::execModal(&dlg) != QDialog::Accepted)
            return pf::shell::IdList();
        return dlg.takeNewPidl();
    });
    engine->setNewFolderPrompt([](QWidget *window, const QString &folder) {
        CDlgCreateFolder dlg(window);
        dlg.m_strParentFolder = folder;
        // An empty name makes nothing.
        if (dlg.DoModal() != 1 || dlg.m_strName.trimmed().isEmpty())
            return QString();
        return dlg.m_strName;
    });
}

void InstallBrowserIconSource(CShellBrowserEngine *engine)
{
    if (!engine)
        return;
    engine->setIconSource([](const pf::u8 *list, bool open, int) {
        pf::shell::FileInfo fi;
        const pf::u32 flags = pf::shell::shgfi::SYSICONINDEX | pf::shell::shgfi::SMALLICON
            | (open ? pf::shell::shgfi::OPENICON : 0);
        return pf::shell::FileIcons::instance().fileInfo(list, flags, &fi) ? fi.iconIndex : -1;
    });
}
