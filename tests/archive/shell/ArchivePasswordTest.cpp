// The library's password prompt as a host uses it: loaded by name, its
// TestPassword export answers an engine's question for an enciphered member
// of an archive made by Info-ZIP.

#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "tests/archive/engine/zip/ZipArchiveSupport.h"

#include "archive/engine/ALEntryList.h"
#include "archive/engine/zip/ALPkArchive.h"
#include "archive/shell/ArchiveExports.h"
#include "platform/com/Module.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Answers the prompt once it is up: types `text` and clicks OK, or Cancel
// when `text` is null. `seen` gets the dialog's title.
void answerPromptWhenShown(const char *text, QString *seen)
{
    // The prompt holds the test's own call until it is closed, so the answer has to come from a
    // repeating timer that the prompt's event loop drives.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, text, seen] {
        // Ticks that come too early, or while some other modal widget is up, find no field "1147"
        // and leave the timer running for another try.
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->findChild<QLineEdit *>(QStringLiteral("1147")))
            return;
        // Stopped before the click, so a later tick can't answer a second prompt. The timer is
        // still emitting the signal that runs this lambda, hence deleteLater rather than delete.
        poll->stop();
        poll->deleteLater();
        *seen = w->windowTitle();
        if (text) {
            // As typed (keyClicks knows no accented keys).
            w->findChild<QLineEdit *>(QStringLiteral("1147"))->insert(QString::fromUtf8(text));
            w->findChild<QPushButton *>(QStringLiteral("1"))->click();
        } else {
            w->findChild<QPushButton *>(QStringLiteral("2"))->click();
        }
    });
    poll->start(10);
}

// Hands the engine whatever the library's prompt returns, once.
class PromptMonitor : public ALMonitor
{
public:
    explicit PromptMonitor(TestPasswordFn ask)
        : m_ask(ask)
    {
    }
    int asked = 0;
    const char *returned = nullptr;

    int GetDecryptPassword(ALStorage *, ALStorage *, int, const char **password) override
    {
        // A second question is refused without a prompt: the timer answers one dialog only, and
        // another would wait for ever.
        if (++asked > 1)
            return AL_NO_PASSWORD;
        // The pointer is kept, not the text, and is read again after the extraction, so the
        // library's buffer must outlive this call.
        returned = m_ask();
        if (!returned)
            return AL_NO_PASSWORD;
        *password = returned;
        return 0;
    }

private:
    TestPasswordFn m_ask;
};

TEST(TestPasswordExport, ThePromptsAnswerOpensAnInfoZipMemberOnlyWhenRight)
{
    pf::Module module;
    ASSERT_TRUE(module.load(u"VrArchive.dll")) << module.errorString().toStdString();
    auto ask = module.function<TestPasswordFn>("TestPassword");
    ASSERT_TRUE(ask);

    vrtest::TempDir tmp;
    const QString src = tmp.file(QStringLiteral("src"));
    vrtest::writeFileBytes(src + QStringLiteral("/a.txt"), "the enciphered text\n");
    const QString zip = tmp.file(QStringLiteral("enc.zip"));
    const ziptest::ToolRun made = ziptest::shell(QStringLiteral("cd %1 && zip -q -P 's\u00e9cret' %2 a.txt")
                                                     .arg(ziptest::quoted(src), ziptest::quoted(zip)));
    ASSERT_EQ(made.code, 0) << made.err.toStdString();

    struct Row
    {
        const char *typed; // null: Cancel
        bool opens;
    };
    // The first literal is split because a hex escape takes every hex digit that follows:
    // "\xa9cret" would be read as \xa9c. C3 A9 is the UTF-8 form of the U+00E9 in the zip
    // command's password.
    const Row rows[] = { { "s\xc3\xa9"
                           "cret",
                             true },
        { "secret", false }, { nullptr, false } };
    int n = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed ? row.typed : "Cancel");
        QString title;
        // Must be armed before extractTo, which doesn't return until the prompt has been answered.
        answerPromptWhenShown(row.typed, &title);
        PromptMonitor monitor(ask);
        ALPkArchive archive(zip.toStdString().c_str());
        ALEntryList list(&monitor);
        ASSERT_EQ(archive.ReadDirectory(list), 1);
        // Each row extracts to its own folder (out0, out1, out2), so the file from the right
        // password can't be mistaken for a result of the later rows.
        const QString dest = tmp.file(QStringLiteral("out") + QString::number(n++));
        ziptest::extractTo(archive, list, dest);
        EXPECT_EQ(title, QStringLiteral("Velunor Archive - Password Required !"));
        // At least one, not exactly one: the engine may ask again after a wrong password, and the
        // monitor counts that question too.
        ASSERT_GE(monitor.asked, 1);
        if (row.typed) {
            EXPECT_STREQ(monitor.returned, row.typed) << "the typed text, UTF-8";
        } else {
            EXPECT_EQ(monitor.returned, nullptr) << "Cancel answers null";
        }
        EXPECT_EQ(QFile::exists(dest + QStringLiteral("/a.txt")), row.opens);
        if (row.opens) {
            EXPECT_EQ(
                vrtest::fileBytes(dest + QStringLiteral("/a.txt")), QByteArray("the enciphered text\n"));
        }
    }
}

} // namespace
