// The decisions of drags over a panel's tabs and page bars: the effect of
// each kind of drag at each place, what the tabs and page bars take, the
// hover picture and timing, the tab drag cursors, dropped web links and the
// links library's folder contents block.

#include "tests/support/GTestQt.h"

#include "desktop/content/LinkFolderContents.h"
#include "desktop/panels/DroppedLinks.h"
#include "desktop/panels/TabDropRules.h"
#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/ForeignData.h"
#include "platform/dnd/ShellDataObjects.h"
#include "tests/support/LinkFolderBlocks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using vrtest::folderContents;

using namespace tabdrop;
using namespace pf::dnd;

namespace {

// The drop effects are single bits, so the same names serve both for the one effect a row expects
// and, joined with |, for the set of effects a source allows.
constexpr pf::u32 kCopy = DROPEFFECT_COPY, kMove = DROPEFFECT_MOVE, kLink = DROPEFFECT_LINK;

// ---- TabDragOver

struct EffectRow
{
    // Also becomes the last part of the test's name through the lambda that closes the table, so
    // it must be unique and hold only letters, digits and underscores.
    const char *name;
    TabDragFacts facts;
    pf::u32 effect;
    // Only the position comparison is skipped for rows that leave this out; their effect and mark
    // are still checked.
    int insertPosition = -2; // -2: not checked
    // Compared for every row, so leaving it out asserts that no mark is shown, as the refused rows
    // and the outside rows do.
    bool showMark = false;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of EffectRow. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const EffectRow &row, std::ostream *os)
{
    *os << row.name;
}

// Drawer g of n is dragged and p is the insert position, already worked out. The hit index is 1 in
// every row, so rows with the same hit kind differ by p, the counts, the keys and the cabinet, not
// by the tab under the pointer.
TabDragFacts drawerDrag(int hit, int p, int n, int g, pf::u32 keys = 0, bool same = true)
{
    TabDragFacts f;
    f.dragged = Dragged::Drawer;
    f.hitKind = hit;
    f.index = 1;
    f.insertPosition = p;
    f.sourceCount = n;
    f.sourceIndex = g;
    f.keyState = keys;
    f.sameCabinet = same;
    // Tab drags offer copy and move but no link; the rows for outside data choose their allowed
    // effects one by one.
    f.allowedEffects = kCopy | kMove;
    return f;
}

// A section g of the drawer at row `own` (n sections) over drawer tab d.
TabDragFacts sectionOverDrawer(int d, int own, int n, int g, int hoveredCount, pf::u32 keys = 0,
    bool same = true, bool home = false, bool atEnd = true)
{
    TabDragFacts f;
    f.dragged = Dragged::Section;
    f.hitKind = HitDrawerTab;
    f.index = d;
    // A section from another cabinet has no row in this one. With -1 it cannot match the hovered
    // drawer even when both cabinets use the same row number.
    f.sourceRow = same ? own : -1;
    f.sourceCount = n;
    f.sourceIndex = g;
    // With sectionsAtEnd set, the expected insert position is this count: sectionOtherDrawerMoves
    // hovers over a drawer of 5 sections and expects 5. With it cleared the expected position is
    // 0.
    f.hoveredDrawerSections = hoveredCount;
    f.keyState = keys;
    f.sameCabinet = same;
    f.homeSection = home;
    f.sectionsAtEnd = atEnd;
    f.allowedEffects = kCopy | kMove;
    return f;
}

// The section tabs on show belong to currentRow, while the dragged section comes from row own. The
// own-place rule holds only where the two agree: section 2 at position 2 copies when both are 1,
// but moves when currentRow is 0.
TabDragFacts sectionOverSection(
    int p, int currentRow, int own, int n, int g, pf::u32 keys = 0, bool home = false)
{
    // Only the source side of these facts is kept. The hit kind and index are replaced below, so
    // the drawer 0 passed here has no effect, and the hovered count stays 0 because no drawer tab
    // is hit.
    TabDragFacts f = sectionOverDrawer(0, own, n, g, 0, keys, true, home);
    f.hitKind = HitSectionTab;
    f.index = p;
    f.insertPosition = p;
    f.currentRow = currentRow;
    return f;
}

// Leaves dragged and the source fields as TabDragFacts initialises them, so these rows depend on
// the defaults of that type.
TabDragFacts outside(int hit, int index, int currentTab, pf::u32 allowed, pf::u32 keys = 0, bool view = true,
    bool folder = false)
{
    TabDragFacts f;
    f.hitKind = hit;
    f.index = index;
    f.currentRow = 0;
    f.currentTab = currentTab;
    f.allowedEffects = allowed;
    f.keyState = keys;
    // The two flags are set apart because the current tab needs both before the keys choose the
    // effect. With folder true but no view, tab 0 expects a link; with both and Shift it expects a
    // move. Tab 2, which is not current, follows the keys even without a view.
    f.hoveredViewExists = view;
    f.hoveredFolderTakesDrops = folder;
    return f;
}

// Holds no state; it only ties the parameter type to the test below and to the table that fills
// it.
class TabDragOverTable : public testing::TestWithParam<EffectRow>
{
};

TEST_P(TabDragOverTable, EffectAndMark)
{
    const EffectRow &row = GetParam();
    const TabDragAnswer a = TabDragOverEffect(row.facts);
    EXPECT_EQ(a.effect, row.effect);
    // The sentinel -2 cannot be confused with a real position, since the positions the table
    // expects start at 0.
    if (row.insertPosition != -2) {
        EXPECT_EQ(a.insertPosition, row.insertPosition);
    }
    EXPECT_EQ(a.showMark, row.showMark);
}

// With everything allowed, a row shows which effect is preferred. A drawer tab then expects a
// link, and the neighbouring row, which allows only copy and move, shows the fallback to copy.
const pf::u32 all = kCopy | kMove | kLink;

// Within a cabinet a drop that changes nothing copies and a real change moves. Drawer 2 of 4
// inserted at 2 or 3 lands just before or just after itself, so the order stays the same; at 0 it
// really moves. A sole drawer or ordinary section copies as well, even with Shift into the other
// cabinet, where a move would leave the source empty. The home section may not be copied, so where
// others would copy it is refused, and Control does not stop its move.
INSTANTIATE_TEST_SUITE_P(Rows, TabDragOverTable,
    testing::Values(
        // A drawer within its cabinet: its own place g or g + 1 copies.
        EffectRow { "drawerOwnPlace", drawerDrag(HitDrawerTab, 2, 4, 2), kCopy, 2, true },
        EffectRow { "drawerOwnPlacePlusOne", drawerDrag(HitDrawerTab, 3, 4, 2), kCopy, 3, true },
        EffectRow { "drawerElsewhereMoves", drawerDrag(HitDrawerTab, 0, 4, 2), kMove, 0, true },
        EffectRow { "drawerCtrlCopies", drawerDrag(HitDrawerTab, 0, 4, 2, MK_CONTROL), kCopy, 0, true },
        EffectRow { "onlyDrawerCopies", drawerDrag(HitDrawerTab, 1, 1, 0), kCopy, 1, true },
        // Into the other panel's cabinet: copy unless Shift with more than one.
        EffectRow { "drawerOtherCabinetCopies", drawerDrag(HitDrawerTab, 0, 4, 2, 0, false), kCopy, 0, true },
        EffectRow { "drawerOtherCabinetShiftMoves", drawerDrag(HitDrawerTab, 0, 4, 2, MK_SHIFT, false), kMove,
            0, true },
        EffectRow { "onlyDrawerOtherCabinetShiftCopies", drawerDrag(HitDrawerTab, 0, 1, 0, MK_SHIFT, false),
            kCopy, 0, true },
        EffectRow { "drawerOverSectionTabRefused", drawerDrag(HitSectionTab, 0, 4, 2), 0 },
        EffectRow { "drawerOverStripRefused", drawerDrag(HitElsewhere, 0, 4, 2), 0 },
        // A section over a drawer tab: the end (or start) of that drawer, no mark.
        EffectRow { "sectionOwnDrawerEndIsOwnPlace", sectionOverDrawer(1, 1, 3, 2, 3), kCopy, 3, false },
        EffectRow { "sectionOwnDrawerStartIsOwnPlace",
            sectionOverDrawer(1, 1, 3, 0, 3, 0, true, false, false), kCopy, 0, false },
        EffectRow { "sectionOtherDrawerMoves", sectionOverDrawer(0, 1, 3, 2, 5), kMove, 5, false },
        EffectRow {
            "sectionOtherDrawerCtrlCopies", sectionOverDrawer(0, 1, 3, 2, 5, MK_CONTROL), kCopy, 5, false },
        EffectRow { "onlySectionCopies", sectionOverDrawer(0, 1, 1, 0, 5), kCopy, 5, false },
        EffectRow {
            "sectionOtherCabinetCopies", sectionOverDrawer(0, 1, 3, 2, 5, 0, false), kCopy, 5, false },
        EffectRow { "sectionOtherCabinetShiftMoves", sectionOverDrawer(0, 1, 3, 2, 5, MK_SHIFT, false), kMove,
            5, false },
        // The home section: never into another cabinet, only moved within it.
        EffectRow { "homeOwnPlaceRefused", sectionOverDrawer(1, 1, 3, 2, 3, 0, true, true), 0, 3, false },
        EffectRow { "homeOtherDrawerMoves", sectionOverDrawer(0, 1, 3, 2, 5, MK_CONTROL, true, true), kMove,
            5, false },
        EffectRow { "homeAloneRefused", sectionOverDrawer(0, 1, 1, 0, 5, 0, true, true), 0, 5, false },
        EffectRow {
            "homeOtherCabinetRefused", sectionOverDrawer(0, 1, 3, 2, 5, MK_SHIFT, false, true), 0, 5, false },
        // A section over the section tabs of the current drawer.
        EffectRow { "sectionOwnTabCopies", sectionOverSection(2, 1, 1, 4, 2), kCopy, 2, true },
        EffectRow { "sectionOwnTabPlusOneCopies", sectionOverSection(3, 1, 1, 4, 2), kCopy, 3, true },
        EffectRow { "sectionAlongMoves", sectionOverSection(0, 1, 1, 4, 2), kMove, 0, true },
        EffectRow { "sectionIntoOtherRowsTabsMoves", sectionOverSection(2, 0, 1, 4, 2), kMove, 2, true },
        EffectRow { "sectionOverStripRefused",
            [] {
                // These are the facts of sectionAlongMoves with nothing but the hit place changed,
                // so the refusal is due to the empty strip alone.
                TabDragFacts f = sectionOverSection(0, 1, 1, 4, 2);
                f.hitKind = HitTabStripEmpty;
                return f;
            }(),
            0 },
        // Outside data.
        EffectRow { "outsideOnDrawerLinks", outside(HitDrawerTab, 1, 0, all), kLink },
        EffectRow { "outsideOnDrawerCopiesWithoutLink", outside(HitDrawerTab, 1, 0, kCopy | kMove), kCopy },
        EffectRow { "outsideOnCurrentTabLinks", outside(HitSectionTab, 0, 0, all), kLink },
        EffectRow {
            "outsideOnCurrentTabWithoutViewLinks", outside(HitSectionTab, 0, 0, all, 0, false, true), kLink },
        EffectRow { "outsideOnOtherTabRefused", outside(HitSectionTab, 2, 0, all), 0 },
        EffectRow { "outsideOnStripLinks", outside(HitTabStripEmpty, -1, 0, all), kLink },
        EffectRow { "outsideElsewhereLinks", outside(HitElsewhere, -1, 0, all), kLink },
        EffectRow { "outsideOnScrollButtonRefused", outside(HitTabScrollOn, -1, 0, all), 0 },
        // Folder sections take the keys' choice.
        EffectRow { "folderTabNoKeysCopies", outside(HitSectionTab, 2, 0, all, 0, false, true), kCopy },
        EffectRow { "folderTabShiftMoves", outside(HitSectionTab, 2, 0, all, MK_SHIFT, false, true), kMove },
        EffectRow {
            "folderTabCtrlCopies", outside(HitSectionTab, 2, 0, all, MK_CONTROL, false, true), kCopy },
        EffectRow { "folderTabBothLink",
            outside(HitSectionTab, 2, 0, all, MK_CONTROL | MK_SHIFT, false, true), kLink },
        EffectRow {
            "currentFolderTabShiftMoves", outside(HitSectionTab, 0, 0, all, MK_SHIFT, true, true), kMove },
        EffectRow { "folderTabShiftWithoutMoveRefused",
            outside(HitSectionTab, 2, 0, kCopy | kLink, MK_SHIFT, true, true), 0 }),
    [](const testing::TestParamInfo<EffectRow> &info) { return std::string(info.param.name); });

// ---- CanAcceptDrop and the page bars

class DropData : public testing::Test
{
protected:
    // A failed assertion here keeps the test body from running against a half-built directory. No
    // gone.txt is created, and the page bar rows rely on that when they drag a file that does not
    // exist.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile f(dir.filePath(QStringLiteral("notes.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Letters")));
    }
    // The name is taken relative to the temporary directory, and nothing here checks that it
    // exists, so a caller can also ask for a missing file.
    pf::ComPtr<IDataObject> files(const char *name)
    {
        IDataObject *o = makeFileSystemDataObject(dir.path().toUtf8(), { QByteArray(name) });
        return pf::ComPtr<IDataObject>::adopt(o);
    }
    static pf::ComPtr<IDataObject> blocks(const QList<QPair<QString, QByteArray>> &formats)
    {
        auto *o = new DataObject;
        // CF_TEXT is a predefined clipboard format with a fixed number, so it is not registered by
        // name: that would give a different format, and a reader looking for plain text would not
        // find the block. Other names go through registerFormat.
        for (const auto &[name, block] : formats)
            o->setBlock(name == QLatin1String("CF_TEXT") ? cf::TEXT : registerFormat(name), block);
        return pf::ComPtr<IDataObject>(o);
    }
    // A web shortcut travels as a virtual file in two blocks. The file name is only in the
    // descriptor and the URL only in the contents, so a title and an address taken from this
    // object come from different formats.
    static pf::ComPtr<IDataObject> shortcut(const QString &url, const QString &fileName)
    {
        return blocks({ { QStringLiteral("FileGroupDescriptor"), makeFileGroupDescriptor(fileName, 40) },
            { QStringLiteral("FileContents"), internetShortcutText(url) } });
    }
    // Each test gets its own fixture object and so its own directory, which is deleted with the
    // fixture. Data objects made from it should not outlive the test.
    QTemporaryDir dir;
};

