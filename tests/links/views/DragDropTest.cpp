// Links moving by drag and drop and the clipboard: the items' data object
// and its blocks as other programs and the desktop read them, copy, cut and
// paste between folders, drops of nodes, files, addresses and headlines on
// the folders' lists through Qt's drag events, the replace answers, the
// depth limit, another process's tree operation, and damaged blocks.

#include "tests/links/core/FolderTestSupport.h"
#include "tests/support/GTestQt.h"
#include "tests/support/StubShellBrowser.h"
#include "tests/support/WaitFor.h"

#include "desktop/content/LinkFolderContents.h"
#include "links/core/I_DropTarget.h"
#include "links/core/LinkDataObjects.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkPidl.h"
#include "links/core/SF_Folder.h"
#include "links/core/TreeOperationMarker.h"
#include "links/core/TreeOperations.h"
#include "links/core/TreeProgress.h"
#include "links/core/ui/ProgressDlg.h"
#include "links/feeds/RSS_Feed.h"
#include "links/feeds/ui/HeadlineListCtrl.h"
#include "links/views/LinkListModel.h"
#include "links/views/LinkViewCommands.h"
#include "links/views/SV_Folder.h"
#include "links/views/sheets/LinkSheets.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/ForeignData.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/shell/Shell.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/menu/Menu.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QSet>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QtEndian>

using namespace linktest;
using pf::shell::IdList;
using namespace Qt::StringLiterals;

namespace {

// Headlines with the titles (linked under https://news.test/), copies of
// them put into the container's store; the originals for a data object.
std::vector<std::unique_ptr<CRSS_Item>> storeHeadlines(
    CSF_Node *container, std::initializer_list<const char *> titles)
{
    // The returned originals and the stored copies are different objects. A data object built from
    // the originals still finds the stored ones, so headlines are matched by what they hold and
    // not by address.
    std::vector<std::unique_ptr<CRSS_Item>> made;
    for (const char *title : titles) {
        auto h = std::make_unique<CRSS_Item>();
        h->title() = QString::fromLatin1(title);
        h->link() = QStringLiteral("https://news.test/") + QString::fromLatin1(title).left(4);
        h->received.setNow();
        made.push_back(std::move(h));
    }
    // A node's headline store is reached under that node's m_cs, here as in the tests that look
    // into it.
    QMutexLocker lock(&container->m_cs);
    CRSS_Feed *store = container->GetFeed(nullptr, true);
    EXPECT_TRUE(store);
    for (auto &h : made)
        if (store)
            store->m_items.push_back(std::make_unique<CRSS_Item>(*h));
    return made;
}

class ViewBrowser final : public vrtest::StubShellBrowser
{
public:
    ViewBrowser()
        : StubShellBrowser(QSize(600, 300))
    {
    }
};

// Numbers in the blocks are little-endian on any machine; the expected bytes below are put
// together from these.
QByteArray u32le(pf::u32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The node part of a child's own item, as the folder format carries it.
QByteArray nodePart(const IdList &item)
{
    // After the item's size word; its length field is at byte 80.
    const pf::u8 *p = item.data();
    const pf::u32 length = qFromLittleEndian<pf::u32>(p + 2 + 80);
    // Leaves out the two-byte size word in front and whatever follows the node part. The
    // damaged-block test overwrites this same length field, at 80 bytes into a record.
    return QByteArray(reinterpret_cast<const char *>(p + 2), qsizetype(length));
}

// The caller owns the result. It keeps the data object alive by itself, so the caller's own
// pointer may go first, as happens in the headline test's dragged().
std::unique_ptr<QMimeData> exported(pf::dnd::IDataObject *data)
{
    return std::unique_ptr<QMimeData>(pf::dnd::exportMimeData(data));
}

bool clipboardHas(const QString &format)
{
    const QMimeData *m = QApplication::clipboard()->mimeData();
    return m && m->hasFormat(pf::dnd::mimeTypeForName(format));
}

// One open view of a folder in its own browser window.
struct OpenView
{
    // A member, so it is destroyed after the destructor's body has run: the window that holds the
    // view is still there when the view is taken down.
    ViewBrowser browser;
    pf::shell::IShellView *view = nullptr;
    explicit OpenView(CSF_Node *folder, pf::u32 flags = 0)
    {
        // CreateViewObject() passes the interface through a void pointer, with a reference that
        // the destructor gives back.
        void *p = nullptr;
        folder->CreateViewObject(nullptr, pf::shell::IID_IShellView, &p);
        view = static_cast<pf::shell::IShellView *>(p);
        QWidget *window = nullptr;
        view->CreateViewWindow(nullptr, { 4, flags }, &browser, QRect(0, 0, 600, 300), &window);
        browser.window.show();
    }
    // The view's window goes before the last reference, since DestroyViewWindow() needs a live
    // view.
    ~OpenView()
    {
        view->DestroyViewWindow();
        view->Release();
    }
    CSV_Folder *folderView() const { return dynamic_cast<CSV_Folder *>(view); }
    QTreeView *list() const { return browser.window.findChild<QTreeView *>(u"1008"_s); }
    QStringList names() const
    {
        QStringList out;
        for (int r = 0; r < folderView()->model()->count(); ++r)
            out << folderView()->model()->rowAt(r).name;
        return out;
    }
    // A drag of `mime` entering the list at `at` and dropped there. The drag
    // owns its data, as QDrag does: a data object it carries holds its folder.
    void drop(std::unique_ptr<QMimeData> mime, QPoint at, Qt::DropActions actions,
        Qt::KeyboardModifiers keys = {}, Qt::MouseButtons buttons = Qt::LeftButton, QWidget *on = nullptr)
    {
        // Enter, move and drop come in the order of a real drag, but are sent straight to the
        // widget with no platform drag loop, so the drop has been handled when the last
        // sendEvent() returns. `on` names another widget to drop on, such as a headline list.
        QWidget *viewport = on ? on : list()->viewport();
        QDragEnterEvent enter(at, actions, mime.get(), buttons, keys);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, actions, mime.get(), buttons, keys);
        QApplication::sendEvent(viewport, &move);
        QDropEvent dropped(at, actions, mime.get(), buttons, keys);
        QApplication::sendEvent(viewport, &dropped);
    }
    // A point below the rows.
    QPoint empty() const { return QPoint(300, list()->viewport()->height() - 5); }
};

// The real progress dialog; what its texts said while the bar moved.
struct WatchedDialogs final : ITreeProgressFactory
{
    // Texts gathered over the dialog's life, because the dialog belongs to the operation and is
    // gone when a test can look.
    QSet<QString> seen;
    bool shown = false;
    std::unique_ptr<ITreeProgress> CreateProgress(QWidget *parent) override
    {
        auto dialog = std::make_unique<CProgressDlg>(CProgressDlg::Window, parent, false);
        CProgressDlg *d = dialog.get();
        // The dialog is also the context of the connection, so the captured pointer is not used
        // after the dialog is destroyed. `shown` stays true once the dialog was visible at any
        // move of the bar.
        QObject::connect(d, &CProgressDlg::barMoved, d, [this, d](int) {
            shown |= d->isVisible();
            for (int id : { 1064, 1065, 1066 })
                if (auto *label = d->findChild<QLabel *>(QString::number(id));
                    label && !label->text().isEmpty())
                    seen << label->text();
        });
        return dialog;
    }
};

class DragDrop : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Views and sheets are handed to the library from outside; a test may hand in others for a
        // while and must then give these back.
        library.handIn(views);
        library.handIn(sheets);
        file = createDesktopFile(dir.filePath(u"Desktop.vrd"_s));
        host = std::make_unique<DesktopHost>(file.get());
        ASSERT_EQ(library.root()->AttachHost(host.get(), 0), pf::S_OK);
        library.root()->Initialize(LinksRootIdList().data());
        source = make(library.root(), 0, u"Source"_s);
        target = make(library.root(), 0, u"Target"_s);
        // The clipboard is shared by the whole application, so it is emptied before and after each
        // test.
        QApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // Tests that replace the popup tracker need not undo it when an assertion ends them early.
        // The clipboard is emptied before the host is detached, because a data object left on it
        // holds its folder.
        pf::ui::setPopupTracker({});
        QApplication::clipboard()->clear();
        library.root()->AttachHost(nullptr, 0);
        host.reset();
    }
    CSF_Node *make(CSF_Node *parent, pf::u16 type, const QString &name, const QString &location = {})
    {
        CSF_Node *node = makeChild(parent, type, name, location);
        // The parent keeps a list of its items; clearing it lets the next reader see the new
        // child.
        parent->ClearItemList();
        return node;
    }
    static QStringList names(CSF_Node *node)
    {
        QStringList out;
        for (NodeData *c : node->children())
            out << c->m_strName;
        return out;
    }
    static IdList item(CSF_Node *folder, const QString &name)
    {
        // The name must be that of an existing child.
        return CSF_Node::fromData(folder->findChild(name))->GetItemId();
    }
    static pf::ComPtr<pf::dnd::IDataObject> dataOf(CSF_Node *folder, const QStringList &children)
    {
        // The id lists are gathered first and their addresses taken in a second pass: a growing
        // vector may move its elements, and `lists` must point into lists that stay put for the
        // call.
        std::vector<IdList> ids;
        std::vector<const pf::u8 *> lists;
        for (const QString &n : children)
            ids.push_back(item(folder, n));
        for (const IdList &i : ids)
            lists.push_back(i.data());
        void *p = nullptr;
        folder->GetUIObjectOf(nullptr, pf::u32(lists.size()), lists.data(), pf::dnd::IID_IDataObject, &p);
        // GetUIObjectOf() returns an object with a reference already counted; adopt() takes that
        // one over instead of adding another.
        return pf::ComPtr<pf::dnd::IDataObject>::adopt(static_cast<pf::dnd::IDataObject *>(p));
    }
    static QByteArray block(pf::dnd::IDataObject *data, const QString &format)
    {
        QByteArray b;
        // A format the object does not give fails the test here, with the format's name, and
        // yields an empty or partial block.
        EXPECT_EQ(data->GetData(pf::dnd::formatEtcFor(pf::dnd::registerFormat(format)), &b), pf::S_OK)
            << qPrintable(format);
        return b;
    }
    // The sheets that open on drops answered with OK; what their general
    // page showed is kept.
    pf::ui::ModalResponderScope acceptSheets()
    {
        // The answers apply as long as the returned scope lives, so callers keep it in a variable
        // around the drop. A dialog that is not a property sheet is cancelled.
        return pf::ui::ModalResponderScope([this](const pf::ui::ModalRequest &r) {
            auto *sheet = dynamic_cast<pf::ui::PropertySheet *>(r.dialog);
            if (!sheet)
                return int(pf::ui::IDCANCEL);
            // Read before OK is pressed, while the page still shows what the drop filled in.
            if (auto *link = sheet->GetPage(0)->findChild<QLineEdit *>(u"1011"_s))
                sheetLinks << link->text();
            sheet->PressButton(pf::ui::IDOK);
            // A sheet may refuse OK and stay open. It is then cancelled, so that the test fails on
            // its checks and does not hang in a modal loop.
            if (sheet->isVisible())
                sheet->done(pf::ui::IDCANCEL);
            return sheet->result();
        });
    }

    // Sheets and views stand before the library, so they are destroyed after it and the library
    // never holds one that is gone.
    CLinkSheets sheets;
    CLinkViews views;
    Library library;
    QTemporaryDir dir;
    pf::ComPtr<pf::IStorage> file;
    std::unique_ptr<DesktopHost> host;
    CSF_Node *source = nullptr;
    CSF_Node *target = nullptr;
    // One entry for each sheet with a link field that acceptSheets() answered, in the order they
    // opened.
    QStringList sheetLinks;
};

} // namespace

