// The desktop's search pages: each page's window is a search frame whose
// pane lists the panel's cabinets and drops the engine's folder chooser
// under its "Start Search In" fields.

#include "desktop/app/SearchPages.h"

#include "desktop/app/DesktopApp.h"

#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/panels/PanelCommandHost.h"
#include "desktop/panels/PanelOwner.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/pidl/PidlHelpers.h"
#include "desktop/search/ui/SearchFrame.h"
#include "desktop/search/ui/SearchTasksPane.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>

namespace {

// A search page's window: the frame with its pane, the panel's cabinets in
// its combo and the engine's folder chooser under its folder fields.
CZR_Panel::SearchPageWindow makeSearchPage(CSearchPage *page, QWidget *parent, int kind, const QString &text)
{
    auto *frame = new CWnd_SearchFrame(page, parent);
    frame->hide();
    auto *app = dynamic_cast<CZR_PanelApp *>(page->host());
    IPanelCommandHost *host = app && app->owner() ? app->owner()->commandHost() : nullptr;
    frame->pane()->setCabinets([host] {
        std::vector<std::pair<pf::Guid, QString>> list;
        if (CZRO_CabinetManager *cabinets = host ? host->cabinets() : nullptr)
            for (CZRO_BaseObject *cabinet : cabinets->children())
                if (cabinet->GetTypeCode() == ObjectType::Cabinet)
                    list.emplace_back(cabinet->objectGuid().toGuid(), cabinet->GetDisplayName());
        return list;
    });
    CShellBrowserEngine *engine = app ? app->engine() : nullptr;
    if (engine) {
        const pf::shell::IdList &root = engine->StartFolderPidl();
        QString name;
        if (!root.isNull())
            name = GetPidlName(root.data(), 0);
        frame->pane()->setRootFolder(root, name);
        frame->pane()->setFolderChooser(
            [engine](QWidget *field, int kind, pf::shell::IdList *folder, QString *displayName) {
                const QRect r(field->mapToGlobal(QPoint(0, 0)), field->size());
                const QRectLike rect { r.left(), r.top(), r.right() + 1, r.bottom() + 1 };
                const pf::shell::IdList &root = engine->StartFolderPidl();
                pf::shell::IdList chosen;
                if (pf::failed(engine->ShowFolderDropDown(
                        root.data(), root.data(), field, rect, 270, kind == 2 ? 16 : 8, &chosen))
                    || chosen.isNull())
                    return false;
                *folder = chosen;
                *displayName = GetPidlName(chosen.data(), 0);
                return true;
            });
    }
    frame->start(kind, text);
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView);
    QPointer<CWnd_SearchFrame> guard(frame);
    // The frame may be the one asking to close (its Close button).
    return { frame, QVariant::fromValue(icon), QVariant::fromValue(icon), [guard] {
                if (guard)
                    guard->deleteLater();
            } };
}

} // namespace

void InstallSearchPages()
{
    CZR_Panel::setSearchPageMaker(makeSearchPage);
    // No autosave and no other command while a search runs.
    CWnd_SearchFrame::setBusyHook([](bool busy) {
        if (CDesktopApp *app = CDesktopApp::instance())
            app->SetBusy(busy);
    });
}
