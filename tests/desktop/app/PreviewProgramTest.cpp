// The preview pane of the real program with the real previewer library: a
// picture chosen in a folder list follows the viewer's own commands (zoom,
// rotation, fit) and writes the main window's status bar, a text file
// follows, an archive gets the frame's centred message; what the viewers
// keep is there again after the program ends and starts anew; a previewer
// handed back while its page still loads is closed by the program's idle
// work.

#include "tests/support/GTestQt.h"

#include "tests/desktop/app/ProgramFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WaitFor.h"

#include "commands/CommandIds.h"
#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/StatusBarParts.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ui/CtrlBrowserTree.h"
#include "desktop/browser/ui/FolderPanelView.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/manager/PreviewerManager.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/web/ZRO_PopupManager.h"
#include "desktop/web/browser/SiteIconLoader.h"
#include "desktop/web/browser/WebViewInterfaces.h"
#include "desktop/web/ui/BrowserWindowList.h"
#include "desktop/web/ui/PopupPages.h"
#include "desktop/web/ui/WB_MainFrame.h"
#include "desktop/web/ui/WB_View.h"
#include "interfaces/ILinkFolder.h"
#include "interfaces/ILinkItemAccess.h"
#include "links/core/ILinkView.h"
#include "platform/com/RegisterServer.h"
#include "platform/shell/Shell.h"
#include "platform/shell/views/FolderModel.h"
#include "platform/shell/views/FolderView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/menu/Menu.h"
#include "platform/web/WebView.h"
#include "strings/VrToolbars.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <optional>

namespace {

using vrtest::waitUntil;

// The viewers' own command ids (their context menu's).
constexpr unsigned kFitToWindow = 102;
constexpr unsigned kZoomIn = 103;
constexpr unsigned kRotateRight = 112;
constexpr int kViewerBack = ID_WEB_BACK - 37621; // the web viewer's own Back
constexpr int kPreviewPaneCommand = 33742 + 2 * 8 + 0 * 4 + 2; // the first panel's preview pane shown
constexpr unsigned kAutoPreview = 32824;

class PreviewProgram : public DesktopFileFixture
{
protected:
    void SetUp() override
    {
        DesktopFileFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(useStandardDesktop(QStringLiteral(VR_STANDARD_DESKTOP), &m_args));
        m_files = m_dir.file(QStringLiteral("files"));
        QDir().mkpath(m_files);
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(m_files + QStringLiteral("/picture.png")));
        vrtest::writeFileBytes(m_files + QStringLiteral("/notes.txt"), "first line\nsecond line\nthird\n");
        // The frame's message is for the extension: the bytes are never read.
        vrtest::writeFileBytes(m_files + QStringLiteral("/bundle.zip"), QByteArray("PK\x03\x04", 4));
        // Yes to the program's questions (saving the changed desktop);
        // dialogs are cancelled.
        m_answers = std::make_unique<pf::ui::ModalResponderScope>([](const pf::ui::ModalRequest &r) {
            if (r.kind == pf::ui::ModalRequest::Kind::Dialog)
                return 0;
            const unsigned type = r.style & pf::ui::MB_TYPEMASK;
            return type == pf::ui::MB_YESNO || type == pf::ui::MB_YESNOCANCEL ? pf::ui::IDYES : pf::ui::IDOK;
        });
    }
    void TearDown() override
    {
        if (m_app)
            m_app->CloseDesktop(true);
        m_app.reset();
        m_answers.reset();
        DesktopFileFixture::TearDown();
    }

    void start()
    {
        ASSERT_NO_FATAL_FAILURE(startWholeProgram(&m_app, &m_doc, m_args));
        ASSERT_EQ(m_app->session().currentFile(), m_file);
        m_frame = m_app->mainFrame();
        m_dm = m_doc->manager();
        ASSERT_TRUE(m_dm);
    }

    // The program with the typed address in a page tab after the folder page.
    void startOnATypedPage(const QByteArray &address, CFolderPanelView **view)
    {
        ASSERT_NO_FATAL_FAILURE(start());
        m_panel = m_dm->firstPanel();
        m_dm->OpenAddress(QString::fromUtf8(address), 2);
        *view = dynamic_cast<CFolderPanelView *>(m_panel->activeView());
        ASSERT_TRUE(*view);
        ASSERT_TRUE(waitUntil([&] { return (*view)->GetPageCount() == 2; }, 20000));
    }

    // The pop-up blocker lets windows that no user asked for open.
    void letAutomaticWindowsLive()
    {
        CZRO_PopupManager *popups = m_dm->managers().popupManager();
        ASSERT_TRUE(popups);
        PopupOptions options = popups->options();
        options[size_t(popup::KillAutomatic)] = 0;
        popups->setOptions(options);
    }

    // The user's Exit: asked, saved as the program decides, closed.
    void exitProgram()
    {
        ASSERT_TRUE(m_app->PrepareToClose(false));
        m_app->CloseDesktop(false);
        m_app.reset();
    }

    // The files folder in the first panel's list, the preview pane shown
    // and previewing the selection.
    void showFilesWithThePreviewPane()
    {
        m_dm->OpenAddress(m_files, 2);
        m_panel = m_dm->firstPanel();
        ASSERT_TRUE(m_panel);
        ASSERT_TRUE(waitUntil([&] {
            auto *view = dynamic_cast<CFolderPanelView *>(m_panel->activeView());
            auto *list = view ? dynamic_cast<pf::shell::FolderView *>(view->shellView()) : nullptr;
            m_list = list;
            return list && view->folderPath() == m_files && !list->model()->isLoading()
                && list->model()->rowCount() == 3;
        }));
        if (!m_panel->GetViewWindow(2) || !m_panel->GetViewWindow(2)->isVisible()) {
            ASSERT_TRUE(m_dm->OnPaneCommand(kPreviewPaneCommand));
        }
        if (!m_dm->panelSide().commandHost()->previewSettings().onSelect)
            m_dm->OnCommand(kAutoPreview, 0);
        ASSERT_TRUE(m_dm->panelSide().commandHost()->previewSettings().onSelect);
        ASSERT_TRUE(waitUntil([&] { return m_panel->GetViewWindow(2)->isVisible(); }));
    }

    // The focus moves only inside the active window, and a pop-up menu that
    // was activated leaves none active when it closes on a display without a
    // window manager: the user clicks the main window again.
    bool activateMainWindow()
    {
        if (!m_frame->isActiveWindow())
            m_frame->activateWindow();
        return waitUntil([&] { return m_frame->isActiveWindow(); });
    }

