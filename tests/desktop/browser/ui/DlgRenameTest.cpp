/*
 * Drives the rename dialog through its own line edit and buttons, with a lambda in place of the
 * real rename. An empty list from that lambda means refused and keeps the dialog open; a filled
 * one closes it as accepted, and takeNewPidl then hands the list out. The lambda has to be
 * installed before a button is clicked.
 */
#include "tests/support/GTestQt.h"

#include "desktop/browser/ui/DlgRename.h"
#include "platform/shell/ItemIds.h"

#include <QLineEdit>
#include <QPushButton>

using namespace pf;
using namespace pf::shell;

namespace {

template <class W> W *control(QWidget *dialog, int id)
{
    // The controls carry their numeric ids as object names, so id 1 is looked up as "1"; a wrong
    // id or widget type gives null.
    return dialog->findChild<W *>(QString::number(id));
}

TEST(DlgRename, ARefusedRenameStaysOpenAndAnAcceptedOneHandsOverTheList)
{
    CDlgRename dlg;
    const IdList item = makeFsItem(ItemKind::File, 0, "old.txt");
    dlg.setPidl(item.data());
    dlg.setName(QStringLiteral("old.txt"));
    QStringList asked;
    // Captured by reference, so clearing it later makes the same renamer accept the second try.
    bool refuse = true;
    dlg.setRenamer([&](QWidget *, const u8 *list, const QString &name) {
        EXPECT_TRUE(listsEqual(list, item.data()));
        asked << name;
        return refuse ? IdList() : makeFsItem(ItemKind::File, 0, name.toUtf8());
    });
    dlg.show();
    auto *edit = control<QLineEdit>(&dlg, 1022);
    auto *ok = control<QPushButton>(&dlg, 1);
    ASSERT_TRUE(edit && ok && control<QPushButton>(&dlg, 2));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Rename"));
    edit->setText(QStringLiteral("taken.txt"));
    ok->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 0);
    // The refused name is left selected, so typing replaces it.
    EXPECT_EQ(edit->selectedText(), QStringLiteral("taken.txt"));
    EXPECT_TRUE(dlg.takeNewPidl().isNull());
    refuse = false;
    edit->setText(QStringLiteral("new.txt"));
    ok->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(asked, QStringList({ "taken.txt", "new.txt" }));
    const IdList renamed = dlg.takeNewPidl();
    ASSERT_FALSE(renamed.isNull());
    EXPECT_TRUE(renamed == makeFsItem(ItemKind::File, 0, "new.txt"));
}

TEST(DlgRename, CancelRenamesNothing)
{
    CDlgRename dlg;
    int calls = 0;
    dlg.setRenamer([&](QWidget *, const u8 *, const QString &) {
        ++calls;
        return IdList();
    });
    dlg.show();
    control<QPushButton>(&dlg, 2)->click();
    EXPECT_EQ(dlg.result(), int(QDialog::Rejected));
    EXPECT_EQ(calls, 0);
}

} // namespace
