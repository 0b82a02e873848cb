// Every part of the program that tells the user of a failure does so through
// the one IUserPrompts the program is given: one failure of each (a desktop
// stream, the cabinets, the toolbars, a panel command, the session, an
// archive job) reaches the recording prompts with its text id and style.

#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/TestFiles.h"

#include "tests/archive/shell/FakeArchiveUi.h"
#include "tests/desktop/app/ModalAnswers.h"
#include "tests/desktop/app/ProgramFixture.h"

#include "archive/shell/ArchiveJob.h"
#include "archive/shell/DeleteOperation.h"
#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/objects/MessageDialogs.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/text/StorageName.h"
#include "desktop/toolbars/QXHUserTool.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Commands.h"
#include "strings/VrDesktop.h"
#include "strings/VrToolbars.h"

#include <QFile>
#include <QFileDialog>

#include <functional>
#include <ostream>

using namespace pf::ui;

namespace {

// IDS_CANNOT_OPEN_ARCHIVE of VrArchive.strings, whose menu ids share their
// names with the desktop's.
constexpr int kCannotOpenArchive = 42419;

class PromptSeams;

struct SeamRow
{
    const char *name;
    // Readies the desktop file before the program starts (else the file is
    // the one saveDesktop makes).
    std::function<void(PromptSeams &)> before;
    // Makes the failure in the running program.
    std::function<void(PromptSeams &, CDesktopApp &)> fail;
    int textId;
    unsigned style;
};

void PrintTo(const SeamRow &row, std::ostream *os)
{
    *os << row.name;
}

class PromptSeams : public DesktopFileFixture, public ::testing::WithParamInterface<SeamRow>
{
protected:
    std::unique_ptr<CDesktopApp> start()
    {
        DesktopAppEnvironment env = quietEnvironment();
        env.instanceChannel = QStringLiteral("-");
        env.documentFactory = CDesktopManagerDocument::programFactory();
        env.prompts = &recorder;
        return std::make_unique<CDesktopApp>(QStringList {}, nullptr, std::move(env));
    }

public:
    using DesktopFileFixture::m_file;
    using ProgramFixture::m_dir;

    static CZRO_DesktopManager *manager(CDesktopApp &app)
    {
        auto *doc = dynamic_cast<CDesktopManagerDocument *>(app.document());
        return doc ? doc->manager() : nullptr;
    }

    // A desktop file with the default cabinet and one more; answers the
    // added cabinet's id.
    CGuid saveDesktop()
    {
        auto app = start();
        EXPECT_TRUE(app->InitInstance());
        auto *cabinet = new CZRO_Cabinet;
        CGuid id;
        id.Init(1);
        cabinet->setObjectGuid(id);
        cabinet->SetName(QStringLiteral("Second"), true);
        cabinet->AddChild(new CZRO_BaseObject(nullptr, true), INSERT_LAST);
        manager(*app)->GetCabinetManager()->AddChild(cabinet, INSERT_LAST);
        EXPECT_TRUE(app->SaveDesktopFile(m_file, true, false));
        app->CloseDesktop(true);
        recorder.asked.clear();
        return id;
    }

    RecordingPrompts recorder;
    // The program's own dialogs are answered as the application tests do;
    // a bare message box would be a way past the prompts.
    QStringList strayBoxes;
    ModalResponderScope dialogs { [this](const ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::MessageBox)
            strayBoxes << r.text;
        return agreeingAnswer(r);
    } };
};