TEST_F(DragDrop, DataObject_BlocksMatchHandMadeBytesAndTheDesktopReadsThem)
{
    make(source, 0, u"A"_s, u"http://a.test/x"_s)->m_strComment = u"note"_s;
    make(source, 6, u"Shelf"_s, dir.path());
    make(source, 65, u"Side"_s);
    source->ClearItemList();
    auto data = dataOf(source, { u"A"_s, u"Shelf"_s });
    ASSERT_TRUE(data);
    const IdList a = item(source, u"A"_s);
    const IdList shelf = item(source, u"Shelf"_s);

    // The folder's path from the root, with a backslash between the names. It has 23 characters,
    // so its length field says 24 with the closing null, and the first record starts at 12 + 24 =
    // 36.
    const QByteArray path = "Velunor Bookmark\\Source";
    // Three numbers lead the block: total size, record count and path length. Then come the path
    // and a node part for each child. The total is written as 0 and filled in at offset 0 once the
    // size is known.
    QByteArray folder
        = u32le(0) + u32le(2) + u32le(pf::u32(path.size() + 1)) + path + '\0' + nodePart(a) + nodePart(shelf);
    qToLittleEndian(pf::u32(folder.size()), folder.data());
    EXPECT_EQ(block(data.get(), u"VrLink:FolderFormat"_s), folder);

    const IdList self = source->GetAbsoluteIdList();
    const QByteArray selfBytes(reinterpret_cast<const char *>(self.data()), qsizetype(self.size()));
    const QByteArray aBytes(reinterpret_cast<const char *>(a.data()), qsizetype(a.size()));
    const QByteArray shelfBytes(reinterpret_cast<const char *>(shelf.data()), qsizetype(shelf.size()));
    // The count and three offsets take 4 * 4 = 16 bytes, so the first id list starts there. The
    // count says 2 because it leaves out the folder, whose list comes first and has an offset of
    // its own.
    const pf::u32 first = 16;
    const QByteArray cida = u32le(2) + u32le(first) + u32le(first + pf::u32(selfBytes.size()))
        + u32le(first + pf::u32(selfBytes.size() + aBytes.size())) + selfBytes + aBytes + shelfBytes;
    EXPECT_EQ(block(data.get(), u"Shell IDList Array"_s), cida);

    // Record of the link: header, name, comment, location, script, sixth text.
    // A link reports its location in bit 16 of its kind.
    QByteArray linkRecord
        = u32le(28) + u32le(0x10004) + u32le(28) + u32le(30) + u32le(35) + u32le(51) + u32le(52);
    // The length is given because the text has nulls inside. Seven header numbers take 28 bytes;
    // "A" and its null end at 30, "note" at 35, the 15-character address at 51, and two empty
    // texts at 52 and 53. These are the offsets in the header above.
    linkRecord += QByteArray("A\0note\0http://a.test/x\0\0\0", 25);
    // The virtual folder's record ends in the id list of the directory, not its path, so the
    // expected bytes need the path resolved the same way.
    const IdList target6 = [&] {
        IdList l;
        ParseDisplayNameToPidl(dir.path(), &l);
        return l;
    }();
    ASSERT_FALSE(target6.isNull());
    // "Shelf" with its null runs from 28 to 34, the empty comment takes one byte, and the id list
    // follows at 35.
    QByteArray shelfRecord = u32le(28) + u32le(0x10006) + u32le(28) + u32le(34) + u32le(35);
    shelfRecord += u32le(0) + u32le(0); // unused by kind 6
    shelfRecord += QByteArray("Shelf\0\0", 7)
        + QByteArray(reinterpret_cast<const char *>(target6.data()), qsizetype(target6.size()));
    // The count and two offsets take 12 bytes. The link record is 28 + 25 = 53 bytes long, so the
    // second record starts at 12 + 53 = 65.
    const QByteArray contents
        = u32le(2) + u32le(12) + u32le(12 + pf::u32(linkRecord.size())) + linkRecord + shelfRecord;
    const QByteArray made = block(data.get(), u"VrLink:FolderContents"_s);
    EXPECT_EQ(made, contents);
    QList<LinkFolderItem> read;
    // The bytes also go through the reader the desktop uses, so writer and reader are held to the
    // same layout.
    ASSERT_TRUE(readLinkFolderContents(made, &read));
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].location, u"http://a.test/x"_s);
    EXPECT_EQ(read[0].comment, u"note"_s);
    EXPECT_EQ(read[1].kind, 6);

    // A feed-side child never travels in the folder format.
    auto side = dataOf(source, { u"A"_s, u"Side"_s });
    const QByteArray sideBlock = block(side.get(), u"VrLink:FolderFormat"_s);
    // The number at offset 4 is the record count: "A" is counted and "Side" left out, though both
    // were asked for.
    EXPECT_EQ(qFromLittleEndian<pf::u32>(sideBlock.constData() + 4), 1u);

    // Requests the formats do not render.
    pf::dnd::FormatEtc wrong = pf::dnd::formatEtcFor(pf::dnd::registerFormat(u"VrLink:FolderFormat"_s));
    // These formats are rendered for index -1, the whole content. The index is set back below, so
    // that the second refusal is due to the medium alone.
    wrong.lindex = 0;
    QByteArray none;
    EXPECT_EQ(data->QueryGetData(wrong), pf::E_INVALIDARG);
    EXPECT_NE(data->GetData(wrong, &none), pf::S_OK);
    wrong.lindex = -1;
    wrong.tymed = 4; // a stream
    EXPECT_EQ(data->QueryGetData(wrong), pf::E_INVALIDARG);
}

