#pragma once
// The Desktop Manager as the document the application loads and saves: each
// bit of the stream mask goes to the manager's stream routine for it, and
// the resets of a load to the manager's clear and reset operations. A load
// of the cabinets starts from an empty Duzeved Oruzoza (its record merges
// cabinets by GUID, so an old cabinet would otherwise stay); a load of the
// icon store gives the built-in icons their ids and the reserved images
// their place beside the images read.

#include "desktop/app/EmptyDesktopDocument.h"
#include "desktop/app/IDesktopRequests.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "platform/com/ComPtr.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class CPaneDragLoop;
class CWebRecorderBinding;
class IRecordingAccess;
class CDesktopApp;
class CDesktopSplitterWindow;
class CDesktopCommandUi;
class DesktopServices;
struct DesktopCommandHooks;
class CDesktopKeyFilter;
class CShellBrowserEngine;
class CZRO_DesktopManager;
class CZR_MainFrame;
class QWidget;

class CDesktopManagerDocument : public IDesktopDocument, public IDesktopRequests
{
public:
    // Creates the manager with its managers and two panels, reaching the
    // user through the services (the application's in the program; not
    // owned, outliving the document); throws std::runtime_error when that
    // fails.
    CDesktopManagerDocument(CDesktopApp *app, QWidget *frame, const DesktopServices &services);
    // The same for a manager the caller makes (one of its own kind) with the
    // program's command hooks.
    using ManagerMaker
        = std::function<std::unique_ptr<CZRO_DesktopManager>(const DesktopCommandHooks &hooks)>;
    CDesktopManagerDocument(CDesktopApp *app, QWidget *frame, const ManagerMaker &make);
    // The same for a manager made by the caller with hooks of its own.
    CDesktopManagerDocument(std::unique_ptr<CZRO_DesktopManager> manager, QWidget *frame);
    ~CDesktopManagerDocument() override;

    CZRO_DesktopManager *manager() const { return m_manager.get(); }
    ContentServices *content() override;
    CShellBrowserEngine *engine() const { return m_engine.get(); }
    // Whether a context menu is tracked (the frame's menu notice).
    bool contextMenuOpen() const { return m_contextMenus > 0; }

    int StreamData(pf::u32 bit, pf::IStorage *root, bool loading, bool verify) override;
    void ResetData(pf::u32 bit) override;
    void ResetDesktop() override;
    void ResetDesktopSettings(bool keepLayout) override;
    bool PrepareCloseCleanup() override;
    void RunCloseCleanup(CProgressSink *window) override;
    bool ResetToEmptyDesktop() override;
    void SerializeDesktop(pf::Archive &archive) override;
    void SerializeNameSpace(pf::Archive &archive) override;
    void ResetNameSpace() override;
    bool IsDesktopModified() const override;
    QByteArray ViewRecord() const override;
    // Every part was written: nothing counts as changed any more.
    void OnDesktopSaved() override;
    pf::HResult SaveLinksData(pf::IStorage *root, bool force) override;
    bool HasLinksLibrary() const override;
    void RunFirstStartWizards() override;
    // Managers made fresh for a desktop start marked changed.
    void OnDesktopLoaded() override { OnDesktopSaved(); }
    void CommitPendingEdits() override { }
    void FocusActivePane() override;
    bool IsObjectManagerOpen() const override;
    bool HasQueuedEngineWork() const override { return m_engine && m_engine->watch().isBusy(); }
    void CloseObjectManager() override;
    QString CommandText(unsigned id) const override;
    void OnActivateApp(bool active) override;
    bool LoadChangedData() const override { return false; }
    void ClearLoadChangedData() override { }
    bool AskBeforeSaving() const override { return true; }
    bool OnCommand(int id, int code) override;
    // The Desktop Manager's idle step: the next retired previewer closes when ready.
    bool OnIdle(int count) override;
    void RefreshAfterLoad() override;
    void OnDesktopReady(CZR_MainFrame *frame) override;
    void OnApplicationClosing() override;
    bool UpdateFrameTitle() override;

    // Requests of other processes, taken by the Desktop Manager and its
    // active panel.
    void OpenRequestedPath(const QString &path, bool external) override;
    void ImportExchangeFile(const QString &path) override;
    void AddLink(const QString &address, const QString &title, const QString &script,
        const QString &extraText, bool openProperties) override;
    void AddLinksItem(int kind, const QString &title, const QString &address, const QString &pageAddress,
        QWidget *owner) override;

    // The maker of the program's document, for DesktopAppEnvironment.
    static std::function<std::unique_ptr<IDesktopDocument>(CDesktopApp *app, CZR_MainFrame *frame)>
    programFactory();

private:
    class EngineHost;
    CDesktopManagerDocument(std::unique_ptr<CDesktopCommandUi> ui, QWidget *frame, const ManagerMaker &make);
    void createEngine(QWidget *frame);

    // The program's windows the manager's commands reach (made before the
    // manager, which it outlives); none for a manager made by the caller.
    std::unique_ptr<CDesktopCommandUi> m_commandUi;

    // The shell-namespace engine, made before the Desktop Manager, which
    // gets it; one reference held here.
    pf::ComPtr<CShellBrowserEngine> m_engine;
    std::unique_ptr<EngineHost> m_engineHost;
    std::unique_ptr<CZRO_DesktopManager> m_manager;
    std::unique_ptr<CWebRecorderBinding> m_recorderBinding;
    std::unique_ptr<IRecordingAccess> m_recordingAccess;
    // Forgets the frame's status bar when it goes first.
    QMetaObject::Connection m_statusBarGone;
    QPointer<CDesktopSplitterWindow> m_desktopView;
    QPointer<CDesktopKeyFilter> m_keyFilter;
    std::unique_ptr<CPaneDragLoop> m_paneDrags;
    int m_contextMenus = 0;
    // A page sent while the desktop still starts waits for an active panel.
    QObject m_requestContext;
    int m_linkWaits = 0;
    bool m_addingLinksItem = false;
};
