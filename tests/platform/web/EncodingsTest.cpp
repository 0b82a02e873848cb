/*
 * Checks that the encoding table has unique ids and that names and ids lead back to each other.
 */
#include "platform/web/dom/Encodings.h"
#include "tests/support/GTestQt.h"

#include <QSet>

using namespace pf::web;

TEST(Encodings, IdsAreUniqueAndNamesRoundTrip)
{
    QSet<int> ids;
    for (const EncodingItem &item : encodingItems()) {
        EXPECT_FALSE(ids.contains(item.id)) << item.id;
        ids.insert(item.id);
        // Auto-select has no encoding name to look up, so it is left out; the others are found in
        // lower case too.
        if (item.id != kEncodingAutoSelect) {
            EXPECT_EQ(idForEncoding(QString::fromLatin1(item.encoding).toLower()), item.id);
        }
    }
    EXPECT_EQ(encodingItems().first().id, kEncodingAutoSelect);
    EXPECT_TRUE(encodingForId(kEncodingAutoSelect).isEmpty());
    EXPECT_EQ(encodingForId(3611), QStringLiteral("UTF-8"));
    EXPECT_EQ(idForEncoding(QStringLiteral("no-such")), 0);
}
