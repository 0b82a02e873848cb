// Writes the desktop file a first start offers the user ("Standard.zrd" in
// "Velunor Data" beside the program): a new desktop saved by the program's
// own save sequence, with its default content ("Private" / "System" /
// "Home"). Run by the build; it works in a private home folder, shows no
// window and answers every question itself; the links library's tree is in
// it, as every desktop the program saves has it. With --aliases it writes the
// alias file a first start copies ("Aliases/Aliases.zra"): the Alias
// Manager's own file with no aliases and its default options.
//
//   make_standard_desktop <file>
//   make_standard_desktop --aliases <file>

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopAppEnvironment.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/controls/MessageDialogBase.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/objects/DesktopServices.h"
#include "platform/com/RegisterServer.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageBoxPrompts.h"
#include "platform/ui/ModalResponder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The Alias Manager writes the alias file alone: it asks through the
// program's message boxes, which the build step answers itself.
class AliasFileServices final : public DesktopServices
{
public:
    pf::IUserPrompts &prompts() const override { return m_prompts; }
    CProgressSink *progressSink() const override { return nullptr; }

private:
    mutable pf::ui::MessageBoxPrompts m_prompts;
};

} // namespace

int main(int argc, char **argv)
{
    const bool aliases = argc == 3 && QByteArray(argv[1]) == "--aliases";
    if (argc != 2 && !aliases) {
        std::fprintf(stderr, "usage: make_standard_desktop [--aliases] <file>\n");
        return 2;
    }
    // The program's settings go to a folder of its own, never the builder's.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    const QByteArray root = home.path().toLocal8Bit();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A runtime folder is the user's alone (Qt warns otherwise).
    QDir().mkpath(QString::fromLocal8Bit(root + "/runtime"));
    QFile::setPermissions(QString::fromLocal8Bit(root + "/runtime"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QApplication app(argc, argv);
    const QString target = QFileInfo(QString::fromLocal8Bit(argv[argc - 1])).absoluteFilePath();
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::remove(target);
    using namespace pf::ui;
    ModalResponderScope answers([](const ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::Dialog)
            return dynamic_cast<MessageDialogBase *>(r.dialog) ? MessageDialogBase::IDC_NO
                                                               : int(QDialog::Rejected);
        const unsigned buttons = r.style & MB_TYPEMASK;
        return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
    });
    if (aliases) {
        const AliasFileServices services;
        auto *manager = new CZRO_AliasManager(services);
        manager->Init(nullptr);
        manager->SetFilePath(target);
        manager->SetModified();
        const int result = manager->LoadSaveFile(false);
        CZRO_BaseObject::deleteOwned(manager);
        if (result != CZRO_AliasManager::FileOk || !QFileInfo(target).isFile()) {
            std::fprintf(stderr, "make_standard_desktop: %s was not written\n", argv[2]);
            return 1;
        }
        return 0;
    }

    DesktopAppEnvironment env;
    env.documentFactory = CDesktopManagerDocument::programFactory();
    env.splashAllowed = false;
    env.instanceChannel = QStringLiteral("-");
    env.startWizardRunner = [](CStartWizard &, const QString &, int, const QString &) { return true; };
    env.defaultBrowserQuestion = [](bool *) { return 2; };
    // A build step: it writes the desktop and registers nothing (nor starts
    // update-mime-database, which a sanitized build's thread checker aborts).
    env.systemIntegration = false;
    // The links library runs inside this desktop as in the program's, so
    // the file holds its (empty) tree: a first start offers no conversion.
    if (pf::failed(pf::com::registerServer(u"VrLink.dll", pf::com::RegisterMode::Register))) {
        std::fprintf(stderr, "make_standard_desktop: the links library does not register\n");
        return 1;
    }
    bool saved = false;
    {
        CDesktopApp desktop({}, {}, env);
        if (desktop.InitInstance()) {
            // The reset before a new desktop gives the second cell to the
            // second panel; the file the user starts with shows one panel's
            // tree over the same panel's list, so the tree leads the list.
            if (auto *document = dynamic_cast<CDesktopManagerDocument *>(desktop.document()))
                if (CZRO_DesktopManager *manager = document->manager()) {
                    manager->paneLayout().paneTable().SetNewDefaults();
                    manager->ApplyPaneLayout();
                    // The archives the archive library opens show as folders
                    // (".cab" has no folder class here; ".lha" and ".lzh"
                    // are taken out whenever a desktop loads).
                    if (CShellBrowserEngine *engine = document->engine())
                        for (int code : { 1, 3, 6, 7, 8, 9, 10 })
                            engine->archives().SetExtensionEnabled(code, true, false);
                }
            // The window of a first start fills the user's screen: the
            // unshown frame of this build step leaves no place of its own.
            desktop.placement().SetDefaultWindowRect();
            saved = desktop.SaveDesktopFile(target, true, true);
        }
        desktop.CloseDesktop(true);
    }
    if (!saved || !QFileInfo(target).isFile()) {
        std::fprintf(stderr, "make_standard_desktop: %s was not written\n", argv[1]);
        return 1;
    }
    return 0;
}
