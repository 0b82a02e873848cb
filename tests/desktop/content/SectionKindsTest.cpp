// What a section shows of its target: the kind flags the companion
// libraries read, the default icon, and the automatic names, captions and
// tooltips that follow the link.

#include "tests/desktop/content/ContentTestSupport.h"

#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/pidl/PidlHelpers.h"
#include "platform/shell/ItemIds.h"

#include <QDir>
#include <QFile>

using namespace contenttest;

namespace {

// Each test gets its own fixture object and so its own temporary folder, which lets several tests
// create "Reports.d" or "notes.txt" without meeting each other's files.
class SectionKinds : public ContentTest
{
protected:
    vrtest::TempDir dir;
};

// One case of the table: how to link a fresh section, and what it must then report. The link step
// is a std::function because some rows capture the local helper that turns a path into an id list,
// which a plain function pointer could not hold.
struct KindRow
{
    const char *name;
    std::function<void(CZRO_Section &, const QString &folder)> link;
    // Every linked row expects 0x20000000 together with one low bit for the kind, as in 0x20000002
    // for the folder; a section without a link expects 0.
    pf::u32 flags;
    pf::i32 icon;
};

TEST_F(SectionKinds, FlagsAndDefaultIconsByTarget)
{
    QDir().mkpath(dir.file(QStringLiteral("Folder")));
    // Both files stay empty, so their content cannot tell them apart. They share the flags
    // 0x20000008 and differ only in the icon, -462 against -495, and the capitals in the extension
    // must not matter.
    QFile pdf(dir.file(QStringLiteral("Paper.PDF")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    QFile text(dir.file(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    // An ASSERT inside a lambda leaves only the lambda. If a path gives no id list, the row's
    // checks still run on an unlinked section and fail too, so look at the first message, which
    // carries the path.
    auto pidl = [](CZRO_Section &s, const QString &path) {
        const IdList list = PidlFromPath(path);
        ASSERT_FALSE(list.isNull()) << qPrintable(path);
        s.SetLinkFromPidl(list.data(), true);
    };
    const KindRow rows[] = {
        { "no link", [](CZRO_Section &, const QString &) {}, 0u, -509 },
        { "web",
            [](CZRO_Section &s, const QString &) {
                s.SetWebLink(QStringLiteral("http://a.example/"), {}, {}, {}, true);
            },
            0x20000010u, -492 },
        { "recording",
            [](CZRO_Section &s, const QString &) {
                s.SetRecordingLink(QStringLiteral("http://a/"), "x", false, true);
            },
            0x20000080u, -491 },
        { "folder", [&](CZRO_Section &s, const QString &d) { pidl(s, d + QStringLiteral("/Folder")); },
            0x20000002u, -496 },
        { "pdf in capitals",
            [&](CZRO_Section &s, const QString &d) { pidl(s, d + QStringLiteral("/Paper.PDF")); },
            0x20000008u, -462 },
        { "other file", [&](CZRO_Section &s, const QString &d) { pidl(s, d + QStringLiteral("/notes.txt")); },
            0x20000008u, -495 },
        { "desktop",
            [](CZRO_Section &s, const QString &) { s.SetLinkFromPidl(IdList::empty().data(), true); },
            0x20000001u, -463 },
    };
    for (const KindRow &r : rows) {
        // A new section for each row keeps the link of one row from colouring the flags or icon of
        // the next.
        CZRO_Section section;
        adopt(&section);
        r.link(section, dir.path());
        EXPECT_EQ(section.GetKindFlags(), r.flags) << r.name;
        EXPECT_EQ(section.GetDefaultIconGuid(), reservedGuid(r.icon)) << r.name;
    }
    // The third constructor argument makes this a Home section. It gets the same address as the
    // "web" row, yet the icon must be -508 instead of -492, so the Home role outranks the kind of
    // link.
    CZRO_Section home(nullptr, false, true);
    adopt(&home);
    home.SetWebLink(QStringLiteral("http://a.example/"), {}, {}, {}, true);
    EXPECT_EQ(home.GetDefaultIconGuid(), reservedGuid(-508));
    EXPECT_EQ(home.GetTitle(), QStringLiteral("Home Section: ") + home.GetName());
}

TEST_F(SectionKinds, AutoRename_FollowsTheLinkAndStaysUniqueInTheDrawer)
{
    QDir().mkpath(dir.file(QStringLiteral("Reports.d")));
    const IdList list = PidlFromPath(dir.file(QStringLiteral("Reports.d")));
    CZRO_Drawer drawer;
    adopt(&drawer);
    auto *first = new CZRO_Section(&drawer);
    adopt(first);
    // The starting names differ from each other and from the target's name, so a rename that does
    // nothing cannot pass unnoticed.
    first->SetName(QStringLiteral("One"), true);
    auto *second = new CZRO_Section(&drawer);
    adopt(second);
    second->SetName(QStringLiteral("Two"), true);
    first->SetLinkFromPidl(list.data(), true);
    second->SetLinkFromPidl(list.data(), true);
    EXPECT_EQ(first->sharedLink(), second->sharedLink());
    // The order matters: the first section takes "Reports" ("Reports.d" without its ending), and
    // the second then finds that name used in the drawer and gets "Reports(1)".
    EXPECT_TRUE(first->AutoRenameName(false));
    EXPECT_TRUE(second->AutoRenameName(false));
    EXPECT_EQ(first->GetName(), QStringLiteral("Reports"));
    EXPECT_EQ(second->GetName(), QStringLiteral("Reports(1)"));
    // The result tells whether the text changed. A section's own name must not count as taken, or
    // this second call would turn "Reports" into "Reports(1)".
    EXPECT_FALSE(first->AutoRenameName(false)) << "a name that already is the unique form stays";
    EXPECT_FALSE(first->AutoRenameCaption(true)) << "the caption followed the name already";
    EXPECT_EQ(first->caption(), QStringLiteral("Reports"));
    // Unlike the name and caption, the tooltip keeps the full path, ending included.
    EXPECT_TRUE(first->AutoRenameTooltip(true));
    EXPECT_EQ(first->GetTooltip(), dir.file(QStringLiteral("Reports.d")));

    // A Home section keeps its own texts unless forced.
    auto *home = new CZRO_Section(&drawer, false, true);
    adopt(home);
    home->SetName(QStringLiteral("Home"), true);
    home->SetLinkFromPidl(list.data(), true);
    EXPECT_FALSE(home->AutoRenameName(false));
    EXPECT_EQ(home->GetName(), QStringLiteral("Home"));
}

// A section of a root item (My Documents, My Computer) is named as the tree
// names the item, not by its parsing text ("::{...}").
TEST_F(SectionKinds, ARootItemsSectionIsNamedByTheItemsName)
{
    CZRO_Drawer drawer;
    adopt(&drawer);
    const struct
    {
        pf::Guid clsid;
        const char *name;
    } rows[] = { { pf::shell::CLSID_MyDocuments, "Documents" }, { pf::shell::CLSID_MyComputer, "Computer" } };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const IdList list = pf::shell::makeRootItem(r.clsid);
        ASSERT_FALSE(list.isNull());
        auto *section = new CZRO_Section(&drawer, false, true);
        adopt(section);
        ASSERT_TRUE(section->SetLinkFromPidl(list.data(), true));
        ASSERT_TRUE(section->link());
        EXPECT_EQ(section->link()->GetDisplayName(), QString::fromLatin1(r.name));
        // These are Home sections, which keep their own name unless the rename is forced, so true
        // is needed here.
        section->AutoRenameName(true);
        EXPECT_EQ(section->GetName(), QString::fromLatin1(r.name));
    }
}

} // namespace

// A link kept in its placeholder form (the program's drive, the temporary
// folder) shows the real path in the section's tooltip, not the placeholder.
TEST_F(SectionKinds, APlaceholderLinkShowsTheRealPathInTheTooltip)
{
    content().desktopLoading = [] { return false; };
    QDir().mkpath(dir.file(QStringLiteral("Reports.d")));
    QFile text(dir.file(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    const struct
    {
        const char *file;
        const char *caption;
    } rows[] = { { "Reports.d", "Reports" }, { "notes.txt", "notes" } };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.file);
        const QString path = dir.file(QString::fromLatin1(r.file));
        CZRO_Drawer drawer;
        adopt(&drawer);
        auto *section = new CZRO_Section(&drawer);
        adopt(section);
        ASSERT_TRUE(section->SetLinkFromPidl(PidlFromPath(path).data(), false));
        ASSERT_TRUE(section->link());
        // Without this check the test could pass for the wrong reason: a link stored as a plain
        // path would give the right tooltip with no placeholder ever being resolved.
        ASSERT_TRUE(section->link()->targetText().startsWith(QLatin1Char('%')))
            << "stored in placeholder form: " << section->link()->targetText().toStdString();
        section->AutoRenameTooltip(true);
        EXPECT_EQ(section->GetTooltip(), path);
        section->AutoRenameCaption(true);
        EXPECT_EQ(section->caption(), QString::fromLatin1(r.caption));
        // Reading the stored text back must give exactly the path the link was made from.
        EXPECT_EQ(CZR_Link::ReadablePath(section->link()->targetText()), path);
    }
    EXPECT_EQ(CZR_Link::ReadablePath(QStringLiteral("%NOSUCHALIAS%/x")), QStringLiteral("%NOSUCHALIAS%/x"))
        << "a placeholder without a folder here stays as stored";
}

// A section on a namespace folder (its path is its class id) names the folder
// in its tooltip.
TEST_F(SectionKinds, ANamespaceFolderSectionShowsItsNameInTheTooltip)
{
    content().desktopLoading = [] { return false; };
    CZRO_Drawer drawer;
    adopt(&drawer);
    auto *section = new CZRO_Section(&drawer);
    adopt(section);
    const IdList trash = PidlFromPath(QStringLiteral("::{645FF040-5081-101B-9F08-00AA002F954E}"));
    ASSERT_FALSE(trash.isNull());
    ASSERT_TRUE(section->SetLinkFromPidl(trash.data(), false));
    section->AutoRenameTooltip(true);
    EXPECT_EQ(section->GetTooltip(), QStringLiteral("Trash"));
}

// The description the menus show in the status bar reads a tooltip saved as
// a placeholder path as the real path ("%EXEDRIVE%" is "/" here).
TEST_F(SectionKinds, TheDescriptionShowsAPlaceholderTooltipAsTheRealPath)
{
    // The first row also checks the join: "%EXEDRIVE%" gives "/", and the rest begins with "/"
    // too, yet the result is "/srv/data" with a single slash. In the second row "%50 off%" has the
    // shape of a placeholder but names none, so the text stays whole.
    const struct
    {
        const char *tooltip;
        const char *description;
    } rows[] = {
        { "%EXEDRIVE%/srv/data", "Select Section \"Data\" - /srv/data" },
        { "%50 off% today", "Select Section \"Data\" - %50 off% today" },
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.tooltip);
        CZRO_Section section;
        adopt(&section);
        section.SetName(QStringLiteral("Data"), true);
        section.SetTooltip(QString::fromLatin1(r.tooltip));
        EXPECT_EQ(section.GetDescription(), QString::fromLatin1(r.description));
    }
}

// A web page's or a feed's title is no file name: a dot in it stays in the
// section's name and caption; a file's extension still goes.
TEST_F(SectionKinds, AutoRename_KeepsTheDotsOfAPagesOrFeedsTitle)
{
    // Stands in for the link library and gives every address the same title. The dot in "2.0" is
    // the point: cut like a file extension, the title would end at "(RSS 2".
    struct TitledLibrary : CContentLinkLibrary
    {
        QString GetAddressTitle(const QString &) override
        {
            return QStringLiteral("Velunor test feed (RSS 2.0)");
        }
    } library;
    // The replacement lives on this test's stack, so the old pointer must be back before the test
    // returns. Use only EXPECT checks in between, since a failing ASSERT would return early and
    // leave a dangling pointer.
    CContentLinkLibrary *before = content().linkLibrary;
    content().linkLibrary = &library;
    CZRO_Drawer drawer;
    adopt(&drawer);
    auto *page = new CZRO_Section(&drawer);
    adopt(page);
    page->SetName(QStringLiteral("New"), true);
    // The address itself ends in "feed.xml", so a name taken from it instead of from the title
    // would show up in the next checks.
    page->SetWebLink(QStringLiteral("http://127.0.0.1/feed.xml"), {}, {}, {}, true);
    EXPECT_TRUE(page->AutoRenameName(true));
    EXPECT_EQ(page->GetName(), QStringLiteral("Velunor test feed (RSS 2.0)"));
    // The result is not checked, because the caption may already have followed the name, in which
    // case nothing changes.
    page->AutoRenameCaption(true);
    EXPECT_EQ(page->caption(), QStringLiteral("Velunor test feed (RSS 2.0)"));
    content().linkLibrary = before;
}
