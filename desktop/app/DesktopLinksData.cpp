// The application's side of the links library's data in a desktop file: a
// file without it is given it once through the import wizard, converted in
// the file's storage in memory and written only after a good conversion.

#include "desktop/app/DesktopApp.h"

#include "desktop/app/DesktopApp_p.h"
#include "desktop/app/IDesktopDocument.h"
#include "desktop/app/SplashWindow.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/content/import/ZR_LinksImportContext.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/file/DesktopFileStorage.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Module.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/LinksImport.h"
#include "strings/VrDesktop.h"

#include <QFileInfo>

using namespace pf;

namespace {

const QString kDataStream = QStringLiteral("VR Data");
const QString kIconStorage = QStringLiteral("VR Icons");

bool hasDataStream(IStorage *root)
{
    ComPtr<IStream> stream;
    return succeeded(root->OpenStream(kDataStream, STGM_READ | STGM_SHARE_EXCLUSIVE, stream.put()));
}

} // namespace

int CDesktopApp::IntegrateLinksData(const QString &path)
{
    if (path.isEmpty())
        return -6;
    if (!QFileInfo(path).isFile())
        return -1;
    try {
        const bool readOnly = CDesktopSession::isReadOnlyFile(path);
        HResult r = S_OK;
        ComPtr<CDesktopFileStorage> container;
        {
            desktopapp::WaitCursor wait;
            container = CDesktopFileStorage::OpenFile(path, false, readOnly, &r);
        }
        if (!container)
            return CDesktopSession::openErrorCode(r);
        if (const int code = container->CheckVersion())
            return code;
        const bool current = (u32(container->major()) << 16 | u32(container->minor())) >= 0x10005;
        if (current && hasDataStream(container.get()))
            return 0;
        // Only a links library that runs inside the desktop (its root in
        // the namespace) has its tree in the file; a library named by the
        // environment converts whenever it is there.
        const QString library
            = m_env.linksLibrary.isEmpty() ? QStringLiteral("VrLink.dll") : m_env.linksLibrary;
        const bool inside = m_env.linksLibrary.isEmpty()
            ? m_document && m_document->HasLinksLibrary()
            : QFileInfo(Module::programFolder() + QLatin1Char('/') + Module::fileNameFor(library)).isFile();
        if (!inside) {
            qCInfo(lcDesktopApp, "%s has no links data; the links library is not installed",
                qUtf8Printable(path));
            return 0;
        }
        if (readOnly) {
            CDlgWarningQuestion dlg(
                CSplashWindow::current() ? static_cast<QWidget *>(CSplashWindow::current()) : mainFrame());
            dlg.m_strMessage = pf::loadString(IDS_VRC_DESKTOP_READ_ONLY).replace(QLatin1String("%s"), path);
            dlg.SetOptions(true, true, IDS_VELUNOR_DESKTOP_ERROR);
            dlg.DoModal();
            return -13;
        }
        // Stale parts go first, in memory only: nothing reaches the file
        // unless the conversion succeeds.
        container->DestroyElement(kDataStream);
        container->DestroyElement(kIconStorage);
        CZR_LinksImportContext::Application application;
        application.parent
            = CSplashWindow::current() ? static_cast<QWidget *>(CSplashWindow::current()) : mainFrame();
        application.showSplash = [](bool show) {
            if (CSplashWindow *splash = CSplashWindow::current())
                splash->setVisible(show);
        };
        m_session.enter();
        const pf::ComPtr<CZR_LinksImportContext> context(new CZR_LinksImportContext(std::move(application)));
        context->m_strLibrary = library;
        int result = context->RunWizard(container.get(), isPortableMode());
        m_session.leave();
        if (result == 0) {
            const HResult written = container->Commit(0);
            if (failed(written)) {
                qCWarning(lcDesktopApp, "the converted desktop file %s was not written (0x%08X)",
                    qUtf8Printable(path), unsigned(written));
                container->Revert();
                result = CZR_LinksImportContext::kFailed;
            }
        } else {
            container->Revert();
        }
        return result;
    } catch (const std::exception &e) {
        qCWarning(lcDesktopApp) << "integrating the links data of" << path << "failed:" << e.what();
        return -5;
    }
}
