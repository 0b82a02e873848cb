// Save As on the page-information dialog's Media page: the download runs on
// a worker behind a modal window that shows the bytes received; the dialog's
// thread keeps running while the server holds the answer; Cancel (or
// Escape) stops the transfer and leaves no file; failures reach the prompts
// and leave no file either.

#include "platform/ui/ModalResponder.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/WaitFor.h"
#include "view/previewer/ui/VV_DlgPgInfo.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using vrtest::waitUntil;

namespace {

// A server that answers one file in two parts: the head and the first part
// at once, the rest only when the test lets it go, so a download is held
// half-way for as long as the test needs.
class HeldServer
{
public:
    HeldServer(QByteArray body, int firstPart)
        : m_body(std::move(body))
        , m_first(firstPart)
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }
    QString url(const char *path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(path));
    }
    void sendRest()
    {
        if (m_socket) {
            m_socket->write(m_body.mid(m_first));
            m_socket->disconnectFromHost();
        }
    }
    bool clientGone() const { return m_gone; }

private:
    void serve(QTcpSocket *socket)
    {
        m_socket = socket;
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            m_gone = true;
            socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            m_request += socket->readAll();
            if (!m_request.contains("\r\n\r\n") || m_answered)
                return;
            m_answered = true;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: audio/wav\r\nContent-Length: "
                + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body.left(m_first));
        });
    }

    QByteArray m_body;
    int m_first;
    QTcpServer m_server;
    QPointer<QTcpSocket> m_socket;
    QByteArray m_request;
    bool m_answered = false;
    bool m_gone = false;
};

QByteArray soundBytes(int size)
{
    QByteArray bytes("RIFF");
    for (int i = 4; i < size; ++i)
        bytes.append(char(i * 7));
    return bytes;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

class MediaSaveAs : public ::testing::Test
{
protected:
    void SetUp() override { m_target = m_dir.filePath(QStringLiteral("sound.wav")); }

    // Fills the Media page with one embedded sound at `address` and clicks
    // Save As; the file dialog takes the target and the progress window goes
    // to `whileSaving`, which answers its end.
    void saveAs(const QString &address, const std::function<int(QDialog *)> &whileSaving)
    {
        CVV_DlgPgInfo dialog(nullptr, &m_prompts, nullptr);
        pf::web::PageSnapshot snapshot;
        pf::web::SnapshotMedia sound;
        sound.index = 0;
        sound.kind = QStringLiteral("embed");
        sound.src = address;
        snapshot.media = { sound };
        dialog.fill(snapshot);
        QTreeWidget *media = dialog.list("1020");
        ASSERT_EQ(media->topLevelItemCount(), 1);
        media->setCurrentItem(media->topLevelItem(0));
        auto *button = dialog.findChild<QPushButton *>(QStringLiteral("3030"));
        ASSERT_TRUE(button && button->isEnabled());
        m_windows = 0;
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
            if (auto *files = qobject_cast<QFileDialog *>(r.dialog)) {
                files->selectFile(m_target);
                return int(QDialog::Accepted);
            }
            if (r.dialog && r.dialog->objectName() == QLatin1String("mediaSaveProgress")) {
                ++m_windows;
                return whileSaving(r.dialog);
            }
            ADD_FAILURE() << "unexpected modal run " << r.caption.toStdString();
            return 0;
        });
        button->click();
    }

    static QString received(QDialog *window)
    {
        return window->findChild<QLabel *>(QStringLiteral("received"))->text();
    }
    // The window ends itself when the download has ended.
    static int waitForEnd(QDialog *window)
    {
        EXPECT_TRUE(waitUntil([&] { return window->isHidden(); }, 10000));
        return window->result();
    }

    QTemporaryDir m_dir;
    QString m_target;
    RecordingPrompts m_prompts;
    int m_windows = 0;
};

} // namespace