TEST_F(DragDrop, DataObject_OtherProgramsGetTheLinksAddressAndNeverThePasteReport)
{
    make(source, 0, u"Site"_s, u"https://site.test/page"_s);
    source->ClearItemList();
    auto data = dataOf(source, { u"Site"_s });
    std::unique_ptr<QMimeData> mime = exported(data.get());
    EXPECT_EQ(mime->data(u"text/uri-list"_s).trimmed(), QByteArray("https://site.test/page"));
    const QByteArray moz = mime->data(u"text/x-moz-url"_s);
    // This format is UTF-16, the address and the title parted by a line feed, so the byte count is
    // halved to get characters.
    EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t *>(moz.constData()), moz.size() / 2)
                    .startsWith(u"https://site.test/page\n"_s));
    EXPECT_TRUE(mime->hasFormat(pf::dnd::mimeTypeForName(u"VrLink:FolderContents"_s)));
    // The report goes back from whoever pasted to the source, so it is not content to offer to
    // others.
    EXPECT_FALSE(mime->hasFormat(pf::dnd::mimeTypeForName(u"VrLink:Paste Succeeded"_s)));
}

TEST_F(DragDrop, Clipboard_CopyPastedOnItsOwnFolderGivesCopyOfNames)
{
    make(source, 0, u"A"_s, u"http://a.test/"_s);
    source->ClearItemList();
    OpenView view(source);
    ASSERT_TRUE(source->CopyToClipboard({ item(source, u"A"_s) }, false));
    EXPECT_TRUE(clipboardHas(u"VrLink:FolderFormat"_s));
    // Pasted twice to reach both naming steps: the first paste finds "A" taken and makes "Copy of
    // A", the second finds that taken too and counts on to "Copy (2) of A".
    view.folderView()->OnCommand(linkcmd::paste);
    view.folderView()->OnCommand(linkcmd::paste);
    EXPECT_EQ(names(source), QStringList({ u"A"_s, u"Copy of A"_s, u"Copy (2) of A"_s }));
    // The view was open all along and must show the new rows without being opened again.
    EXPECT_EQ(view.names(), QStringList({ u"A"_s, u"Copy of A"_s, u"Copy (2) of A"_s }));
    EXPECT_EQ(CSF_Node::fromData(source->findChild(u"Copy of A"_s))->m_strLocation, u"http://a.test/"_s);
    // A copy gives no report to the source: the original stays.
    EXPECT_TRUE(source->findChild(u"A"_s));
    EXPECT_TRUE(host->prompts.textIds().isEmpty());
}

