#pragma once
// The desktop program's application object: start-up, the single instance
// and the requests of other processes, the load and save sequences over the
// open desktop (its session), idle work, command routing, window placement
// and the way out.
//
// One object exists per program (instance()). It owns the main frame, the
// session (the open file, working copy, lock, container and autosave) and the
// document (the Desktop Manager's side, given by the caller or an empty
// desktop). Everything runs on the user-interface thread;
// re-entry through nested event loops is guarded by the busy flag and the
// re-entrancy counter. Messages go through pf::ui (tests answer them).

#include "desktop/app/DesktopAppEnvironment.h"
#include "desktop/app/DesktopCommandLine.h"
#include "desktop/app/DesktopProgressMonitor.h"
#include "desktop/app/DesktopSession.h"
#include "desktop/app/DesktopWindowPlacement.h"
#include "desktop/app/EmptyDesktopDocument.h"
#include "desktop/app/PortableEnvironment.h"
#include "desktop/app/SystemIntegration.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/file/DesktopPassword.h"
#include "desktop/file/DesktopStreamMask.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/wizard/StartWizard.h"
#include "interfaces/PreviewerInterfaces.h"
#include "platform/com/Module.h"
#include "platform/core/Types.h"
#include "platform/fs/FileLock.h"
#include "strings/VrDesktop.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

class CDesktopPrompts;
class CProgressSink;
class CDlgProgress;
class CZR_MainFrame;
class ContentServices;
class IDesktopDocument;
class QTimer;

namespace pf {
class Archive;
namespace ui {
class Menu;
}
class Profile;
namespace ipc {
class InstanceManager;
}
} // namespace pf

class CDesktopApp : public QObject, public DesktopServices, private IDesktopSessionHost
{
    Q_OBJECT
public:
    // Stream-mask bits of the three application streams and all parts.
    static constexpr pf::u32 maskApplication = streammask::Application;
    static constexpr pf::u32 maskNameSpace = streammask::NameSpace;
    static constexpr pf::u32 maskDesktop = streammask::Desktop;
    static constexpr pf::u32 maskAll = streammask::All;

    // The arguments after the program's name. Without a document the desktop
    // is an empty one.
    explicit CDesktopApp(const QStringList &arguments = {}, std::unique_ptr<IDesktopDocument> document = {},
        DesktopAppEnvironment environment = {});
    ~CDesktopApp() override;

    static CDesktopApp *instance();
    // The whole life of the program; returns its exit code.
    static int run(int argc, char **argv, DesktopAppEnvironment environment = {});

    bool InitInstance();
    int ExitInstance();
    bool OnIdle(int count);
    bool RouteCommand(int id, int code);
    bool PrepareToClose(bool forced);
    bool ConfirmOpenWindows();
    bool CloseDesktop(bool forced);
    void SetBusy(bool busy) override;
    bool IsBusy() const { return m_bBusy; }
    void MarkIdleCheck();
    int GetLastFileError(bool clear);
    bool IsFirstStart();
    void BringMainFrameOnTop();
    void FinishStartup();

    // Requests of other processes (the instance manager's messages).
    void OnProcessParam(qint64 wParam);
    void OnDesktopAddUrl();
    void OnLinksAddUrl(int kind);
    pf::ipc::InstanceManager *instanceManager() const { return m_instance.get(); }

    bool ReadPasswordFlag(const QString &path);
    // *newFile and *templatePath in and out (the template starts as the
    // templates folder); false on cancel.
    bool RunNewDesktopDialog(QString *newFile, QString *templatePath, QWidget *parent);
    // What the start wizard sees of the application (StartWizardSite.h).
    class StartWizardSite;
    const StartWizardSite &startWizardSite() const { return *m_wizardSite; }

    // The main window's placement.
    CDesktopWindowPlacement &placement() { return m_placement; }

    // Settings locations.
    QString GetDataFolder() const;
    // The archive viewer's views ("VRAViews.zrv" in the data folder), set at
    // start-up.
    const QString &viewsFile() const { return m_strViewsFile; }
    void SetTemplatesPath(const QString &path);

    // Opening and loading.
    int CheckDesktopFile(const QString &path, pf::u32 *mask, bool show)
    {
        return m_session.CheckDesktopFile(path, mask, show);
    }
    bool OpenDesktopFile(
        const QString &path, bool interactive, bool readOnlyAccepted, bool normalOpen, bool startup)
    {
        return m_session.OpenDesktopFile(path, interactive, readOnlyAccepted, normalOpen, startup);
    }
    bool ReopenDesktopFile(const QString &path, bool show, bool readOnlyAccepted, const QString &note)
    {
        return m_session.ReopenDesktopFile(path, show, readOnlyAccepted, note);
    }
    int ReadApplicationSettings(const QString &path, bool streamIntact)
    {
        return m_session.ReadApplicationSettings(path, streamIntact);
    }
    // The Open Desktop command: a file dialog, then that file opened.
    bool OnOpenDesktop();
    // The chosen desktop file, or an empty text; the current folder when no
    // folder is given.
    QString ChooseDesktopFile(const QString &initialFolder = {});
    void OpenRecentDesktop(int index);
    // Fills `bar` with one item per recent desktop, ids from `firstId` (at
    // most up to `lastId`); "No Desktops" when there is none.
    bool BuildRecentDesktopsMenu(pf::ui::Menu *bar, pf::u32 firstId, pf::u32 lastId);
    bool RemoveFromRecentList(const QString &path) override;
    QStringList recentFiles() const;
    // The start wizard: false when the user cancelled it (which ends the
    // start). The reason flags are the wizard's (1 the password failed).
    bool ChooseStartDesktop(
        bool checkStreams, int reasonFlags, const QString &reasonText, const QString &proposed = {});
    void addToRecentList(const QString &path) override;