TEST_F(DropData, CanAcceptDrop_ShellItemsShortcutsAndText)
{
    EXPECT_TRUE(CanAcceptDrop(files("notes.txt").get(), false));
    EXPECT_TRUE(CanAcceptDrop(files("Letters").get(), false));
    EXPECT_TRUE(CanAcceptDrop(shortcut(QStringLiteral("http://x/"), QStringLiteral("x.url")).get(), false));
    EXPECT_TRUE(CanAcceptDrop(blocks({ { QStringLiteral("CF_TEXT"), "http://a.b/" } }).get(), false));
    // Neither shell items, a shortcut nor text.
    EXPECT_FALSE(
        CanAcceptDrop(blocks({ { QStringLiteral("Preferred DropEffect"), "\2\0\0\0" } }).get(), false));
    // A broken item array is refused, not read past.
    EXPECT_FALSE(
        CanAcceptDrop(blocks({ { QStringLiteral("Shell IDList Array"), "\x05\0\0\0" } }).get(), false));
    // The Desktop Manager's own item drag is taken at once.
    EXPECT_TRUE(CanAcceptDrop(nullptr, true));
    // The same null data object is taken with the flag set and refused without it, so here the
    // flag alone decides.
    EXPECT_FALSE(CanAcceptDrop(nullptr, false));
}