TEST_F(DragDrop, Clipboard_CutAndPasteMovesTheItemsAndEmptiesTheClipboard)
{
    CSF_Node *folder = make(source, 0, u"Folder"_s);
    make(folder, 0, u"Inner"_s, u"http://inner.test/"_s);
    make(source, 0, u"Stay"_s, u"http://stay.test/"_s);
    source->ClearItemList();
    OpenView from(source);
    ASSERT_TRUE(source->CutToClipboard({ item(source, u"Folder"_s) }));
    const int row = from.folderView()->model()->findName(u"Folder"_s);
    ASSERT_GE(row, 0);
    // A cut only marks the row. The item stays in its folder until a paste takes it.
    EXPECT_TRUE(from.folderView()->model()->rowAt(row).cut);
    // Our own copy of the clipboard does not clear the marks.
    QApplication::processEvents();
    EXPECT_TRUE(from.folderView()->model()->rowAt(row).cut);
    // The paste completes the cut: the folder arrives with its child, leaves the source and its
    // open view, and the clipboard is emptied so that the same cut cannot be pasted again.
    target->PasteFromClipboard(nullptr);
    EXPECT_EQ(names(target), QStringList({ u"Folder"_s }));
    EXPECT_EQ(names(CSF_Node::fromData(target->findChild(u"Folder"_s))), QStringList({ u"Inner"_s }));
    EXPECT_EQ(names(source), QStringList({ u"Stay"_s }));
    EXPECT_EQ(from.names(), QStringList({ u"Stay"_s }));
    EXPECT_FALSE(clipboardHas(u"VrLink:FolderFormat"_s));
    // Only text on the clipboard pastes nothing.
    QApplication::clipboard()->setText(u"just words"_s);
    target->PasteFromClipboard(nullptr);
    EXPECT_EQ(names(target), QStringList({ u"Folder"_s }));
}

TEST_F(DragDrop, Drop_AMoveBetweenTwoFoldersRemovesTheSourceRowsAndCtrlCopies)
{
    make(source, 0, u"One"_s, u"http://one.test/"_s);
    make(source, 0, u"Two"_s, u"http://two.test/"_s);
    source->ClearItemList();
    OpenView from(source);
    OpenView to(target);
    {
        auto data = dataOf(source, { u"One"_s });
        // Both actions are allowed and no key is held, which means a move between folders of this
        // library.
        to.drop(exported(data.get()), to.empty(), Qt::CopyAction | Qt::MoveAction);
    }
    EXPECT_EQ(names(target), QStringList({ u"One"_s }));
    EXPECT_EQ(to.names(), QStringList({ u"One"_s }));
    EXPECT_EQ(from.names(), QStringList({ u"Two"_s }));
    {
        auto data = dataOf(source, { u"Two"_s });
        // The Ctrl key turns the same drag into a copy, so "Two" is afterwards in both folders.
        to.drop(exported(data.get()), to.empty(), Qt::CopyAction | Qt::MoveAction, Qt::ControlModifier);
    }
    EXPECT_EQ(names(target), QStringList({ u"One"_s, u"Two"_s }));
    EXPECT_EQ(from.names(), QStringList({ u"Two"_s }));
    // Dropped on a row, the row's folder takes it.
    {
        make(source, 0, u"Three"_s, u"http://three.test/"_s);
        source->ClearItemList();
        auto data = dataOf(source, { u"Three"_s });
        // Row 0 is "One", the link moved in before. A drop on its middle goes to that item and not
        // to the folder whose list is open.
        const QRect rowRect = to.list()->visualRect(to.list()->model()->index(0, 0));
        to.drop(exported(data.get()), rowRect.center(), Qt::CopyAction | Qt::MoveAction);
    }
    EXPECT_EQ(names(CSF_Node::fromData(target->findChild(u"One"_s))), QStringList({ u"Three"_s }));
    // The highlight of the row under the drag must be gone after the drop; -1 means no row.
    EXPECT_EQ(to.folderView()->model()->dropHighlight(), -1);
}

TEST_F(DragDrop, Drop_TheProgressDialogTellsWhatIsCopiedAndMoved)
{
    // Three hundred children keep the operation busy long enough for the dialog to appear and its
    // bar to move, which is when the texts are collected.
    CSF_Node *big = make(source, 0, u"Big"_s);
    for (int i = 0; i < 300; ++i)
        make(big, 0, QStringLiteral("Link %1").arg(i), u"http://many.test/"_s);
    source->ClearItemList();
    WatchedDialogs dialogs;
    // A second views object whose progress dialogs are watched. It and the dialogs are locals, so
    // the fixture's views are handed back before the test ends.
    CLinkViews watched(&dialogs);
    library.handIn(watched);
    for (const pf::u32 effect : { pf::dnd::DROPEFFECT_COPY, pf::dnd::DROPEFFECT_MOVE }) {
        SCOPED_TRACE(effect);
        // Each round is judged by its own texts; those of the copy must not satisfy the checks for
        // the move.
        dialogs.seen.clear();
        auto data = dataOf(source, { u"Big"_s });
        LinkDrop drop;
        drop.format = pf::dnd::registerFormat(u"VrLink:FolderFormat"_s);
        drop.effect = effect;
        drop.data = data.get();
        ASSERT_EQ(target->DropItems(drop), pf::S_OK);
        EXPECT_TRUE(dialogs.shown);
        const bool moved = effect == pf::dnd::DROPEFFECT_MOVE;
        EXPECT_TRUE(dialogs.seen.contains(moved ? u"Moving items"_s : u"Copying items"_s))
            << dialogs.seen.values().join(u'|').toStdString();
        EXPECT_TRUE(dialogs.seen.contains(moved ? u"Moving item 1"_s : u"Copying item 1"_s));
        // The mark that keeps other tree operations out has to be released when the drop returns.
        EXPECT_FALSE(TreeOperationMarker::isRunning());
        if (!moved) {
            // The copy goes back so that the move finds its place free.
            target->RemoveItem(u"Big"_s, false);
        }
    }
    library.handIn(views);
    EXPECT_EQ(names(target), QStringList({ u"Big"_s }));
    // The move takes the whole subtree along, and the source keeps neither the folder nor a part
    // of it.
    EXPECT_EQ(CSF_Node::fromData(target->findChild(u"Big"_s))->children().size(), 300u);
    EXPECT_TRUE(source->children().empty());
}

