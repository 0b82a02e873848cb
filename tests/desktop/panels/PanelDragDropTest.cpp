// Drags over the panels' tab controls and page bars in the main frame,
// offscreen, with Qt's drag events: a section tab dropped on another drawer
// tab moves, the right button's menu with its Cancel, resting over a drawer
// tab switches once and a one-pixel move re-arms, an address dropped on a
// drawer tab makes a section, files dropped on a links-library folder
// section land in its folder, a file on the list page bar opens a page, and
// another instance's tab drag is refused. VR_TAB_DRAG_SHOT=<png> saves the
// main frame during a section drag with its insertion mark.

#include "tests/desktop/app/LentPanelTrees.h"
#include "tests/desktop/app/ProgramFixture.h"
#include "tests/support/LinkFolderBlocks.h"
#include "tests/support/PreviewerLibrary.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WaitFor.h"

#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ui/BrowserTreeWnd.h"
#include "desktop/browser/ui/CtrlBrowserTree.h"
#include "desktop/browser/ui/FolderPanelDragDrop.h"
#include "desktop/browser/ui/FolderPanelView.h"
#include "desktop/browser/ui/PanelTrees.h"
#include "desktop/browser/ui/Wnd_PageCtrl.h"
#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/controls/CtrlPeTab2D.h"
#include "desktop/controls/CtrlSftTab.h"
#include "desktop/controls/DropTargets.h"
#include "desktop/looks/BuiltInPictures.h"
#include "desktop/manager/PaneDrag.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/PanelNewObjects.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/panels/ui/CtrlPageBar.h"
#include "desktop/panels/ui/PaneDragLoop.h"
#include "desktop/panels/ui/PanelDragDrop.h"
#include "desktop/panels/ui/PanelWindowSet.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/ForeignData.h"
#include "platform/dnd/ShellDataObjects.h"
#include "platform/dnd/ui/ClipboardVerbs.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/image/ImageList.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/shell/views/FolderModel.h"
#include "platform/shell/views/FolderView.h"
#include "platform/ui/menu/Menu.h"

#include "platform/ui/tabs/ui/TabStrip.h"
#include "strings/PanelDrops.h"
#include "tests/support/TestDesktopServices.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace pf::dnd;