    // Chooses the file in the list as the user does and waits for the
    // preview pane to show it.
    void choose(const QString &name)
    {
        const int row = m_list->model()->rowOfName(name.toUtf8());
        ASSERT_GE(row, 0) << name.toStdString();
        ASSERT_TRUE(activateMainWindow());
        // The selection is the list's once the list pane is the active one.
        m_panel->windows()->focusPane(CZR_Panel::ListPane);
        ASSERT_TRUE(waitUntil([&] { return m_panel->activePane() == CZR_Panel::ListPane; }));
        m_list->SelectItem(m_list->model()->row(row).item.data(),
            pf::shell::svsi::SELECT | pf::shell::svsi::DESELECTOTHERS | pf::shell::svsi::FOCUSED);
        const QString expected = m_files + QLatin1Char('/') + name;
        ASSERT_TRUE(waitUntil([&] { return previewer_ops::Path(previewer()) == expected; }))
            << previewer_ops::Path(previewer()).toStdString();
        // The preview pane taken: its previewer writes the status bar.
        m_panel->windows()->focusPane(CZR_Panel::PreviewPane);
        ASSERT_TRUE(waitUntil([&] { return m_panel->activePane() == CZR_Panel::PreviewPane; }));
    }

    // Pictures of the extension go to the image viewer, as the viewers page
    // of the options sets it (web pages come first in the viewer list, and
    // the web engine shows pictures too).
    void associateWithTheImageViewer(const char *extension)
    {
        void *p = nullptr;
        ASSERT_EQ(previewer()->QueryInterface(IID_IPreviewerAssociations, &p), pf::S_OK);
        auto associations
            = pf::ComPtr<IPreviewerAssociations>::adopt(static_cast<IPreviewerAssociations *>(p));
        ASSERT_EQ(associations->SetAssociation(extension, viewer_type::ImageText), pf::S_OK);
    }

    // A new section of the first drawer linking the address, shown as its
    // last tab.
    void showWebSection(const QString &address, CZRO_Section **section, int *tab)
    {
        CZRO_CabinetManager *cabinets = m_dm->GetCabinetManager();
        ASSERT_FALSE(cabinets->children().empty());
        CZRO_BaseObject *cabinet = cabinets->children().front();
        ASSERT_FALSE(cabinet->children().empty());
        auto *drawer = static_cast<CZRO_Drawer *>(cabinet->children().front());
        *section = new CZRO_Section(drawer);
        (*section)->SetName(QStringLiteral("Site"), true);
        ASSERT_TRUE((*section)->SetWebLink(address, {}, {}, CGuid(), true));
        ASSERT_EQ((*section)->link()->kind(), LinkKind::Web);
        *tab = int(drawer->children().size()) - 1;
        ASSERT_TRUE(m_panel->InsertSectionTab(0, *tab, *section));
        ASSERT_TRUE(m_panel->SelectTab(0, *tab, true, true));
    }

    // What the address bar shows once its refresh has run.
    QString addressShown()
    {
        m_dm->addressBar().RefreshAddressBar();
        return m_dm->wiring().addressBar().addressText();
    }

    IPreviewer *previewer() const { return m_panel ? m_panel->preview().ownPreviewer() : nullptr; }
    QWidget *previewFrame() const { return previewer_ops::Window(previewer()); }
    QString status(int part) const { return m_frame->statusParts()->text(part); }

    // Right-clicks the image pane and chooses `id` in the viewer's own menu.
    bool runFromTheImageMenu(unsigned id)
    {
        QWidget *splitter = previewFrame()->findChild<QWidget *>(QStringLiteral("ImageViewerWindow"));
        if (!splitter)
            return false;
        QAbstractScrollArea *pane = nullptr;
        for (auto *area : splitter->findChildren<QAbstractScrollArea *>())
            if (area->isVisible())
                pane = area;
        if (!pane)
            return false;
        bool chosen = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            poll.stop();
            for (QAction *a : menu->actions()) {
                if (a->data().toUInt() == id && a->isEnabled()) {
                    menu->setActiveAction(a);
                    QTest::keyClick(menu, Qt::Key_Return);
                    chosen = true;
                    return;
                }
            }
            menu->close();
        });
        poll.start();
        const QPoint at = pane->viewport()->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, pane->viewport()->mapToGlobal(at));
        QApplication::sendEvent(pane->viewport(), &event);
        poll.stop();
        return activateMainWindow() && chosen;
    }

    QStringList m_args;
    QString m_files;
    std::unique_ptr<pf::ui::ModalResponderScope> m_answers;
    std::unique_ptr<CDesktopApp> m_app;
    CZR_MainFrame *m_frame = nullptr;
    CDesktopManagerDocument *m_doc = nullptr;
    CZRO_DesktopManager *m_dm = nullptr;
    CZR_PanelApp *m_panel = nullptr;
    pf::shell::FolderView *m_list = nullptr;
};

// Whether one of the main window's status parts reads `text`.
bool statusShows(CZR_MainFrame *frame, const QString &text)
{
    for (int i = 0; i < frame->statusParts()->partCount(); ++i)
        if (frame->statusParts()->text(i) == text)
            return true;
    return false;
}