TEST_F(DragDrop, Drop_TheReplaceAnswersActOnEveryClash)
{
    for (const char *n : { "A", "B", "C" }) {
        // Both folders get the same three names and differ only in the address, which later tells
        // a replaced item from one left alone.
        make(source, 0, QString::fromLatin1(n), u"http://new.test/"_s);
        make(target, 0, QString::fromLatin1(n), u"http://old.test/"_s);
    }
    source->ClearItemList();
    target->ClearItemList();
    struct Case
    {
        const char *what;
        // Given out in turn, the last one repeated as often as needed.
        QList<int> answers;
        int asked;
        QStringList replaced;
    };
    const Case cases[] = {
        { "yes to all at the first", { replaceanswer::yesToAll }, 1, { u"A"_s, u"B"_s, u"C"_s } },
        { "yes, then cancel at the second", { replaceanswer::yes, replaceanswer::cancel }, 2, { u"A"_s } },
        { "no to each", { replaceanswer::no }, 3, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have replaced some items, so the old address is put back before the
        // next one counts.
        for (NodeData *n : target->children())
            n->m_strLocation = u"http://old.test/"_s;
        QList<int> answers = c.answers;
        int asked = 0;
        library.fileDialogs.onAskFolderReplace = [&](QWidget *, const FolderReplaceQuestion &) {
            ++asked;
            // With { yes, cancel } the first clash takes yes and the second cancel. { no } stays
            // in place and answers all three, which is why that case expects three questions.
            return answers.size() > 1 ? answers.takeFirst() : answers.first();
        };
        auto data = dataOf(source, { u"A"_s, u"B"_s, u"C"_s });
        LinkDrop drop;
        drop.format = pf::dnd::registerFormat(u"VrLink:FolderFormat"_s);
        drop.effect = pf::dnd::DROPEFFECT_COPY;
        drop.data = data.get();
        target->DropItems(drop);
        EXPECT_EQ(asked, c.asked);
        QStringList replaced;
        for (NodeData *n : target->children())
            if (n->m_strLocation == u"http://new.test/"_s)
                replaced << n->m_strName;
        EXPECT_EQ(replaced, c.replaced);
        // Whatever the answer, a clash replaces an item or leaves it; it must not add a second one
        // of the same name.
        EXPECT_EQ(names(target).size(), 3);
    }
}

TEST_F(DragDrop, Drop_TheDepthLimitAndAnotherProcessStopTheCopy)
{
    make(source, 0, u"Deep"_s, u"http://deep.test/"_s);
    source->ClearItemList();
    CSF_Node *deepest = target;
    // The target is at depth 1, so 29 nested folders reach 1 + 29 = 30. An item dropped there
    // would be at 31, which is refused with one prompt and nothing made.
    for (int i = 0; i < 29; ++i)
        deepest = make(deepest, 0, QStringLiteral("L%1").arg(i));
    ASSERT_EQ(deepest->GetDepth(), 30);
    auto data = dataOf(source, { u"Deep"_s });
    LinkDrop drop;
    drop.format = pf::dnd::registerFormat(u"VrLink:FolderFormat"_s);
    drop.effect = pf::dnd::DROPEFFECT_COPY;
    drop.data = data.get();
    EXPECT_EQ(deepest->DropItems(drop), pf::E_FAIL);
    EXPECT_EQ(host->prompts.textIds(), QList<int>({ 36106 }));
    EXPECT_TRUE(deepest->children().empty());

    // Another program's tree operation holds the mark.
    host->prompts.clear();
    // (One process holds the lock, so ending it frees the mark.)
    QProcess other;
    // The script locks the marker file and prints a line only afterwards, so reading that line
    // proves that the lock is held.
    other.start(u"/usr/bin/python3"_s,
        { u"-c"_s,
            u"import fcntl,sys,time; f=open(sys.argv[1],'a'); fcntl.flock(f, fcntl.LOCK_EX); "
            "print('held', flush=True); time.sleep(30)"_s, // held until the test kills it
            TreeOperationMarker::markerPath() });
    ASSERT_TRUE(other.waitForStarted());
    // Waits in steps of 50 ms until a whole line has come.
    ASSERT_TRUE(vrtest::waitUntil([&] { return other.canReadLine() || other.waitForReadyRead(50); }));
    ASSERT_TRUE(TreeOperationMarker::isRunning());
    // This folder has room for the item, so the refusal comes from the mark and not from the depth
    // limit; the different prompt confirms it.
    EXPECT_EQ(target->DropItems(drop), pf::E_FAIL);
    EXPECT_EQ(host->prompts.textIds(), QList<int>({ 33005 }));
    EXPECT_FALSE(target->findChild(u"Deep"_s));
    // The system frees the lock when the process ends, so no clean-up by the script is needed.
    other.kill();
    other.waitForFinished();
    EXPECT_TRUE(vrtest::waitUntil([] { return !TreeOperationMarker::isRunning(); }));
}

TEST_F(DragDrop, Drop_FilesBecomeBookmarksOrAVirtualFolderAndAnAddressABookmark)
{
    OpenView to(target);
    const QString a = dir.filePath(u"notes.txt"_s);
    const QString b = dir.filePath(u"plan.pdf"_s);
    // The files have to exist for the drop but may be empty; names and addresses come from their
    // paths.
    for (const QString &f : { a, b }) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"shelf"_s));
    {
        auto responder = acceptSheets();
        auto files = std::make_unique<QMimeData>();
        files->setUrls({ QUrl::fromLocalFile(a), QUrl::fromLocalFile(b) });
        to.drop(std::move(files), to.empty(), Qt::CopyAction | Qt::LinkAction);
    }
    // The bookmarks take the file names without their extension, while the sheets showed the full
    // paths.
    EXPECT_EQ(names(target), QStringList({ u"notes"_s, u"plan"_s }));
    EXPECT_TRUE(host->prompts.texts().isEmpty()) << host->prompts.texts().join(u'|').toStdString();
    EXPECT_EQ(sheetLinks, QStringList({ a, b }));
    {
        auto responder = acceptSheets();
        auto folder = std::make_unique<QMimeData>();
        folder->setUrls({ QUrl::fromLocalFile(dir.filePath(u"shelf"_s)) });
        to.drop(std::move(folder), to.empty(), Qt::CopyAction | Qt::LinkAction);
    }
    ASSERT_EQ(names(target).size(), 3);
    // A dropped directory makes a virtual folder, where the two files before it made bookmarks.
    EXPECT_TRUE(links::isVirtualType(target->children().back()->type()));
    {
        auto responder = acceptSheets();
        auto web = std::make_unique<QMimeData>();
        // UTF-16 text of 27 characters: 20 for the address, one line feed and 6 for the title.
        // That makes 2 * 27 bytes, and the closing null of the literal is left out.
        web->setData(u"text/x-moz-url"_s,
            QByteArray(reinterpret_cast<const char *>(u"http://127.0.0.1:1/a\nA page"), 2 * 27));
        to.drop(std::move(web), to.empty(), Qt::CopyAction | Qt::LinkAction);
    }
    ASSERT_EQ(names(target).size(), 4);
    EXPECT_EQ(target->children().back()->m_strLocation, u"http://127.0.0.1:1/a"_s);
    EXPECT_EQ(target->children().back()->m_strName, u"A page"_s);
}

