/*
 * Checks the mapping between clipboard format names, their numbers and MIME types. One test sends
 * the known names through registration and back, one pins how new numbers are handed out, and one
 * covers names that end in the process id. Registered numbers outlast a single test, so a test
 * that expects certain numbers has to use names no one registered before.
 */
#include "tests/support/GTestQt.h"

#include "platform/dnd/ClipboardFormats.h"

#include <QCoreApplication>
#include <QSet>

using namespace pf;
using namespace pf::dnd;

TEST(DndFormats, EveryNameHasItsOwnMimeTypeAndMapsBack)
{
    QSet<QString> seen;
    for (const QString &name : knownFormatNames()) {
        const QString mime = mimeTypeForName(name);
        EXPECT_TRUE(mime.startsWith(QStringLiteral("application/x-velunor-"))) << name.toStdString();
        // Space and colon both become an underscore, so "A B" and "A:B" would share one MIME type;
        // the set catches such a pair.
        EXPECT_FALSE(seen.contains(mime)) << name.toStdString() << " meets another name";
        seen.insert(mime);
        const u32 cf = registerFormat(name);
        EXPECT_EQ(mimeTypeForFormat(cf), mime);
        EXPECT_EQ(formatForMimeType(mime), cf);
    }
    EXPECT_EQ(mimeTypeForName(QStringLiteral("Shell IDList Array")),
        QStringLiteral("application/x-velunor-Shell_IDList_Array"));
    EXPECT_EQ(mimeTypeForName(QStringLiteral("VrLink:FolderContents")),
        QStringLiteral("application/x-velunor-VrLink_FolderContents"));
}

TEST(DndFormats, NumbersFollowFirstRegistrationAndStandardOnesStay)
{
    const u32 a = registerFormat(QStringLiteral("Test Format A"));
    EXPECT_GE(a, 0xC000u);
    // The next number follows directly only while B is new and nothing else registers in between.
    EXPECT_EQ(registerFormat(QStringLiteral("Test Format B")), a + 1);
    EXPECT_EQ(registerFormat(QStringLiteral("Test Format C")), a + 2);
    EXPECT_EQ(registerFormat(QStringLiteral("Test Format A")), a);
    EXPECT_EQ(formatName(a + 1), QStringLiteral("Test Format B"));
    EXPECT_EQ(cf::TEXT, 1u);
    EXPECT_EQ(cf::UNICODETEXT, 13u);
    EXPECT_EQ(cf::HDROP, 15u);
    EXPECT_EQ(mimeTypeForFormat(cf::HDROP), QStringLiteral("text/uri-list"));
    // 0 means that no format belongs to the MIME type.
    EXPECT_EQ(formatForMimeType(QStringLiteral("text/html")), 0u);
}

TEST(DndFormats, ProcessNamesCarryTheProcessIdInHex)
{
    const QString pid = QString::number(QCoreApplication::applicationPid(), 16);
    EXPECT_EQ(
        processFormatName(QStringLiteral("ZR_ObjectFormat%lx")), QStringLiteral("ZR_ObjectFormat") + pid);
    EXPECT_TRUE(knownFormatNames().contains(QStringLiteral("BCGToolbarButton") + pid));
}
