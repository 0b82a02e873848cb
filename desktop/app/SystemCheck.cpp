/*
 * Checks at start-up whether the program can run here: the Qt libraries must be recent enough and
 * the required sibling classes must really be creatable. The constructor fills a table of classes;
 * the parameterless Run writes each one's state into it, gathers versions and folds them into one
 * verdict. The three-argument Run adds the dialog, which is given the object itself and so needs
 * those fields filled first. RunSystemCheck wraps this in a temporary object.
 */
#include "desktop/app/SystemCheck.h"

#include "desktop/app/DlgSystemCheck.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IUnknown.h"
#include "platform/com/Module.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/ShellIids.h"
#include "platform/ui/strings/StringTable.h"
#include "platform/web/WebView.h"
#include "strings/VrDesktop.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QSysInfo>
#include <QVersionNumber>

namespace {

const QVersionNumber requiredQt(6, 4);

// The minor number is padded to two digits, so 6.4 reads "6.04" and 6.10 reads "6.10"; the patch
// number is left out. The text is for display, comparisons use the QVersionNumber values.
QString versionText(const QVersionNumber &v)
{
    return QStringLiteral("%1.%2").arg(v.majorVersion()).arg(v.minorVersion(), 2, 10, QLatin1Char('0'));
}

} // namespace

CSystemCheck::State IsComObjectAvailable(const QString &library, const pf::Guid &clsid, const pf::Guid &iid)
{
    // An empty library name skips both the file test and the load, so the class registry alone
    // decides.
    if (!library.isEmpty()) {
        const QString file
            = pf::Module::programFolder() + QLatin1Char('/') + pf::Module::fileNameFor(library);
        if (!QFileInfo::exists(file))
            return CSystemCheck::State::NotInstalled;
    }
    pf::Module module;
    if (!library.isEmpty() && !module.load(library))
        return CSystemCheck::State::Failed;
    if (iid == IID_IPreviewer && !module.symbol("GetPreviewerInstance"))
        return CSystemCheck::State::Failed;
    void *object = nullptr;
    const pf::HResult hr = pf::com::ClassRegistry::instance().createInstance(clsid, nullptr, iid, &object);
    if (pf::failed(hr) || !object)
        return CSystemCheck::State::Failed;
    // The object was made only as proof: the temporary pointer takes over its reference and gives
    // it up at the end of this statement.
    pf::ComPtr<pf::IUnknown>::adopt(static_cast<pf::IUnknown *>(object));
    return CSystemCheck::State::Available;
}

CSystemCheck::CSystemCheck()
{
    m_extensions = {
        { pf::loadString(IDS_SYSTEM_CHECK_VELUNOR_VIEW), QStringLiteral("VrView.dll"), CLSID_Previewer,
            IID_IPreviewer, true },
        { pf::loadString(IDS_SYSTEM_CHECK_VELUNOR_BOOKMARK), QStringLiteral("VrLink.dll"),
            pf::shell::CLSID_LinksRoot, pf::IID_IUnknown, true },
        { pf::loadString(IDS_SYSTEM_CHECK_VELUNOR_ARCHIVE), QStringLiteral("VrArchive.dll"),
            pf::shell::CLSID_ZipFolder, pf::shell::IID_IShellFolder, false },
    };
}

bool CSystemCheck::Run()
{
    // Every version question of the system profile passes on Linux; what is
    // shown is the distribution and the Qt libraries.
    m_strSystem = QSysInfo::prettyProductName() + QLatin1Char('\n') + QSysInfo::kernelType()
        + QLatin1Char(' ') + QSysInfo::kernelVersion();
    const QVersionNumber qt = QLibraryInfo::version();
    m_libraries.clear();
    m_libraries << Library { QStringLiteral("Qt"), versionText(qt), versionText(requiredQt),
        qt >= requiredQt };
    // Text that holds no version parses to a null version number, which compares below 6.4 and so
    // fails the check.
    const QVersionNumber engine = QVersionNumber::fromString(pf::web::engineVersionNumber());
    m_libraries << Library { QStringLiteral("Qt WebEngine"), versionText(engine), versionText(requiredQt),
        engine >= requiredQt };
    m_strBrowser = QStringLiteral("Qt WebEngine (Required %1 or greater)").arg(versionText(requiredQt));
    bool result = true;
    for (const Library &l : m_libraries)
        result = result && l.sufficient;
    for (Extension &e : m_extensions) {
        // No early exit after a failure, so every entry gets a fresh state for the dialog.
        e.state = IsComObjectAvailable(e.library, e.clsid, e.iid);
        if (e.required && e.state != State::Available)
            result = false;
    }
    m_bResult = result;
    return result;
}

bool CSystemCheck::Run(bool showAlways, bool showOnFailure, QWidget *owner)
{
    const bool result = Run();
    // With (false, true) a passing check stays silent; the dialog's outcome does not alter the
    // returned verdict.
    if (showAlways || (!result && showOnFailure)) {
        CDlgSystemCheck dialog(*this, owner);
        dialog.DoModal();
    }
    return result;
}

bool RunSystemCheck(bool showAlways, bool showOnFailure, QWidget *owner)
{
    CSystemCheck check;
    return check.Run(showAlways, showOnFailure, owner);
}
