// Our clipboard against xclip on a private Xvfb display: xclip reads a file
// list we copied, and one it offers pastes as our file-drop names.
#include "tests/support/GTestQt.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// Each test gets an X server of its own. The display goes only into the environment of the child
// processes, so the test process keeps its own settings.
class XclipClipboard : public testing::Test
{
protected:
    void SetUp() override
    {
        // A skip here keeps the test body from running, but TearDown still runs and finds no
        // process to stop.
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            GTEST_SKIP() << "xclip or Xvfb is missing (tools/setup installs them)";
        // -displayfd picks a free display and writes its number.
        xvfb.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("640x480x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp") });
        ASSERT_TRUE(xvfb.waitForStarted());
        QByteArray number;
        // The number can arrive in pieces, so only the newline shows that it is whole: "9" read
        // from "99\n" would name another display.
        while (!number.contains('\n') && xvfb.waitForReadyRead(10000))
            number += xvfb.readAllStandardOutput();
        ASSERT_TRUE(number.contains('\n')) << "Xvfb gave no display";
        env = QProcessEnvironment::systemEnvironment();
        // Output of "99\n" becomes ":99".
        env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(number.trimmed()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    void TearDown() override
    {
        // The clients go before the server they are connected to. Waiting after the kill means no
        // QProcess is destroyed while its program still runs.
        for (QProcess *p : { &peer, &offer, &xvfb }) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished();
            }
        }
    }
    // Runs a program to its end on the private display and returns its output. A crash sets the
    // code to -1, which no normal exit gives.
    QByteArray run(const QString &program, const QStringList &args, int *code)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        p.waitForFinished(20000);
        *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return p.readAllStandardOutput();
    }
    QProcess xvfb;
    QProcess peer;
    QProcess offer;
    QProcessEnvironment env;
};

TEST_F(XclipClipboard, ReadsWhatWeCopied)
{
    peer.setProcessEnvironment(env);
    peer.start(QStringLiteral(VR_CLIPBOARD_PEER),
        { QStringLiteral("copy"), QStringLiteral("/tmp/one file"), QStringLiteral("/tmp/two") });
    ASSERT_TRUE(peer.waitForStarted());
    QByteArray ready;
    // An X selection is served by its owner on request, so the peer has to own it and stay alive
    // while xclip asks. The word may come in pieces, hence the collecting.
    while (!ready.contains("ready") && peer.waitForReadyRead(20000))
        ready += peer.readAllStandardOutput();
    ASSERT_TRUE(ready.contains("ready"));
    int code = 0;
    const QByteArray uris = run(QStringLiteral("xclip"),
        { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o"),
            QStringLiteral("-t"), QStringLiteral("text/uri-list") },
        &code);
    EXPECT_EQ(code, 0);
    // In a URI list a space is written as %20 and each line ends in CRLF, the last one too.
    EXPECT_EQ(uris, "file:///tmp/one%20file\r\nfile:///tmp/two\r\n");
    const QByteArray gnome = run(QStringLiteral("xclip"),
        { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o"),
            QStringLiteral("-t"), QStringLiteral("x-special/gnome-copied-files") },
        &code);
    // This form starts with the operation, parts its lines with a bare LF and has no line end
    // after the last one.
    EXPECT_EQ(gnome, "cut\nfile:///tmp/one%20file\nfile:///tmp/two");
    // The end of its input is what tells the peer to quit.
    peer.closeWriteChannel();
    EXPECT_TRUE(peer.waitForFinished(20000));
}

TEST_F(XclipClipboard, PastesWhatXclipOffers)
{
    offer.setProcessEnvironment(env);
    // -quiet keeps xclip in the foreground, serving until it is killed.
    offer.start(QStringLiteral("xclip"),
        { QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
            QStringLiteral("-t"), QStringLiteral("text/uri-list"), QStringLiteral("-i") });
    ASSERT_TRUE(offer.waitForStarted());
    offer.write("file:///srv/a%20b.txt\nfile:///srv/c\n");
    // xclip reads up to the end of its input, so without this close it would never offer anything.
    offer.closeWriteChannel();
    // xclip owns the selection once it has read its input; the peer retries.
    int code = 2;
    QByteArray names;
    // Code 2 from the peer means "try again", and starting with it lets the loop begin. After 50
    // attempts the 2 remains and fails the check below.
    for (int attempt = 0; attempt < 50 && code == 2; ++attempt) {
        names = run(QStringLiteral(VR_CLIPBOARD_PEER), { QStringLiteral("paste") }, &code);
        if (code == 2)
            offer.waitForReadyRead(100); // xclip writes nothing: a bounded wait between attempts
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(names, "/srv/a b.txt\n/srv/c\n");
}

} // namespace