TEST_F(DropData, PageBar_TakesFilesAddressesAndLinksNeverFolders)
{
    const QString contents = QStringLiteral("VrLink:FolderContents");
    struct Row
    {
        const char *name;
        // Owns the data object while the array lives, so the raw pointer passed in the loop below
        // stays valid.
        pf::ComPtr<IDataObject> data;
        bool taken;
    };
    // For folder contents one usable item is enough, wherever it stands: the separator that comes
    // first does not spoil the link after it. A link counts only with an address, its third text.
    // The damaged block claims one item at offset 0x40 in a block of 8 bytes; its length is given
    // explicitly because a QByteArray built from a bare literal ends at the first zero byte.
    const Row rows[] = {
        { "file", files("notes.txt"), true },
        { "folder", files("Letters"), false },
        { "gone file", files("gone.txt"), false },
        { "shortcut", shortcut(QStringLiteral("http://x/"), QStringLiteral("x.url")), true },
        { "link", blocks({ { contents, folderContents({ { 4, { "N", "", "http://a/", "", "" } } }) } }),
            true },
        { "separator then link",
            blocks({ { contents,
                folderContents(
                    { { 12, { "", "", "", "", "" } }, { 0x10004, { "N", "", "http://a/", "", "" } } }) } }),
            true },
        { "empty link", blocks({ { contents, folderContents({ { 4, { "N", "", "", "", "" } } }) } }), false },
        { "container", blocks({ { contents, folderContents({ { 11, { "C", "" } } }) } }), true },
        { "virtual folder only", blocks({ { contents, folderContents({ { 1, { "F", "" } } }) } }), false },
        { "damaged block", blocks({ { contents, QByteArray("\x01\0\0\0\x40\0\0\0", 8) } }), false },
        { "text only", blocks({ { QStringLiteral("CF_TEXT"), "http://a/" } }), false },
    };
    for (const Row &row : rows)
        EXPECT_EQ(PageBarAcceptsData(row.data.get()), row.taken) << row.name;
}

