// Registration as the user's web browser, checked by asking xdg-mime what it
// reports, in the test's own XDG folders.

#include "tests/support/GTestQt.h"

#include "desktop/wizard/browser/DefaultBrowser.h"
#include "platform/registry/Profile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

// Gives the id of the desktop file that handles the type, without the line end the tool prints.
// The result is empty if the tool names no default.
QString xdgDefault(const QString &mimeType)
{
    QByteArray out;
    EXPECT_EQ(vrtest::runTool(QStringLiteral("xdg-mime"),
                  { QStringLiteral("query"), QStringLiteral("default"), mimeType }, &out),
        0);
    return QString::fromUtf8(out).trimmed();
}

// The user's own list of associations, where the defaults set for a type are kept. The tests
// delete it, prepare it and read it back.
QString mimeAppsList()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/mimeapps.list");
}

// Each test gets its own registry file and program in a temporary folder, while the associations
// and the desktop entry lie in the XDG folders and outlast a test. That is why SetUp() removes
// those two.
class DefaultBrowserTest : public ::testing::Test
{
protected:
    // The start-up test calls this again for each of its rows, so it has to work on what an
    // earlier run left. It does not touch the registry; a test that changes settings must reset
    // them itself.
    void SetUp() override
    {
        // The generic XDG rules, not those of whatever desktop runs the tests.
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("DESKTOP_SESSION");
        qunsetenv("KDE_FULL_SESSION");
        qunsetenv("GNOME_DESKTOP_SESSION_ID");
        QFile::remove(mimeAppsList());
        QFile::remove(DefaultBrowser::desktopFilePath());
        // xdg-mime takes an association only when its program exists.
        QDir().mkpath(QFileInfo(m_program).absolutePath());
        QFile program(m_program);
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n");
        program.close();
        // A newly written file has no execute permission, so it is added here.
        program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // An entry that does not exist reads as an empty text.
    QString entryText()
    {
        QFile entry(DefaultBrowser::desktopFilePath());
        return entry.open(QIODevice::ReadOnly) ? QString::fromUtf8(entry.readAll()) : QString();
    }
    // The members build on one another in the order of their declaration: the registry and the
    // program path need the folder, the profile needs the registry, and the browser needs both
    // profile and path. Reordering them would use members not yet constructed.
    vrtest::TempDir m_tmp;
    pf::Registry m_registry { m_tmp.file(QStringLiteral("registry")) };
    pf::Profile m_profile { m_registry, QStringLiteral("Corvana"), QStringLiteral("Velunor Desktop") };
    QString m_program = m_tmp.file(QStringLiteral("bin/vrdesktop"));
    DefaultBrowser m_browser { m_profile, m_program };
};

} // namespace

TEST_F(DefaultBrowserTest, RegisteringMakesXdgMimeReportUsForEveryType)
{
    // kFtp is reported although nothing has been registered yet, so it is part of each state these
    // tests expect.
    EXPECT_EQ(m_browser.GetDefaultBrowserState(DefaultBrowser::kAllTypes), DefaultBrowser::kFtp);
    // The first argument holds the types that are to be ours, the second the types the call may
    // touch. A type touched but not wanted is given up, so (0, kHttp) removes http alone.
    ASSERT_TRUE(m_browser.SetDefaultBrowser(DefaultBrowser::kAllTypes, DefaultBrowser::kAllTypes));

    EXPECT_EQ(xdgDefault(QStringLiteral("x-scheme-handler/http")), DefaultBrowser::desktopFileId());
    EXPECT_EQ(xdgDefault(QStringLiteral("x-scheme-handler/https")), DefaultBrowser::desktopFileId());
    EXPECT_EQ(xdgDefault(QStringLiteral("text/html")), DefaultBrowser::desktopFileId());
    EXPECT_EQ(m_browser.GetDefaultBrowserState(DefaultBrowser::kAllTypes), DefaultBrowser::kAllTypes);

    // %u is the entry format's placeholder for a single address, which the program receives as its
    // argument.
    EXPECT_THAT(
        entryText().toStdString(), ::testing::HasSubstr(("Exec=" + m_program + " %u\n").toStdString()));

    // A path with blanks is quoted as the entry format says.
    DefaultBrowser spaced(m_profile, QStringLiteral("/opt/velunor desktop/vr$desktop"));
    ASSERT_TRUE(spaced.SetDefaultBrowser(DefaultBrowser::kHttp, DefaultBrowser::kHttp));
    // Two rules of escaping apply in turn. Inside quotes '$' becomes "\$", and in a string value
    // of the entry the backslash is then doubled, so the file holds two backslashes before the
    // '$'. The C++ literal doubles them once more.
    EXPECT_THAT(
        entryText().toStdString(), ::testing::HasSubstr("Exec=\"/opt/velunor desktop/vr\\\\$desktop\" %u\n"));
}