namespace {

CGuid newGuid()
{
    CGuid g;
    g.Init(1);
    return g;
}

// One cabinet of two drawers of four sections each.
CZRO_Cabinet *addCabinet(CZRO_DesktopManager *dm)
{
    CZRO_CabinetManager *cabinets = dm->GetCabinetManager();
    cabinets->Clear(nullptr);
    auto *cabinet = new CZRO_Cabinet;
    cabinet->setObjectGuid(newGuid());
    cabinet->SetName(QStringLiteral("Projects"), true);
    cabinets->AddChild(cabinet, INSERT_LAST);
    for (int d = 0; d < 2; ++d) {
        auto *drawer = new CZRO_Drawer(cabinet);
        drawer->setObjectGuid(newGuid());
        drawer->SetName(QStringLiteral("Drawer %1").arg(d + 1), true);
        for (int s = 0; s < 4; ++s) {
            auto *section = new CZRO_Section(drawer);
            section->setObjectGuid(newGuid());
            section->SetName(QStringLiteral("S%1.%2").arg(d + 1).arg(s + 1), true);
            section->SetWebLink(
                QStringLiteral("https://example.org/%1/%2").arg(d).arg(s), {}, {}, CGuid(), true);
        }
    }
    return cabinet;
}

QStringList namesOf(const CZRO_BaseObject *drawer)
{
    QStringList names;
    for (const CZRO_BaseObject *c : drawer->children())
        names << c->GetName();
    return names;
}

class PanelDrops : public ProgramFixture
{
protected:
    static void SetUpTestSuite() { vrtest::loadPreviewerLibrary(); }
    void SetUp() override
    {
        ProgramFixture::SetUp();
        installShellDataObjects();
        // The drop targets keep the prompts for the whole run; these drops never replace a file.
        static RecordingPrompts verbPrompts;
        installFolderDropTargets(verbPrompts);
        frame = std::make_unique<CZR_MainFrame>(nullptr);
        doc = std::make_unique<CDesktopManagerDocument>(nullptr, frame.get(), vrtest::unpromptedServices());
        dm = doc->manager();
        cabinet = addCabinet(dm);
        doc->OnDesktopReady(frame.get());
        frame->resize(1100, 800);
        frame->show();
        QApplication::processEvents();
        panel = dm->firstPanel();
        ASSERT_TRUE(panel && panel->cabinet() == cabinet);
        // The list pane's tab control shows both strips.
        for (auto *c : frame->findChildren<CCtrlPeTab2D *>(QStringLiteral("12288")))
            if (c->isVisible() && !control)
                control = c;
        ASSERT_TRUE(control);
        drops = findDrops();
        ASSERT_TRUE(drops);
        drops->setClock([this] { return now; });
        drops->setMenuRunner([this](const pf::ui::Menu &menu, QPoint) {
            offered.clear();
            for (int i = 0; i < menu.count(); ++i)
                offered << int(menu.itemAt(i)->id);
            offeredDefault = int(menu.defaultItem());
            return menuAnswer;
        });
    }
    void TearDown() override
    {
        CPanelTabDragDrop::endDragStateForTest();
        doc.reset();
        frame.reset();
        ProgramFixture::TearDown();
    }
    CPanelTabDragDrop *findDrops() const;
    // The services of the desktop's content.
    ContentServices &content() const { return dm->managers().content(); }
    // A point of the control where the hit test gives the area and tab.
    QPoint pointOf(int area, int tab) const
    {
        for (int y = 0; y < control->height(); y += 2)
            for (int x = 0; x < control->width(); x += 2) {
                int t = -1, a = 0;
                control->HitTest(QPoint(x, y), &t, &a);
                if ((a & ~4096) == area && t == tab)
                    return QPoint(x + 1, y + 1);
            }
        ADD_FAILURE() << "no point of area " << area << " tab " << tab;
        return {};
    }
    static QMimeData *tabDragData()
    {
        auto *o = new DataObject;
        o->setBlock(CPanelTabDragDrop::objectFormat(), QByteArray(4, '\0'));
        pf::ComPtr<IDataObject> held(o);
        return exportMimeData(o);
    }
    // Text of this program's own data object: the address as its plain text.
    static QMimeData *ownText(const QByteArray &text)
    {
        auto *o = new DataObject;
        o->setBlock(cf::TEXT, text + '\0');
        pf::ComPtr<IDataObject> held(o);
        return exportMimeData(o);
    }
    static QMimeData *textData(const QByteArray &text)
    {
        auto *mime = new QMimeData;
        mime->setData(QStringLiteral("text/plain"), text);
        return mime;
    }
    static QMimeData *fileData(const QString &folder, const QString &name)
    {
        auto object
            = pf::ComPtr<IDataObject>::adopt(makeFileSystemDataObject(folder.toUtf8(), { name.toUtf8() }));
        return exportMimeData(object.get());
    }
    // Enter, move and (optionally) drop at the point, as Qt's drag loop sends them.
    Qt::DropAction dragTo(QWidget *w, QMimeData *mime, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton,
        Qt::KeyboardModifiers keys = Qt::NoModifier, bool drop = true,
        Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction)
    {
        QDragEnterEvent enter(at, actions, mime, buttons, keys);
        QApplication::sendEvent(w, &enter);
        QDragMoveEvent move(at, actions, mime, buttons, keys);
        QApplication::sendEvent(w, &move);
        lastMoveAction = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
        if (!drop)
            return lastMoveAction;
        QDropEvent dropEvent(at, actions, mime, buttons, keys);
        QApplication::sendEvent(w, &dropEvent);
        QApplication::processEvents();
        return dropEvent.isAccepted() ? dropEvent.dropAction() : Qt::IgnoreAction;
    }
    void moveTo(QWidget *w, QMimeData *mime, QPoint at)
    {
        QDragMoveEvent move(at, Qt::CopyAction | Qt::LinkAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    void leave(QWidget *w)
    {
        QDragLeaveEvent e;
        QApplication::sendEvent(w, &e);
    }
    CZRO_Drawer *drawer(int i) const { return static_cast<CZRO_Drawer *>(cabinet->GetChildAt(i)); }

    std::unique_ptr<CZR_MainFrame> frame;
    std::unique_ptr<CDesktopManagerDocument> doc;
    CZRO_DesktopManager *dm = nullptr;
    CZRO_Cabinet *cabinet = nullptr;
    CZR_PanelApp *panel = nullptr;
    CCtrlPeTab2D *control = nullptr;
    CPanelTabDragDrop *drops = nullptr;
    pf::i64 now = 1000000000;
    QList<int> offered;
    int offeredDefault = -1;
    pf::u32 menuAnswer = 0;
    Qt::DropAction lastMoveAction = Qt::IgnoreAction;
};

CPanelTabDragDrop *PanelDrops::findDrops() const
{
    auto *set = dynamic_cast<CPanelWindowSet *>(panel->windows());
    return set ? set->tabDragDrop() : nullptr;
}

} // namespace

namespace {

TEST_F(PanelDrops, SectionTabDroppedOnAnotherDrawerTabMovesIt)
{
    ASSERT_EQ(panel->treeTabs()->CurRow(), 0);
    CZRO_Section *dragged = drawer(0)->sectionAt(1);
    CPanelTabDragDrop::beginDragStateForTest(cabinet, nullptr, dragged);
    std::unique_ptr<QMimeData> mime(tabDragData());
    const QPoint onDrawer2 = pointOf(2, 1);
    EXPECT_EQ(dragTo(control, mime.get(), onDrawer2), Qt::CopyAction); // moved here, so the source keeps it
    EXPECT_EQ(lastMoveAction, Qt::MoveAction);
    EXPECT_EQ(namesOf(drawer(0)), (QStringList { "S1.1", "S1.3", "S1.4" }));
    EXPECT_EQ(namesOf(drawer(1)), (QStringList { "S2.1", "S2.2", "S2.3", "S2.4", "S1.2" }));
    // Both tab controls follow.
    EXPECT_EQ(panel->treeTabs()->TabCount(1), 5);
    EXPECT_EQ(panel->listTabs()->TabCount(0), 3);
}

TEST_F(PanelDrops, RightButtonDropOffersMoveCopyCancelAndCancelChangesNothing)
{
    CZRO_Section *dragged = drawer(0)->sectionAt(1);
    CPanelTabDragDrop::beginDragStateForTest(cabinet, nullptr, dragged);
    std::unique_ptr<QMimeData> mime(tabDragData());
    menuAnswer = 51118;
    dragTo(control, mime.get(), pointOf(2, 1), Qt::RightButton);
    EXPECT_EQ(offered, (QList<int> { 51116, 51117, 0, 51118 }));
    EXPECT_EQ(offeredDefault, 51116);
    EXPECT_EQ(namesOf(drawer(0)), (QStringList { "S1.1", "S1.2", "S1.3", "S1.4" }));
    EXPECT_EQ(drawer(1)->children().size(), 4u);
    // "&Copy Here" copies.
    CPanelTabDragDrop::beginDragStateForTest(cabinet, nullptr, dragged);
    menuAnswer = 51117;
    dragTo(control, mime.get(), pointOf(2, 1), Qt::RightButton);
    EXPECT_EQ(drawer(0)->children().size(), 4u);
    EXPECT_EQ(namesOf(drawer(1)).last(), QStringLiteral("S1.2"));
}

TEST_F(PanelDrops, RestingOverADrawerTabSwitchesOnceAndAMoveRearms)
{
    std::unique_ptr<QMimeData> mime(textData("http://a.b/"));
    const QPoint at = pointOf(2, 1);
    dragTo(control, mime.get(), at, Qt::LeftButton, Qt::NoModifier, false);
    now += 499 * tabdrop::kTicksPerMs;
    moveTo(control, mime.get(), at);
    EXPECT_EQ(panel->treeTabs()->CurRow(), 0);
    now += 1 * tabdrop::kTicksPerMs;
    moveTo(control, mime.get(), at);
    EXPECT_EQ(panel->treeTabs()->CurRow(), 1);
    // Back to the first drawer by hand: the same rest does not switch again.
    panel->SelectTab(0, -1, true, true);
    now += 5000 * tabdrop::kTicksPerMs;
    moveTo(control, mime.get(), at);
    EXPECT_EQ(panel->treeTabs()->CurRow(), 0);
    // One pixel further re-arms the delay.
    moveTo(control, mime.get(), at + QPoint(1, 0));
    EXPECT_EQ(panel->treeTabs()->CurRow(), 0);
    now += 500 * tabdrop::kTicksPerMs;
    moveTo(control, mime.get(), at + QPoint(1, 0));
    EXPECT_EQ(panel->treeTabs()->CurRow(), 1);
    leave(control);
}

// Resting over a section that cannot show asks nothing in the middle of the
// drag: the tab stays unselected and is marked unavailable.
TEST_F(PanelDrops, ADragRestingOverAnUnavailableSectionAsksNothing)
{
    // A section shown once whose link then lost its address.
    CZRO_Section *dead = drawer(0)->sectionAt(3);
    const int deadTab = 3;
    panel->setStartupPending(false);
    ASSERT_TRUE(panel->SelectTab(0, deadTab, true, true));
    ASSERT_TRUE(panel->SelectTab(0, 0, true, true));
    ASSERT_TRUE(dead->ShareText(QString(), LinkKind::RssContainer, {}, {}, CGuid()));
    int asked = 0;
    auto &ask = content().ui.checkLinkAvailability;
    const auto saved = ask;
    ask = [&](CZRO_Section *, QWidget *) {
        ++asked;
        return 0;
    };
    std::unique_ptr<QMimeData> mime(textData("http://a.b/"));
    const QPoint at = pointOf(4, deadTab);
    dragTo(control, mime.get(), at, Qt::LeftButton, Qt::NoModifier, false);
    now += 5000 * tabdrop::kTicksPerMs;
    moveTo(control, mime.get(), at);
    EXPECT_EQ(asked, 0);
    EXPECT_NE(panel->treeTabs()->CurTab(), deadTab);
    EXPECT_FALSE(panel->treeTabs()->IsTabEnabled(0, deadTab)) << "marked unavailable";
    leave(control);
    ask = saved;
}

// The delay is the Desktop Manager's setting, as it stands when the drag
// comes in.
TEST_F(PanelDrops, TheRestBeforeASwitchIsTheOwnersDelay)
{
    dm->setBaseSetting(CZRO_DesktopManagerBase::TabSwitchDelay, 2000);
    std::unique_ptr<QMimeData> mime(textData("http://a.b/"));
    const QPoint at = pointOf(2, 1);
    dragTo(control, mime.get(), at, Qt::LeftButton, Qt::NoModifier, false);
    now += 1999 * tabdrop::kTicksPerMs;
    moveTo(control, mime.get(), at);
    EXPECT_EQ(panel->treeTabs()->CurRow(), 0);
    now += 1 * tabdrop::kTicksPerMs;
    moveTo(control, mime.get(), at);
    EXPECT_EQ(panel->treeTabs()->CurRow(), 1);
    leave(control);
}

// A file rested over another section tab switches to it; dropped there
// then, it becomes a section in that tab's place.
TEST_F(PanelDrops, AFileRestedOverASectionTabAndDroppedThereMakesASection)
{
    const QString folder = m_dir.file(QStringLiteral("rested"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile f(folder + QStringLiteral("/rested.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    std::unique_ptr<QMimeData> mime(fileData(folder, QStringLiteral("rested.txt")));
    ASSERT_EQ(panel->treeTabs()->CurRow(), 0);
    const QPoint at = pointOf(4, 2);
    dragTo(control, mime.get(), at, Qt::LeftButton, Qt::NoModifier, false);
    EXPECT_EQ(lastMoveAction, Qt::IgnoreAction);
    now += 500 * tabdrop::kTicksPerMs;
    moveTo(control, mime.get(), at);
    ASSERT_EQ(panel->treeTabs()->CurTab(), 2);
    QDropEvent drop(at, Qt::CopyAction | Qt::LinkAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &drop);
    QApplication::processEvents();
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_EQ(drawer(0)->children().size(), 5u);
    EXPECT_EQ(drawer(0)->sectionAt(2)->GetName(), QStringLiteral("rested"));
}

TEST_F(PanelDrops, AddressOnADrawerTabMakesItsFirstSectionWithTheEndOptionOff)
{
    // The Desktop Manager's setting, as the drag comes in.
    dm->setBaseSetting(CZRO_DesktopManagerBase::NewSectionPosition, 0);
    std::unique_ptr<QMimeData> mime(ownText("http://a.b/"));
    EXPECT_NE(dragTo(control, mime.get(), pointOf(2, 1), Qt::LeftButton, Qt::NoModifier, true,
                  Qt::CopyAction | Qt::LinkAction),
        Qt::IgnoreAction);
    ASSERT_EQ(drawer(1)->children().size(), 5u);
    auto *made = drawer(1)->sectionAt(0);
    ASSERT_TRUE(made->link());
    EXPECT_EQ(made->GetName(), QStringLiteral("a.b"));
    EXPECT_EQ(made->link()->GetAddressOrPath(), QStringLiteral("http://a.b/"));
    EXPECT_EQ(panel->treeTabs()->TabCount(1), 5);
}

// A dropped file that the links library takes as a feed becomes a section
// with a text link of its path; other files (and with no library, every
// file) become item sections.
TEST_F(PanelDrops, AFeedFileDroppedOnATabMakesATextLinkSection)
{
    struct FeedLibrary : CContentLinkLibrary
    {
        int ClassifyAddress(const QString &address) override { return address.endsWith(".feed") ? 2 : 1; }
    };
    FeedLibrary library;
    CContentLinkLibrary *saved = content().linkLibrary;
    const QString folder = m_dir.file(QStringLiteral("feeds"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char *name : { "news.feed", "plain.txt", "other.feed" }) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    struct Case
    {
        const char *file;
        bool withLibrary;
        bool textLink;
    };
    for (const Case c : { Case { "news.feed", true, true }, Case { "plain.txt", true, false },
             Case { "other.feed", false, false } }) {
        content().linkLibrary = c.withLibrary ? &library : saved;
        const auto before = drawer(1)->children().size();
        std::unique_ptr<QMimeData> mime(fileData(folder, QString::fromLatin1(c.file)));
        dragTo(control, mime.get(), pointOf(2, 1));
        ASSERT_EQ(drawer(1)->children().size(), before + 1) << c.file;
        auto *made = drawer(1)->sectionAt(int(before));
        ASSERT_TRUE(made && made->link()) << c.file;
        // The text link's kind is the library's; an item's is a plain file's.
        EXPECT_EQ(made->link()->kind(), c.textLink ? pf::u32(LinkKind::RssFeed) : pf::u32(LinkKind::File))
            << c.file << c.withLibrary;
        EXPECT_EQ(made->link()->GetAddressOrPath().endsWith(QLatin1String(c.file)), true) << c.file;
    }
    content().linkLibrary = saved;
}

// While something is dragged over the tabs the panel is the Desktop
// Manager's drop target: its pane drags show the tabs' picture (6 where
// resting switches, 5 over another section tab); a drop that makes a section
// ends the pane drag's picture first.
TEST_F(PanelDrops, PaneDragsOverTheTabsShowTheTabsPictureAndADropEndsIt)
{
    CDragFeedback &feedback = dm->dragFeedback();
    std::unique_ptr<QMimeData> mime(ownText("http://a.b/"));
    struct Row
    {
        int area, tab, picture;
    };
    ASSERT_EQ(panel->treeTabs()->CurTab(), 0);
    for (const Row r : { Row { 2, 1, 6 }, Row { 4, 2, 5 }, Row { 4, 0, 6 } }) {
        dragTo(control, mime.get(), pointOf(r.area, r.tab), Qt::LeftButton, Qt::NoModifier, false,
            Qt::CopyAction | Qt::LinkAction);
        ASSERT_TRUE(feedback.dropTarget()) << r.area << " " << r.tab;
        EXPECT_EQ(feedback.dropTarget()->DropKindFor(0), r.picture) << r.area << " " << r.tab;
        leave(control);
        EXPECT_FALSE(feedback.dropTarget());
    }
    struct Picture final : IDragPicture
    {
        int hidden = 0;
        void setPicture(int) override { }
        void showAt(const QPoint &) override { }
        void hide() override { ++hidden; }
        void restoreCursor() override { }
    } picture;
    IDragPicture *saved = feedback.picture();
    feedback.setPicture(&picture);
    ASSERT_TRUE(feedback.Begin(CDragFeedback::ListDrag, 0, false, {}));
    feedback.GiveDragFeedback(DROPEFFECT_COPY, true, QPoint(5, 5));
    ASSERT_TRUE(feedback.isShown());
    dragTo(control, mime.get(), pointOf(2, 1), Qt::LeftButton, Qt::NoModifier, true,
        Qt::CopyAction | Qt::LinkAction);
    EXPECT_EQ(drawer(1)->children().size(), 5u);
    EXPECT_FALSE(feedback.isShown());
    EXPECT_EQ(picture.hidden, 1);
    feedback.End();
    feedback.setPicture(saved);
}

TEST_F(PanelDrops, AnotherInstancesTabDragIsRefused)
{
    // What a second program's tab drag offers: its own process's format.
    QMimeData mime;
    const QString otherFormat
        = QStringLiteral("ZR_ObjectFormat%1").arg(QCoreApplication::applicationPid() + 1, 0, 16);
    mime.setData(mimeTypeForName(otherFormat), QByteArray(4, '\0'));
    EXPECT_EQ(dragTo(control, &mime, pointOf(2, 1)), Qt::IgnoreAction);
    EXPECT_EQ(lastMoveAction, Qt::IgnoreAction);
    EXPECT_EQ(drawer(0)->children().size(), 4u);
    EXPECT_EQ(drawer(1)->children().size(), 4u);
}

TEST_F(PanelDrops, FilesOnALinkLibraryFolderSectionLandInItsFolder)
{
    const QString source = m_dir.file(QStringLiteral("source"));
    const QString target = m_dir.file(QStringLiteral("library folder"));
    ASSERT_TRUE(QDir().mkpath(source) && QDir().mkpath(target));
    for (const char *name : { "a.txt", "b.txt" }) {
        QFile f(source + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("data");
    }
    // The current drawer's third section is a links-library container.
    CZRO_Section *container = drawer(0)->sectionAt(2);
    ASSERT_TRUE(container->ShareText(QString(), LinkKind::RssContainer, {}, {}, CGuid()));
    drops->setSectionFolder([&](const CZRO_Section *s) {
        return s == container ? pf::shell::listFromPath(QFile::encodeName(target)) : pf::shell::IdList();
    });
    const QPoint onTab = pointOf(4, 2);
    std::unique_ptr<QMimeData> copy(fileData(source, QStringLiteral("a.txt")));
    dragTo(control, copy.get(), onTab);
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/a.txt")));
    EXPECT_TRUE(QFile::exists(source + QStringLiteral("/a.txt")));
    // With Shift the file moves.
    std::unique_ptr<QMimeData> move(fileData(source, QStringLiteral("b.txt")));
    dragTo(control, move.get(), onTab, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/b.txt")));
    EXPECT_FALSE(QFile::exists(source + QStringLiteral("/b.txt")));
    // No section was made of them.
    EXPECT_EQ(drawer(0)->children().size(), 4u);
}

TEST_F(PanelDrops, AFileOnTheListPageBarOpensAPageAndAFolderIsRefused)
{
    auto *set = dynamic_cast<CPanelWindowSet *>(panel->windows());
    ASSERT_TRUE(set && set->listPageBarDrops());
    QStringList opened;
    set->listPageBarDrops()->setPageOpener(
        [&](const QString &target, bool newPage, int page, const QString &script, const QString &frames) {
            opened << QStringLiteral("%1 %2 %3%4%5").arg(target).arg(newPage).arg(page).arg(script, frames);
            return true;
        });
    const QString folder = m_dir.file(QStringLiteral("pages"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inner")));
    QFile f(folder + QStringLiteral("/page.html"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<p>x</p>");
    f.close();
    CCtrlPageBar *bar = set->listPageBar();
    const QPoint empty(bar->width() - 3, bar->height() / 2);
    std::unique_ptr<QMimeData> file(fileData(folder, QStringLiteral("page.html")));
    // A new page: the drop answers a copy, though the hover offered a link.
    EXPECT_EQ(
        dragTo(bar, file.get(), empty, Qt::LeftButton, Qt::NoModifier, true, Qt::CopyAction | Qt::LinkAction),
        Qt::CopyAction);
    EXPECT_EQ(lastMoveAction, Qt::LinkAction);
    EXPECT_EQ(opened, QStringList { folder + QStringLiteral("/page.html 1 -1") });
    // A links-library link carries its script part and frame lines with it.
    QMimeData links;
    links.setData(mimeTypeForName(QStringLiteral("VrLink:FolderContents")),
        vrtest::folderContents({ { 4, { "Link", "", "http://a.test/", " javascript:go()", "frame" } } }));
    dragTo(bar, &links, empty);
    EXPECT_EQ(opened.value(1), QStringLiteral("http://a.test/ 1 -1 javascript:go()frame"));
    opened.removeAt(1);
    std::unique_ptr<QMimeData> inner(fileData(folder, QStringLiteral("inner")));
    EXPECT_EQ(dragTo(bar, inner.get(), empty, Qt::LeftButton, Qt::NoModifier, false), Qt::IgnoreAction);
    leave(bar);
    EXPECT_EQ(opened.size(), 1);
    // While the desktop file is read neither the page bar nor the tabs take anything.
    auto savedLoading = content().desktopLoading;
    content().desktopLoading = [] { return true; };
    EXPECT_EQ(dragTo(bar, file.get(), empty), Qt::IgnoreAction);
    EXPECT_EQ(opened.size(), 1);
    std::unique_ptr<QMimeData> address(ownText("http://a.b/"));
    EXPECT_EQ(dragTo(control, address.get(), pointOf(2, 1)), Qt::IgnoreAction);
    EXPECT_EQ(drawer(1)->children().size(), 4u);
    content().desktopLoading = savedLoading;
}

// Headlines dropped on the page bar open their own documents (their title
// and description, with the description made safe), not the pages they
// link to; a headline without a link is taken too.
TEST_F(PanelDrops, HeadlinesOnThePageBarOpenTheirOwnDocuments)
{
    auto *set = dynamic_cast<CPanelWindowSet *>(panel->windows());
    ASSERT_TRUE(set && set->listPageBarDrops());
    QStringList opened;
    set->listPageBarDrops()->setPageOpener(
        [&](const QString &target, bool newPage, int page, const QString &, const QString &) {
            opened << QStringLiteral("%1 %2 %3").arg(target).arg(newPage).arg(page);
            return true;
        });
    CCtrlPageBar *bar = set->listPageBar();
    const QPoint empty(bar->width() - 3, bar->height() / 2);
    const QByteArray rss = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"1.0\"><channel>"
                           "<item><title>Own words</title><link>http://far.test/story</link>"
                           "<description>Body &lt;script&gt;alert(1)&lt;/script&gt; text</description></item>"
                           "<item><title>No link</title><description>Second body</description></item>"
                           "</channel></rss>";
    QMimeData headlines;
    headlines.setData(mimeTypeForName(QStringLiteral("VrLink:HeadlinesFormat")), rss + '\0');
    dragTo(bar, &headlines, empty);
    ASSERT_EQ(opened.size(), 2);
    QStringList pages;
    for (const QString &entry : opened) {
        EXPECT_TRUE(entry.endsWith(QStringLiteral(".html 1 -1"))) << entry.toStdString();
        QFile page(entry.section(u' ', 0, 0));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << entry.toStdString();
        pages << QString::fromUtf8(page.readAll());
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("<title>Own words</title>")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Body")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("<script>"))) << "the description is made safe";
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Second body")));
    leave(bar);
}

// A file dropped on a tab of the preview pane's page bar shows in that
// preview page, not in a page of the list pane's view.
TEST_F(PanelDrops, AFileOnAPreviewPageTabShowsInThatPreviewPage)
{
    auto *set = dynamic_cast<CPanelWindowSet *>(panel->windows());
    ASSERT_TRUE(set && set->previewPageBar() && set->previewPageBarDrops());
    // The first panel's preview pane into corner 1 of the desktop view.
    ASSERT_TRUE(dm->OnPaneCommand(33742 + 8 * 1 + 4 * 0 + 2));
    ASSERT_TRUE(panel->preview().isPaneShown());
    CCtrlPageBar *bar = set->previewPageBar();
    CCtrlSftTab *strip = bar->strip();
    ASSERT_TRUE(strip);
    ASSERT_TRUE(vrtest::waitUntil([&] { return bar->isVisible() && strip->width() > 0; }));
    QPoint onTab;
    for (int y = 0; y < strip->height() && onTab.isNull(); ++y)
        for (int x = 0; x < strip->width() && onTab.isNull(); ++x) {
            int t = -1;
            if (strip->TestHit(QPoint(x, y), &t) == pf::ui::TabStrip::hitTab && t == 0)
                onTab = bar->mapFromGlobal(strip->mapToGlobal(QPoint(x, y)));
        }
    ASSERT_FALSE(onTab.isNull()) << "the preview pane's own page";
    CPreviewerLink *page = panel->GetPreviewPageLink(0);
    ASSERT_TRUE(page && page->previewer());
    const int listPages = panel->pageView() ? panel->pageView()->pageCount() : 0;
    QFile f(m_dir.file(QStringLiteral("shown.html")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<p>shown</p>");
    f.close();
    std::unique_ptr<QMimeData> file(fileData(m_dir.path(), QStringLiteral("shown.html")));
    EXPECT_EQ(
        dragTo(bar, file.get(), onTab, Qt::LeftButton, Qt::NoModifier, true, Qt::CopyAction | Qt::LinkAction),
        Qt::LinkAction);
    QString location;
    EXPECT_TRUE(vrtest::waitUntil([&] {
        return pf::succeeded(previewer_ops::Location(page->previewer(), &location))
            && location.endsWith(QStringLiteral("shown.html"));
    })) << location.toStdString();
    EXPECT_EQ(panel->pageView() ? panel->pageView()->pageCount() : 0, listPages);
}

TEST_F(PanelDrops, SectionDragShowsItsInsertionMark)
{
    CZRO_Section *dragged = drawer(0)->sectionAt(3);
    CPanelTabDragDrop::beginDragStateForTest(cabinet, nullptr, dragged);
    std::unique_ptr<QMimeData> mime(tabDragData());
    const QPoint between = pointOf(4, 1);
    dragTo(control, mime.get(), between, Qt::LeftButton, Qt::NoModifier, false);
    EXPECT_EQ(lastMoveAction, Qt::MoveAction);
    if (const QByteArray shot = qgetenv("VR_TAB_DRAG_SHOT"); !shot.isEmpty()) {
        frame->raise();
        QApplication::processEvents();
        frame->grab().save(QString::fromLocal8Bit(shot));
    }
    leave(control);
    EXPECT_EQ(namesOf(drawer(0)), (QStringList { "S1.1", "S1.2", "S1.3", "S1.4" }));
}

// A point on tab `tab` of hit area `area` whose insertion position is `insert`.
QPoint insertionPoint(CCtrlPeTab2D *control, int area, int tab, int insert)
{
    for (int y = 0; y < control->height(); ++y)
        for (int x = 0; x < control->width(); ++x) {
            int t = -1, a = 0, dropArea = 0;
            control->HitTest(QPoint(x, y), &t, &a);
            if ((a & ~4096) == area && t == tab && control->GetDropIndex(QPoint(x, y), &dropArea) == insert)
                return QPoint(x, y);
        }
    return {};
}

// A right press on a tab may start a drag, so the tab's menu (which X asks
// for at the press) opens at the release, once; a left click shows none.
TEST_F(PanelDrops, ARightClickOnATabOpensItsMenuAtTheRelease)
{
    int shown = 0;
    pf::ui::setPopupTracker([&](const pf::ui::Menu &, pf::u32, int, int, QWidget *) {
        ++shown;
        return 0u;
    });
    const QPoint onTab = pointOf(4, 1);
    QWidget *strip = control->childAt(onTab);
    ASSERT_TRUE(qobject_cast<pf::ui::TabStrip *>(strip));
    const QPoint at = strip->mapFrom(control, onTab);
    const auto mouse = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, strip->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(strip, &e);
    };
    const auto menuEvent = [&] {
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, strip->mapToGlobal(at));
        QApplication::sendEvent(strip, &e);
    };
    mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    menuEvent();
    QApplication::processEvents();
    EXPECT_EQ(shown, 0) << "held while the button is down";
    mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(shown, 1);
    // A menu from the keyboard is not held.
    QContextMenuEvent keys(QContextMenuEvent::Keyboard, at, strip->mapToGlobal(at));
    QApplication::sendEvent(strip, &keys);
    EXPECT_EQ(shown, 2);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(shown, 2);
    pf::ui::setPopupTracker({});
}

// A drawer tab dropped before the first drawer of its own cabinet moves
// there, and the tabs follow; dropped at its own place it is copied.
TEST_F(PanelDrops, DrawerTabDroppedBeforeTheFirstMovesAndAtItsOwnPlaceCopies)
{
    const QPoint before = insertionPoint(control, 2, 0, 0);
    ASSERT_FALSE(before.isNull());
    CPanelTabDragDrop::beginDragStateForTest(cabinet, drawer(1), nullptr);
    std::unique_ptr<QMimeData> mime(tabDragData());
    dragTo(control, mime.get(), before);
    EXPECT_EQ(lastMoveAction, Qt::MoveAction);
    ASSERT_EQ(cabinet->children().size(), 2u);
    EXPECT_EQ(drawer(0)->GetName(), QStringLiteral("Drawer 2"));
    EXPECT_EQ(drawer(1)->GetName(), QStringLiteral("Drawer 1"));
    // The tabs follow the move.
    EXPECT_EQ(panel->treeTabs()->RowDrawer(0), drawer(0));
    EXPECT_EQ(panel->treeTabs()->RowDrawer(1), drawer(1));
    EXPECT_EQ(panel->listTabs()->RowDrawer(0), drawer(0));
    // Now first: dropped before itself it is copied.
    CPanelTabDragDrop::beginDragStateForTest(cabinet, drawer(0), nullptr);
    dragTo(control, mime.get(), before);
    EXPECT_EQ(lastMoveAction, Qt::CopyAction);
    EXPECT_EQ(cabinet->children().size(), 3u);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(panel->treeTabs()->RowDrawer(row), drawer(row)) << row;
}

// A section tab moved within its own drawer: the tab goes where the mark was,
// in both tab controls.
TEST_F(PanelDrops, SectionTabMovedWithinItsDrawerMovesItsTab)
{
    const QPoint beforeFourth = insertionPoint(control, 4, 3, 3);
    ASSERT_FALSE(beforeFourth.isNull());
    CPanelTabDragDrop::beginDragStateForTest(cabinet, nullptr, drawer(0)->sectionAt(1));
    std::unique_ptr<QMimeData> mime(tabDragData());
    dragTo(control, mime.get(), beforeFourth);
    EXPECT_EQ(lastMoveAction, Qt::MoveAction);
    EXPECT_EQ(namesOf(drawer(0)), (QStringList { "S1.1", "S1.3", "S1.2", "S1.4" }));
    for (int tab = 0; tab < 4; ++tab) {
        ASSERT_TRUE(panel->treeTabs()->TabView(0, tab) && panel->listTabs()->TabView(0, tab));
        EXPECT_EQ(panel->treeTabs()->TabView(0, tab)->section(), drawer(0)->sectionAt(tab)) << tab;
        EXPECT_EQ(panel->listTabs()->TabView(0, tab)->section(), drawer(0)->sectionAt(tab)) << tab;
    }
}

} // namespace

// New cabinets, drawers and sections by the panel's commands: each opens the
// object manager on the new object with its title; Cancel leaves no trace,
// not even the modified flag or something to restore.
class PanelNewObjects : public PanelDrops
{
protected:
    void SetUp() override
    {
        PanelDrops::SetUp();
        saved = content().ui.showObjectManager;
        content().ui.showObjectManager = [this](QWidget *, CZRO_BaseObject *, CZRO_BaseObject *select, int,
                                             int, const QString &title, unsigned flags) {
            titles << title;
            shownFlags = flags;
            shownObject = select;
            heldWhileShown = CZRO_CabinetManager::HasNotificationHold(select);
            return confirm ? select : nullptr;
        };
    }
    void TearDown() override
    {
        content().ui.showObjectManager = saved;
        PanelDrops::TearDown();
    }
    // An empty file's item.
    static pf::shell::IdList emptyFileItem(const QString &file)
    {
        vrtest::writeFileBytes(file, {});
        return pf::shell::listFromPath(QFile::encodeName(file));
    }
    struct NewObjectWay
    {
        const char *name;
        std::function<void()> start;
    };
    // The four ways to a new object's window, the dropped item first; a
    // drawer index >= 0 is the one New Section is asked for.
    std::vector<NewObjectWay> newObjectWays(const pf::shell::IdList &item, int sectionDrawer)
    {
        return {
            { "section from a dropped file",
                [this, &item] { AddSectionFromItem(panel, 0, -1, item.data(), true); } },
            { "New Section",
                [this, sectionDrawer] {
                    if (sectionDrawer >= 0)
                        panel->menuContext().drawerIndex = sectionDrawer;
                    panel->OnCommand(34595, 0);
                } },
            { "New Drawer", [this] { panel->OnCommand(34592, 0); } },
            { "New Cabinet", [this] { panel->OnCommand(34591, 0); } },
        };
    }
    decltype(ContentUiHooks::showObjectManager) saved;
    QStringList titles;
    CZRO_BaseObject *shownObject = nullptr;
    bool heldWhileShown = false;
    bool confirm = false;
    unsigned shownFlags = 0;
};

// While its dialog is open a new drawer or section is held (its edits reach
// no view yet); once kept it is not held any more.
TEST_F(PanelNewObjects, ANewDrawerOrSectionIsHeldOnlyWhileItsDialogIsOpen)
{
    confirm = true;
    struct Case
    {
        unsigned command;
        bool held;
    };
    for (const Case c : { Case { 34592, true }, Case { 34595, true }, Case { 34591, false } }) {
        heldWhileShown = !c.held;
        shownObject = nullptr;
        panel->menuContext().drawerIndex = 0;
        EXPECT_TRUE(panel->OnCommand(c.command, 0)) << c.command;
        ASSERT_TRUE(shownObject) << c.command;
        EXPECT_EQ(heldWhileShown, c.held) << c.command;
        EXPECT_FALSE(CZRO_CabinetManager::HasNotificationHold(shownObject)) << c.command;
        // A window over the cabinets only: it offers Cancel, and no Apply that keeps a half-made object.
        EXPECT_TRUE(shownFlags & omflag::TreeFixed) << c.command;
        EXPECT_TRUE(shownFlags & omflag::Modal) << c.command;
    }
}

// The object tree's menu commands act on the panel: Customize opens the
// object's window with its title, Switch To shows the section, Show Content
// opens a file section's file as a page of the shown section.
TEST_F(PanelNewObjects, TheObjectTreesCommandsActOnThePanel)
{
    QWidget host;
    CPanelTrees trees(nullptr, &host, dm->GetCabinetManager());
    trees.UpdateTrees(CPanelTrees::ObjectTree);
    CCtrlBrowserTree *tree = trees.tree(CPanelTrees::ObjectTree);
    ASSERT_TRUE(tree);
    const QString file = m_dir.file(QStringLiteral("shown.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("shown\n");
    f.close();
    auto *target = static_cast<CZRO_Section *>(drawer(1)->GetChildAt(2));
    const pf::shell::IdList list = pf::shell::listFromPath(file.toUtf8());
    ASSERT_FALSE(list.isNull());
    ASSERT_TRUE(target->SetLinkFromPidl(list.data(), false));
    const auto nodeOf = [&](CZRO_BaseObject *o) { return tree->FindItemByData(quintptr(o), 0); };
    struct Case
    {
        CZRO_BaseObject *object;
        QString title;
    };
    for (const Case &c : { Case { cabinet, QStringLiteral("Customize Cabinet") },
             Case { drawer(0), QStringLiteral("Customize Drawer") },
             Case { target, QStringLiteral("Customize Section") } }) {
        titles.clear();
        shownObject = nullptr;
        ASSERT_TRUE(nodeOf(c.object));
        trees.RunObjectTreeCommand(51087, nodeOf(c.object), panel);
        EXPECT_EQ(shownObject, c.object) << c.title.toStdString();
        ASSERT_EQ(titles.size(), 1);
        EXPECT_TRUE(titles.front().contains(c.title)) << titles.front().toStdString();
    }
    trees.RunObjectTreeCommand(51323, nodeOf(target), panel);
    QApplication::processEvents();
    ASSERT_TRUE(panel->activeView());
    EXPECT_EQ(panel->activeView()->section(), target);
    CZR_PanelView *view = panel->activeView();
    const int before = view->GetPageCount();
    trees.RunObjectTreeCommand(51326, nodeOf(target), panel);
    QApplication::processEvents();
    ASSERT_EQ(view->GetPageCount(), before + 1);
    EXPECT_EQ(view->pages().back()->address, file);
    // Show Content of a drawer opens nothing.
    trees.RunObjectTreeCommand(51326, nodeOf(drawer(0)), panel);
    EXPECT_EQ(view->GetPageCount(), before + 1);
    // A folder section's folder is located: the panel shows it.
    const QString folder = m_dir.file(QStringLiteral("located"));
    ASSERT_TRUE(QDir().mkpath(folder));
    auto *folderSection = static_cast<CZRO_Section *>(drawer(0)->GetChildAt(3));
    const pf::shell::IdList folderList = pf::shell::listFromPath(folder.toUtf8());
    ASSERT_TRUE(folderSection->SetLinkFromPidl(folderList.data(), false));
    trees.RunObjectTreeCommand(51326, nodeOf(folderSection), panel);
    QApplication::processEvents();
    EXPECT_EQ(panel->GetCurrentLocation(), folder);
}

// The object tree draws the panel's small images at its kinds' indexes:
// the program's cabinet, drawer and section icons, not the shell's images;
// the tree-pane notice fills it again.
TEST_F(PanelNewObjects, TheObjectTreeDrawsThePanelsSmallImagesByKind)
{
    const pf::image::ImageList *images = panel->smallImages();
    ASSERT_TRUE(images);
    ASSERT_EQ(images->count(), 5);
    EXPECT_EQ(images->width(), 16);
    const int icons[] = { 850, 837, 838, 839, 848 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(images->icon(i).pixel(8, 8), BuiltInPictures::Icon(icons[i], 16).pixel(8, 8)) << icons[i];
    const pf::u32 setting = CPanelAppTrees::treeSetting();
    CPanelAppTrees::setTreeSetting(CPanelTrees::ObjectTree);
    panel->trees().UpdateTrees();
    auto *set = dynamic_cast<CPanelTreesSet *>(panel->trees().panelTrees());
    ASSERT_TRUE(set);
    CCtrlBrowserTree *tree = set->trees().tree(CPanelTrees::ObjectTree);
    ASSERT_TRUE(tree);
    QWidget host;
    tree->setParent(&host);
    host.show();
    tree->show();
    ASSERT_TRUE(tree->treeWindow());
    struct Case
    {
        CZRO_BaseObject *object;
        int image;
    };
    CZRO_BaseObject *section = drawer(0)->GetChildAt(0);
    for (const Case &c : { Case { cabinet, 1 }, Case { drawer(0), 2 }, Case { section, 3 } }) {
        const quintptr node = tree->FindItemByData(quintptr(c.object), 0);
        ASSERT_TRUE(node) << c.image;
        QTreeWidgetItem *item = tree->windowItemOf(node);
        ASSERT_TRUE(item) << c.image;
        EXPECT_EQ(item->icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32).pixel(8, 8),
            images->icon(c.image).pixel(8, 8))
            << c.image;
    }
    // The tree-pane notice fills the trees again.
    tree->DeleteAllItems();
    ASSERT_EQ(tree->FindItemByData(quintptr(cabinet), 0), 0u);
    panel->OnObjectNotify(cabinet, 19, nullptr, 0, 0);
    // The notice may make the trees anew: the object tree is looked up again.
    tree = set->trees().tree(CPanelTrees::ObjectTree);
    ASSERT_TRUE(tree);
    EXPECT_NE(tree->FindItemByData(quintptr(cabinet), 0), 0u);
    // VR_SHOT_DIR=<dir> on a display with a window manager: the whole screen with the tree open.
    if (const QString shots = qEnvironmentVariable("VR_SHOT_DIR"); !shots.isEmpty()) {
        host.resize(320, 360);
        tree->resize(host.size());
        tree->Expand(tree->FindItemByData(quintptr(cabinet), 0), tve::EXPAND);
        tree->Expand(tree->FindItemByData(quintptr(drawer(0)), 0), tve::EXPAND);
        host.raise();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
        QTest::qWait(400); // Fixed wait: the window manager's frame has no signal to wait for.
        QProcess::execute(QStringLiteral("import"),
            { QStringLiteral("-window"), QStringLiteral("root"),
                shots + QStringLiteral("/object-tree.png") });
    }
    tree->setParent(nullptr);
    CPanelAppTrees::setTreeSetting(setting);
    panel->trees().UpdateTrees();
}

TEST_F(PanelNewObjects, CancelledNewDrawerAndCabinetLeaveNoTrace)
{
    CZRO_CabinetManager *cabinets = dm->GetCabinetManager();
    cabinet->ClearModified(false);
    cabinets->ClearModified(false);
    const int cabinetCount = int(cabinets->children().size());

    EXPECT_TRUE(panel->OnCommand(34592, 0));
    EXPECT_EQ(titles, QStringList { QStringLiteral("New Drawer") });
    EXPECT_EQ(cabinet->children().size(), 2u);
    EXPECT_FALSE(cabinet->IsModified(false));
    EXPECT_FALSE(cabinet->CanRestoreDrawer());
    EXPECT_EQ(panel->treeTabs()->RowCount(), 2);

    EXPECT_TRUE(panel->OnCommand(34591, 0));
    EXPECT_EQ(titles.last(), QStringLiteral("New Cabinet"));
    EXPECT_EQ(int(cabinets->children().size()), cabinetCount);
    EXPECT_FALSE(cabinets->IsModified(false));
    EXPECT_FALSE(cabinets->holdsRemovedCabinet());

    panel->menuContext().drawerIndex = 1;
    EXPECT_TRUE(panel->OnCommand(34595, 0));
    EXPECT_EQ(titles.last(), QStringLiteral("New Section"));
    EXPECT_EQ(drawer(0)->children().size(), 4u);
    EXPECT_EQ(drawer(1)->children().size(), 4u);
}

// A view whose panes have a file selected: the page command "AddTab"
// turns it into a section of the current drawer.
class FilePageView final : public CZR_PanelView
{
public:
    using CZR_PanelView::CZR_PanelView;
    bool GetPaneItem(int pane, pf::shell::IdList *item, IDataObject **data) override
    {
        if (pane != CZR_Panel::ListPane || file.isEmpty())
            return false;
        *item = pf::shell::listFromPath(QFile::encodeName(file));
        const QFileInfo info(file);
        *data = makeFileSystemDataObject(
            QFile::encodeName(info.path()), { QFile::encodeName(info.fileName()) });
        return true;
    }
    static inline QString file;
};

TEST_F(PanelNewObjects, ThePageItemAddedAsASectionGoesToTheCurrentDrawer)
{
    const QString folder
        = QDir::tempPath() + QStringLiteral("/vr-page-section-%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(folder);
    FilePageView::file = folder + QStringLiteral("/notes.txt");
    QFile f(FilePageView::file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    CZR_PanelApp::setSectionViewMaker([](CZR_PanelApp *p, CShellBrowserEngine *,
                                          CZRO_Section *) -> CZR_PanelView * { return new FilePageView(p); });
    // A new section's tab gets its view from the maker.
    ASSERT_TRUE(AddSectionFromUrl(
        panel, 0, -1, QStringLiteral("https://example.org/page"), QStringLiteral("Page"), {}, 0, false));
    ASSERT_TRUE(panel->SelectTab(0, 4, true, true));
    panel->OnPaneActivated(CZR_Panel::ListPane, true);
    ASSERT_TRUE(dynamic_cast<FilePageView *>(panel->activeView()));

    EXPECT_FALSE(panel->AddPageAsSection(QStringLiteral("Other"), 1, 2));
    EXPECT_EQ(drawer(0)->children().size(), 5u);
    CZR_PanelApp::s_newSectionDialogOnDrop = false;
    EXPECT_TRUE(panel->AddPageAsSection(QStringLiteral("AddTab"), 1, 2));
    ASSERT_EQ(drawer(0)->children().size(), 6u);
    // A plain file is no archive entry: it makes a section, named as shown.
    EXPECT_EQ(drawer(0)->children().back()->GetName(), QStringLiteral("notes"));
    EXPECT_TRUE(titles.isEmpty());
    // The option "Always show "Add New Section" dialog", or Shift, asks for
    // the object manager's window first (here: cancelled, nothing made).
    const struct
    {
        bool option;
        pf::u32 keys;
    } asking[] = { { false, 0x4 }, { true, 0 }, { true, 0x4 } };
    for (const auto &row : asking) {
        CZR_PanelApp::s_newSectionDialogOnDrop = row.option;
        titles.clear();
        EXPECT_TRUE(panel->AddPageAsSection(QStringLiteral("AddTab"), 1, 2, row.keys));
        EXPECT_EQ(titles, QStringList { QStringLiteral("New Section") }) << row.option << " " << row.keys;
        EXPECT_EQ(drawer(0)->children().size(), 6u);
    }
    CZR_PanelApp::s_newSectionDialogOnDrop = false;
    // The same through the panel's item in a folder view's menu.
    pf::ui::Menu menu;
    panel->menus().AppendExtendedMenu(&menu, 100, 120, true);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.itemAt(0)->id, 100u);
    EXPECT_EQ(menu.itemAt(0)->text, QStringLiteral("Create a Tab from Section"));
    EXPECT_FALSE(panel->menus().RunExtendedCommand(101, 100, {}, 0));
    EXPECT_TRUE(panel->menus().RunExtendedCommand(100, 100, {}, 0));
    EXPECT_EQ(drawer(0)->children().size(), 7u);
    EXPECT_TRUE(panel->menus().RunExtendedCommand(0, 100, "AddTab", 0));
    EXPECT_EQ(drawer(0)->children().size(), 8u);
    // Nothing selected in that pane: nothing made.
    panel->OnPaneActivated(CZR_Panel::TreePane, true);
    EXPECT_TRUE(panel->AddPageAsSection(QStringLiteral("AddTab"), 1, 2));
    EXPECT_EQ(drawer(0)->children().size(), 8u);
    CZR_PanelApp::s_newSectionDialogOnDrop = true;
    CZR_PanelApp::setSectionViewMaker(nullptr);
    FilePageView::file.clear();
    QDir(folder).removeRecursively();
}

// The parsing names of items inside an archive, as the engine gives them.
class ArchiveNamesShell final : public CContentShell
{
public:
    QString ArchiveParsingName(const pf::u8 *list) override
    {
        return pf::shell::isArchiveItem(pf::shell::lastItem(list)) ? QStringLiteral("/x/a.zip/inner.txt")
                                                                   : CContentShell::ArchiveParsingName(list);
    }
};

TEST_F(PanelNewObjects, OnlyAFileInsideAnArchiveIsRefusedAsASectionLink)
{
    ArchiveNamesShell archiveShell;
    CContentShell *savedShell = content().shell;
    RecordingPrompts prompts;
    pf::IUserPrompts *savedPrompts = std::exchange(content().prompts, &prompts);
    content().shell = &archiveShell;
    const QString file = QDir::tempPath()
        + QStringLiteral("/vr-section-file-%1.txt").arg(QCoreApplication::applicationPid());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const pf::shell::IdList plain = pf::shell::listFromPath(QFile::encodeName(file));
    EXPECT_TRUE(AddSectionFromItem(panel, 0, -1, plain.data(), false));
    EXPECT_TRUE(prompts.asked.isEmpty());
    // An entry inside an archive: the item after the archive file's own.
    QByteArray entry(2, '\0');
    entry += "ZR_01.00";
    entry += "inner.txt";
    entry[0] = char(entry.size());
    entry += QByteArray(2, '\0');
    const pf::shell::IdList inside
        = plain.concat(pf::shell::IdList::copyOf(reinterpret_cast<const pf::u8 *>(entry.constData())));
    EXPECT_FALSE(AddSectionFromItem(panel, 0, -1, inside.data(), false));
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("File contained in Archive files")));
    EXPECT_EQ(prompts.last().textId, IDS_ARCHIVE_FILE_NOT_SECTION);
    EXPECT_EQ(drawer(0)->children().size(), 5u);
    content().shell = savedShell;
    content().prompts = savedPrompts;
    QFile::remove(file);
}

// A section made from an item without a window is saved at once, as the
// autosave would; one the user confirms in a window, or one made from an
// address, is not.
TEST_F(PanelNewObjects, ASectionFromAnItemWithoutAWindowIsSaved)
{
    auto savedSave = content().saveIfModified;
    int saves = 0;
    content().saveIfModified = [&] { ++saves; };
    const QString file = QDir::tempPath()
        + QStringLiteral("/vr-saved-section-%1.txt").arg(QCoreApplication::applicationPid());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const pf::shell::IdList item = pf::shell::listFromPath(QFile::encodeName(file));
    struct Case
    {
        const char *name;
        std::function<bool()> make;
        int saves;
    };
    const Case cases[] = {
        { "item, no window", [&] { return AddSectionFromItem(panel, 0, -1, item.data(), false) != nullptr; },
            1 },
        { "item, confirmed in the window",
            [&] {
                confirm = true;
                return AddSectionFromItem(panel, 0, -1, item.data(), true) != nullptr;
            },
            1 },
        { "item, cancelled",
            [&] {
                confirm = false;
                return AddSectionFromItem(panel, 0, -1, item.data(), true) == nullptr;
            },
            1 },
        { "address, no window",
            [&] {
                return AddSectionFromUrl(panel, 0, -1, QStringLiteral("https://a.b/"), {}, {}, 0, false)
                    != nullptr;
            },
            1 },
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(c.make()) << c.name;
        EXPECT_EQ(saves, c.saves) << c.name;
    }
    content().saveIfModified = savedSave;
    QFile::remove(file);
}

// Closing the window saves a changed desktop while the new object is still
// in it (the program does so whenever the window closes). A cancelled new
// object must not stay in the file that way: the desktop on disk ends as
// the one in memory.
TEST_F(PanelNewObjects, ACancelledNewObjectDoesNotStayInTheSavedDesktop)
{
    CZRO_CabinetManager *cabinets = dm->GetCabinetManager();
    const auto tree = [cabinets] {
        QStringList names;
        const std::function<void(const CZRO_BaseObject *, const QString &)> walk
            = [&](const CZRO_BaseObject *o, const QString &path) {
                  for (const CZRO_BaseObject *c : o->children()) {
                      names << path + c->GetName();
                      walk(c, path + c->GetName() + QLatin1Char('/'));
                  }
              };
        walk(cabinets, QString());
        return names;
    };
    QStringList onDisk;
    const auto save = [&] {
        if (!cabinets->IsModified(true))
            return;
        onDisk = tree();
        cabinets->ClearModified(true);
    };
    auto savedSave = content().saveIfModified;
    content().saveIfModified = save;
    content().ui.showObjectManager
        = [&](QWidget *, CZRO_BaseObject *, CZRO_BaseObject *, int, int, const QString &, unsigned) {
              save();
              return static_cast<CZRO_BaseObject *>(nullptr);
          };
    const pf::shell::IdList item = emptyFileItem(m_dir.file(QStringLiteral("dropped.txt")));
    for (const NewObjectWay &c : newObjectWays(item, 1)) {
        cabinets->SetModified();
        save();
        const QStringList before = tree();
        ASSERT_EQ(onDisk, before) << c.name;
        c.start();
        EXPECT_EQ(tree(), before) << c.name;
        save();
        EXPECT_EQ(onDisk, before) << c.name;
    }
    content().saveIfModified = savedSave;
}

// A cancelled new object is nothing to restore, and what the user deleted
// before stays restorable.
TEST_F(PanelNewObjects, ACancelledNewObjectKeepsWhatTheUserCanRestore)
{
    auto *deleted = drawer(1);
    const bool asked = deleted->GetConfirmDelete();
    deleted->SetConfirmDelete(false);
    ASSERT_TRUE(cabinet->DeleteChild(deleted));
    deleted->SetConfirmDelete(asked);
    ASSERT_TRUE(cabinet->CanRestoreDrawer());
    const pf::shell::IdList item = emptyFileItem(m_dir.file(QStringLiteral("cancelled.txt")));
    for (const NewObjectWay &c : newObjectWays(item, -1)) {
        c.start();
        EXPECT_EQ(cabinet->children().size(), 1u) << c.name;
        EXPECT_EQ(drawer(0)->children().size(), 4u) << c.name;
        EXPECT_FALSE(cabinet->CanRestoreSection()) << c.name;
        EXPECT_TRUE(cabinet->CanRestoreDrawer()) << c.name;
    }
    EXPECT_TRUE(cabinet->UndoRemoveChild(nullptr));
    EXPECT_EQ(namesOf(cabinet), (QStringList { "Drawer 1", "Drawer 2" }));
}

// A section made by a drop with its window shows there the name its link
// gives, as one made without the window gets; a name the user types in the
// window is the one it keeps.
TEST_F(PanelNewObjects, ADroppedSectionsWindowShowsItsLinksNameAndKeepsTheTypedOne)
{
    const pf::shell::IdList item = emptyFileItem(m_dir.file(QStringLiteral("report.txt")));
    struct Case
    {
        const char *name;
        std::function<CZRO_Section *(bool dialog)> make;
    };
    const Case cases[] = {
        { "file", [&](bool dialog) { return AddSectionFromItem(panel, 0, -1, item.data(), dialog); } },
        { "address without a title",
            [&](bool dialog) {
                return AddSectionFromUrl(panel, 0, -1, QStringLiteral("https://a.b/page"), {}, {}, 0, dialog);
            } },
    };
    QString seenName;
    QString typed;
    content().ui.showObjectManager
        = [&](QWidget *, CZRO_BaseObject *, CZRO_BaseObject *select, int, int, const QString &, unsigned) {
              auto *section = dynamic_cast<CZRO_Section *>(select);
              seenName = section ? section->GetName() : QString();
              if (section && !typed.isEmpty())
                  section->SetName(typed, true);
              return select;
          };
    for (const Case &c : cases) {
        CZRO_Section *plain = c.make(false);
        ASSERT_TRUE(plain) << c.name;
        const QString linkName = plain->GetName();
        EXPECT_NE(linkName, QStringLiteral("New Section")) << c.name;
        typed.clear();
        CZRO_Section *shown = c.make(true);
        ASSERT_TRUE(shown) << c.name;
        // Unique among its siblings: the first one holds the plain name.
        EXPECT_TRUE(seenName.startsWith(linkName)) << c.name << ": " << seenName.toStdString();
        EXPECT_EQ(shown->GetName(), seenName) << c.name;
        typed = QStringLiteral("Typed %1").arg(QLatin1String(c.name));
        CZRO_Section *renamed = c.make(true);
        ASSERT_TRUE(renamed) << c.name;
        EXPECT_EQ(renamed->GetName(), typed) << c.name;
    }
}

TEST_F(PanelNewObjects, ConfirmedObjectsGoWhereTheCommandsSay)
{
    confirm = true;
    // "Insert Drawer" on the second drawer: before it.
    panel->menuContext().drawerIndex = 1;
    EXPECT_TRUE(panel->OnCommand(34594, 0));
    panel->menuContext().drawerIndex = -1;
    ASSERT_EQ(cabinet->children().size(), 3u);
    EXPECT_EQ(cabinet->GetChildAt(1), shownObject);
    EXPECT_EQ(cabinet->GetChildAt(2)->GetName(), QStringLiteral("Drawer 2"));
    EXPECT_EQ(panel->treeTabs()->RowCount(), 3);
    // The new drawer is shown.
    EXPECT_EQ(panel->treeTabs()->RowDrawer(panel->treeTabs()->CurRow()), shownObject);

    // "Insert Drawer" on the first drawer: at the start.
    panel->menuContext().drawerIndex = 0;
    EXPECT_TRUE(panel->OnCommand(34594, 0));
    panel->menuContext().drawerIndex = -1;
    EXPECT_EQ(cabinet->GetChildAt(0), shownObject);

    // "New Drawer": at the end.
    EXPECT_TRUE(panel->OnCommand(34592, 0));
    EXPECT_EQ(cabinet->GetChildAt(int(cabinet->children().size()) - 1), shownObject);
    EXPECT_EQ(panel->treeTabs()->RowCount(), int(cabinet->children().size()));

    // "Insert Section" on the third tab of a drawer: before it; "New Section": at the end.
    panel->SelectTab(3, 0, true, true);
    auto *target = static_cast<CZRO_Drawer *>(cabinet->GetChildAt(3));
    ASSERT_EQ(target->GetName(), QStringLiteral("Drawer 2"));
    panel->menuContext().sectionIndex = 2;
    EXPECT_TRUE(panel->OnCommand(34595, 0));
    panel->menuContext().sectionIndex = -1;
    ASSERT_EQ(target->children().size(), 5u);
    EXPECT_EQ(target->GetChildAt(2), shownObject);
    EXPECT_EQ(target->GetChildAt(3)->GetName(), QStringLiteral("S2.3"));
    EXPECT_TRUE(panel->OnCommand(34593, 0));
    EXPECT_EQ(target->GetChildAt(5), shownObject);
    EXPECT_EQ(panel->treeTabs()->TabCount(3), 6);

    // "New Cabinet": at the end, shown in the panel.
    EXPECT_TRUE(panel->OnCommand(34591, 0));
    CZRO_CabinetManager *cabinets = dm->GetCabinetManager();
    EXPECT_EQ(cabinets->GetChildAt(int(cabinets->children().size()) - 1), shownObject);
    EXPECT_EQ(panel->cabinet(), shownObject);
    for (unsigned id : { 34591u, 34592u, 34593u, 34594u, 34595u }) {
        bool enabled = false, checked = true;
        panel->UpdateCommandState(id, &enabled, &checked);
        EXPECT_TRUE(enabled) << id;
    }
}
namespace {

TEST_F(PanelDrops, AFileDroppedOnTheListPageBarOpensInANewPage)
{
    auto *set = dynamic_cast<CPanelWindowSet *>(panel->windows());
    ASSERT_TRUE(set);
    CZR_PanelView *view = panel->activeView();
    ASSERT_TRUE(view && view->hasWindows());
    const int before = view->GetPageCount();
    const QString folder = m_dir.file(QStringLiteral("opened"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile f(folder + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("first line\n");
    f.close();
    CCtrlPageBar *bar = set->listPageBar();
    const QPoint empty(bar->width() - 3, bar->height() / 2);
    std::unique_ptr<QMimeData> file(fileData(folder, QStringLiteral("notes.txt")));
    dragTo(bar, file.get(), empty);
    leave(bar);
    ASSERT_EQ(view->GetPageCount(), before + 1);
    const CPageRecord *page = view->pages().back().get();
    EXPECT_EQ(page->title, QStringLiteral("notes.txt"));
    EXPECT_EQ(page->address, folder + QStringLiteral("/notes.txt"));
    EXPECT_EQ(bar->tabCount(), before + 1);
    // The page's previewer window lives in the section's list pane window.
    ASSERT_TRUE(page->pageWnd);
    EXPECT_EQ(page->pageWnd->parentWidget(), view->listWindow());
    // The previewer's frame shows the text in its text viewer.
    EXPECT_EQ(page->pageWnd->objectName(), QStringLiteral("VrViewFrameWnd"));
    EXPECT_TRUE(page->pageWnd->findChild<QWidget *>(QStringLiteral("TextViewerWindow")));
    // Choosing its tab shows it in place of the section's own page.
    bar->SelectPage(before);
    EXPECT_EQ(view->currentPage(), before);
    EXPECT_TRUE(page->pageWnd->isVisibleTo(view->listWindow()));
    EXPECT_FALSE(view->pages().front()->pageWnd->isVisibleTo(view->listWindow()));
}

// A file dropped on a page's own tab shows in that page: its title, address
// and the list pane's caption follow the file now shown.
TEST_F(PanelDrops, AFileDroppedOnAPageTabShowsInThatPageAndTheCaptionFollows)
{
    auto *set = dynamic_cast<CPanelWindowSet *>(panel->windows());
    ASSERT_TRUE(set);
    CZR_PanelView *view = panel->activeView();
    ASSERT_TRUE(view && view->hasWindows());
    const QString folder = m_dir.file(QStringLiteral("shown"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char *name : { "first.txt", "second.txt" }) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    CCtrlPageBar *bar = set->listPageBar();
    const QPoint empty(bar->width() - 3, bar->height() / 2);
    std::unique_ptr<QMimeData> first(fileData(folder, QStringLiteral("first.txt")));
    dragTo(bar, first.get(), empty);
    leave(bar);
    const int page = view->GetPageCount() - 1;
    ASSERT_GT(page, 0);
    bar->SelectPage(page);
    QApplication::processEvents();
    ASSERT_TRUE(set->frameTitle(1).contains(QStringLiteral("first.txt"))) << set->frameTitle(1).toStdString();
    CCtrlSftTab *strip = bar->strip();
    ASSERT_TRUE(strip);
    const QPoint onPage = bar->mapFromGlobal(strip->mapToGlobal(strip->tabRect(page).center()));
    std::unique_ptr<QMimeData> second(fileData(folder, QStringLiteral("second.txt")));
    dragTo(bar, second.get(), onPage);
    leave(bar);
    QApplication::processEvents();
    EXPECT_EQ(view->GetPageCount(), page + 1);
    const CPageRecord *shown = view->pages().back().get();
    EXPECT_EQ(shown->title, QStringLiteral("second.txt"));
    EXPECT_EQ(shown->address, folder + QStringLiteral("/second.txt"));
    EXPECT_TRUE(set->frameTitle(1).contains(QStringLiteral("second.txt")))
        << set->frameTitle(1).toStdString();
}

} // namespace

// Drags out of the panes through Qt's own drag loop with test mouse events
// (under Xvfb: test_panel_drops_xvfb): the Desktop Manager's feedback chooses the cursor picture for
// the effect the target answers, outlines move in an overlay of the main
// frame that the mouse passes through, and everything goes at the end.
namespace {

class AnsweringTarget final : public IDropTargetCallback
{
public:
    HResult OnDragEnter(QWidget *, IDataObject *, u32, QPoint, u32 *effect) override
    {
        *effect &= answer;
        return pf::S_OK;
    }
    void OnDragLeave(QWidget *) override { }
    HResult OnDragOver(QWidget *, IDataObject *, u32, QPoint, u32 *effect) override
    {
        *effect &= answer;
        if (loop)
            pictures << loop->shownPicture();
        if (loop && loop->overlay() && loop->overlay()->isVisible()) {
            overlayShown = true;
            outlineShift = loop->outlineShift();
        }
        return pf::S_OK;
    }
    HResult OnDrop(QWidget *, IDataObject *, u32, QPoint, u32 *effect) override
    {
        ++drops;
        *effect &= answer;
        return pf::S_OK;
    }
    u32 answer = DROPEFFECT_COPY;
    CPaneDragLoop *loop = nullptr;
    QList<int> pictures;
    bool overlayShown = false;
    QPoint outlineShift;
    int drops = 0;
};

class PaneDrags : public PanelDrops
{
protected:
    void SetUp() override
    {
        PanelDrops::SetUp();
        loop = dynamic_cast<CPaneDragLoop *>(dm->paneDragLoop());
        ASSERT_TRUE(loop);
        target = new QWidget(frame.get());
        target->setGeometry(600, 300, 200, 150);
        target->show();
        dropTarget = new CCallbackDropTarget;
        ASSERT_TRUE(dropTarget->Register(target, &answering));
        answering.loop = loop;
        QApplication::processEvents();
    }
    void TearDown() override
    {
        dropTarget->Revoke();
        PanelDrops::TearDown();
    }
    // The offscreen plugin's loop sees no test mouse events; an X server's does.
    static bool realDragLoop() { return QGuiApplication::platformName() != QLatin1String("offscreen"); }
    // The screen, painted now, into the file the environment variable names (when it does).
    void keepScreenIfAsked(const char *variable)
    {
        const QString shot = qEnvironmentVariable(variable);
        if (shot.isEmpty())
            return;
        frame->repaint();
        QApplication::processEvents();
        QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
    }
    // Moves the pointer over the target in steps and releases it there, once the loop runs.
    void dropOnTargetWhenRunning()
    {
        loop->setLoopStarted([this] {
            QWindow *w = frame->windowHandle();
            const QPoint to = target->mapTo(frame.get(), QPoint(50, 50));
            for (int step = 0; step <= 4; ++step) {
                QTest::mouseMove(w, QPoint(100, 100) + (to - QPoint(100, 100)) * step / 4);
                QApplication::processEvents();
            }
            // VR_PANE_DRAG_SHOT=<png> keeps the screen while the drag rests over the target.
            keepScreenIfAsked("VR_PANE_DRAG_SHOT");
            QTest::mouseRelease(w, Qt::LeftButton, {}, to);
        });
    }
    // Once the drag loop runs: the pointer moves from `from` to `to` in steps
    // and is released there, the screen kept first in the file that the
    // environment variable `shotVariable` names. The count of loops it ran in.
    const int *carryWhenRunning(QPoint from, QPoint to, const char *shotVariable)
    {
        m_carried = 0;
        loop->setLoopStarted([this, from, to, shotVariable] {
            ++m_carried;
            QWindow *w = frame->windowHandle();
            for (int step = 0; step <= 6; ++step) {
                QTest::mouseMove(w, from + (to - from) * step / 6);
                QApplication::processEvents();
            }
            // The drag rests over the target, whose DragOver repeats (a target
            // that never answers is the test's later failure, not a hang here).
            vrtest::waitUntil(
                [&] {
                    for (QWidget *x = frame->childAt(to); x; x = x->parentWidget())
                        if (pf::dnd::isDragOverRepeating(x))
                            return true;
                    return false;
                },
                500);
            QTest::mouseMove(w, to);
            keepScreenIfAsked(shotVariable);
            QTest::mouseRelease(w, Qt::LeftButton, {}, to);
        });
        return &m_carried;
    }
    // A section on the folder made the panel's active view: the view and its
    // list once it has read the folder's `rows` items.
    CFolderPanelView *openFolder(const QString &path, int rows, pf::shell::FolderView **list)
    {
        const pf::shell::IdList folder = pf::shell::listFromPath(QFile::encodeName(path));
        if (!AddSectionFromItem(panel, 0, -1, folder.data(), false))
            return nullptr;
        CFolderPanelView *view = nullptr;
        *list = nullptr;
        vrtest::waitUntil(
            [&] {
                view = dynamic_cast<CFolderPanelView *>(panel->activeView());
                *list = view && view->shellView() ? static_cast<pf::shell::FolderView *>(view->shellView())
                                                  : nullptr;
                return *list && !(*list)->model()->isLoading() && (*list)->model()->rowCount() == rows;
            },
            10000);
        return *list ? view : nullptr;
    }
    PaneDragRequest request()
    {
        auto *o = new DataObject;
        o->setBlock(cf::TEXT, QByteArray("dragged\0", 8));
        data = pf::ComPtr<IDataObject>(o);
        PaneDragRequest r;
        r.data = data.get();
        r.okEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        r.source = frame.get();
        r.startPoint = frame->mapToGlobal(QPoint(100, 100));
        QImage picture(40, 16, QImage::Format_ARGB32);
        picture.fill(Qt::darkBlue);
        r.image = picture;
        r.hotSpot = QPoint(5, 5);
        return r;
    }
    CPaneDragLoop *loop = nullptr;
    int m_carried = 0;
    QWidget *target = nullptr;
    CCallbackDropTarget *dropTarget = nullptr;
    AnsweringTarget answering;
    pf::ComPtr<IDataObject> data;
};

TEST_F(PaneDrags, TheFeedbackShowsTheTargetsEffectAndTheDropIsDone)
{
    if (!realDragLoop())
        GTEST_SKIP() << "the offscreen plugin's drag loop takes no test mouse events: run under Xvfb";
    QTest::mousePress(frame->windowHandle(), Qt::LeftButton, {}, QPoint(100, 100));
    dropOnTargetWhenRunning();
    PaneDragRequest r = request();
    u32 effect = 0;
    const HResult result = dm->RunPaneDrag(r, &effect);
    EXPECT_EQ(result, DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    EXPECT_EQ(answering.drops, 1);
    // Over the target that answers copy the picture is C2, the copy picture.
    ASSERT_FALSE(answering.pictures.isEmpty());
    EXPECT_EQ(answering.pictures.last(), int(dragpicture::Copy));
    // Everything of the drag is gone afterwards.
    EXPECT_FALSE(dm->IsDragging());
    EXPECT_EQ(loop->runningDrag(), nullptr);
}

// Resting over another section tab switches to it; released there without a
// further move, the drop makes the section in that tab's place: the drag
// takes the answer that changed while the pointer rested.
TEST_F(PaneDrags, ARestOverASectionTabSwitchesItAndADropWithoutAMoveIsDone)
{
    if (!realDragLoop())
        GTEST_SKIP() << "the offscreen plugin's drag loop takes no test mouse events: run under Xvfb";
    QTest::mousePress(frame->windowHandle(), Qt::LeftButton, {}, QPoint(100, 100));
    const QPoint onTab = control->mapTo(frame.get(), pointOf(4, 2));
    int switched = -1;
    loop->setLoopStarted([this, onTab, &switched] {
        QWindow *w = frame->windowHandle();
        for (int step = 0; step <= 4; ++step) {
            QTest::mouseMove(w, QPoint(100, 100) + (onTab - QPoint(100, 100)) * step / 4);
            QApplication::processEvents();
        }
        now += 600 * tabdrop::kTicksPerMs;
        // The repeated DragOver (every 50 ms) switches the tab, and the next one tells the drag.
        const bool switchedInTime
            = QTest::qWaitFor([this] { return panel->treeTabs()->CurTab() == 2; }, 10000);
        Q_UNUSED(switchedInTime); // checked below through the tab
        // The repeated DragOvers after the switch (every 50 ms) tell the
        // drag; nothing signals that they have run.
        QTest::qWait(500);
        switched = panel->treeTabs()->CurTab();
        QTest::mouseRelease(w, Qt::LeftButton, {}, onTab);
    });
    PaneDragRequest r = request();
    u32 effect = 0;
    EXPECT_EQ(dm->RunPaneDrag(r, &effect), DRAGDROP_S_DROP);
    QApplication::processEvents();
    EXPECT_EQ(switched, 2);
    ASSERT_EQ(drawer(0)->children().size(), 5u);
    ASSERT_TRUE(drawer(0)->sectionAt(2)->link());
    EXPECT_EQ(drawer(0)->sectionAt(2)->link()->GetAddressOrPath(), QStringLiteral("dragged"));
}

TEST_F(PaneDrags, AFileDraggedOutOfTheListOntoATreeFolderLandsThere)
{
    if (!realDragLoop())
        GTEST_SKIP() << "the offscreen plugin's drag loop takes no test mouse events: run under Xvfb";
    vrtest::TempDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/sub"));
    vrtest::writeFileBytes(dir.path() + QStringLiteral("/a.txt"), "data");
    pf::shell::FolderView *list = nullptr;
    CFolderPanelView *view = openFolder(dir.path(), 2, &list);
    ASSERT_TRUE(view && view->dragDrop().treeDrops());
    CCtrlBrowserTree *tree = view->sectionTree();
    tree->Expand(tree->GetRootItem(), tve::EXPAND);
    QApplication::processEvents();
    const auto found
        = tree->treeWindow()->findItems(QStringLiteral("sub"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    int row = -1;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        if (list->model()->row(r).name == QStringLiteral("a.txt"))
            row = r;
    ASSERT_GE(row, 0);
    list->SelectItem(list->model()->row(row).item.data(),
        pf::shell::svsi::SELECT | pf::shell::svsi::DESELECTOTHERS | pf::shell::svsi::FOCUSED);
    auto *items = qobject_cast<QAbstractItemView *>(list->listWidget());
    const QPoint from = items->viewport()->mapTo(frame.get(), list->itemRect(row).center());
    CBrowserTreeWnd *wnd = tree->treeWindow();
    const QRect subRect = wnd->visualItemRect(found.first());
    const QPoint to = wnd->viewport()->mapTo(frame.get(), QPoint(subRect.left() + 30, subRect.center().y()));

    QWindow *w = frame->windowHandle();
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    // VR_TREE_DROP_SHOT=<png> keeps the screen while the file rests over the tree folder.
    carryWhenRunning(from, to, "VR_TREE_DROP_SHOT");
    EXPECT_TRUE(view->BeginListDrag(row, QPoint()));
    loop->setLoopStarted({});
    EXPECT_TRUE(QFileInfo::exists(dir.path() + QStringLiteral("/sub/a.txt")));
    EXPECT_TRUE(QFileInfo::exists(dir.path() + QStringLiteral("/a.txt")));
}

// A folder pressed and dragged in a lent tree in front (the desktop tree)
// goes out through the Desktop Manager as that tree's folder: dropped on a
// sub-folder of the list it lands there.
TEST_F(PaneDrags, AFolderDraggedOutOfALentTreeLandsInTheListsSubfolder)
{
    if (!realDragLoop())
        GTEST_SKIP() << "the offscreen plugin's drag loop takes no test mouse events: run under Xvfb";
    vrtest::TempDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/sub"));
    vrtest::TempDir away;
    QDir().mkpath(away.path() + QStringLiteral("/carried"));
    const QString carried = QFileInfo(away.path() + QStringLiteral("/carried")).canonicalFilePath();
    pf::shell::FolderView *list = nullptr;
    CFolderPanelView *view = openFolder(dir.path(), 1, &list);
    ASSERT_TRUE(view);
    const LentPanelTrees lent(panel, view, CPanelTrees::DesktopTree);
    CCtrlBrowserTree *tree = lent.tree(CPanelTrees::DesktopTree);
    ASSERT_TRUE(tree && tree->GetRootItem());
    view->treePane()->SelectPageOfWindow(tree);
    ASSERT_EQ(view->currentTreeKind(), int(browsertree::Desktop));
    const pf::shell::IdList carriedList = pf::shell::listFromPath(QFile::encodeName(carried));
    const qintptr node = doc->engine()->views().FindBrowserNode(tree, carriedList.data(), true, tvi::ROOT);
    ASSERT_GT(node, 0);
    tree->SelectItem(quintptr(node));
    QApplication::processEvents();
    CBrowserTreeWnd *wnd = tree->treeWindow();
    QTreeWidgetItem *row = tree->windowItemOf(quintptr(node));
    ASSERT_TRUE(wnd && row);
    const QRect rowRect = wnd->visualItemRect(row);
    const QPoint from
        = wnd->viewport()->mapTo(frame.get(), QPoint(rowRect.left() + 30, rowRect.center().y()));
    auto *items = qobject_cast<QAbstractItemView *>(list->listWidget());
    const QPoint to = items->viewport()->mapTo(frame.get(), list->itemRect(0).center());

    QWindow *w = frame->windowHandle();
    // VR_LENT_TREE_DRAG_SHOT=<png> keeps the screen while the folder rests over the list's folder.
    const int *runs = carryWhenRunning(from, to, "VR_LENT_TREE_DRAG_SHOT");
    // Pressed on the tree's row and moved past the drag distance: the tree asks its owner to drag.
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    QTest::mouseMove(w, from + QPoint(0, QApplication::startDragDistance() + 4));
    loop->setLoopStarted({});
    EXPECT_EQ(*runs, 1) << "the drag went through the Desktop Manager";
    EXPECT_TRUE(
        vrtest::waitUntil([&] { return QFileInfo(dir.path() + QStringLiteral("/sub/carried")).isDir(); }));
}

TEST_F(PaneDrags, OutlinesMoveInAnOverlayThatTheMousePassesThrough)
{
    PaneDragRequest r = request();
    r.outlineMode = true;
    u32 effect = 0;
    // Without outlines nothing starts.
    EXPECT_EQ(dm->RunPaneDrag(r, &effect), pf::E_FAIL);
    EXPECT_FALSE(dm->IsDragging());

    if (!realDragLoop())
        GTEST_SKIP() << "the offscreen plugin's drag loop takes no test mouse events: run under Xvfb";
    const QPoint origin = frame->mapToGlobal(QPoint(90, 90));
    r.outlines << DragOutline { 0, QRect(origin, QSize(32, 40)),
        QRect(origin + QPoint(0, 20), QSize(32, 2)) };
    QTest::mousePress(frame->windowHandle(), Qt::LeftButton, {}, QPoint(100, 100));
    dropOnTargetWhenRunning();
    answering.answer = DROPEFFECT_MOVE;
    EXPECT_EQ(dm->RunPaneDrag(r, &effect), DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DROPEFFECT_MOVE);
    EXPECT_TRUE(answering.overlayShown);
    // The outlines went the pointer's way, from the press point to the target.
    EXPECT_EQ(answering.outlineShift, target->mapTo(frame.get(), QPoint(50, 50)) - QPoint(100, 100));
    ASSERT_TRUE(loop->overlay());
    EXPECT_TRUE(loop->overlay()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(loop->overlay()->parentWidget(), frame.get());
    EXPECT_FALSE(loop->overlay()->isVisible());
    EXPECT_EQ(answering.pictures.last(), int(dragpicture::Move));
}

} // namespace