// A playback folder's drops make new items in it; the drop that changes a
// link folder's link leaves the recorded folder's start address alone.
TEST_F(DragDrop, PlaybackFolder_DropsMakeNewItemsAndKeepItsStartAddress)
{
    CSF_Node *play = make(target, links::nodePlayback, u"Bank"_s, u"http://127.0.0.1:1/login"_s);
    // Copy and link must end alike here, with a new child in the folder; its own address is
    // compared after each.
    for (const pf::u32 effect : { pf::dnd::DROPEFFECT_COPY, pf::dnd::DROPEFFECT_LINK }) {
        auto *text = new pf::dnd::DataObject;
        // Keeps the object alive for the round, while `text` remains the pointer through which the
        // block is set.
        pf::ComPtr<pf::dnd::IDataObject> hold(static_cast<pf::dnd::IDataObject *>(text));
        // A text block ends with a null character, which the literal alone would not put into the
        // QByteArray.
        text->setBlock(pf::dnd::cf::TEXT, QByteArray("http://127.0.0.1:1/page") + '\0');
        LinkDrop drop;
        drop.format = pf::dnd::cf::TEXT;
        drop.data = text;
        drop.effect = effect;
        const std::size_t before = play->children().size();
        // A text brings no name: the user types one into the new item's sheet.
        const QString typed = u"Page %1"_s.arg(effect);
        // Unlike acceptSheets(), this types the name into the first page before it presses OK. The
        // name carries the effect's number, so the items of the two rounds differ.
        pf::ui::ModalResponderScope responder([&typed](const pf::ui::ModalRequest &r) {
            auto *sheet = dynamic_cast<pf::ui::PropertySheet *>(r.dialog);
            if (!sheet)
                return int(pf::ui::IDCANCEL);
            if (auto *name = sheet->GetPage(0)->findChild<QLineEdit *>(u"1009"_s))
                name->setText(typed);
            sheet->PressButton(pf::ui::IDOK);
            if (sheet->isVisible())
                sheet->done(pf::ui::IDCANCEL);
            return sheet->result();
        });
        EXPECT_EQ(play->DropText(drop), pf::S_OK);
        ASSERT_EQ(play->children().size(), before + 1) << effect;
        EXPECT_EQ(play->children().back()->m_strName, typed);
        EXPECT_EQ(play->children().back()->m_strLocation, u"http://127.0.0.1:1/page"_s);
        EXPECT_EQ(play->m_strLocation, u"http://127.0.0.1:1/login"_s);
    }
}

TEST_F(DragDrop, DropTarget_ReadOnlyRefusesAndTheRightButtonOfTheDragAsks)
{
    make(source, 0, u"R"_s, u"http://r.test/"_s);
    source->ClearItemList();
    auto data = dataOf(source, { u"R"_s });
    void *p = nullptr;
    // The drop target is asked for as a shell does it, so this test speaks to the interface
    // without any widget or Qt event.
    ASSERT_EQ(target->CreateViewObject(nullptr, pf::dnd::IID_IDropTarget, &p), pf::S_OK);
    auto drop = pf::ComPtr<pf::dnd::IDropTarget>::adopt(static_cast<pf::dnd::IDropTarget *>(p));

    // A switch of the whole library, so it is set back as soon as the refusal has been checked;
    // the second half needs a folder that takes drops.
    linkLibrary().g_bReadOnly = true;
    // The value goes both ways: the source's allowed effects on the way in, the target's choice on
    // the way out. It has to be filled again before the second drag, because the refusal left it
    // at none.
    pf::u32 effect = pf::dnd::DROPEFFECT_COPY | pf::dnd::DROPEFFECT_MOVE;
    drop->DragEnter(data.get(), pf::dnd::MK_LBUTTON, QPoint(), &effect);
    EXPECT_EQ(effect, pf::dnd::DROPEFFECT_NONE);
    EXPECT_EQ(drop->Drop(data.get(), 0, QPoint(), &effect), pf::S_FALSE);
    EXPECT_TRUE(target->children().empty());
    linkLibrary().g_bReadOnly = false;

    QStringList shown;
    // Stands in for showing the menu: it notes the items, a star before the default one, and
    // returns the command of the copy item as if it had been picked.
    pf::ui::setPopupTracker([&](const pf::ui::Menu &menu, pf::u32, int, int, QWidget *) -> pf::u32 {
        for (int i = 0; i < menu.count(); ++i)
            shown << (menu.itemAt(i)->isDefault ? u"*"_s : QString()) + menu.itemAt(i)->text;
        return 212; // "&Copy Here"
    });
    effect = pf::dnd::DROPEFFECT_COPY | pf::dnd::DROPEFFECT_MOVE;
    // The right button is reported on entering, but the drop comes with key state 0, the button
    // being up by then. The target has to remember the button from the start of the drag to know
    // that it must ask.
    drop->DragEnter(data.get(), pf::dnd::MK_RBUTTON, QPoint(), &effect);
    EXPECT_EQ(effect, pf::dnd::DROPEFFECT_MOVE);
    EXPECT_EQ(drop->Drop(data.get(), 0, QPoint(), &effect), pf::S_OK);
    EXPECT_TRUE(host->prompts.texts().isEmpty()) << host->prompts.texts().join(u'|').toStdString();
    // The empty text is the separator. Move is the default item, matching the effect offered while
    // dragging, yet the picked copy decides what happens.
    EXPECT_EQ(shown, QStringList({ u"*&Move Here"_s, u"&Copy Here"_s, QString(), u"Cancel"_s }));
    EXPECT_EQ(names(target), QStringList({ u"R"_s }));
    EXPECT_EQ(names(source), QStringList({ u"R"_s })); // copied, not moved
}