// Runs an event loop that waits for events, as the program's own does (its
// idle work runs whenever the loop is about to wait), until `done` holds.
bool waitInAnEventLoop(const std::function<bool()> &done, int ms)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(20);
    QTimer::singleShot(vrtest::scaledMs(ms), &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

// The page the previewer shows has loaded whole.
bool pageComplete(IPreviewer *page)
{
    return page
        && previewer_ops::WebCommand(page, web_command::ReadyState, 0) == web_command::ReadyStateComplete;
}

// VR_SHOTS_DIR names a folder for pictures of the screen (under a display
// server with a window manager).
void shootScreen(const QString &name)
{
    const QString folder = qEnvironmentVariable("VR_SHOTS_DIR");
    if (folder.isEmpty())
        return;
    QApplication::processEvents();
    QProcess::execute(QStringLiteral("import"),
        { QStringLiteral("-window"), QStringLiteral("root"), folder + QLatin1Char('/') + name });
}

// The bounding box of the pixels of one colour, or (without one) of what
// differs from the corner's colour.
QRect drawnArea(const QImage &shot, std::optional<QRgb> colour = std::nullopt)
{
    const QRgb background = shot.pixel(0, 0);
    QRect box;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (colour ? shot.pixel(x, y) == *colour : shot.pixel(x, y) != background)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

} // namespace

TEST_F(PreviewProgram, APictureFollowsTheViewersCommandsThenTextThenAnArchiveMessage)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(showFilesWithThePreviewPane());
    ASSERT_NO_FATAL_FAILURE(associateWithTheImageViewer("png"));

    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("picture.png")));
    EXPECT_EQ(previewer()->GetActiveViewerType(), viewer_type::ImageText);
    ASSERT_TRUE(waitUntil([&] { return status(0) == QLatin1String("picture.png"); }))
        << status(0).toStdString() << " parts " << m_frame->statusParts()->partCount() << " ["
        << status(1).toStdString() << "] sink "
        << (m_dm->panelSide().commandHost()->previewerStatusWindow() != nullptr) << " active "
        << m_panel->activePane();
    EXPECT_EQ(status(1), QStringLiteral("40x20"));
    EXPECT_EQ(status(3), QStringLiteral("100%"));
    ASSERT_TRUE(runFromTheImageMenu(kZoomIn));
    EXPECT_EQ(status(3), QStringLiteral("200%"));
    ASSERT_TRUE(runFromTheImageMenu(kRotateRight));
    EXPECT_EQ(status(1), QStringLiteral("20x40"));
    ASSERT_TRUE(runFromTheImageMenu(kFitToWindow));
    EXPECT_EQ(status(2), QStringLiteral("Fit To Window"));
    EXPECT_EQ(status(3), QStringLiteral("0%"));
    // Fitted, the rotated picture is taller than wide on the screen.
    QApplication::processEvents();
    const QRect picture = drawnArea(
        previewFrame()->grab().toImage().convertToFormat(QImage::Format_RGB32), QColor(Qt::darkCyan).rgb());
    EXPECT_GT(picture.height(), picture.width()) << picture.width() << "x" << picture.height();
    shootScreen(QStringLiteral("preview-pane-picture.png"));

    // Plain text: the web viewer, asked first, leaves it to the text viewer.
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("notes.txt")));
    EXPECT_EQ(previewer()->GetActiveViewerType(), viewer_type::ImageText);
    EXPECT_TRUE(waitUntil([&] { return status(1) == QLatin1String("3 lines"); })) << status(1).toStdString();
    EXPECT_EQ(status(0), QStringLiteral("notes.txt"));
    shootScreen(QStringLiteral("preview-pane-text.png"));

    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("bundle.zip")));
    EXPECT_EQ(previewer()->GetActiveViewerType(), 0);
    // Nothing is shown: no status of the list stays in the bar.
    EXPECT_TRUE(waitUntil([&] { return status(0).isEmpty(); })) << status(0).toStdString();
    QWidget *frame = previewFrame();
    EXPECT_TRUE(frame->accessibleDescription().contains(QStringLiteral("File format not supported")))
        << frame->accessibleDescription().toStdString();
    // The message is drawn in the middle of the frame.
    QApplication::processEvents();
    const QRect message = drawnArea(frame->grab().toImage());
    ASSERT_FALSE(message.isEmpty());
    EXPECT_LE(std::abs(message.center().x() - frame->width() / 2), 3)
        << message.left() << ".." << message.right() << " in " << frame->width();
    EXPECT_LE(message.top(), frame->height() / 2);
    EXPECT_GE(message.bottom(), frame->height() / 2);
    shootScreen(QStringLiteral("preview-pane-archive.png"));
}

// The program's "Preview" menu lists the shown viewer's own commands,
// numbered from 37621, and they run in the previewer.
TEST_F(PreviewProgram, ThePreviewMenuListsTheViewersCommandsAndRunsThem)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(showFilesWithThePreviewPane());
    ASSERT_NO_FATAL_FAILURE(associateWithTheImageViewer("png"));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("picture.png")));
    ASSERT_TRUE(waitUntil([&] { return status(0) == QLatin1String("picture.png"); }));
    ASSERT_EQ(status(3), QStringLiteral("100%"));
    constexpr unsigned first = 37621;
    pf::ui::Menu menu;
    menu.append(pf::ui::mf::STRING, ID_PREVIEW_DUMMY, QStringLiteral("Preview Dummy ID"));
    ASSERT_TRUE(m_dm->commandSupport().FillPopup(&menu, ID_PREVIEW_DUMMY));
    EXPECT_EQ(menu.positionOf(ID_PREVIEW_DUMMY), -1);
    EXPECT_EQ(menu.positionOf(1), -1) << "no \"Empty\" item";
    ASSERT_GE(menu.positionOf(first + kZoomIn), 0);
    EXPECT_EQ(menu.itemAt(menu.positionOf(first + kZoomIn))->text, QStringLiteral("Zoom &In"));
    bool zoomPresets = false;
    for (int i = 0; i < menu.count(); ++i)
        zoomPresets
            = zoomPresets || (menu.itemAt(i)->subMenu && menu.itemAt(i)->text == QLatin1String("Zoom"));
    EXPECT_TRUE(zoomPresets);
    EXPECT_TRUE(m_dm->OnCommand(first + kZoomIn, 0));
    EXPECT_TRUE(waitUntil([&] { return status(3) == QLatin1String("200%"); })) << status(3).toStdString();
}

// The extension's viewer and the fitted picture are the previewer's
// settings: a new start of the program shows the picture fitted again.
TEST_F(PreviewProgram, TheViewersSettingsAreThereAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(showFilesWithThePreviewPane());
    ASSERT_NO_FATAL_FAILURE(associateWithTheImageViewer("png"));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("picture.png")));
    ASSERT_TRUE(runFromTheImageMenu(kFitToWindow));
    ASSERT_EQ(status(2), QStringLiteral("Fit To Window"));
    // The user saves the desktop and ends the program.
    ASSERT_TRUE(m_app->SaveDesktopFile({}, true, true));
    ASSERT_NO_FATAL_FAILURE(exitProgram());

    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(showFilesWithThePreviewPane());
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("picture.png")));
    EXPECT_EQ(previewer()->GetActiveViewerType(), viewer_type::ImageText);
    EXPECT_TRUE(waitUntil([&] { return status(0) == QLatin1String("picture.png"); }));
    EXPECT_EQ(status(2), QStringLiteral("Fit To Window"));
    EXPECT_EQ(status(3), QStringLiteral("0%"));
}