TEST(PageBarEffect, LinkOffATabCopyOnOne)
{
    // The first argument tells whether the pointer is on a page tab. On a tab copy comes first,
    // Control turns it into a link, and a source that allows only a link gets a link there too.
    EXPECT_EQ(PageBarDropEffect(false, kCopy | kLink, 0), kLink);
    EXPECT_EQ(PageBarDropEffect(true, kCopy | kLink, 0), kCopy);
    EXPECT_EQ(PageBarDropEffect(true, kCopy | kLink, MK_CONTROL), kLink);
    EXPECT_EQ(PageBarDropEffect(true, kLink, 0), kLink);
}

TEST_F(DropData, DroppedLinkText_ShortcutsScriptsAndText)
{
    // All calls below write into these same three strings, so each comparison relies on the call
    // just before it having succeeded and replaced the older values.
    QString title, address, script;
    // The library's title wins; without one the shortcut's name without ".url".
    auto noTitle = [](const QString &) { return QString(); };
    ASSERT_TRUE(
        GetDroppedLinkText(shortcut(QStringLiteral("  http://x/a  "), QStringLiteral("Page A.url")).get(),
            noTitle, QString(), &title, &address, &script));
    // The spaces around the URL in the shortcut are gone, so trimming happens before the address
    // is handed back.
    EXPECT_EQ(address, QStringLiteral("http://x/a"));
    EXPECT_EQ(title, QStringLiteral("Page A"));
    EXPECT_TRUE(script.isEmpty());
    ASSERT_TRUE(GetDroppedLinkText(
        shortcut(QStringLiteral("http://x/a"), QStringLiteral("Page A.url")).get(),
        [](const QString &a) {
            return a == QLatin1String("http://x/a") ? QStringLiteral("Kept") : QString();
        },
        QString(), &title, &address, &script));
    // The lookup answers only for exactly this address, so getting its title proves both that it
    // was asked with the shortcut's URL and that its answer beats the file name.
    EXPECT_EQ(title, QStringLiteral("Kept"));
    // A script link points at the page the drag began on.
    ASSERT_TRUE(
        GetDroppedLinkText(shortcut(QStringLiteral("javascript:go()"), QStringLiteral("Go.url")).get(),
            noTitle, QStringLiteral("http://from/page"), &title, &address, &script));
    EXPECT_EQ(script, QStringLiteral("javascript:go()"));
    EXPECT_EQ(address, QStringLiteral("http://from/page"));
    // Addresses and text: the title without "http://" and one trailing "/".
    struct Row
    {
        const char *format;
        QByteArray text;
        QString address, title;
    };
    const Row rows[] = {
        { "UniformResourceLocator", "http://x/", QStringLiteral("http://x/"), QStringLiteral("x") },
        { "CF_TEXT", " http://a.b/c// \n", QStringLiteral("http://a.b/c//"), QStringLiteral("a.b/c/") },
        { "CF_TEXT", "ftp://f/", QStringLiteral("ftp://f/"), QStringLiteral("ftp://f") },
    };
    for (const Row &row : rows) {
        // Stops the test at the first failure, since the comparisons after it would otherwise look
        // at the strings of the previous row.
        ASSERT_TRUE(GetDroppedLinkText(blocks({ { QString::fromLatin1(row.format), row.text } }).get(),
            noTitle, QString(), &title, &address, &script))
            << row.text.constData();
        EXPECT_EQ(address, row.address);
        EXPECT_EQ(title, row.title);
    }
    // Text that is empty once trimmed is no address, so the call fails instead of returning an
    // empty link.
    EXPECT_FALSE(GetDroppedLinkText(blocks({ { QStringLiteral("CF_TEXT"), "   " } }).get(), noTitle,
        QString(), &title, &address, &script));
    // A plain file is taken by the page bar but carries no link text, so the two checks give
    // different answers for the same object.
    EXPECT_FALSE(GetDroppedLinkText(files("notes.txt").get(), noTitle, QString(), &title, &address, &script));
}

