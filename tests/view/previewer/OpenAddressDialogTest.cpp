// The previewer's Open dialog: folder placeholders expand and complete
// (Windows-only ones name no folder), the typed-address history fills the
// list, a folder's address keeps the dialog open with its message, a file's
// address is what OK answers, and Browse puts the file chosen in the box.

#include "view/previewer/ui/OpenAddressDialog.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/registry/RegistryValue.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/shell/completer/Completer.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "tests/support/WaitFor.h"
#include "view/previewer/OpenAddress.h"
#include "view/previewer/ViewFunctions.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Tests the Open dialog at two levels: the open_address functions are called directly with typed
// strings, and COpenAddressDialog is driven through its widgets. Files come from touch(), which
// makes the folder path if needed and writes the same small shortcut text whatever the extension,
// because the checks look at paths and not at contents. The dialog tests share a fixture that
// empties the stored history first, and a test that wants history writes it before constructing
// the dialog. Where an action opens a modal window, a ModalResponderScope answers it in the user's
// place.
QString touch(const QString &folder, const QString &name)
{
    QDir().mkpath(folder);
    QFile f(folder + QLatin1Char('/') + name);
    f.open(QIODevice::WriteOnly);
    f.write("[InternetShortcut]\r\nURL=http://127.0.0.1/\r\n");
    return f.fileName();
}

TEST(OpenAddress, PlaceholdersExpandToTheirFolders)
{
    const QString favorites = pf::shell::specialFolderPath(pf::shell::csidl::FAVORITES, true);
    const QString temp = vrview::GetTempFolder();
    struct Case
    {
        QString typed, expanded;
    };
    // An empty result means that nothing was expanded. The cases show that a backslash after the
    // placeholder becomes a slash, that names match in either letter case, and that text before
    // the placeholder is dropped, so "dropped%TMP%/x.htm" gives the temp folder plus "/x.htm".
    // Text that follows the closing % without a separator, as in "%TMP%more", prevents the
    // expansion.
    const Case cases[] = {
        { QStringLiteral("%FAVORITES%\\a.url"), favorites + QStringLiteral("/a.url") },
        { QStringLiteral("%favorites%/a.url"), favorites + QStringLiteral("/a.url") },
        { QStringLiteral("dropped%TMP%/x.htm"), temp + QStringLiteral("/x.htm") },
        { QStringLiteral("%TMP%more/x.htm"), QString() },
        { QStringLiteral("%WINDOWS%\\win.ini"), QString() },
        { QStringLiteral("%SYSTEM%"), QString() },
        { QStringLiteral("%NOSUCH%/a"), QString() },
        { QStringLiteral("no placeholder"), QString() },
    };
    for (const Case &c : cases)
        EXPECT_EQ(open_address::expandFolderPlaceholder(c.typed), c.expanded) << c.typed.toStdString();
    // The count is pinned, so adding or removing a placeholder name has to be matched here.
    EXPECT_EQ(open_address::placeholderNames().size(), 18);
}

TEST(OpenAddress, AcceptsAddressesAndExistingFilesOnly)
{
    QTemporaryDir dir;
    const QString file = touch(dir.path(), QStringLiteral("page.htm"));
    // The test starts no server: a web address is accepted by its form and comes back unchanged.
    EXPECT_EQ(open_address::acceptedAddress(QStringLiteral("http://127.0.0.1/x")),
        QStringLiteral("http://127.0.0.1/x"));
    EXPECT_EQ(open_address::acceptedAddress(file), file);
    // The folder does exist on disk, so existence alone is not enough to be accepted.
    EXPECT_TRUE(open_address::acceptedAddress(dir.path()).isEmpty()) << "a folder";
    EXPECT_TRUE(open_address::acceptedAddress(dir.filePath(QStringLiteral("gone.htm"))).isEmpty());
}

class OpenAddressDialog : public ::testing::Test
{
protected:
    // Clearing the key before each test gives every dialog an empty list to start from; the counts
    // of 2 and 0 checked below depend on it.
    void SetUp() override { pf::Registry::program().deleteTree(pf::RegistryRoot::CurrentUser, kHistory); }
    // Values are numbered from 1, so addresses[0] is stored as "url1" and addresses[1] as "url2".
    // A failed ASSERT leaves only this helper, not the test that called it.
    void setHistory(const QStringList &addresses)
    {
        pf::RegistryKey key;
        ASSERT_EQ(pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser, kHistory, &key), 0u);
        for (int i = 0; i < addresses.size(); ++i)
            key.setString(QStringLiteral("url%1").arg(i + 1), addresses[i]);
    }
    const QString kHistory = QStringLiteral("Software\\Corvana\\Velunor Desktop\\URL History");
};

