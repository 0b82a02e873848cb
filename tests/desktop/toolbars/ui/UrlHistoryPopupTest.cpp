#include "desktop/toolbars/ui/UrlHistoryPopup.h"
#include "desktop/toolbars/UrlHistoryDropDown.h"
#include "platform/ui/ControlId.h"
#include "tests/support/GTestQt.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

TEST(UrlHistoryPopup, FitsItsRowsUnderOrOverTheBox)
{
    const QRect screen(0, 0, 1280, 1024);
    struct Row
    {
        const char *name;
        QRect box;
        int rows;
        QRect expected;
    };
    const Row rows[] = {
        { "fifteen of forty rows", QRect(100, 100, 400, 22), 40, QRect(100, 122, 400, 15 * 20 + 4) },
        { "all of three rows, at least 300 wide", QRect(100, 100, 120, 22), 3, QRect(100, 122, 300, 64) },
        { "empty history", QRect(100, 100, 400, 22), 0, QRect(100, 122, 400, 104) },
        { "box at the bottom opens above", QRect(100, 1000, 400, 22), 10, QRect(100, 796, 400, 204) },
        { "box at the right edge", QRect(1100, 100, 150, 22), 1, QRect(980, 122, 300, 24) },
    };
    for (const Row &r : rows) {
        EXPECT_EQ(CUrlHistoryPopup::Placement(r.box, QSize(350, 200), r.rows, 20, screen), r.expected)
            << r.name;
    }
}

TEST(UrlHistoryPopup, EnterChoosesTheHoveredEntryAndEscapeNothing)
{
    const QStringList entries
        = { QStringLiteral("http://a.org/"), QDir::tempPath(), QString(), QStringLiteral("http://c.org/") };
    CUrlHistoryPopup popup(entries);
    auto *list = pf::ui::findControl<QTreeWidget>(&popup, CUrlHistoryPopup::idList);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 3) << "empty slots are not shown";
    EXPECT_EQ(list->currentItem()->text(0), QStringLiteral("http://a.org/"));
    EXPECT_FALSE(list->topLevelItem(1)->icon(0).isNull());

    QTimer::singleShot(0, &popup, [&] {
        // Through another row first: a move to where the cursor already is
        // (left there by an earlier test) is no move.
        QTest::mouseMove(list->viewport(), list->visualItemRect(list->topLevelItem(1)).center());
        QTest::mouseMove(list->viewport(), list->visualItemRect(list->topLevelItem(2)).center());
        QTest::keyClick(list, Qt::Key_Return);
    });
    EXPECT_EQ(popup.Track(QRect(50, 50, 400, 22)), QStringLiteral("http://c.org/"));
    QTimer::singleShot(0, &popup, [&] { QTest::keyClick(list, Qt::Key_Escape); });
    EXPECT_EQ(popup.Track(QRect(50, 50, 400, 22)), QString());
}

TEST(UrlHistoryPopup, OneEntryGivesARowHighPopupThatTheListFills)
{
    CUrlHistoryPopup popup({ QStringLiteral("http://a.org/") });
    auto *list = pf::ui::findControl<QTreeWidget>(&popup, CUrlHistoryPopup::idList);
    ASSERT_NE(list, nullptr);
    int shownHeight = 0, listHeight = 0;
    QTimer::singleShot(0, &popup, [&] {
        QApplication::processEvents();
        shownHeight = popup.height();
        listHeight = list->height();
        QTest::keyClick(list, Qt::Key_Escape);
    });
    popup.Track(QRect(50, 50, 400, 22));
    const int row = std::max(list->sizeHintForRow(0), 18);
    EXPECT_EQ(shownHeight, row + 4) << "the 100-pixel minimum binds the user's resizing only";
    EXPECT_EQ(listHeight, shownHeight - 2) << "no empty strip under the list";
}

} // namespace