// A links-library link dropped on a page bar opens its real path when its
// address starts with a placeholder; other addresses open as they are.
TEST(DroppedAddress, PlaceholdersBecomeRealPaths)
{
    // The expanded directory differs between machines, so only the two ends of the result can be
    // checked: the placeholder is gone and the rest of the path is intact.
    const QString real = ExpandDroppedAddress(QStringLiteral("%TMP%/page.html"));
    EXPECT_FALSE(real.startsWith(QLatin1Char('%'))) << real.toStdString();
    EXPECT_TRUE(real.endsWith(QLatin1String("/page.html"))) << real.toStdString();
    // These stay as they are for different reasons: a known placeholder that is not at the start,
    // a path without one, an unknown name, and a single percent sign with no partner.
    for (const QString &kept : { QStringLiteral("http://a.b/%TMP%"), QStringLiteral("/tmp/x.html"),
             QStringLiteral("%NO SUCH PLACE%/x.html"), QStringLiteral("%") })
        EXPECT_EQ(ExpandDroppedAddress(kept), kept) << kept.toStdString();
}

// ---- the hover picture, the cursors and the hover timing

TEST(TabHoverFeedback, PictureByPlace)
{
    struct Row
    {
        int kind, index;
        bool armed;
        int picture;
    };
    // Arming changes the picture only over a drawer tab or the current section tab, 6 against 1.
    // Another section tab gives 5 either way, and the strips and the place elsewhere give 6 though
    // not armed.
    const Row rows[] = {
        { HitDrawerTab, 1, true, 6 },
        { HitDrawerTab, 1, false, 1 },
        { HitSectionTab, 0, true, 6 }, // the current tab
        { HitSectionTab, 0, false, 1 },
        { HitSectionTab, 2, false, 5 },
        { HitSectionTab, 2, true, 5 },
        { HitRowStripEmpty, -1, false, 6 },
        { HitTabStripEmpty, -1, false, 6 },
        { HitElsewhere, -1, false, 6 },
        { HitTabScrollOn, -1, true, 1 },
    };
    // The two zeros are the current row and tab, which makes section tab 0 the current one and
    // section tab 2 another.
    for (const Row &r : rows)
        EXPECT_EQ(GetTabHoverFeedback(r.kind, r.index, 0, 0, r.armed), r.picture)
            << r.kind << " " << r.index << " " << r.armed;
}