// A view's previewer handed back while its page is still loading is parked
// and closed by the program's own idle work, once stopped.
TEST_F(PreviewProgram, ABusyPreviewerHandedBackClosesAtIdle)
{
    LocalHttpServer server([](const LocalHttpRequest &) {
        return LocalHttpServer::answer(200, "<html><head><title>Slow</title></head><body>slow</body></html>");
    });
    server.setAnswerDelay(60000);
    ASSERT_NO_FATAL_FAILURE(start());
    CShellBrowserEngine *engine = m_doc->engine();
    ASSERT_TRUE(engine);
    QWidget window(m_frame);
    window.resize(300, 200);
    pf::IUnknown *object = nullptr;
    ASSERT_EQ(engine->hostBrowser().GetPreviewer(&window, &object), pf::S_OK);
    void *p = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IPreviewer, &p), pf::S_OK);
    pf::ComPtr<IPreviewer> previewer = pf::ComPtr<IPreviewer>::adopt(static_cast<IPreviewer *>(p));
    QPointer<QWidget> shown = previewer_ops::Window(previewer.get());
    ASSERT_TRUE(shown);
    previewer_ops::Open(previewer.get(), QString::fromUtf8(server.url("/slow")));
    ASSERT_TRUE(waitUntil([&] { return server.count("/slow") == 1; }, 20000));
    ASSERT_EQ(previewer->QueryInterface(IID_IPreviewerBrowser, &p), pf::S_OK);
    auto browser = pf::ComPtr<IPreviewerBrowser>::adopt(static_cast<IPreviewerBrowser *>(p));
    int percent = 100;
    ASSERT_EQ(browser->GetProgress(&percent), pf::S_OK);
    EXPECT_LT(percent, 100) << "the page still loads";
    browser.reset();
    previewer.reset();
    EXPECT_EQ(engine->hostBrowser().RegisterPreviewer(object), pf::S_OK);
    object->Release();
    // No idle call of ours: the program's event loop runs it when it waits.
    EXPECT_TRUE(waitInAnEventLoop([&] { return shown.isNull(); }, 20000));
    EXPECT_EQ(m_dm->panelSide().previewerManager().retiredCount(), 0);
}

// A web address opened in the list pane gets a page tab of its own: the
// address bar reads the page's address, and the page's previewer writes the
// list pane's status bar, which the main window's shows.
TEST_F(PreviewProgram, AWebPageTabWritesItsAddressAndStatus)
{
    LocalHttpServer server([](const LocalHttpRequest &) {
        return LocalHttpServer::answer(
            200, "<html><head><title>Listed</title></head><body>here</body></html>");
    });
    ASSERT_NO_FATAL_FAILURE(start());
    m_panel = m_dm->firstPanel();
    const QString address = QString::fromUtf8(server.url("/listed.html"));
    m_dm->OpenAddress(address, 2);
    ASSERT_TRUE(waitUntil([&] { return server.count("/listed.html") == 1; }, 20000));
    auto *view = dynamic_cast<CFolderPanelView *>(m_panel->activeView());
    ASSERT_TRUE(view);
    ASSERT_EQ(view->GetPageCount(), 2);
    m_panel->windows()->focusPane(CZR_Panel::ListPane);
    ASSERT_TRUE(waitUntil([&] { return m_panel->activePane() == CZR_Panel::ListPane; }));
    view->SelectPage(1);
    // The page's own window shows the page in the list pane.
    QWidget *pageWindow = view->pages()[1]->pageWnd;
    ASSERT_TRUE(pageWindow);
    EXPECT_TRUE(waitUntil([&] { return pageWindow->isVisible() && pageWindow->width() > 100; }))
        << pageWindow->isVisible() << " " << pageWindow->width() << "x" << pageWindow->height();
    QWidget *web = pageWindow->findChild<QWidget *>(QStringLiteral("VrView:WebView"));
    ASSERT_TRUE(web);
    EXPECT_TRUE(waitUntil([&] { return web->size() == pageWindow->size(); }))
        << web->width() << "x" << web->height() << " in " << pageWindow->width() << "x"
        << pageWindow->height();
    QString text;
    QVariant icon;
    EXPECT_EQ(view->GetCurrentItemInfo(&text, &icon), 3);
    EXPECT_EQ(text, address);
    const auto zoneShown = [&] { return statusShows(m_frame, QStringLiteral("Local Intranet")); };
    EXPECT_TRUE(waitUntil(zoneShown, 20000)) << status(0).toStdString();
    IPreviewer *page = view->GetPageLink(1)->previewer();
    EXPECT_TRUE(waitUntil([&] { return pageComplete(page); }, 20000));
    shootScreen(QStringLiteral("web-page-tab.png"));
    // The folder page takes the bar back.
    EXPECT_TRUE(m_frame->statusParts()->hasIcon(0)) << "the page's icon";
    view->SelectPage(0);
    EXPECT_TRUE(waitUntil([&] { return !zoneShown(); }));
    for (int i = 0; i < m_frame->statusParts()->partCount(); ++i)
        EXPECT_FALSE(m_frame->statusParts()->hasIcon(i)) << i;
}

// A web page tab shows its site's icon once the page is complete (the page
// options ask for site icons by default): the icon the server serves, not
// the page bar's web icon.
TEST_F(PreviewProgram, AWebPageTabShowsItsSitesIcon)
{
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(qRgb(220, 20, 20));
    QByteArray icon;
    QBuffer buffer(&icon);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(red.save(&buffer, "PNG"));
    LocalHttpServer server([&icon](const LocalHttpRequest &r) {
        if (r.path == "/favicon.ico")
            return LocalHttpServer::answer(200, icon, "image/x-icon");
        return LocalHttpServer::answer(200, "<html><head><title>Site</title></head><body>site</body></html>");
    });
    vrtest::TempDir cache;
    siteicons::setCacheFolder(cache.path());
    const auto restore = qScopeGuard([] { siteicons::setCacheFolder({}); });
    CFolderPanelView *view = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnATypedPage(server.url("/site.html"), &view));
    const auto iconColour = [&]() -> QRgb {
        const CPageRecord *page = view->pages()[1].get();
        const QIcon shown = page->smallIcon.value<QIcon>();
        return shown.isNull() ? 0 : shown.pixmap(16, 16).toImage().pixel(8, 8);
    };
    EXPECT_TRUE(waitUntil([&] { return iconColour() == qRgb(220, 20, 20); }, 20000))
        << "kind " << view->pages()[1]->iconKind << " owned " << view->pages()[1]->iconsOwned;
    EXPECT_EQ(view->pages()[1]->iconKind, 7);
    view->SelectPage(1);
    shootScreen(QStringLiteral("site-icon-tab.png"));
}

// A page tab's pop-up opened with a size (window.open's width and height)
// opens in a browser window whose page has that size.
TEST_F(PreviewProgram, APageTabsPopupGetsItsRequestedSize)
{
    LocalHttpServer server([](const LocalHttpRequest &r) {
        if (r.path == "/opener")
            return LocalHttpServer::page("Opener",
                "<button onclick=\"window.open('/sized','sized','width=320,height=210,left=40,top=30')\">go"
                "</button>");
        return LocalHttpServer::page("Sized", "sized");
    });
    InstallBrowserWindows();
    CFolderPanelView *view = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnATypedPage(server.url("/opener"), &view));
    view->SelectPage(1);
    IPreviewer *page = view->GetPageLink(1)->previewer();
    ASSERT_TRUE(waitUntil([&] { return pageComplete(page); }, 20000));
    const auto web = pf::queryInterface<IWebView>(page, IID_IWebView);
    ASSERT_TRUE(web);
    pf::web::WebView *browser = nullptr;
    ASSERT_EQ(web->GetBrowser(&browser), pf::S_OK);
    // The script's click is no user's.
    ASSERT_NO_FATAL_FAILURE(letAutomaticWindowsLive());
    const int windows = GetBrowserWindowCount();
    bool clicked = false;
    browser->click(4, [&](bool ok) { clicked = ok; });
    ASSERT_TRUE(waitUntil([&] { return clicked && GetBrowserWindowCount() == windows + 1; }, 20000))
        << clicked << " windows " << GetBrowserWindowCount() << " pages " << view->GetPageCount();
    CWB_MainFrame *popup = GetBrowserWindowFrame(windows);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(waitUntil([&] { return server.count("/sized") == 1; }, 20000));
    // The window keeps its bars here: no narrower than they are.
    QWidget *shown = popup->GetBrowserView();
    EXPECT_TRUE(waitUntil([&] {
        return shown->height() == 210 && shown->width() >= 320 && shown->width() < 500;
    })) << shown->width()
        << "x" << shown->height();
    shootScreen(QStringLiteral("sized-popup.png"));
}

