// The Duzeved Oruzoza's record in "ZR PortalsRep": the GUID list it stores,
// the older forms it reads, and records whose counts do not match their data.

#include "tests/support/GTestQt.h"

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "tests/support/TestDesktopServices.h"

#include <functional>

namespace {

// Sixteen consecutive bytes starting at first. Starting values 16 apart share no byte: guidOf(16)
// ends in 0x1F and guidOf(32) begins with 0x20.
CGuid guidOf(pf::u8 first)
{
    pf::u8 bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = pf::u8(first + i);
    return CGuid(pf::Guid::fromBytes(bytes));
}

// The archive is closed before the buffer is taken, so that everything written to it has arrived
// in the file.
QByteArray write(const std::function<void(pf::Archive &)> &body)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    body(ar);
    ar.Close();
    return file.Detach();
}

// Exceptions from the archive pass through to the caller, which the tests with bad counts rely on.
void read(CZRO_CabinetManager &manager, const QByteArray &bytes)
{
    pf::MemFile file;
    file.Attach(bytes);
    pf::Archive ar(&file, pf::Archive::load);
    manager.Serialize(ar);
}

// The base record that opens the manager's record.
void baseRecord(pf::Archive &ar)
{
    CZRO_BaseObject object;
    object.SetName(QStringLiteral("stored name"), true);
    object.Serialize(ar);
}

QStringList namesOf(const CZRO_CabinetManager &manager)
{
    QStringList names;
    for (const CZRO_BaseObject *cabinet : manager.children())
        names << cabinet->GetName();
    return names;
}

TEST(CabinetManagerRecord, StoresVersionTwoWithTheGuidsAndReadsThemBack)
{
    CZRO_CabinetManager source { vrtest::unpromptedServices() };
    for (pf::u8 i = 0; i < 3; ++i) {
        auto *cabinet = new CZRO_Cabinet;
        // The three cabinets get GUIDs that start with 0, 16 and 32.
        cabinet->setObjectGuid(guidOf(pf::u8(16 * i)));
        cabinet->SetName(QStringLiteral("Named %1").arg(i), true);
        source.AddChild(cabinet, INSERT_LAST);
    }
    const QByteArray bytes = write([&](pf::Archive &ar) { source.Serialize(ar); });
    EXPECT_EQ(pf::u8(bytes[0]), 2);
    // The record ends with the third GUID, from 16 * 2 = 32, so nothing follows the list.
    EXPECT_EQ(bytes.right(16), QByteArray(reinterpret_cast<const char *>(guidOf(32).toGuid().data()), 16));

    CZRO_CabinetManager loaded { vrtest::unpromptedServices() };
    read(loaded, bytes);
    // "Named 0" comes back as "Cabinet0": the record holds the GUIDs only, and the names are made
    // from the position.
    EXPECT_EQ(namesOf(loaded), (QStringList { "Cabinet0", "Cabinet1", "Cabinet2" }));
    EXPECT_EQ(loaded.GetChildAt(2)->objectGuid(), guidOf(32));
    EXPECT_EQ(loaded.GetName(), QStringLiteral("Cabinet Manager"));
    // Loading does not count as a change.
    EXPECT_FALSE(loaded.IsModified(true));
}

TEST(CabinetManagerRecord, VersionOneHoldsWholeCabinets)
{
    const QByteArray bytes = write([](pf::Archive &ar) {
        // The layout is a version byte, the base record, a count and then each cabinet in full,
        // which is why the names survive here.
        ar << pf::u8(1);
        baseRecord(ar);
        ar << pf::i32(2);
        for (pf::u8 i = 0; i < 2; ++i) {
            CZRO_Cabinet cabinet;
            cabinet.setObjectGuid(guidOf(pf::u8(100 + i)));
            cabinet.SetName(i ? QStringLiteral("Second") : QStringLiteral("First"), true);
            cabinet.Serialize(ar);
        }
    });
    CZRO_CabinetManager loaded { vrtest::unpromptedServices() };
    read(loaded, bytes);
    EXPECT_EQ(namesOf(loaded), (QStringList { "First", "Second" }));
    EXPECT_EQ(loaded.GetChildAt(1)->objectGuid(), guidOf(101));
}

TEST(CabinetManagerRecord, VersionZeroLoadsNoCabinet)
{
    CZRO_CabinetManager loaded { vrtest::unpromptedServices() };
    read(loaded, QByteArray(1, '\0'));
    // The single version byte is the whole record. The manager stays empty, and the default
    // cabinet appears only when it is asked for.
    EXPECT_TRUE(loaded.children().empty());
    EXPECT_TRUE(loaded.CreateDefaultCabinet());
    EXPECT_EQ(namesOf(loaded), QStringList { "Private" });
}

// One damaged record: count is the number written into it, and guidsPresent is how many GUIDs
// really follow.
struct BadCount
{
    const char *label;
    pf::i32 count;
    int guidsPresent;
    pf::ArchiveException::Cause cause;
};

class CabinetManagerBadCount : public ::testing::TestWithParam<BadCount>
{
};

// A count the data do not hold ends in an archive error after the cabinets
// that were there; nothing is allocated for the others.
TEST_P(CabinetManagerBadCount, EndsInAnArchiveError)
{
    const BadCount &c = GetParam();
    const QByteArray bytes = write([&](pf::Archive &ar) {
        ar << pf::u8(2);
        baseRecord(ar);
        ar << c.count;
        for (int i = 0; i < c.guidsPresent; ++i)
            ar << guidOf(pf::u8(i * 16));
    });
    CZRO_CabinetManager loaded { vrtest::unpromptedServices() };
    try {
        read(loaded, bytes);
        FAIL() << "no exception";
    } catch (const pf::ArchiveException &e) {
        EXPECT_EQ(e.cause(), c.cause);
    }
    // An upper bound only: cabinets read before the error may remain, but none may be made up for
    // GUIDs that are not there.
    EXPECT_LE(int(loaded.children().size()), c.guidsPresent);
}

// The two counts that are too large fail when the data run out, while -1 is refused as a value,
// hence the different causes. The labels become test names, so each must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Counts, CabinetManagerBadCount,
    ::testing::Values(BadCount { "Huge", 0x7FFFFFFF, 2, pf::ArchiveException::endOfFile },
        BadCount { "OneTooMany", 3, 2, pf::ArchiveException::endOfFile },
        BadCount { "Negative", -1, 0, pf::ArchiveException::genericException }),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