TEST(TabDragCursors, BySetAndEffect)
{
    struct Row
    {
        pf::u32 effect;
        int set, cursor;
    };
    // The effect is matched as a whole value, not bit by bit. A copy with the scroll bit added, or
    // copy and move together, gets the cursor of effect 0 in its set: 496 in set 0, 501 in set 1.
    // Set 0 shares one cursor between copy and link, while set 1 has one for each.
    const Row rows[] = {
        { 0, 0, 496 },
        { kMove, 0, 497 },
        { kCopy, 0, 498 },
        { kLink, 0, 498 },
        { 0, 1, 501 },
        { kMove, 1, 500 },
        { kCopy, 1, 502 },
        { kLink, 1, 499 },
        { kCopy | DROPEFFECT_SCROLL, 0, 496 },
        { kMove | DROPEFFECT_SCROLL, 1, 501 },
        { kCopy | kMove, 0, 496 },
    };
    for (const Row &r : rows)
        EXPECT_EQ(tabDragCursorFor(r.effect, r.set), r.cursor) << r.effect << " set " << r.set;
}

// The tracker takes its times in ticks, so the tests multiply by this; the delay argument is a
// plain 500 in milliseconds.
constexpr pf::i64 ms = kTicksPerMs;

TEST(TabHover, RestSwitchesOnceAndAMoveRearms)
{
    // The tracker gets the time with each call and the tests make it up, so no test has to wait.
    // State carries over from call to call, which makes the order of the calls part of the test.
    CTabHoverTracker t;
    auto allow = [](int) { return true; };
    pf::i64 now = 1000 * ms;
    // Outside data over drawer tab 2 (row 0 current).
    EXPECT_EQ(t.Over(2, HitDrawerTab, 10, 5, now, 500, Dragged::Outside, 0, 0, allow).action,
        CTabHoverTracker::Action::None);
    EXPECT_EQ(t.Over(2, HitDrawerTab, 10, 5, now + 499 * ms, 500, Dragged::Outside, 0, 0, allow).action,
        CTabHoverTracker::Action::None);
    // The delay is inclusive: at 499 ms nothing happens, at exactly 500 ms the drawer is selected.
    const auto step = t.Over(2, HitDrawerTab, 10, 5, now + 500 * ms, 500, Dragged::Outside, 0, 0, allow);
    EXPECT_EQ(step.action, CTabHoverTracker::Action::SelectDrawer);
    EXPECT_EQ(step.index, 2);
    // The same rest never acts again, however long.
    EXPECT_EQ(t.Over(2, HitDrawerTab, 10, 5, now + 900000 * ms, 500, Dragged::Outside, 0, 0, allow).action,
        CTabHoverTracker::Action::None);
    // One pixel further: the delay starts again.
    now += 1000000 * ms;
    // The base time now lies beyond the 900000 ms reached above, so the clock still runs forward.
    // The first call at x 11 only starts the new rest; the one 500 ms later acts.
    EXPECT_EQ(t.Over(2, HitDrawerTab, 11, 5, now, 500, Dragged::Outside, 0, 0, allow).action,
        CTabHoverTracker::Action::None);
    EXPECT_EQ(t.Over(2, HitDrawerTab, 11, 5, now + 500 * ms, 500, Dragged::Outside, 0, 0, allow).action,
        CTabHoverTracker::Action::SelectDrawer);
}