TEST_F(DefaultBrowserTest, UnregisteringRemovesOnlyOurOwnEntries)
{
    // The folder may not exist yet, and QFile does not create it.
    QDir().mkpath(QFileInfo(mimeAppsList()).absolutePath());
    {
        // The block closes the file, so its text is on disk before the browser edits the list.
        QFile list(mimeAppsList());
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("[Default Applications]\ntext/plain=editor.desktop\n");
    }
    ASSERT_TRUE(m_browser.SetDefaultBrowser(DefaultBrowser::kAllTypes, DefaultBrowser::kAllTypes));
    // http goes, https and the rest stay.
    ASSERT_TRUE(m_browser.SetDefaultBrowser(0, DefaultBrowser::kHttp));
    // Compared with our id and not with an empty text, because another browser on the machine may
    // take over.
    EXPECT_NE(xdgDefault(QStringLiteral("x-scheme-handler/http")), DefaultBrowser::desktopFileId());
    EXPECT_EQ(xdgDefault(QStringLiteral("x-scheme-handler/https")), DefaultBrowser::desktopFileId());
    EXPECT_EQ(m_browser.GetDefaultBrowserState(DefaultBrowser::kAllTypes),
        DefaultBrowser::kAllTypes & ~DefaultBrowser::kHttp);

    QFile list(mimeAppsList());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // The foreign line has to survive both the registration and the partial removal.
    EXPECT_THAT(list.readAll().toStdString(), ::testing::HasSubstr("text/plain=editor.desktop"));
    // The semicolon is part of the search: without it the text would also be found in
    // "x-scheme-handler/https;", which has to stay.
    EXPECT_THAT(entryText().toStdString(), ::testing::Not(::testing::HasSubstr("x-scheme-handler/http;")));

    // Nothing left: the entry goes as well.
    ASSERT_TRUE(m_browser.SetDefaultBrowser(0, DefaultBrowser::kAllTypes));
    EXPECT_FALSE(QFile::exists(DefaultBrowser::desktopFilePath()));
    // Back to the state before any registration, in which kFtp alone is reported.
    EXPECT_EQ(m_browser.GetDefaultBrowserState(DefaultBrowser::kAllTypes), DefaultBrowser::kFtp);
    EXPECT_FALSE(m_browser.SetDefaultBrowser(DefaultBrowser::kAllTypes, 0))
        << "an empty touch set does nothing";
}