// Pages named by their path, for the tests that look where an address went.
class WebPagesProgram : public PreviewProgram
{
protected:
    // The program with one web page tab after the folder page, in the list
    // pane.
    void startWithAPageTab()
    {
        ASSERT_NO_FATAL_FAILURE(start());
        m_panel = m_dm->firstPanel();
        m_dm->OpenAddress(address("/listed.html"), 2);
        ASSERT_TRUE(waitUntil([&] { return m_server.count("/listed.html") == 1; }, 20000));
        m_view = dynamic_cast<CFolderPanelView *>(m_panel->activeView());
        ASSERT_TRUE(m_view);
        ASSERT_EQ(m_view->GetPageCount(), 2);
        m_panel->windows()->focusPane(CZR_Panel::ListPane);
        ASSERT_TRUE(waitUntil([&] { return m_panel->activePane() == CZR_Panel::ListPane; }));
    }
    QString address(const char *path) const { return QString::fromUtf8(m_server.url(path)); }
    QString location(int index) const
    {
        QString shown;
        if (CPreviewerLink *link = m_view->GetPageLink(index))
            previewer_ops::Location(link->previewer(), &shown);
        return shown;
    }

    LocalHttpServer m_server { [](const LocalHttpRequest &r) {
        return LocalHttpServer::answer(
            200, "<html><head><title>" + r.path + "</title></head><body>here</body></html>");
    } };
    CFolderPanelView *m_view = nullptr;

    // From page 1, a page opened where the page options say: a new page tab
    // (the option on) or the current page (off).
    struct WhereCase
    {
        const char *way;
        int newPage;
        int pagesAfter;
        int shownPage;
    };
    static constexpr WhereCase kWhereCases[]
        = { { "a new page tab", 1, 3, 2 }, { "the current page", 0, 3, 1 } };
};

// A typed address opens in a new page tab that comes to front, or in the
// current page when the page options ask for no new page.
TEST_F(WebPagesProgram, ATypedAddressShowsWhereThePageOptionsSay)
{
    ASSERT_NO_FATAL_FAILURE(startWithAPageTab());
    EXPECT_EQ(m_view->currentPage(), 1) << "the first typed address is in front";
    for (const WhereCase &c : kWhereCases) {
        SCOPED_TRACE(c.way);
        m_dm->managers().pageOptions()->newPageFromAddressBar = c.newPage;
        m_view->SelectPage(1);
        const QString typed = address(c.newPage ? "/typed-new" : "/typed-here");
        m_dm->OpenAddress(typed, 2);
        EXPECT_TRUE(waitUntil([&] { return location(c.shownPage) == typed; }, 20000))
            << location(c.shownPage).toStdString();
        EXPECT_EQ(m_view->GetPageCount(), c.pagesAfter);
        EXPECT_EQ(m_view->currentPage(), c.shownPage);
    }
    shootScreen(QStringLiteral("typed-address.png"));
}

// A web link of the search results goes to the current page's browser; the
// folder page, which shows no web page, gets it as a new page tab.
TEST_F(WebPagesProgram, ASearchResultsWebLinkOpensInTheCurrentPage)
{
    ASSERT_NO_FATAL_FAILURE(startWithAPageTab());
    m_view->SelectPage(1);
    ASSERT_TRUE(m_panel->OpenWebLink(address("/linked")));
    EXPECT_TRUE(waitUntil([&] { return location(1) == address("/linked"); }, 20000))
        << location(1).toStdString();
    EXPECT_EQ(m_view->GetPageCount(), 2);
    m_view->SelectPage(0);
    ASSERT_TRUE(m_panel->OpenWebLink(address("/again")));
    ASSERT_TRUE(waitUntil([&] { return m_server.count("/again") == 1; }, 20000));
    EXPECT_EQ(m_view->GetPageCount(), 3);
}

// "Web Search" opens the desktop's search page in a new page tab when the
// page options ask for one, else in the list's current page.
TEST_F(WebPagesProgram, WebSearchOpensTheSearchPageWhereThePageOptionsSay)
{
    InstallBrowserWindows();
    ASSERT_NO_FATAL_FAILURE(startWithAPageTab());
    const QString search = address("/search");
    m_dm->values().setPageAddresses({}, search);
    for (const WhereCase &c : kWhereCases) {
        SCOPED_TRACE(c.way);
        m_dm->managers().pageOptions()->newPageFromWebSearch = c.newPage;
        m_view->SelectPage(1);
        const int searched = m_server.count("/search");
        ASSERT_TRUE(m_panel->web().RunWebCommand(ID_WEB_SEARCH));
        EXPECT_TRUE(waitUntil([&] { return m_server.count("/search") == searched + 1; }, 20000));
        EXPECT_EQ(m_view->GetPageCount(), c.pagesAfter);
        EXPECT_TRUE(waitUntil([&] { return location(c.shownPage) == search; }, 20000))
            << location(c.shownPage).toStdString();
        if (c.newPage) {
            EXPECT_EQ(location(1), address("/listed.html"));
        }
    }
}

// The pop-up blocker's add-filter dialog lists, after the browser windows,
// the web pages of the panels' page tabs (a file's page is none) with the
// panel's current page chosen, and Kill closes the page through its panel.
// The previewer library's own Search and Home buttons open the desktop's
// search and home pages: the library's web views reach the browser windows
// the program set up (one copy of them in the process).
TEST_F(WebPagesProgram, ThePreviewersOwnSearchAndHomeOpenTheDesktopsPages)
{
    InstallBrowserWindows();
    ASSERT_NO_FATAL_FAILURE(startWithAPageTab());
    const QString home = address("/home"), search = address("/search");
    m_dm->values().setPageAddresses(home, search);
    m_view->SelectPage(1);
    void *p = nullptr;
    ASSERT_EQ(m_view->GetPageLink(1)->previewer()->QueryInterface(IID_IPreviewerWindow, &p), pf::S_OK);
    const auto window = pf::ComPtr<IPreviewerWindow>::adopt(static_cast<IPreviewerWindow *>(p));
    const struct
    {
        int command;
        const QString &page;
    } rows[] = { { previewer_command::Search, search }, { previewer_command::Home, home } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.command);
        EXPECT_EQ(window->ExecCommand(row.command), pf::S_OK);
        EXPECT_TRUE(waitUntil([&] { return location(1) == row.page; }, 20000)) << location(1).toStdString();
    }
    EXPECT_EQ(m_server.count("/search"), 1);
    EXPECT_EQ(m_server.count("/home"), 1);
}