TEST_P(PromptSeams, FailureReachesTheProgramsPromptsWithItsTextAndStyle)
{
    const SeamRow &row = GetParam();
    // Every row starts the program on a desktop file of its own.
    if (row.before) {
        ASSERT_NO_FATAL_FAILURE(row.before(*this));
    } else {
        saveDesktop();
    }

    // Yes loads what is whole of a damaged file (the start would otherwise
    // offer the same file again).
    recorder.answer(IDS_FOLLOWING_DATA_DESKTOP_FILE_CORRUPTED, IDYES);
    auto app = start();
    app->addToRecentList(m_file);
    ASSERT_TRUE(app->InitInstance());
    const int askedAtStart = int(recorder.asked.size());
    if (row.fail) {
        // Only the failure made here is asked about.
        EXPECT_EQ(askedAtStart, 0) << recorder.texts().join(QLatin1String(" | ")).toStdString();
        row.fail(*this, *app);
    }

    ASSERT_EQ(recorder.textIds().count(row.textId), 1)
        << recorder.texts().join(QLatin1String(" | ")).toStdString();
    const auto asked = std::find_if(recorder.asked.begin(), recorder.asked.end(),
        [&](const RecordingPrompts::Asked &a) { return a.prompt.textId == row.textId; });
    EXPECT_EQ(asked->prompt.style, row.style);
    EXPECT_TRUE(asked->prompt.text.startsWith(pf::loadString(row.textId).section(QLatin1Char('%'), 0, 0)))
        << asked->prompt.text.toStdString();
    app->CloseDesktop(true);
    EXPECT_TRUE(strayBoxes.isEmpty()) << strayBoxes.join(QLatin1String(" | ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachSeam, PromptSeams,
    ::testing::Values(
        // The session's check of the file's sums names the damaged part
        // and asks whether to load the rest.
        SeamRow { "DesktopStream",
            [](PromptSeams &t) {
                t.saveDesktop();
                damageStream(t.m_file, { QStringLiteral("ZR Filters") });
            },
            {}, IDS_FOLLOWING_DATA_DESKTOP_FILE_CORRUPTED, MB_YESNO | MB_ICONEXCLAMATION },
        // A cabinet that fails its sum is left out and named.
        SeamRow { "Cabinets",
            [](PromptSeams &t) {
                const CGuid id = t.saveDesktop();
                damageStream(t.m_file, { QStringLiteral("ZR Portals"), GuidToStorageName(id) });
            },
            {}, IDS_FOLLOWING_DATA_DESKTOP_FILE_CORRUPTED, MB_OK | MB_ICONSTOP },
        // A user command whose file is gone starts nothing and says so.
        SeamRow { "Toolbars", {},
            [](PromptSeams &t, CDesktopApp &) {
                auto *tool
                    = dynamic_cast<CQXHUserTool *>(pf::ui::BarKit::instance().userTools()->createNewTool());
                ASSERT_NE(tool, nullptr);
                tool->SetCommand(t.m_dir.file(QStringLiteral("gone")), false);
                tool->Invoke();
                pf::ui::BarKit::instance().userTools()->removeAll();
            },
            IDS_FILE_FOLDER_DOESNT_EXIST, MB_OK | MB_ICONEXCLAMATION },
        // The panel's Locate of a folder that is not there.
        SeamRow { "PanelCommand", {},
            [](PromptSeams &t, CDesktopApp &app) {
                CZR_PanelApp *panel = PromptSeams::manager(app)->firstPanel();
                ASSERT_NE(panel, nullptr);
                EXPECT_FALSE(panel->LocateFolder(t.m_dir.file(QStringLiteral("no/such/folder")), 0, 0));
            },
            IDS_FOLDER_NOT_ACCESSIBLE, MB_OK | MB_ICONWARNING },
        // Opening a file that is no desktop file.
        SeamRow { "Session", {},
            [](PromptSeams &t, CDesktopApp &app) {
                const QString text = t.m_dir.file(QStringLiteral("desk/Text.zrd"));
                QFile f(text);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(QByteArray("not a desktop\n").repeated(64));
                f.close();
                EXPECT_FALSE(app.OpenDesktopFile(text, true, false, true, false));
            },
            IDS_DESKTOP_FILE_CAN_NOT_OPEN, MB_OK | MB_ICONSTOP },
        // Deleting from an archive another operation is changing.
        SeamRow { "ArchiveJob", {},
            [](PromptSeams &t, CDesktopApp &) {
                const QString zip = t.m_dir.file(QStringLiteral("busy.zip"));
                const QString member = t.m_dir.file(QStringLiteral("a.txt"));
                vrtest::writeFileBytes(member, "a\n");
                ASSERT_EQ(vrtest::runTool(QStringLiteral("zip"), { QStringLiteral("-jq"), zip, member }), 0);
                FakeArchiveUi archiveUi;
                archiveUi.promptsInUse = &t.recorder;
                ArchiveWriteLock busy(zip);
                CDeleteOperation op(archiveUi);
                ASSERT_EQ(op.SetupDeleteByPaths(zip, { "a.txt" }), 1);
                op.Prepare();
                EXPECT_EQ(op.Run(), IDCANCEL);
            },
            kCannotOpenArchive, MB_OK | MB_ICONERROR },
        // Save As onto another desktop file asks in the warning dialog
        // (without its do-not-show-again box); No offers the names again.
        SeamRow { "SaveAsOverAnotherFile", {},
            [](PromptSeams &t, CDesktopApp &app) {
                const QString other = t.m_dir.file(QStringLiteral("Other.zrd"));
                ASSERT_TRUE(QFile::copy(t.m_file, other));
                t.recorder.answer(IDS_FILE_ALREADY_EXISTS_OVERWRITE, IDNO);
                int offered = 0;
                ModalResponderScope names { [&](const ModalRequest &r) {
                    auto *files = qobject_cast<QFileDialog *>(r.dialog);
                    if (!files)
                        return agreeingAnswer(r);
                    if (offered++ > 0)
                        return int(QDialog::Rejected);
                    files->selectFile(other);
                    return int(QDialog::Accepted);
                } };
                EXPECT_FALSE(app.SaveDesktopAs());
                EXPECT_EQ(offered, 2);
                for (const RecordingPrompts::Asked &a : t.recorder.asked)
                    if (a.prompt.textId == IDS_FILE_ALREADY_EXISTS_OVERWRITE) {
                        EXPECT_EQ(a.prompt.dialogId, messagedialog::WarningQuestion);
                        EXPECT_TRUE(a.prompt.text.contains(other)) << a.prompt.text.toStdString();
                    }
            },
            IDS_FILE_ALREADY_EXISTS_OVERWRITE, MB_YESNO | MB_ICONQUESTION }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
