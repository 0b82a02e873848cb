// The archive view's icon cache: one image per icon location, the default
// icon whenever an icon cannot be had, and locations that ask not to be
// cached.

#include "archive/shell/ui/IconListCache.h"
#include "platform/shell/IExtractIconA.h"

#include <QPixmap>

#include <gtest/gtest.h>

using namespace pf;
using namespace pf::shell;

namespace {

// Fills the whole pixmap with one colour, so a single pixel is enough to tell which source an icon
// came from.
QIcon solid(Qt::GlobalColor colour)
{
    QPixmap p(16, 16);
    p.fill(colour);
    return QIcon(p);
}

// An item's extractor, as the archive folder hands one out.
class Extractor final : public IExtractIconA
{
public:
    QString file;
    int index = 0;
    u32 flags = 0;
    bool locationFails = false;
    int extracted = 0; // Extract calls
    HResult QueryInterface(const Guid &, void **out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The reference counts are dummies: the tests keep their extractors on the stack, so a release
    // must not delete one.
    u32 AddRef() override { return 1; }
    u32 Release() override { return 1; }
    HResult GetIconLocation(u32, QString *location, int *at, u32 *outFlags) override
    {
        if (locationFails)
            return E_FAIL;
        *location = file;
        *at = index;
        *outFlags = flags;
        return S_OK;
    }
    HResult Extract(const QString &, u32, void **large, void **, u32) override
    {
        // Counts the calls so a test can tell a cached answer from a fresh extraction. Blue is
        // used by neither the default icon nor the file loader, and the image is handed out as a
        // heap QIcon through the void pointer.
        ++extracted;
        *large = new QIcon(solid(Qt::blue));
        return S_OK;
    }
};

// Google Test builds a new fixture for each test, so the cache and the counter start empty every
// time. The counter is declared before the cache whose loader updates it.
class IconCache : public ::testing::Test
{
protected:
    int fileLookups = 0;
    // Gray is the default icon. The loader knows one location, VrArchive with index 3, and answers
    // anything else with a null QIcon, which stands for an icon that cannot be had.
    CIconListCache cache { solid(Qt::gray), [this](const QString &file, int index) {
                              ++fileLookups;
                              return file == QStringLiteral("VrArchive") && index == 3 ? solid(Qt::red)
                                                                                       : QIcon();
                          } };
    QRgb colourOf(int index) const { return cache.icon(index).pixmap(16, 16).toImage().pixel(4, 4); }
};

} // namespace

TEST_F(IconCache, KeysAreTheQuotedFileTheIndexAndEightHexDigitsOfFlags)
{
    EXPECT_EQ(CIconListCache::MakeKey(QStringLiteral("VrArchive"), 3, 0x2a),
        QStringLiteral("\"VrArchive\" 3 0000002a"));
    // Uncut, this key would have 613 characters: 600 for the name, two quotes, two spaces, one
    // index digit and eight flag digits. The key is therefore cut to 519.
    EXPECT_EQ(CIconListCache::MakeKey(QString(600, QLatin1Char('x')), 0, 0).size(), 519);
}

TEST_F(IconCache, ItemsWithOneLocationShareOneImage)
{
    Extractor a;
    a.file = QStringLiteral("VrArchive");
    a.index = 3;
    const int first = cache.GetIconIndex(&a);
    // A copy is a separate object with the same location, so an equal index shows that the key
    // decides and not the extractor's address.
    Extractor b = a;
    EXPECT_EQ(cache.GetIconIndex(&b), first);
    EXPECT_GT(first, 0);
    EXPECT_EQ(cache.keyCount(), 1);
    EXPECT_EQ(fileLookups, 1);
    EXPECT_EQ(colourOf(first), QColor(Qt::red).rgb());
    // Other flags are another location.
    b.flags = gil::PERCLASS;
    EXPECT_NE(cache.GetIconIndex(&b), first);
    EXPECT_EQ(cache.keyCount(), 2);
}

TEST_F(IconCache, WhatCannotBeHadIsTheDefaultIconAndIsAskedAgain)
{
    struct Case
    {
        const char *what;
        QString file;
        int index;
        bool locationFails;
    } cases[] = {
        { "no location", QStringLiteral("VrArchive"), 3, true },
        { "a file without that icon", QStringLiteral("VrArchive"), 9, false },
        { "another file", QStringLiteral("other"), 3, false },
    };
    for (const Case &c : cases) {
        Extractor e;
        e.file = c.file;
        e.index = c.index;
        e.locationFails = c.locationFails;
        EXPECT_EQ(cache.GetIconIndex(nullptr), 0) << c.what;
        EXPECT_EQ(cache.GetIconIndex(&e), 0) << c.what;
        EXPECT_EQ(cache.GetIconIndex(&e), 0) << c.what;
        EXPECT_EQ(colourOf(0), QColor(Qt::gray).rgb()) << c.what;
    }
    EXPECT_EQ(cache.keyCount(), 0);
    // A failed location never reaches the loader. The other two cases reach it on both of their
    // calls, which makes 2 x 2 = 4.
    EXPECT_EQ(fileLookups, 4); // the failures are not remembered
}

TEST_F(IconCache, TheExtractorsOwnIconsAndLocationsNotToBeCached)
{
    Extractor own;
    own.file = QStringLiteral("*");
    own.flags = gil::NOTFILENAME;
    // With NOTFILENAME the image comes from Extract and the file loader stays unused, yet the
    // result is still cached under its key.
    const int index = cache.GetIconIndex(&own);
    EXPECT_EQ(colourOf(index), QColor(Qt::blue).rgb());
    EXPECT_EQ(cache.GetIconIndex(&own), index);
    EXPECT_EQ(own.extracted, 1);
    EXPECT_EQ(fileLookups, 0);
    own.flags |= gil::DONTCACHE;
    const int once = cache.GetIconIndex(&own);
    EXPECT_NE(cache.GetIconIndex(&own), once);
    // One extraction filled the cached entry, and each of the two DONTCACHE calls added another.
    EXPECT_EQ(own.extracted, 3);
}
