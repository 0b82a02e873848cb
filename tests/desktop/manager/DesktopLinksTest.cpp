// The Desktop Manager's walks over every link of the desktop: rewriting the
// links under a path (holders marked modified), handing out the link texts
// with a prefix (the alias usage counts), and telling the panels of the
// sections whose alias came or went.

#include "tests/desktop/content/ContentTestSupport.h"
#include "tests/desktop/manager/ManagerTestSupport.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Alias.h"
#include "desktop/pidl/PidlHelpers.h"

#include <QDir>

using namespace mgrtest;

namespace {

// The fixture makes a desktop with two panels and puts its own recording panel into the first
// content view slot, so notices meant for that panel land in `panel.notices`. Sections go into the
// first drawer of the first cabinet; `drawer` is a borrowed pointer that ends with `dm`.
class DesktopLinks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dm = makeDesktop(2);
        saved = dm->managers().content().panels[0];
        dm->managers().content().panels[0] = &panel;
        drawer = dm->GetCabinetManager()->cabinetAt(0)->drawerAt(0);
        ASSERT_TRUE(drawer);
        // folderSection needs item id lists for these paths, so the folders are made on disk
        // first. "Database" begins with the letters of "Data" and catches a match by plain text
        // prefix.
        for (const char *name : { "Data", "Data/Sub", "Database" })
            QDir().mkpath(dir.file(QLatin1String(name)));
    }
    // `panel` is declared after `dm` and is destroyed before it. Putting the old pointer back
    // keeps the desktop from ending with a pointer to a dead panel.
    void TearDown() override { dm->managers().content().panels[0] = saved; }

    CZRO_Section *section(const QString &text)
    {
        CZRO_Section *s = drawer->InsertSection(INSERT_LAST, nullptr, nullptr, 0);
        EXPECT_TRUE(s);
        s->SetWebLink(text, {}, {}, {}, true);
        return s;
    }
    // A section whose link is the text, shared from a private link.
    CZRO_Section *textSection(const QString &text)
    {
        CZRO_Section *s = drawer->InsertSection(INSERT_LAST, nullptr, nullptr, 0);
        CZR_Link own;
        EXPECT_TRUE(own.SetFromText(text, {}, {}, {}));
        // `own` dies at the end of this function, so the section must not depend on it afterwards.
        // Two calls with one text end up with the same link, which the prefix test asserts.
        EXPECT_TRUE(s->ShareFrom(&own));
        return s;
    }
    CZRO_Section *folderSection(const QString &path)
    {
        CZRO_Section *s = drawer->InsertSection(INSERT_LAST, nullptr, nullptr, 0);
        const IdList list = PidlFromPath(path);
        EXPECT_FALSE(list.isNull()) << qPrintable(path);
        s->SetLinkFromPidl(list.data(), true);
        return s;
    }

    vrtest::TempDir dir;
    std::unique_ptr<TestDesktopManager> dm;
    contenttest::RecordingPanel panel;
    IContentViews *saved = nullptr;
    CZRO_Drawer *drawer = nullptr;
};

TEST_F(DesktopLinks, MarkLinksWithPath_WholeComponentsAndEveryHolderMarked)
{
    const QString data = dir.file(QStringLiteral("Data"));
    CZRO_Section *a = folderSection(data + QStringLiteral("/Sub"));
    CZRO_Section *b = folderSection(data + QStringLiteral("/Sub"));
    CZRO_Section *other = folderSection(dir.file(QStringLiteral("Database")));
    ASSERT_EQ(a->link(), b->link()) << "one shared link";
    // Inserting the sections may have marked them. Starting from cleared flags makes the later
    // checks speak of MarkLinksWithPath alone.
    dm->ClearModified(true);

    const QString moved = dir.file(QStringLiteral("Moved"));
    // One link is rewritten but the result counts holders, hence 2. The part below the old path is
    // kept: Data/Sub becomes Moved/Sub, although no folder "Moved" exists on disk.
    EXPECT_EQ(dm->MarkLinksWithPath(data, moved), 2) << "both holders of the shared link";
    EXPECT_EQ(a->link()->GetDisplayPath(true, false), moved + QStringLiteral("/Sub"));
    EXPECT_TRUE(a->IsModified(false));
    EXPECT_TRUE(b->IsModified(false));
    EXPECT_FALSE(other->IsModified(false)) << "Database is not under Data";
    EXPECT_EQ(other->link()->GetDisplayPath(true, false), dir.file(QStringLiteral("Database")));
    EXPECT_EQ(dm->MarkLinksWithPath(dir.file(QStringLiteral("Nothing")), moved), 0);
}

TEST_F(DesktopLinks, ForEachLinkWithPrefix_OncePerHolderAliasNameWithoutCase)
{
    section(QStringLiteral("http://a.example/"));
    CZRO_Section *s1 = textSection(QStringLiteral("%usb_stick%/docs"));
    CZRO_Section *s2 = textSection(QStringLiteral("%usb_stick%/docs"));
    ASSERT_EQ(s1->link(), s2->link());
    QStringList heard;
    // The prefix is in capitals and the stored text in small letters, yet both sections are
    // reported through their one shared link.
    dm->ForEachLinkWithPrefix(QStringLiteral("%USB_STICK%"), [&](const QString &t) { heard << t; });
    EXPECT_EQ(heard.size(), 2);
    heard.clear();
    dm->ForEachLinkWithPrefix(QStringLiteral("%USB_STICK%/Docs"), [&](const QString &t) { heard << t; });
    EXPECT_TRUE(heard.isEmpty()) << "the rest of a path keeps its case";
    dm->ForEachLinkWithPrefix(QStringLiteral("http://"), [&](const QString &t) { heard << t; });
    EXPECT_TRUE(heard.isEmpty()) << "web links have no target text";
}

TEST_F(DesktopLinks, RefreshAliasLinks_TellsThePanelsOfTheAliasSectionsOnly)
{
    CZRO_Section *on = textSection(QStringLiteral("%RM_1%/music"));
    CZRO_Section *off = section(QStringLiteral("http://a.example/"));
    panel.notices.clear();
    // The alias name is passed without percent signs and in small letters, and must still find
    // "%RM_1%/music". The notice carries the section's address as its first argument.
    dm->managers().aliasManager()->refreshAliasLinks(QStringLiteral("rm_1"), true);
    ASSERT_EQ(panel.notices.size(), 1u);
    EXPECT_EQ(panel.notices[0].code, 13);
    EXPECT_EQ(panel.notices[0].argument1, qintptr(on));
    Q_UNUSED(off);
}

} // namespace