// A setting that was never written counts as on. Yes registers the missing types, No registers
// nothing, and both store the box as 1 or 0. Closing the question stores nothing, even with the
// box cleared, and a setting of 0 suppresses the question altogether.
TEST_F(DefaultBrowserTest, StartUpOfferFollowsTheAnswerAndTheBox)
{
    struct Row
    {
        const char *what;
        int askSetting; // -1: never written
        int answer;
        bool boxAfter;
        bool expectAsked;
        unsigned expectTypes;
        // The setting afterwards; -1 means that it is still not written.
        int expectAsk;
    };
    const unsigned html = DefaultBrowser::kHtmlFile;
    const Row rows[] = {
        { "yes, box kept", -1, DefaultBrowser::kYes, true, true, DefaultBrowser::kAllTypes, 1 },
        { "yes, box cleared", -1, DefaultBrowser::kYes, false, true, DefaultBrowser::kAllTypes, 0 },
        { "no, box kept", -1, DefaultBrowser::kNo, true, true, html | DefaultBrowser::kFtp, 1 },
        { "no, box cleared", 1, DefaultBrowser::kNo, false, true, html | DefaultBrowser::kFtp, 0 },
        { "closed", -1, 2, false, true, html | DefaultBrowser::kFtp, -1 },
        { "setting off", 0, DefaultBrowser::kYes, true, false, html | DefaultBrowser::kFtp, 0 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // Clears the associations and the entry of the row before, so that its registration cannot
        // answer for this one.
        SetUp();
        // The registry survives SetUp(), so the setting is deleted by hand; the rows with -1
        // depend on its absence.
        m_profile.deleteEntry(QStringLiteral("Settings"), QStringLiteral("Ask Make Default Browser"));
        if (row.askSetting >= 0)
            m_profile.WriteProfileInt(
                QStringLiteral("Settings"), QStringLiteral("Ask Make Default Browser"), row.askSetting);
        // htmlfile is ours already; the others are missing.
        ASSERT_TRUE(m_browser.SetDefaultBrowser(html, html));
        bool asked = false;
        bool boxOnEntry = false;
        // The callback takes the place of the dialog: it finds the box's state behind the pointer,
        // may change it, and returns the button pressed.
        m_browser.AskDefaultBrowser([&](bool *always) {
            asked = true;
            // Read before the row's value overwrites it.
            boxOnEntry = *always;
            *always = row.boxAfter;
            return row.answer;
        });
        EXPECT_EQ(asked, row.expectAsked);
        if (asked) {
            EXPECT_TRUE(boxOnEntry) << "the box starts ticked";
        }
        EXPECT_EQ(m_browser.GetDefaultBrowserState(DefaultBrowser::kAllTypes), row.expectTypes);
        // The default of -1 tells a missing setting from a stored 0.
        EXPECT_EQ(m_profile.GetProfileInt(
                      QStringLiteral("Settings"), QStringLiteral("Ask Make Default Browser"), -1),
            row.expectAsk);
    }

    // Everything registered: no question even with the setting on.
    m_profile.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Ask Make Default Browser"), 1);
    ASSERT_TRUE(m_browser.SetDefaultBrowser(DefaultBrowser::kAllTypes, DefaultBrowser::kAllTypes));
    // The callback would answer yes, so false means that it was not asked or its answer not used.
    EXPECT_FALSE(m_browser.AskDefaultBrowser([](bool *) { return DefaultBrowser::kYes; }));
}

// From an installed prefix the package's entry stands for the desktop file
// types; the user's entry of the same id hides it only while the program is a
// browser default, and keeps the types the system's package declares.
TEST_F(DefaultBrowserTest, FromAnInstalledPrefix_UserEntryOnlyWhileABrowser)
{
    // Together with the program's path further down this imitates an installed layout:
    // usr/lib/velunor for the program and usr/share for its data, under one prefix.
    const QString share = m_tmp.file(QStringLiteral("usr/share"));
    ASSERT_TRUE(QDir().mkpath(share + QStringLiteral("/applications")));
    ASSERT_TRUE(QDir().mkpath(share + QStringLiteral("/mime/packages")));
    // The file stays empty; for this test it is enough that the package is found under its name.
    QFile package(share + QStringLiteral("/mime/packages/") + DefaultBrowser::fileTypesPackage()
        + QStringLiteral(".xml"));
    ASSERT_TRUE(package.open(QIODevice::WriteOnly));
    package.close();
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    // The imitated prefix comes first, and /usr/share stays in the list so that the system's own
    // data is still found.
    qputenv("XDG_DATA_DIRS", (share + QStringLiteral(":/usr/share")).toUtf8());
    const QString installed = m_tmp.file(QStringLiteral("usr/lib/velunor/vrdesktop"));
    QDir().mkpath(QFileInfo(installed).absolutePath());
    // QFile::copy() also copies the permissions, so the copy can be executed like the original.
    ASSERT_TRUE(QFile::copy(m_program, installed));

    DefaultBrowser browser(m_profile, installed);
    ASSERT_TRUE(browser.SetDefaultBrowser(DefaultBrowser::kAllTypes, DefaultBrowser::kAllTypes));
    const std::string text = entryText().toStdString();
    EXPECT_THAT(text, ::testing::HasSubstr(("Exec=" + installed + " %u\n").toStdString()));
    EXPECT_THAT(text, ::testing::HasSubstr("x-scheme-handler/https;"));
    // This is a file type and not one of the browser's: the user's entry hides the installed one
    // of the same id, so it has to repeat the type or the association would be lost.
    EXPECT_THAT(text, ::testing::HasSubstr("application/x-velunor-desktop;"));

    ASSERT_TRUE(browser.SetDefaultBrowser(0, DefaultBrowser::kAllTypes));
    EXPECT_FALSE(QFile::exists(DefaultBrowser::desktopFilePath())) << "the installed entry shows again";
    // Environment variables belong to the whole process, so later tests would otherwise look into
    // this test's folder.
    qputenv("XDG_DATA_DIRS", dataDirs);
}