TEST_F(WebPagesProgram, TheAddFilterDialogListsAndClosesThePanelsWebPages)
{
    InstallBrowserWindows();
    ASSERT_NO_FATAL_FAILURE(startWithAPageTab());
    ASSERT_EQ(m_panel->Navigate(
                  CZR_Panel::NavigateAddress, m_files + QStringLiteral("/notes.txt"), CZR_Panel::ListPane),
        2);
    m_dm->OpenAddress(address("/second.html"), 2);
    ASSERT_TRUE(waitUntil([&] { return m_view->GetPageCount() == 4; }, 20000));
    const auto titled = [&](int index, const char *title) {
        return waitUntil(
            [&] {
                QString shown;
                return pf::succeeded(previewer_ops::Title(m_view->GetPageLink(index)->previewer(), &shown))
                    && shown == QLatin1String(title);
            },
            20000);
    };
    ASSERT_TRUE(titled(1, "/listed.html"));
    ASSERT_TRUE(titled(3, "/second.html"));
    m_view->SelectPage(3);
    ASSERT_TRUE(OpenNewBrowserWindow(false));
    if (CPageOptions *options = GetPageOptions())
        options->confirmClosePage = 0;

    CDlgPopupAddFilter dialog(m_dm->managers().popupManager(), true);
    dialog.FillWindows();
    QTreeWidget *rows = dialog.windows();
    const auto column = [&](int c) {
        QStringList out;
        for (int i = 0; i < rows->topLevelItemCount(); ++i)
            out << rows->topLevelItem(i)->text(c);
        return out;
    };
    EXPECT_EQ(column(0), (QStringList { "Popup", "Panel 1", "Panel 1" }));
    EXPECT_EQ(column(1).mid(1), (QStringList { "/listed.html", "/second.html" }));
    EXPECT_EQ(column(2).mid(1), (QStringList { address("/listed.html"), address("/second.html") }));
    ASSERT_EQ(rows->indexOfTopLevelItem(rows->currentItem()), 2) << "the panel's current page";
    EXPECT_EQ(dialog.findChild<QLineEdit *>(QStringLiteral("6934"))->text(), address("/second.html"));
    if (!qEnvironmentVariableIsEmpty("VR_SHOTS_DIR")) {
        dialog.move(80, 80);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        shootScreen(QStringLiteral("popup-add-filter-pages.png"));
        dialog.hide();
    }

    dialog.OnCommand(popuppages::ID_KILL_WINDOW);
    EXPECT_EQ(m_view->GetPageCount(), 3);
    EXPECT_EQ(m_view->FindPageOfObject(m_view->GetPageLink(1)->previewer()), 1);
    EXPECT_EQ(column(2).mid(1), (QStringList { address("/listed.html") }));
    ASSERT_EQ(rows->indexOfTopLevelItem(rows->currentItem()), 1) << "the row before, none being after";

    // A page closed while its row is listed: Kill finds no panel to close
    // it and keeps the row.
    ASSERT_TRUE(m_view->ClosePage(1));
    dialog.OnCommand(popuppages::ID_KILL_WINDOW);
    EXPECT_EQ(rows->topLevelItemCount(), 2);
    CloseAllBrowserWindows();
}

// An address opened for the list rather than as a page tab shows in the
// list's web item: its preview view's previewer reports to the folder view
// (where it is, the folder page's state), the panel's Back and zoom reach
// it, and its page's window.open reaches the desktop's routing.
TEST_F(PreviewProgram, AnAddressForTheListShowsInItsWebItemAndThePanelsCommandsReachIt)
{
    LocalHttpServer server([](const LocalHttpRequest &r) {
        if (r.path == "/one" || r.path == "/two" || r.path == "/popped")
            return LocalHttpServer::answer(200,
                "<html><head><title>" + r.path.mid(1) + "</title></head><body>" + r.path + "</body></html>");
        return LocalHttpServer::answer(404, "<html><body>missing</body></html>");
    });
    InstallBrowserWindows();
    ASSERT_NO_FATAL_FAILURE(start());
    m_panel = m_dm->firstPanel();
    ASSERT_TRUE(m_panel);
    m_frame->resize(1100, 800);
    const QString one = QString::fromUtf8(server.url("/one"));
    const QString two = QString::fromUtf8(server.url("/two"));
    m_dm->OpenAddress(one, 3);
    ASSERT_TRUE(waitUntil([&] { return server.count("/one") == 1; }, 20000));
    auto *view = dynamic_cast<CFolderPanelView *>(m_panel->activeView());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->HoldsWebPage());
    EXPECT_EQ(view->GetPageCount(), 1) << "no page tab";
    IPreviewer *page = view->ShownPreviewer();
    ASSERT_TRUE(page);
    // The web item is in the section tree once, chosen.
    CCtrlBrowserTree *tree = view->sectionTree();
    QStringList names;
    for (quintptr c = tree->GetChildItem(tree->GetRootItem()); c; c = tree->GetNextSiblingItem(c))
        names << tree->GetItemText(c);
    EXPECT_EQ(names.count(QStringLiteral("Internet")), 1) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(tree->GetItemText(tree->GetCaret()), QStringLiteral("Internet"));
    // The page reports to the view: where it is, and the folder page's
    // state once it is complete.
    EXPECT_TRUE(waitUntil([&] { return view->currentLocation() == one; }, 20000))
        << view->currentLocation().toStdString();
    EXPECT_TRUE(waitUntil([&] { return view->pages()[0]->iconKind == 7; }, 20000))
        << view->pages()[0]->iconKind;
    EXPECT_TRUE(waitUntil([&] { return addressShown() == one; })) << addressShown().toStdString();

    // A second address goes to the same page; the panel's Back returns.
    m_dm->OpenAddress(two, 3);
    ASSERT_TRUE(waitUntil([&] { return server.count("/two") == 1; }, 20000));
    EXPECT_EQ(view->ShownPreviewer(), page) << "the same preview view";
    EXPECT_TRUE(waitUntil([&] { return view->currentLocation() == two; }, 20000));
    m_panel->windows()->focusPane(CZR_Panel::ListPane);
    ASSERT_TRUE(waitUntil([&] { return m_panel->activePane() == CZR_Panel::ListPane; }));
    const auto web = pf::queryInterface<IWebView>(page, IID_IWebView);
    ASSERT_TRUE(web);
    pf::web::WebView *browser = nullptr;
    ASSERT_EQ(web->GetBrowser(&browser), pf::S_OK);
    ASSERT_TRUE(browser);
    // The viewer's own Back state (the command the panel's Back runs).
    EXPECT_TRUE(waitUntil([&] {
        int enabled = 0, checked = 0;
        return pf::succeeded(previewer_ops::CommandState(page, kViewerBack, &enabled, &checked)) && enabled;
    }));
    EXPECT_TRUE(m_panel->OnCommand(ID_WEB_BACK, 0));
    EXPECT_TRUE(waitUntil([&] { return view->currentLocation() == one; }, 20000))
        << view->currentLocation().toStdString();
    EXPECT_TRUE(waitUntil([&] { return addressShown() == one; })) << addressShown().toStdString();
    // With the list pane active its page writes the main status bar.
    const auto zoneShown = [&] { return statusShows(m_frame, QStringLiteral("Local Intranet")); };
    EXPECT_TRUE(waitUntil(zoneShown, 20000)) << status(0).toStdString();
    shootScreen(QStringLiteral("list-web-item.png"));

    // Zoom: the page's own zoom follows the panel's command.
    EXPECT_TRUE(m_panel->OnCommand(ID_WEB_ZOOM_IN_10_PERCENT, 0));
    QString zoom;
    EXPECT_TRUE(waitUntil([&] {
        browser->cssZoom([&](const QString &z) { zoom = z; });
        return zoom == QLatin1String("110%");
    })) << zoom.toStdString();

    // The page's window.open reaches the desktop's routing, which opens it in
    // a browser window once the pop-up blocker lets automatic windows live.
    ASSERT_NO_FATAL_FAILURE(letAutomaticWindowsLive());
    const int windows = GetBrowserWindowCount();
    browser->recorderCall(
        QStringLiteral("openWindow"), "[\"" + server.url("/popped") + "\"]", [](const QByteArray &) {});
    EXPECT_TRUE(waitUntil([&] { return server.count("/popped") == 1; }, 20000));
    EXPECT_EQ(GetBrowserWindowCount(), windows + 1);
}