TEST(TabHover, RefusedChangeDisarmsAndTabDragsSwitchOnlyDrawers)
{
    CTabHoverTracker t;
    const pf::i64 now = 1000 * ms;
    // Starts at a value that is no tab index, so finding 3 afterwards proves that the callback ran
    // and was given the hovered tab.
    int asked = -1;
    auto refuse = [&asked](int tab) {
        asked = tab;
        return false;
    };
    // The callback is asked on arrival, not when the delay ends: this first call already records
    // the tab and leaves the tracker disarmed.
    t.Over(3, HitSectionTab, 40, 5, now, 500, Dragged::Outside, 0, 0, refuse);
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(t.armed());
    // The delay has passed by now, but a refused tab stays disarmed while the pointer rests, so
    // nothing is selected.
    EXPECT_EQ(t.Over(3, HitSectionTab, 40, 5, now + 600 * ms, 500, Dragged::Outside, 0, 0, refuse).action,
        CTabHoverTracker::Action::None);
    // A dragged section switches drawers, never sections; a dragged drawer nothing.
    CTabHoverTracker s;
    auto allow = [](int) { return true; };
    // The result is ignored because this call only starts the rest; the next one, past the delay,
    // is the one that is judged.
    s.Over(1, HitSectionTab, 40, 5, now, 500, Dragged::Section, 0, 0, allow);
    EXPECT_EQ(s.Over(1, HitSectionTab, 40, 5, now + 600 * ms, 500, Dragged::Section, 0, 0, allow).action,
        CTabHoverTracker::Action::None);
    // Another place starts a new rest from the time given in this call, so the earlier rest on the
    // section tab does not count towards it.
    s.Over(1, HitDrawerTab, 10, 5, now, 500, Dragged::Section, 0, 0, allow);
    EXPECT_EQ(s.Over(1, HitDrawerTab, 10, 5, now + 600 * ms, 500, Dragged::Section, 0, 0, allow).action,
        CTabHoverTracker::Action::SelectDrawer);
    CTabHoverTracker d;
    d.Over(1, HitDrawerTab, 10, 5, now, 500, Dragged::Drawer, 0, 0, allow);
    EXPECT_EQ(d.Over(1, HitDrawerTab, 10, 5, now + 600 * ms, 500, Dragged::Drawer, 0, 0, allow).action,
        CTabHoverTracker::Action::None);
}

TEST(TabHover, ScrollButtonScrollsEveryHalfSecond)
{
    CTabHoverTracker t;
    auto allow = [](int) { return true; };
    const pf::i64 now = 1000 * ms;
    t.Over(-1, HitTabScrollOn, 300, 5, now, 500, Dragged::Outside, 0, 0, allow);
    EXPECT_EQ(t.Over(-1, HitTabScrollOn, 300, 5, now + 499 * ms, 500, Dragged::Outside, 0, 0, allow).action,
        CTabHoverTracker::Action::None);
    int scrolls = 0;
    // The calls come at 250, 500 and so on up to 2500 ms. With a step due every 500 ms, those at
    // 500, 1000, 1500, 2000 and 2500 scroll and the ones between do not, which adds up to 5.
    for (int i = 1; i <= 10; ++i)
        scrolls += t.Over(-1, HitTabScrollOn, 300, 5, now + i * 250 * ms, 500, Dragged::Outside, 0, 0, allow)
                       .action
            == CTabHoverTracker::Action::ScrollStrip;
    EXPECT_EQ(scrolls, 5);
}

// A page bar's scroll arrow steps once per rest of half a second; the next
// step waits until the pointer moved.
TEST(TabHover, PageBarScrollArrowStepsOncePerRest)
{
    auto allow = [](int) { return true; };
    for (const int arrow : { int(HitPageScrollBack), int(HitPageScrollOn) }) {
        // A new tracker for each arrow, so a rest already used up on the first cannot hold back
        // the second.
        CTabHoverTracker t;
        const pf::i64 now = 1000 * ms;
        const auto at = [&](int x, pf::i64 when) {
            return t.Over(-1, arrow, x, 5, when, 500, Dragged::Outside, -1, -2, allow);
        };
        at(300, now);
        EXPECT_EQ(at(300, now + 499 * ms).action, CTabHoverTracker::Action::None) << arrow;
        const CTabHoverTracker::Step step = at(300, now + 500 * ms);
        EXPECT_EQ(step.action, CTabHoverTracker::Action::ScrollStrip) << arrow;
        // Both arrows give the same action, so the hit kind returned with the step is what tells
        // the caller which way to scroll.
        EXPECT_EQ(step.hitKind, arrow);
        // Unlike the tab strip's scroll button, the arrow does not repeat: 4.5 seconds of further
        // rest bring no second step.
        EXPECT_EQ(at(300, now + 5000 * ms).action, CTabHoverTracker::Action::None) << arrow << " resting on";
        // One pixel of movement starts a new rest at this time, so the next step is due at 5500
        // ms.
        at(301, now + 5000 * ms);
        EXPECT_EQ(at(301, now + 5500 * ms).action, CTabHoverTracker::Action::ScrollStrip) << arrow;
    }
}

