// The messages the desktop's headless code gives reach the user: the program
// with the Desktop Manager as its document shows the box for a damaged
// cabinet, and a Cancel during a load asks the progress window's question
// (No goes on; Yes leaves the cabinets unread and the load goes on, as a
// failed cabinets stream does).

#include "tests/support/GTestQt.h"

#include "tests/desktop/app/ModalAnswers.h"
#include "tests/desktop/app/ProgramFixture.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/DlgProgress.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/text/StorageName.h"
#include "platform/storage/CompoundFile.h"
#include "platform/storage/IStorage.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"

#include <QApplication>
#include <QTimer>

using namespace pf::ui;

namespace {

// Every message box and dialog answered as the application tests do, and
// recorded; `policy` answers first where it returns non-zero.
struct Recorder
{
    QList<ModalRequest> boxes;
    std::function<int(const ModalRequest &)> policy;
    ModalResponderScope scope { [this](const ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::MessageBox)
            boxes << r;
        if (policy)
            if (const int a = policy(r))
                return a;
        return agreeingAnswer(r);
    } };

    QStringList texts() const
    {
        QStringList l;
        for (const ModalRequest &r : boxes)
            l << r.text;
        return l;
    }
};

class UserMessages : public DesktopFileFixture
{
protected:
    std::unique_ptr<CDesktopApp> start()
    {
        DesktopAppEnvironment env = quietEnvironment();
        env.instanceChannel = QStringLiteral("-");
        env.documentFactory = CDesktopManagerDocument::programFactory();
        return std::make_unique<CDesktopApp>(QStringList {}, nullptr, std::move(env));
    }
    static CZRO_DesktopManager *manager(CDesktopApp &app)
    {
        auto *doc = dynamic_cast<CDesktopManagerDocument *>(app.document());
        return doc ? doc->manager() : nullptr;
    }

    // A desktop file with the default cabinet and `extra` more, each with a
    // drawer; answers the cabinets' ids.
    QList<CGuid> saveDesktop(int extra)
    {
        Recorder answers;
        auto app = start();
        EXPECT_TRUE(app->InitInstance());
        CZRO_CabinetManager *cabinets = manager(*app)->GetCabinetManager();
        for (int i = 0; i < extra; ++i) {
            auto *cabinet = new CZRO_Cabinet;
            CGuid id;
            id.Init(1);
            cabinet->setObjectGuid(id);
            cabinet->SetName(QStringLiteral("Cabinet %1").arg(i + 1), true);
            cabinet->AddChild(new CZRO_BaseObject(nullptr, true), INSERT_LAST);
            cabinets->AddChild(cabinet, INSERT_LAST);
        }
        QList<CGuid> ids;
        for (CZRO_BaseObject *cabinet : cabinets->children())
            ids << cabinet->objectGuid();
        EXPECT_TRUE(app->SaveDesktopFile(m_file, true, false));
        app->CloseDesktop(true);
        return ids;
    }
};

TEST_F(UserMessages, DamagedCabinet_TheUserIsToldWhichCabinetWasLeftOut)
{
    const QList<CGuid> ids = saveDesktop(2);
    ASSERT_EQ(ids.size(), 3);
    ASSERT_NO_FATAL_FAILURE(
        damageStream(m_file, { QStringLiteral("ZR Portals"), GuidToStorageName(ids[2]) }));

    Recorder answers;
    auto app = start();
    app->addToRecentList(m_file);
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(app->session().currentFile(), m_file);

    // The words of the load's corruption report: the part, then the cabinet.
    const QString lead
        = pf::loadString(54446) + QStringLiteral("\n\t") + pf::loadString(54452) + QStringLiteral(": ");
    const auto box = std::find_if(answers.boxes.begin(), answers.boxes.end(),
        [&](const ModalRequest &r) { return r.text.startsWith(lead); });
    ASSERT_NE(box, answers.boxes.end()) << answers.texts().join(QLatin1String(" | ")).toStdString();
    EXPECT_EQ(box->style & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_EQ(box->style & MB_TYPEMASK, MB_OK);
    // Counted from the last cabinet, as the load reads them.
    EXPECT_EQ(box->text, lead + QStringLiteral("Cabinet 1 of 3 {%1}.").arg(ids[2].Format()));
    // The other cabinets are there.
    QList<CGuid> loaded;
    for (CZRO_BaseObject *cabinet : manager(*app)->GetCabinetManager()->children())
        loaded << cabinet->objectGuid();
    EXPECT_EQ(loaded, ids.mid(0, 2));
    app->CloseDesktop(true);
}

struct CancelRow
{
    const char *name;
    int answer; // to "Cancel \"Load Desktop\"?"
    size_t cabinets; // after the load: Yes leaves the cabinets unread (the default one)
};

void PrintTo(const CancelRow &row, std::ostream *os)
{
    *os << row.name;
}

class CancelDuringLoad : public UserMessages, public ::testing::WithParamInterface<CancelRow>
{
};

TEST_P(CancelDuringLoad, AsksTheProgressWindowsQuestion)
{
    saveDesktop(3);
    Recorder answers;
    auto app = start();
    ASSERT_TRUE(app->InitInstance());

    // The user presses Escape in the progress window once it may be cancelled.
    const QString question = QStringLiteral("Cancel \"Load Desktop\"?");
    bool pressed = false;
    QTimer escape;
    escape.setInterval(0);
    QObject::connect(&escape, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<CDlgProgress *>(w))
                if (!pressed && progress->isVisible() && progress->isCancelAllowed()) {
                    static_cast<QDialog *>(progress)->reject(); // what Escape does
                    pressed = true;
                }
    });
    escape.start();
    // After a Yes the cabinets count as not read; the load tells so and goes on.
    answers.policy = [&](const ModalRequest &r) { return r.text == question ? GetParam().answer : 0; };
    app->OpenDesktopFile(m_file, false, true, true, false);
    escape.stop();

    ASSERT_TRUE(pressed);
    const auto box = std::find_if(answers.boxes.begin(), answers.boxes.end(),
        [&](const ModalRequest &r) { return r.text == question; });
    ASSERT_NE(box, answers.boxes.end()) << answers.texts().join(QLatin1String(" | ")).toStdString();
    EXPECT_EQ(box->caption, pf::loadString(54901));
    EXPECT_EQ(box->style & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(app->session().currentFile(), m_file);
    EXPECT_EQ(manager(*app)->GetCabinetManager()->children().size(), GetParam().cabinets);
    app->CloseDesktop(true);
}

INSTANTIATE_TEST_SUITE_P(Answers, CancelDuringLoad,
    ::testing::Values(
        CancelRow { "NoGoesOn", IDNO, 4 }, CancelRow { "YesLeavesTheCabinetsUnread", IDYES, 1 }),
    vrtest::RowName());

} // namespace
