// The window helpers of the views: windows inside windows, a list's
// selection and its menu point, and menu merging.

#include "tests/support/GTestQt.h"

#include "links/core/LinkMenus.h"
#include "links/core/TreeOperationMarker.h"
#include "links/core/ui/ListViewHelpers.h"

#include <QListView>
#include <QStandardItemModel>

namespace {

TEST(ListViewHelpers, WindowsInsideWindows)
{
    QWidget outer;
    auto *inner = new QWidget(&outer);
    auto *deeper = new QWidget(inner);
    QWidget other;
    EXPECT_TRUE(IsWindowWithin(deeper, &outer));
    EXPECT_TRUE(IsWindowWithin(&outer, &outer));
    EXPECT_FALSE(IsWindowWithin(&outer, deeper));
    EXPECT_FALSE(IsWindowWithin(&other, &outer));
    EXPECT_FALSE(IsWindowWithin(nullptr, &outer));
}

TEST(ListViewHelpers, SelectionComesCurrentFirstAndNotDuringATreeOperation)
{
    QStandardItemModel model;
    for (int i = 0; i < 5; ++i) {
        auto *item = new QStandardItem(QStringLiteral("row %1").arg(i));
        item->setData(i * 10, Qt::UserRole);
        model.appendRow(item);
    }
    QListView view;
    view.setModel(&model);
    view.setSelectionMode(QAbstractItemView::MultiSelection);
    view.resize(200, 200);
    view.show();
    QList<QVariant> items;
    QPoint point;
    EXPECT_EQ(GetSelectedListItems(&view, &items), 0);
    EXPECT_FALSE(GetListSelectionPoint(&view, &point));
    view.selectionModel()->select(model.index(1, 0), QItemSelectionModel::Select);
    view.selectionModel()->select(model.index(4, 0), QItemSelectionModel::Select);
    view.selectionModel()->setCurrentIndex(model.index(3, 0), QItemSelectionModel::Select);
    ASSERT_EQ(GetSelectedListItems(&view, &items), 3);
    EXPECT_EQ(items, (QList<QVariant> { 30, 10, 40 }));
    ASSERT_TRUE(GetListSelectionPoint(&view, &point));
    EXPECT_TRUE(view.viewport()->rect().contains(view.viewport()->mapFromGlobal(point)));

    TreeOperationMarker running;
    ASSERT_TRUE(running.begin());
    EXPECT_TRUE(TreeOperationMarker::isRunning());
    TreeOperationMarker second;
    EXPECT_FALSE(second.begin());
    EXPECT_EQ(GetSelectedListItems(&view, &items), 0);
    running.end();
    EXPECT_FALSE(TreeOperationMarker::isRunning());
    EXPECT_EQ(GetSelectedListItems(&view, &items), 3);
}

std::unique_ptr<pf::ui::Menu> sourceMenu()
{
    auto menu = std::make_unique<pf::ui::Menu>();
    menu->append(pf::ui::mf::STRING, 1, QStringLiteral("One"));
    auto sub = std::make_unique<pf::ui::Menu>();
    sub->append(pf::ui::mf::STRING, 2, QStringLiteral("Two"));
    sub->append(pf::ui::mf::STRING, 50, QStringLiteral("Fifty"));
    menu->append(pf::ui::mf::POPUP, 7, QStringLiteral("Sub"), std::move(sub));
    return menu;
}

TEST(LinkMenus, MergeShiftsLimitsAndSeparates)
{
    pf::ui::Menu target;
    target.append(pf::ui::mf::STRING, 900, QStringLiteral("Own"));
    target.appendSeparator();
    target.append(pf::ui::mf::STRING, 901, QStringLiteral("Last"));
    EXPECT_EQ(FindLastMenuSeparator(&target), 1);
    const auto source = sourceMenu();
    EXPECT_EQ(MergeMenus(&target, source.get(), 0, 100, 120, mergeAddSeparator), 103u);
    ASSERT_EQ(target.count(), 6);
    EXPECT_EQ(target.itemAt(0)->id, 101u);
    EXPECT_EQ(target.itemAt(1)->id, 0u) << "no id for a sub-menu without flag 2";
    EXPECT_EQ(target.itemAt(1)->subMenu->count(), 1) << "50 + 100 passes the limit";
    EXPECT_TRUE(target.itemAt(2)->isSeparator());
    EXPECT_EQ(target.itemAt(3)->id, 900u);

    pf::ui::Menu withIds;
    EXPECT_EQ(MergeMenus(&withIds, source.get(), 99, 10, 1000, mergeSubMenuIds), 61u);
    EXPECT_EQ(withIds.itemAt(1)->id, 17u);
    EXPECT_EQ(FindLastMenuSeparator(&withIds), -1);
}

} // namespace
