// The open-location dialog offscreen: OK follows the text, Browse adds the
// file, the history and its icons come from the registry key, and a
// resolvable placeholder text returns the path it names.

#include "tests/support/GTestQt.h"

#include "desktop/controls/DlgOpenLocation.h"
#include "interfaces/IPathResolver.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/ui/ModalResponder.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// Expands %HOME% and refuses every other placeholder. The count starts at 1, so balanced calls
// never bring it to 0, and Release() deletes nothing because the object is a fixture member.
class FakeResolver : public IPathResolver
{
public:
    pf::HResult QueryInterface(const pf::Guid &, void **out) override
    {
        *out = nullptr;
        return pf::E_NOINTERFACE;
    }
    pf::u32 AddRef() override { return ++refs; }
    pf::u32 Release() override { return --refs; }
    pf::HResult GetPlaceholderName(int, QString *, bool) override { return pf::E_FAIL; }
    pf::HResult ParsePath(const QString &, pf::shell::IdList *) override { return pf::E_FAIL; }
    int GetPlaceholderCount(bool) override { return 0; }
    int IsPlainPath(const QString &text) override { return text.startsWith(QLatin1Char('%')) ? 0 : 1; }
    pf::HResult ExpandPath(const QString &text, QString *out, int) override
    {
        // The marker is 6 characters long, so mid(6) keeps what follows: %HOME%/notes.txt gives
        // /home/user/notes.txt.
        if (!text.startsWith(QStringLiteral("%HOME%")))
            return pf::E_FAIL;
        *out = QStringLiteral("/home/user") + text.mid(6);
        return pf::S_OK;
    }
    pf::u32 refs = 1;
};

class OpenLocation : public ::testing::Test
{
protected:
    // The key belongs to the program's registry, not to the fixture, so each test starts by
    // emptying it. Otherwise the expected counts of 2 and 0 entries would depend on what was
    // stored before.
    void SetUp() override
    {
        pf::Registry::program().createKey(
            pf::RegistryRoot::CurrentUser, CDlgOpenLocation::historyKey(), &key);
        for (const QString &name : key.subKeyNames())
            key.deleteTree(name);
        pf::RegistryValue v;
        // Index 0 is read each time because deleting a value moves the next one down, and counting
        // up would skip values. The loop ends when the call returns non-zero.
        while (key.enumValue(0, &v) == 0)
            key.deleteValue(v.name);
    }
    pf::RegistryKey key;
    FakeResolver resolver;
};

} // namespace

TEST_F(OpenLocation, OkNeedsTextAndTheHistoryShowsWithIcons)
{
    // Written before the dialog is built, since the list is expected to be filled right after
    // construction.
    key.setString(QStringLiteral("url1"), QStringLiteral("http://example.org/page.html"));
    key.setString(QStringLiteral("url2"), QStringLiteral("http://example.org/"));
    CDlgOpenLocation dialog(nullptr, &resolver);
    // Child names are control ids as text. A combo box and a button share 1006, so the type given
    // to findChild() tells them apart.
    QComboBox *box = dialog.findChild<QComboBox *>(QStringLiteral("1006"));
    ASSERT_NE(box, nullptr);
    // The dialog is not shown in this test, so isVisible() would be false for every child;
    // isVisibleTo() tells whether the box itself was hidden.
    EXPECT_FALSE(dialog.findChild<QComboBox *>(QStringLiteral("1005"))->isVisibleTo(&dialog));
    QPushButton *ok = dialog.findChild<QPushButton *>(QStringLiteral("1"));
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->isEnabled()) << "OK stays disabled until something is typed";
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), QStringLiteral("http://example.org/page.html"));
    EXPECT_FALSE(box->itemIcon(0).isNull());
    EXPECT_FALSE(box->itemIcon(1).isNull()) << "an address without an icon shows the shortcut icon";
    box->lineEdit()->setText(QStringLiteral("x"));
    EXPECT_TRUE(ok->isEnabled());
    box->lineEdit()->clear();
    EXPECT_FALSE(ok->isEnabled()) << "deleting the text disables OK again";
    // Picking an entry puts its text into the edit line, which enables OK just as typing does.
    box->setCurrentIndex(1);
    EXPECT_TRUE(ok->isEnabled());
}

TEST_F(OpenLocation, BrowseAddsTheFileAndPlaceholdersAreResolved)
{
    CDlgOpenLocation dialog(nullptr, &resolver);
    // Takes the place of a file dialog, so clicking Browse gets this path at once.
    dialog.setFileChooser([](QWidget *) { return QStringLiteral("/tmp/page.htm"); });
    QComboBox *box = dialog.findChild<QComboBox *>(QStringLiteral("1006"));
    EXPECT_EQ(box->count(), 0) << "an empty history key gives an empty list";
    dialog.findChild<QPushButton *>(QStringLiteral("1006"))->click();
    ASSERT_EQ(box->count(), 1);
    EXPECT_EQ(box->currentText(), QStringLiteral("/tmp/page.htm"));
    EXPECT_TRUE(dialog.okButton()->isEnabled());

    box->lineEdit()->setText(QStringLiteral("%HOME%/notes.txt"));
    // accept() resolves the text, and result() here gives the address as a string, not QDialog's
    // integer code.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QStringLiteral("/home/user/notes.txt"));
    CDlgOpenLocation second(nullptr, &resolver);
    second.addressBox()->lineEdit()->setText(QStringLiteral("%NOWHERE%/x"));
    second.accept();
    EXPECT_EQ(second.result(), QStringLiteral("%NOWHERE%/x"))
        << "an unknown placeholder comes back unchanged";
}

// VR_SHOTS_DIR names a folder for a picture of the dialog with a history.
TEST_F(OpenLocation, SavesAPictureWhenAsked)
{
    const QString folder = qEnvironmentVariable("VR_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VR_SHOTS_DIR not set";
    key.setString(QStringLiteral("url1"), QStringLiteral("https://www.example.org/news/"));
    key.setString(QStringLiteral("url2"), QStringLiteral("/home/user/Documents/plan.html"));
    CDlgOpenLocation dialog(nullptr, &resolver);
    dialog.addressBox()->lineEdit()->setText(QStringLiteral("https://www.example.org/news/"));
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/commands-open-location.png")));
    // The open list is a window of its own and would be missing from a grab of the dialog, so the
    // whole screen is captured.
    dialog.addressBox()->showPopup();
    QCoreApplication::processEvents();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        EXPECT_TRUE(screen->grabWindow(0).save(folder + QStringLiteral("/commands-open-location-list.png")));
    }
    dialog.addressBox()->hidePopup();
}