// ---- the links library's folder contents

TEST(LinkFolderContentsReader, EveryItemByKind)
{
    // The first number holds the kind in its low 16 bits and a flag above them: 0x10004 is kind 4
    // with children. The texts follow in the order name, comment, location, script, sixth, and a
    // container has only the first two.
    const QByteArray block = folderContents({ { 0x10004, { "Link", "c", "http://a/", "js", "six" } },
        { 10, { "Feed", "", "http://f/rss", "", "" } }, { 11, { "Box", "note" } } });
    QList<LinkFolderItem> items;
    ASSERT_TRUE(readLinkFolderContents(block, &items));
    // Must be fatal, because the checks below index the list up to 2.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].kind, 4);
    EXPECT_TRUE(items[0].hasChildren);
    EXPECT_EQ(items[0].location, QStringLiteral("http://a/"));
    EXPECT_EQ(items[0].script, QStringLiteral("js"));
    EXPECT_EQ(items[0].sixth, QStringLiteral("six"));
    EXPECT_EQ(items[1].location, QStringLiteral("http://f/rss"));
    EXPECT_EQ(items[2].name, QStringLiteral("Box"));
    EXPECT_EQ(items[2].comment, QStringLiteral("note"));
}

// Overwrites four bytes at the given offset, lowest byte first: 1000, or 0x3E8, becomes E8 03 00
// 00. The block comes in by value, so the caller's copy is unchanged. The caller must keep at + 3
// inside the block.
QByteArray withU32(QByteArray b, int at, pf::u32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

TEST(LinkFolderContentsReader, DamagedBlocksAreRefused)
{
    // With a single item the table takes 8 bytes, the count at 0 and the item's offset at 4, so
    // the item's header starts at 8. The offsets written as 8 + n below are fields of that header.
    const QByteArray good = folderContents({ { 4, { "Link", "", "http://a/", "", "" } } });
    QList<LinkFolderItem> items;
    // The undamaged block has to be readable, or the refusals below would prove nothing. This call
    // also leaves an item in the list, which the first refusal then has to clear.
    ASSERT_TRUE(readLinkFolderContents(good, &items));
    QByteArray cut = good;
    // QByteArray shares its data until one copy is written to, so cutting this one leaves the good
    // block whole for the rows below.
    cut.chop(1); // the last text loses its end
    // A playback folder whose data block runs past the end.
    QByteArray playback = folderContents({ { 8, { "P", "", "loc" } } });
    playback = withU32(playback, 8 + 20, 1000);
    // The huge numbers test the arithmetic of the bounds checks. For a count of 0xFFFFFFFF, 4 + 4
    // * count comes to 0 in 32 bits, so a table size worked out that way would seem to fit. An
    // item offset of 0 points back at the count itself, and a block whose count is zero is refused
    // too.
    const struct
    {
        const char *name;
        QByteArray block;
    } rows[] = {
        { "empty", QByteArray() },
        { "no items", QByteArray(4, 0) },
        { "count past the block", withU32(good, 0, 1000000) },
        { "count beyond any size", withU32(good, 0, 0xFFFFFFFFu) },
        { "offset into the table", withU32(good, 4, 0) },
        { "offset past the block", withU32(good, 4, 0x7FFFFFF0u) },
        { "header too small", withU32(good, 8, 4) },
        { "header past the block", withU32(good, 8, 0x10000) },
        { "text offset past the block", withU32(good, 8 + 8, 0x7FFF) },
        { "text offset wrapping", withU32(good, 8 + 16, 0xFFFFFFF0u) },
        { "text without its end", cut },
        { "data block past the end", playback },
    };
    for (const auto &row : rows) {
        EXPECT_FALSE(readLinkFolderContents(row.block, &items)) << row.name;
        // A refusal must leave no items behind, even where damage shows up only at the last text
        // and the earlier ones were readable, so a caller never sees part of a folder.
        EXPECT_TRUE(items.isEmpty()) << row.name;
    }
}

} // namespace