TEST_F(DragDrop, BadInput_DamagedFolderBlocksAreRefusedWhole)
{
    make(source, 0, u"Good"_s, u"http://good.test/"_s);
    source->ClearItemList();
    auto data = dataOf(source, { u"Good"_s });
    const QByteArray good = block(data.get(), u"VrLink:FolderFormat"_s);
    // Returns a copy of the good block with one 32-bit number changed, so each case has a single
    // fault.
    auto with = [&](qsizetype at, pf::u32 value) {
        QByteArray b = good;
        qToLittleEndian(value, b.data() + at);
        return b;
    };
    // Start of the first record: 12 header bytes plus the path length stored at offset 8, closing
    // null included. For this folder that is 12 + 24 = 36.
    const qsizetype record = 12 + qsizetype(qFromLittleEndian<pf::u32>(good.constData() + 8));
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    const Case cases[] = {
        { "shorter than its header", good.left(10) },
        { "a total past the medium", with(0, pf::u32(good.size() + 100)) },
        { "more records than it holds", with(4, 5) },
        { "a huge record count", with(4, 0xFFFFFFFF) },
        { "a path past the end", with(8, pf::u32(good.size())) },
        { "a path without its end",
            [&] {
                QByteArray b = good;
                // The byte before the first record is the null that closes the path.
                b[qsizetype(record - 1)] = 'x';
                return b;
            }() },
        { "a record shorter than a node", with(record + 80, 20) },
        { "a record longer than the block", with(record + 80, pf::u32(good.size())) },
        { "cut inside the record",
            [&] {
                QByteArray b = good.left(record + 50);
                // The total is set to the shortened size, so the block is refused for its broken
                // record and not for a total past its end.
                qToLittleEndian(pf::u32(b.size()), b.data());
                return b;
            }() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that the check below sees exactly one prompt per damaged
        // block.
        host->prompts.clear();
        auto *bad = new pf::dnd::DataObject;
        pf::ComPtr<pf::dnd::IDataObject> hold(static_cast<pf::dnd::IDataObject *>(bad));
        bad->setBlock(pf::dnd::registerFormat(u"VrLink:FolderFormat"_s), c.bytes);
        LinkDrop drop;
        drop.format = pf::dnd::registerFormat(u"VrLink:FolderFormat"_s);
        drop.effect = pf::dnd::DROPEFFECT_COPY;
        drop.data = bad;
        EXPECT_EQ(target->DropItems(drop), pf::E_FAIL);
        EXPECT_EQ(host->prompts.textIds(), QList<int>({ 120 }));
        // Refused as a whole: no child may remain from a part that could still be read.
        EXPECT_TRUE(target->children().empty());
    }
    // A shell item array whose offsets point past its end makes nothing.
    auto *cida = new pf::dnd::DataObject;
    pf::ComPtr<pf::dnd::IDataObject> hold(static_cast<pf::dnd::IDataObject *>(cida));
    // One child needs two offsets, the folder's and its own. The block is 12 bytes long, so offset
    // 12 is just past the end and 4000 far beyond it.
    cida->setBlock(pf::dnd::registerFormat(u"Shell IDList Array"_s), u32le(1) + u32le(12) + u32le(4000));
    LinkDrop drop;
    drop.format = pf::dnd::registerFormat(u"Shell IDList Array"_s);
    drop.data = cida;
    drop.effect = pf::dnd::DROPEFFECT_LINK;
    // Accepts any sheet that might open, so an item made in error would be created and fail the
    // check instead of blocking the test.
    auto responder = acceptSheets();
    target->DropFiles(drop);
    EXPECT_TRUE(target->children().empty());
}

TEST_F(DragDrop, Headlines_TheirShortcutAndXmlAndAMoveIntoAContainer)
{
    CSF_Node *from = make(source, 2, u"Saved"_s);
    CSF_Node *into = make(target, 2, u"Kept"_s);
    const std::vector<std::unique_ptr<CRSS_Item>> made = storeHeadlines(from, { "What: now?", "Second" });
    // Built from the originals, while the container's store holds the copies that the move has to
    // take out.
    auto *object = new CI_HeadlinesDataObject(from, { made[0].get(), made[1].get() });
    pf::ComPtr<pf::dnd::IDataObject> data(static_cast<pf::dnd::IDataObject *>(object));

    // The contents are those of a shortcut file for the first headline, followed by a null that
    // does not belong to the file.
    const QByteArray shortcut = block(data.get(), u"FileContents"_s);
    EXPECT_EQ(shortcut,
        QByteArray("[DEFAULT]\r\nBASEURL=https://news.test/What\r\n[InternetShortcut]\r\nURL=https://"
                   "news.test/What\r\n")
            + '\0');
    // The layout of a Windows file group descriptor with narrow names: a count of 4 bytes and one
    // entry of 332. Counted from the start of the block, the flags are at 4, the low half of the
    // file size at 72 and the name at 76, in a field of 260 bytes.
    QByteArray descriptor(336, '\0');
    qToLittleEndian(pf::u32(1), descriptor.data());
    qToLittleEndian(pf::u32(0x8040), descriptor.data() + 4);
    // The size tells the file's length, so the closing null of the block is not counted.
    qToLittleEndian(pf::u32(shortcut.size() - 1), descriptor.data() + 72);
    // The colon and the question mark cannot stand in a Windows file name and become spaces, hence
    // two spaces after "What" and one before the dot.
    const QByteArray fileName = "What  now .url";
    descriptor.replace(76, fileName.size(), fileName);
    EXPECT_EQ(block(data.get(), u"FileGroupDescriptor"_s), descriptor);
    // The shortcut file reads as an INI file elsewhere.
    const QString ini = dir.filePath(u"link.url"_s);
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Written without the closing null, as a program that goes by the descriptor's size would
        // store it.
        f.write(shortcut.left(shortcut.size() - 1));
    }
    QProcess python;
    python.start(u"/usr/bin/python3"_s,
        { u"-c"_s,
            u"import configparser,sys; c=configparser.ConfigParser(); c.read(sys.argv[1]); "
            "print(c['InternetShortcut']['URL'])"_s,
            ini });
    ASSERT_TRUE(python.waitForFinished(20000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray("https://news.test/What"));

    LinkDrop drop;
    drop.format = pf::dnd::registerFormat(u"VrLink:HeadlinesFormat"_s);
    drop.effect = pf::dnd::DROPEFFECT_MOVE;
    drop.data = data.get();
    EXPECT_EQ(into->DropItems(drop), pf::S_OK);
    QMutexLocker lock(&into->m_cs);
    CRSS_Feed *kept = into->GetFeed(nullptr, false);
    ASSERT_TRUE(kept);
    QStringList titles;
    // A store may hold empty entries where a headline was taken out, so entries are tested before
    // use, and what is left in the source below is counted by filled entries and not by size().
    for (const auto &h : kept->m_items)
        if (h)
            titles << h->title();
    titles.sort();
    EXPECT_EQ(titles, QStringList({ u"Second"_s, u"What: now?"_s }));
    QMutexLocker lockFrom(&from->m_cs);
    int left = 0;
    for (const auto &h : from->GetFeed(nullptr, false)->m_items)
        left += h ? 1 : 0;
    EXPECT_EQ(left, 0);
}

// A move whose last headline has already left the source (a download or
// another view took it) still marks the source changed and recounts it for
// the ones it did take.
TEST_F(DragDrop, Headlines_AMoveWhoseLastHeadlineIsGoneStillMarksTheSourceChanged)
{
    CSF_Node *from = make(source, 2, u"Saved"_s);
    CSF_Node *into = make(target, 2, u"Kept"_s);
    const std::vector<std::unique_ptr<CRSS_Item>> made = storeHeadlines(from, { "First", "Gone" });
    // -1 asks for a recount. Neither headline has the read flag, so both count as unread.
    from->SetUnreadCount(-1);
    ASSERT_EQ(from->m_nUnread, 2u);
    auto *object = new CI_HeadlinesDataObject(from, { made[0].get(), made[1].get() });
    pf::ComPtr<pf::dnd::IDataObject> data(static_cast<pf::dnd::IDataObject *>(object));
    {
        QMutexLocker lock(&from->m_cs);
        CRSS_Feed *store = from->GetFeed(nullptr, false);
        // Taken out after the data object was made, so the object still names a headline that the
        // source no longer has. It is the last of the two, so the final step of the move finds
        // nothing to remove.
        ASSERT_EQ(store->RemoveItem(*made[1]), 0);
        // Reset after the removal above, so that a set flag at the end can come only from the
        // move.
        store->m_modified = false;
    }
    LinkDrop drop;
    drop.format = pf::dnd::registerFormat(u"VrLink:HeadlinesFormat"_s);
    drop.effect = pf::dnd::DROPEFFECT_MOVE;
    drop.data = data.get();
    EXPECT_EQ(into->DropItems(drop), pf::S_OK);
    QMutexLocker lock(&from->m_cs);
    CRSS_Feed *left = from->GetFeed(nullptr, false);
    EXPECT_TRUE(
        std::none_of(left->m_items.begin(), left->m_items.end(), [](const auto &h) { return bool(h); }));
    EXPECT_TRUE(left->m_modified) << "the moved headline's removal is saved";
    // The one headline that was still there has been moved, so the recount must come down to 0.
    EXPECT_EQ(from->m_nUnread, 0u);
}

TEST_F(DragDrop, Headlines_AContainersListTakesThemAndAFeedsListRefuses)
{
    CSF_Node *from = make(source, 2, u"Saved"_s);
    CSF_Node *into = make(target, 2, u"Kept"_s);
    CSF_Node *feed = make(target, 1, u"Feed"_s, u"http://127.0.0.1:1/feed.xml"_s);
    // A local headline that is not in the store; a copy goes in below, and the drags are built
    // from this one.
    CRSS_Item headline;
    headline.title() = u"Dropped"_s;
    headline.link() = u"https://news.test/dropped"_s;
    headline.received.setNow();
    {
        QMutexLocker lock(&from->m_cs);
        from->GetFeed(nullptr, true)->m_items.push_back(std::make_unique<CRSS_Item>(headline));
    }
    // Gives each drag its own MIME data, as a drag uses its data up. The local pointer ends here
    // and the returned MIME data keeps the object.
    const auto dragged = [&] {
        auto *object = new CI_HeadlinesDataObject(from, { &headline });
        pf::ComPtr<pf::dnd::IDataObject> data(static_cast<pf::dnd::IDataObject *>(object));
        return exported(data.get());
    };
    {
        // In web mode the view of a feed or container shows the headline list, which is the widget
        // under test here.
        OpenView view(feed, linkview::flagWebMode);
        ASSERT_TRUE(view.folderView()->headlineList());
        QWidget *list = view.folderView()->headlineList()->viewport();
        // Makes sure that a target is there to answer, so the move event is refused by the list
        // and not just ignored for want of a target.
        ASSERT_TRUE(pf::dnd::registeredDropTarget(list));
        std::unique_ptr<QMimeData> mime = dragged();
        QDragEnterEvent enter(
            QPoint(20, 20), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(list, &enter);
        QDragMoveEvent move(QPoint(20, 20), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(list, &move);
        EXPECT_FALSE(move.isAccepted());
        // Ends the drag without a drop, while the MIME data it refers to still exists.
        QDragLeaveEvent leave;
        QApplication::sendEvent(list, &leave);
    }
    OpenView view(into, linkview::flagWebMode);
    ASSERT_TRUE(view.folderView()->headlineList());
    QWidget *list = view.folderView()->headlineList()->viewport();
    // The headline list is passed as the widget to drop on; without it the events would go to the
    // list of rows.
    view.drop(dragged(), QPoint(20, 20), Qt::CopyAction | Qt::MoveAction, {}, Qt::LeftButton, list);
    QMutexLocker lock(&into->m_cs);
    CRSS_Feed *kept = into->GetFeed(nullptr, false);
    ASSERT_TRUE(kept);
    // Exactly one: the move must neither lose the headline nor add it twice.
    ASSERT_EQ(kept->m_items.size(), 1u);
    EXPECT_EQ(kept->m_items.front()->title(), u"Dropped"_s);
    QMutexLocker lockFrom(&from->m_cs);
    EXPECT_TRUE(std::none_of(from->GetFeed(nullptr, false)->m_items.begin(),
        from->GetFeed(nullptr, false)->m_items.end(), [](const auto &h) { return bool(h); }));
}

TEST_F(DragDrop, Remove_ThreeItemsAskOnceAndTheDialogCountsThem)
{
    for (const char *n : { "One", "Two", "Three", "Stays" })
        make(source, 0, QString::fromLatin1(n), u"http://r.test/"_s);
    source->ClearItemList();
    WatchedDialogs dialogs;
    CLinkViews watched(&dialogs);
    // The watched views serve the removal alone; the fixture's are handed back right after it,
    // because these are locals.
    library.handIn(watched);
    // The question for several items has its own text number; a single item is asked about with
    // 32977, as the last part shows.
    host->prompts.answer(32979, pf::ui::IDYES);
    EXPECT_TRUE(source->RemoveItems(
        { item(source, u"One"_s), item(source, u"Two"_s), item(source, u"Three"_s) }, nullptr, true));
    library.handIn(views);
    EXPECT_EQ(host->prompts.textIds(), QList<int>({ 32979 }));
    EXPECT_EQ(host->prompts.texts().value(0), u"Are you sure you want to delete these 3 items?"_s);
    EXPECT_TRUE(dialogs.seen.contains(u"Removing items"_s));
    EXPECT_TRUE(dialogs.seen.contains(u"3 item(s) of 3 removed"_s))
        << dialogs.seen.values().join(u'|').toStdString();
    EXPECT_EQ(names(source), QStringList({ u"Stays"_s }));
    // "No" removes nothing.
    host->prompts.clear();
    // The earlier yes is dropped first, so that it cannot answer anything in this part.
    host->prompts.clearAnswers().answer(32977, pf::ui::IDNO);
    EXPECT_FALSE(source->RemoveItems({ item(source, u"Stays"_s) }, nullptr, true));
    EXPECT_EQ(names(source), QStringList({ u"Stays"_s }));
}

// VR_SHOTS_DIR (with a display) names a folder for a picture of a right-
// button drag of a link resting on a folder row, its drop menu open.
TEST_F(DragDrop, Picture_ARightButtonDropOnAFolderRow)
{
    const QString shots = qEnvironmentVariable("VR_SHOTS_DIR");
    if (shots.isEmpty() || !qEnvironmentVariableIsSet("DISPLAY"))
        GTEST_SKIP() << "VR_SHOTS_DIR or DISPLAY not set";
    make(source, 0, u"Dragged link"_s, u"https://dragged.test/"_s);
    source->ClearItemList();
    for (int i = 0; i < 8; ++i)
        make(target, 0, QStringLiteral("Folder %1").arg(i));
    target->ClearItemList();
    OpenView to(target);
    pf::ui::installMenuTracker();
    auto data = dataOf(source, { u"Dragged link"_s });
    std::unique_ptr<QMimeData> mime = exported(data.get());
    QWidget *viewport = to.list()->viewport();
    // The middle of the third row; the same point serves entering, moving and dropping, so the
    // highlight must be on row 2.
    const QPoint at = to.list()->visualRect(to.list()->model()->index(2, 0)).center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::RightButton, {});
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::RightButton, {});
    QApplication::sendEvent(viewport, &move);
    EXPECT_EQ(to.folderView()->model()->dropHighlight(), 2);
    bool taken = false;
    // Only for the picture: the menu paints before it is taken, then closes.
    QTimer::singleShot(800, [&] {
        // Runs inside the event loop of the open menu and photographs the whole screen. Closing
        // the popup afterwards lets the drop return.
        QProcess::execute(u"import"_s, { u"-window"_s, u"root"_s, shots + u"/drop-menu.png"_s });
        taken = true;
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    // This call does not come back until the menu has closed, so the timer has to be set before
    // it.
    QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::RightButton, {});
    QApplication::sendEvent(viewport, &dropped);
    EXPECT_TRUE(taken);
    pf::ui::setPopupTracker({});
}