    // A message box over the splash, the progress window or the main window;
    // an empty caption is the program's.
    int showMessage(const QString &text, const QString &caption, unsigned style);

    // Saving.
    bool SaveDesktopFile(const QString &target, bool all, bool noReopen)
    {
        return m_session.SaveDesktopFile(target, all, noReopen);
    }
    bool SaveDesktopAs() { return m_session.SaveDesktopAs(); }
    bool SaveDesktopIfModified(int occasion) { return m_session.SaveDesktopIfModified(occasion); }
    // Gives a desktop's content objects the program's state: whether a
    // desktop is being read, the modal scope of their windows, the save.
    void bindContent(ContentServices &content);
    void SetAutosave(int mode, int minutes) { m_session.SetAutosave(mode, minutes); }
    bool NewDesktop(bool atStartup) { return m_session.NewDesktop(atStartup); }

    // The password record (asks through the Desktop Password dialog).
    int CheckDesktopPassword(const QString &path) override;
    // A file older than 1.5 or without "VR Data" gets the links library's
    // data through the import wizard: 0, -10 cancelled, -11 failed, -13
    // read-only (message shown), or the check code of the file. The file is
    // changed only by a finished conversion; otherwise it stays as it was.
    int IntegrateLinksData(const QString &path) override;
    // The program runs in one of its portable modes.
    bool isPortableMode() const override { return m_bPortable; }
    // NetworkManager's connections on the system bus.
    std::shared_ptr<pf::net::NetworkConnections> networkConnections() const override;
    const CPortableEnvironment &portableEnvironment() const { return m_portable; }
    bool CheckKeyContainer();
    DesktopPasswordState &passwordState() { return m_session.password(); }

    // The window placement's record in the application stream.
    void Serialize(pf::Archive &archive);

    // State seen by the frame and by tests.
    CZR_MainFrame *mainFrame() const override;
    IDesktopDocument *document() const { return m_document.get(); }
    const CDesktopCommandLine &commandLine() const { return m_commandLine; }
    CDesktopSession &session() { return m_session; }
    bool isClosed() const { return m_bClosed; }
    bool isCloseConfirmed() const { return m_bCloseConfirmed; }
    pf::Profile &profile() const override;

    const DesktopAppEnvironment &environment() const { return m_env; }
    // What the Desktop Manager and its managers reach the user through: the
    // program's prompts and the progress window of the load or save under
    // way (or null).
    pf::IUserPrompts &prompts() const override;
    pf::shell::IVerbHandler *verbHandler() const override { return m_env.verbs; }
    CProgressSink *progressSink() const override;
    CDesktopFileStorage *desktopContainer() const override;

signals:
    void desktopShown();

private:
    // The helpers of the application's own steps (DesktopAppGroups_p.h):
    // the single instance and other processes' requests, where the settings
    // live and what they hold, the steps of the start.
    class InstanceRequests;
    class SettingsSetup;
    class Startup;
    void updateTitle() override;
    void saveStep(const char *step) override;
    // The rest of what the session asks of the application.
    IDesktopDocument &sessionDocument() override { return *m_document; }

    // The previewer library, loaded at construction (its class registers
    // with it) and kept until every previewer of the desktop is gone: first
    // of the members, so the last to go.
    pf::Module m_viewLibrary;
    GetPreviewerInstanceFunction m_getPreviewerInstance = nullptr;
    CDesktopCommandLine m_commandLine;
    CSystemIntegration m_integration;
    CPortableEnvironment m_portable;
    QStringList m_arguments;
    QPointer<CZR_MainFrame> m_pMainFrame;
    // Before the document, so it outlives it: the managers ask for the
    // prompts while they are destroyed.
    std::unique_ptr<CDesktopPrompts> m_prompts;
    std::unique_ptr<IDesktopDocument> m_document;
    bool m_bDocumentGiven = false;
    bool m_bDesktopShown = false;
    QString m_strDataFolder;
    QString m_strViewsFile;
    bool m_bClosed = false;
    bool m_bCloseConfirmed = false;
    bool m_bBusy = false;
    QString m_strTemplatesPath;
    bool m_bStarting = false;
    bool m_bCloseCheckDone = false;
    int m_nFirstStart = -1;
    bool m_bIdleCheckPending = false;
    bool m_bTipPending = true;
    bool m_bFirstStartWizardsOffered = false;

    // From the command line or the portable .ini file.
    bool m_bPortable = false;

    DesktopAppEnvironment m_env;
    // Before the session, which loads and saves the placement, shows its
    // progress and takes the new desktop the wizard set up.
    std::unique_ptr<StartWizardSite> m_wizardSite;
    CDesktopWindowPlacement m_placement;
    CDesktopProgressMonitor m_monitor;
    CDesktopSession m_session;
    std::unique_ptr<pf::ipc::InstanceManager> m_instance;
    std::unique_ptr<InstanceRequests> m_instanceRequests;
    std::unique_ptr<SettingsSetup> m_settingsSetup;
    std::unique_ptr<Startup> m_startup;
    bool m_bWizardMustShow = false;
    QString m_strStartWizardFile;
    bool m_bAddUrlRunning = false;
    // Add-URL requests that came while one was being handled, in order.
    std::deque<std::function<void()>> m_addUrlQueue;
    void runAddUrlQueue();
};