// A section whose link is a web address shows that page in its list, on
// the engine's web item, and the address bar reads it.
TEST_F(PreviewProgram, AWebAddressSectionShowsItsPageInTheList)
{
    LocalHttpServer server([](const LocalHttpRequest &) {
        return LocalHttpServer::answer(200, "<html><head><title>Site</title></head><body>site</body></html>");
    });
    InstallBrowserWindows();
    ASSERT_NO_FATAL_FAILURE(start());
    m_panel = m_dm->firstPanel();
    ASSERT_TRUE(m_panel);
    const QString address = QString::fromUtf8(server.url("/site"));
    CZRO_Section *section = nullptr;
    int tab = -1;
    ASSERT_NO_FATAL_FAILURE(showWebSection(address, &section, &tab));
    CFolderPanelView *view = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            view = dynamic_cast<CFolderPanelView *>(m_panel->treeTabs()->TabView(0, tab));
            return view && view->section() == section && view->HoldsWebPage();
        },
        20000));
    EXPECT_TRUE(waitUntil([&] { return server.count("/site") == 1; }, 20000));
    EXPECT_TRUE(waitUntil([&] { return view->currentLocation() == address; }, 20000))
        << view->currentLocation().toStdString();
    EXPECT_TRUE(waitUntil([&] { return addressShown() == address; })) << addressShown().toStdString();
    EXPECT_TRUE(waitUntil([&] { return pageComplete(view->ShownPreviewer()); }, 20000));
    shootScreen(QStringLiteral("web-address-section.png"));
}

namespace {

// The program with the links library registered, and a web page answered
// from 127.0.0.1 for a links view that plays it in the list pane.
class ListPagesProgram : public PreviewProgram
{
protected:
    // The program started; the start attaches the desktop to the registered
    // library's root.
    void startWithLinks()
    {
        ASSERT_EQ(pf::com::registerServer(u"VrLink.dll", pf::com::RegisterMode::Register), pf::S_OK);
        m_linksRegistered = true;
        InstallBrowserWindows();
        ASSERT_NO_FATAL_FAILURE(start());
        m_panel = m_dm->firstPanel();
        ASSERT_TRUE(m_panel);
        m_frame->resize(1100, 800);
        m_address = QString::fromUtf8(m_server.url("/site.html"));
    }
    void TearDown() override
    {
        if (m_app)
            m_app->CloseDesktop(true);
        m_app.reset();
        if (m_linksRegistered)
            pf::com::registerServer(u"VrLink.dll", pf::com::RegisterMode::Unregister);
        PreviewProgram::TearDown();
    }

    void takeTheListPane()
    {
        m_panel->windows()->focusPane(CZR_Panel::ListPane);
        ASSERT_TRUE(waitUntil([&] { return m_panel->activePane() == CZR_Panel::ListPane; }));
    }

    LocalHttpServer m_server { [](const LocalHttpRequest &) {
        return LocalHttpServer::answer(200, "<html><head><title>Site</title></head><body>site</body></html>");
    } };
    QString m_address;
    bool m_linksRegistered = false;
};

} // namespace

// With the links library the web item is its root: a web-address section's
// list plays the page there.
TEST_F(ListPagesProgram, AWebAddressSectionPlaysItsPageInTheLinksView)
{
    ASSERT_NO_FATAL_FAILURE(startWithLinks());
    CZRO_Section *section = nullptr;
    int tab = -1;
    ASSERT_NO_FATAL_FAILURE(showWebSection(m_address, &section, &tab));
    CFolderPanelView *view = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            view = dynamic_cast<CFolderPanelView *>(m_panel->treeTabs()->TabView(0, tab));
            return view && view->HostedLinkView();
        },
        20000));
    EXPECT_EQ(view->HostedLinkView()->GetViewState(linkview::webModeShown), 1);
    // The links view's page shows the address.
    QString shown;
    EXPECT_TRUE(waitUntil(
        [&] {
            IPreviewer *page = view->ShownPreviewer();
            return page && pf::succeeded(previewer_ops::Location(page, &shown)) && shown == m_address
                && previewer_ops::WebCommand(page, web_command::ReadyState, 0)
                == web_command::ReadyStateComplete;
        },
        20000))
        << shown.toStdString();
    EXPECT_GE(m_server.count("/site.html"), 1);
}