TEST_F(MediaSaveAs, AWholeFileIsSavedWhileTheWindowShowsItsBytesAndTheThreadRuns)
{
    const QByteArray body = soundBytes(5000);
    HeldServer server(body, 1024);
    saveAs(server.url("/dir/sound.wav"), [&](QDialog *window) {
        EXPECT_TRUE(waitUntil([&] {
            return received(window) == QLatin1String("1024 of 5000 bytes received");
        })) << received(window).toStdString();
        // The download is held mid-way: a timer on this thread still fires.
        bool fired = false;
        QTimer::singleShot(0, window, [&] { fired = true; });
        EXPECT_TRUE(waitUntil([&] { return fired; }));
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(QFile::exists(m_target)) << "nothing is in place before the whole file is";
        server.sendRest();
        return waitForEnd(window);
    });
    EXPECT_EQ(m_windows, 1);
    EXPECT_EQ(contents(m_target), body);
    EXPECT_TRUE(m_prompts.asked.isEmpty());
}

TEST_F(MediaSaveAs, CancelMidwayStopsTheTransferAndLeavesNoPartialFile)
{
    struct Case
    {
        const char *name;
        bool escape; // Escape on the window instead of its Cancel button
        QByteArray before; // the target's bytes before ("" none)
    };
    const Case cases[] = {
        { "Cancel, no earlier file", false, {} },
        { "Escape, no earlier file", true, {} },
        { "Cancel over an earlier file", false, "earlier" },
    };
    for (const Case &c : cases) {
        QFile::remove(m_target);
        if (!c.before.isEmpty()) {
            QFile file(m_target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.before);
        }
        m_prompts.asked.clear();
        HeldServer server(soundBytes(5000), 1024);
        saveAs(server.url("/sound.wav"), [&](QDialog *window) {
            EXPECT_TRUE(waitUntil([&] { return received(window).startsWith(QLatin1String("1024 of")); }))
                << c.name;
            if (c.escape)
                QTest::keyClick(window, Qt::Key_Escape);
            else
                window->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
            const int end = waitForEnd(window);
            EXPECT_EQ(end, int(QDialog::Rejected)) << c.name;
            EXPECT_TRUE(waitUntil([&] { return server.clientGone(); })) << c.name << ": the transfer stopped";
            return end;
        });
        EXPECT_EQ(contents(m_target), c.before.isEmpty() ? QByteArray("(none)") : c.before) << c.name;
        EXPECT_TRUE(m_prompts.asked.isEmpty()) << c.name << ": a cancel is the user's, not an error";
    }
}

TEST_F(MediaSaveAs, FailuresReachThePromptsAndLeaveNoFile)
{
    LocalHttpServer server([](const LocalHttpRequest &r) {
        if (r.path == "/gone.wav")
            return LocalHttpServer::answer(404, "<html>missing</html>");
        return LocalHttpServer::answer(500, "<html>broken</html>");
    });
    struct Case
    {
        QByteArray path;
        const char *text; // a piece of the prompt's text
    };
    const Case cases[] = {
        { "/gone.wav", "not found" },
        { "/broken.wav", "could not be downloaded" },
    };
    for (const Case &c : cases) {
        m_prompts.asked.clear();
        const QString address = QString::fromUtf8(server.url(c.path.constData()));
        saveAs(address, [](QDialog *window) { return waitForEnd(window); });
        EXPECT_FALSE(QFile::exists(m_target)) << c.path.constData() << ": no error page saved";
        ASSERT_EQ(m_prompts.asked.size(), 1) << c.path.constData();
        const pf::UserPrompt &prompt = m_prompts.asked.first().prompt;
        EXPECT_TRUE(prompt.text.startsWith(address)) << prompt.text.toStdString();
        EXPECT_TRUE(prompt.text.contains(QLatin1String(c.text))) << prompt.text.toStdString();
        EXPECT_EQ(prompt.style & pf::ui::MB_ICONMASK, unsigned(pf::ui::MB_ICONEXCLAMATION));
    }
}