TEST_F(OpenAddressDialog, TheUrlHistoryFillsTheList)
{
    setHistory({ QStringLiteral("http://127.0.0.1/one"), QStringLiteral("http://127.0.0.1/two") });
    COpenAddressDialog dialog(nullptr);
    ASSERT_EQ(dialog.box()->count(), 2);
    EXPECT_EQ(dialog.box()->itemText(1), QStringLiteral("http://127.0.0.1/two"));
    // The history fills the list but not the edit field, which is why OK, found by its object name
    // "1", is still disabled.
    EXPECT_FALSE(dialog.findChild<QPushButton *>(QStringLiteral("1"))->isEnabled()) << "OK waits for a text";
    // A single letter is enough to enable OK although it is no usable address; the text is judged
    // later, in accept().
    dialog.box()->setEditText(QStringLiteral("h"));
    EXPECT_TRUE(dialog.findChild<QPushButton *>(QStringLiteral("1"))->isEnabled());
}

TEST_F(OpenAddressDialog, FavoritesPlaceholderCompletesTheFolder)
{
    const QString favorites = pf::shell::specialFolderPath(pf::shell::csidl::FAVORITES, true);
    touch(favorites, QStringLiteral("Local page.url"));
    COpenAddressDialog dialog(nullptr);
    // Candidates keep the placeholder as typed instead of the folder it stands for, so the
    // completed text is still a placeholder address.
    const QStringList offered = dialog.completer()->candidates(QStringLiteral("%FAVORITES%/"));
    EXPECT_TRUE(offered.contains(QStringLiteral("%FAVORITES%/Local page.url")))
        << offered.join(u',').toStdString();
    EXPECT_TRUE(dialog.completer()->candidates(QStringLiteral("%WINDOWS%/")).isEmpty());
    // An unfinished name completes to the placeholder itself, before any folder is listed.
    EXPECT_TRUE(
        dialog.completer()->candidates(QStringLiteral("%FAV")).contains(QStringLiteral("%FAVORITES%")));
}

TEST_F(OpenAddressDialog, AFolderKeepsTheDialogOpenWithItsMessage)
{
    QTemporaryDir dir;
    COpenAddressDialog dialog(nullptr);
    // Without show() the dialog would be invisible from the start, and the isVisible() check below
    // could not tell whether accept() had closed it.
    dialog.show();
    std::vector<pf::ui::ModalRequest> boxes;
    // The scope stays in force to the end of the test, so a message raised by the second accept()
    // would be recorded too and the last size check would notice it.
    pf::ui::ModalResponderScope scope([&boxes](const pf::ui::ModalRequest &request) {
        boxes.push_back(request);
        return pf::ui::IDOK;
    });
    dialog.box()->setEditText(dir.path());
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    // 0 is also the result of a dialog that has not ended, so this goes together with the
    // visibility check above.
    EXPECT_EQ(dialog.result(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, pf::ui::ModalRequest::Kind::MessageBox);
    EXPECT_EQ(boxes[0].text, QString::fromLatin1(open_address::kInvalidAddress));
    EXPECT_EQ(boxes[0].caption, QString::fromLatin1(open_address::kCaption));
    EXPECT_EQ(boxes[0].style, pf::ui::MB_OK | pf::ui::MB_ICONHAND);
    EXPECT_EQ(boxes[0].parent, &dialog);
    const QString file = touch(dir.path(), QStringLiteral("page.htm"));
    dialog.box()->setEditText(file);
    dialog.accept();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.address(), file);
    EXPECT_EQ(boxes.size(), 1u) << "a file shows no message";
}

TEST_F(OpenAddressDialog, BrowseTakesTheFileChosenAndCancelLeavesTheBox)
{
    QTemporaryDir dir;
    const QString file = touch(dir.path(), QStringLiteral("page.htm"));
    COpenAddressDialog dialog(nullptr);
    dialog.show();
    QString pick; // the file the user opens; empty: Cancel
    QStringList offered;
    // pick is captured by reference: changing it between two clicks turns the answer from Cancel
    // into a chosen file.
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        auto *files = qobject_cast<QFileDialog *>(request.dialog);
        if (!files)
            return 0;
        offered = QStringList { files->windowTitle(), files->nameFilters().value(0),
            files->fileMode() == QFileDialog::ExistingFile ? QStringLiteral("existing")
                                                           : QStringLiteral("any") };
        if (pick.isEmpty()) {
            files->reject();
        } else {
            files->selectFile(pick);
            // The call is virtual, so QFileDialog's own accept() still runs with the selected
            // file.
            static_cast<QDialog *>(files)->accept(); // public in QDialog
        }
        return files->result();
    });
    auto *browse = dialog.findChild<QPushButton *>(QStringLiteral("Browse"));
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("1"));
    ASSERT_TRUE(browse && ok);
    browse->click();
    EXPECT_EQ(offered,
        (QStringList { QString::fromLatin1(open_address::kCaption),
            QStringLiteral("HTML Files (*.htm *.html)"), QStringLiteral("existing") }));
    EXPECT_EQ(dialog.box()->count(), 0) << "Cancel adds nothing";
    EXPECT_FALSE(ok->isEnabled());
    pick = file;
    browse->click();
    // Browse only fills the box. The dialog ends, and address() is read, after the separate click
    // on OK.
    EXPECT_EQ(dialog.box()->currentText(), file);
    ASSERT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.address(), file);
}

} // namespace