// A web section keeps its page after the links section showed the
// library's list, and after a save, an exit and a new start: each section
// has its own page and mode.
TEST_F(ListPagesProgram, AWebSectionsPageComesBackAfterTheLinksSectionAndARestart)
{
    ASSERT_NO_FATAL_FAILURE(startWithLinks());
    CZRO_Section *section = nullptr;
    int tab = -1;
    ASSERT_NO_FATAL_FAILURE(showWebSection(m_address, &section, &tab));
    const auto playsThePage = [&] {
        QString shown;
        const bool plays = waitUntil(
            [&] {
                auto *view = dynamic_cast<CFolderPanelView *>(m_panel->treeTabs()->TabView(0, tab));
                IPreviewer *page = view ? view->ShownPreviewer() : nullptr;
                return page && pf::succeeded(previewer_ops::Location(page, &shown)) && shown == m_address
                    && previewer_ops::WebCommand(page, web_command::ReadyState, 0)
                    == web_command::ReadyStateComplete;
            },
            20000);
        return plays ? QString() : QStringLiteral("shows \"%1\"").arg(shown);
    };
    ASSERT_EQ(playsThePage(), QString());
    // A links section: the library's own list.
    auto *drawer = static_cast<CZRO_Drawer *>(section->parentObject());
    auto *links = new CZRO_Section(drawer);
    links->SetName(QStringLiteral("Links"), true);
    ASSERT_TRUE(links->SetLinkFromPidl(m_doc->engine()->options().StartFolderPidl().data(), false));
    const int linksTab = int(drawer->children().size()) - 1;
    ASSERT_TRUE(m_panel->InsertSectionTab(0, linksTab, links));
    ASSERT_TRUE(m_panel->SelectTab(0, linksTab, true, true));
    ASSERT_TRUE(waitUntil([&] {
        auto *view = dynamic_cast<CFolderPanelView *>(m_panel->treeTabs()->TabView(0, linksTab));
        return view && view->HostedLinkView()
            && view->HostedLinkView()->GetViewState(linkview::webModeShown) == 0;
    }));
    ASSERT_TRUE(m_panel->SelectTab(0, tab, true, true));
    EXPECT_EQ(playsThePage(), QString()) << "back on the web section";
    const int asked = m_server.count("/site.html");

    ASSERT_TRUE(m_app->SaveDesktopFile({}, true, true));
    ASSERT_NO_FATAL_FAILURE(exitProgram());
    ASSERT_NO_FATAL_FAILURE(start());
    m_panel = m_dm->firstPanel();
    ASSERT_TRUE(m_panel);
    ASSERT_TRUE(m_panel->SelectTab(0, linksTab, true, true));
    ASSERT_TRUE(m_panel->SelectTab(0, tab, true, true));
    EXPECT_EQ(playsThePage(), QString()) << "after the new start";
    EXPECT_GT(m_server.count("/site.html"), asked);
    shootScreen(QStringLiteral("web-section-after-restart.png"));
}

// A links folder with a page of its own plays that page in the list when
// opened: while it plays, its previewer writes the main window's status bar
// and the address bar reads the page's address; Web Mode off, back in its
// list, it writes none.
TEST_F(ListPagesProgram, APlayingLinksViewWritesTheStatusBarAndThePageAddress)
{
    ASSERT_NO_FATAL_FAILURE(startWithLinks());
    CShellBrowserEngine *engine = m_doc->engine();
    ASSERT_TRUE(engine->links().linksAttached());
    pf::ComPtr<ILinkItemAccess> items;
    ASSERT_EQ(engine->links().LinksRootFolder().queryInterface(IID_ILinkItemAccess, items), pf::S_OK);
    const QByteArray address = m_address.toUtf8();
    LinkItemSource site;
    site.kind = 4; // a link folder
    site.name = "Site";
    site.location = address.constData();
    ASSERT_EQ(items->AddItemFromSource(&site), pf::S_OK);

    // The standard desktop's first section: its tree holds the library's root.
    ASSERT_TRUE(m_panel->ActivateSection(0, 0));
    auto *view = dynamic_cast<CFolderPanelView *>(m_panel->treeTabs()->TabView(0, 0));
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitUntil([&] { return view->sectionTree() != nullptr; }));
    CCtrlBrowserTree *tree = view->sectionTree();
    const auto childNamed = [tree](quintptr node, const QString &text) -> quintptr {
        for (quintptr c = tree->GetChildItem(node); c; c = tree->GetNextSiblingItem(c))
            if (tree->GetItemText(c) == text)
                return c;
        return 0;
    };
    quintptr top = 0;
    ASSERT_TRUE(waitUntil([&] {
        top = childNamed(tree->GetRootItem(), QStringLiteral("Velunor Bookmark"));
        for (quintptr c = tree->GetChildItem(tree->GetRootItem()); !top && c; c = tree->GetNextSiblingItem(c))
            top = childNamed(c, QStringLiteral("Velunor Bookmark"));
        return top != 0;
    }));
    tree->Expand(top, tve::EXPAND);
    quintptr node = 0;
    ASSERT_TRUE(waitUntil([&] { return (node = childNamed(top, QStringLiteral("Site"))) != 0; }));
    // Chosen as the tree's click does: selected, then the list follows.
    tree->SelectItem(node);
    view->RequestListUpdate(0, 0, 2);
    ASSERT_TRUE(waitUntil([&] { return view->HostedLinkView() != nullptr; }))
        << tree->GetItemText(tree->GetCaret()).toStdString();
    ASSERT_NO_FATAL_FAILURE(takeTheListPane());
    ILinkView *links = view->HostedLinkView();

    // Opened, the folder plays its page.
    ASSERT_TRUE(waitUntil([&] { return links->GetViewState(linkview::webModeShown) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return m_server.count("/site.html") == 1; }, 20000));
    EXPECT_TRUE(waitUntil([&] { return statusShows(m_frame, QStringLiteral("Local Intranet")); }, 20000))
        << status(0).toStdString();
    QString text;
    QVariant icon;
    EXPECT_TRUE(waitUntil([&] { return view->GetCurrentItemInfo(&text, &icon) == 3 && text == m_address; }))
        << text.toStdString();
    EXPECT_TRUE(waitUntil([&] { return addressShown() == m_address; })) << addressShown().toStdString();
    shootScreen(QStringLiteral("playing-links-view.png"));

    // Its list again: the page's status leaves the bar, the address is the
    // folder's.
    m_panel->OnCommand(ID_WEB_MODE, 0);
    ASSERT_TRUE(waitUntil([&] { return links->GetViewState(linkview::webModeShown) == 0; }));
    EXPECT_TRUE(waitUntil([&] { return !statusShows(m_frame, QStringLiteral("Local Intranet")); }))
        << status(0).toStdString();
    EXPECT_NE(view->GetCurrentItemInfo(&text, &icon), 3);
    EXPECT_NE(text, m_address);
}
