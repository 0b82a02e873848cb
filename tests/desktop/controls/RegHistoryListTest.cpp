#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "desktop/controls/RegHistoryList.h"
#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"

#include <QComboBox>

namespace {

class History : public testing::Test
{
protected:
    void SetUp() override
    {
        registry = std::make_unique<pf::Registry>(tmp.file(QStringLiteral("reg")));
        profile = std::make_unique<pf::Profile>(*registry, QStringLiteral("Corvana"), QStringLiteral("Test"));
    }
    vrtest::TempDir tmp;
    std::unique_ptr<pf::Registry> registry;
    std::unique_ptr<pf::Profile> profile;
};

TEST_F(History, Add_MovesCaseInsensitiveMatchToTheTop)
{
    CRegHistoryList h(QStringLiteral("Filters History"), QStringLiteral("Filter%d"), profile.get());
    h.SetMaxCount(3);
    h.Add(QStringLiteral("c"));
    h.Add(QStringLiteral("b"));
    h.Add(QStringLiteral("a"));
    EXPECT_EQ(h.entries(), (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));
    h.Add(QStringLiteral("B"));
    EXPECT_EQ(h.entries(), (QStringList { QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("c") }));
    h.Add(QStringLiteral("d"));
    EXPECT_EQ(h.entries(), (QStringList { QStringLiteral("d"), QStringLiteral("B"), QStringLiteral("a") }));
    h.SetMaxCount(5);
    EXPECT_EQ(h.entries().size(), 5);
    h.SetMaxCount(2);
    EXPECT_EQ(h.entries(), (QStringList { QStringLiteral("d"), QStringLiteral("B") }));
}

TEST_F(History, WriteAfterRemove_LeavesNoStaleValues)
{
    CRegHistoryList h(QStringLiteral("URL History"), QStringLiteral("URL%d"), profile.get());
    h.SetMaxCount(3);
    for (const char *s : { "c", "b", "a" })
        h.Add(QString::fromLatin1(s));
    h.WriteList();
    h.Remove(0);
    h.WriteList();
    EXPECT_EQ(profile->GetProfileString(QStringLiteral("URL History"), QStringLiteral("URL1")),
        QStringLiteral("b"));
    EXPECT_EQ(profile->GetProfileString(QStringLiteral("URL History"), QStringLiteral("URL2")),
        QStringLiteral("c"));
    EXPECT_TRUE(profile->GetProfileString(QStringLiteral("URL History"), QStringLiteral("URL3")).isEmpty());
    CRegHistoryList again(QStringLiteral("URL History"), QStringLiteral("URL%d"), profile.get());
    again.SetMaxCount(3);
    again.ReadList();
    EXPECT_EQ(again.entries(), (QStringList { QStringLiteral("b"), QStringLiteral("c"), QString() }));
}

TEST_F(History, Combos_AttachTwiceDetachesAndDestroyedOnesGo)
{
    CRegHistoryList h(QStringLiteral("Export Files History"), QStringLiteral("File%d"), profile.get());
    h.SetMaxCount(3);
    h.Add(QStringLiteral("x"));
    QComboBox box;
    box.setEditable(true);
    EXPECT_TRUE(h.AttachCombo(&box, true));
    EXPECT_EQ(box.count(), 1);
    EXPECT_FALSE(h.AttachCombo(&box, true));
    EXPECT_FALSE(h.DetachCombo(&box));
    auto *gone = new QComboBox;
    EXPECT_TRUE(h.AttachCombo(gone, false));
    delete gone;
    h.Add(QStringLiteral("y"));
    EXPECT_FALSE(h.DetachCombo(gone));
    EXPECT_TRUE(h.AttachCombo(&box, true));
    box.setCurrentIndex(1);
    h.Add(QStringLiteral("z"));
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.currentText(), QStringLiteral("x"));
}

} // namespace
