// The channel between the program's processes: the shared block's bounds,
// the hand-over of a second start, add-URL requests from other programs, and
// the refusal of other users.

#include "tests/support/GTestQt.h"

#include "desktop/requests/DesktopRequests.h"
#include "platform/ipc/UserChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace pf::ipc;

namespace {

// The customary user and group number of nobody on Linux, used for both ids.
constexpr uid_t kNobody = 65534;

// The mode is set by hand because the umask decides what mkpath leaves, and the channel refuses a
// folder that others can enter.
QString privateDir(const vrtest::TempDir &tmp, const QString &name = QStringLiteral("channel"))
{
    const QString dir = tmp.file(name);
    QDir().mkpath(dir);
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    return dir;
}

struct Received
{
    QString name;
    qint64 wParam = -1;
    QString block;
};

// The first instance: registers and records each message with the block it
// found, as the handlers read it.
class FirstInstance
{
public:
    explicit FirstInstance(const QString &dir)
        : manager(dir, QString(kDesktopInstanceName), kDesktopBlockSize)
    {
        QObject::connect(
            &manager, &InstanceManager::messageReceived, [this](const QString &name, qint64 wParam, qint64) {
                // takeText empties the shared block, so a record holds just the text that came
                // with its message, and the block is free again for the next sender.
                received.push_back({ name, wParam, manager.block().takeText() });
            });
        QObject::connect(&manager, &InstanceManager::activateRequested, [this] { ++activations; });
    }
    InstanceManager manager;
    std::vector<Received> received;
    int activations = 0;
};

struct PeerRun
{
    int exitCode = -1;
    qint64 elapsedMs = 0;
};

// Delivers what has arrived: the readers' socket notifiers, then the
// messages they post.
void deliverPending()
{
    // Several rounds give a message that is read and posted in one round the chance to be handled
    // in the next.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Runs the peer while this process's event loop keeps serving the channel.
PeerRun runPeer(const QStringList &args, const std::function<void()> &whileRunning = {})
{
    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer clock;
    clock.start();
    peer.start(QStringLiteral(IPC_PEER), args);
    EXPECT_TRUE(peer.waitForStarted(10000));
    QSignalSpy finished(&peer, &QProcess::finished);
    // QSignalSpy::wait runs the event loop, which the first instance needs to accept and handle
    // what the peer sends. QProcess::waitForFinished would leave the channel unserved meanwhile.
    // The 20 s limit ends the wait when the peer hangs.
    while (finished.isEmpty() && clock.elapsed() < 20000) {
        finished.wait(20);
        // Called about every 20 ms, so a test can act on something the peer has caused, such as
        // ending the first instance.
        if (whileRunning)
            whileRunning();
    }
    EXPECT_FALSE(finished.isEmpty()) << "peer did not end";
    // Messages posted just before the peer ended are in the socket already.
    deliverPending();
    return { peer.exitCode(), clock.elapsed() };
}

// Matches the 10 that ipc_peer adds to a start decision, which keeps the decisions apart from the
// 2 it returns for bad arguments.
int startCode(StartDecision d)
{
    return 10 + int(d);
}

} // namespace

TEST(SharedBlock, TextRoundTripsAndReadingEmptiesIt)
{
    vrtest::TempDir tmp;
    const QString dir = privateDir(tmp);
    SharedBlock writer(dir, QStringLiteral("B"), 6144);
    SharedBlock reader(dir, QStringLiteral("B"), 6144);
    ASSERT_TRUE(writer.isMapped()) << writer.errorString().toStdString();
    // Spaces, quotes and a character outside ASCII have to survive the way through the block's
    // bytes.
    const QString text = QStringLiteral("vrdesktop \"/home/a b/Ünïcode.zrd\"");
    EXPECT_EQ(writer.writeText(text), SharedBlock::WriteResult::Written);
    EXPECT_EQ(reader.takeText(), text);
    EXPECT_EQ(reader.takeText(), QString());

    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(writer.filePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SharedBlock, TextThatDoesNotFitWithItsTerminatorIsRefusedWhole)
{
    vrtest::TempDir tmp;
    SharedBlock block(privateDir(tmp), QStringLiteral("B"), 6144);
    ASSERT_EQ(block.writeText(QStringLiteral("kept")), SharedBlock::WriteResult::Written);
    struct Row
    {
        const char *what;
        QString text;
        SharedBlock::WriteResult expected;
    };
    // The block's 6144 bytes include the terminator, so 6143 bytes are the longest text. The
    // length counts in UTF-8: 3072 characters of two bytes make 6144 and are one byte too many.
    const Row rows[] = {
        { "6143 bytes", QString(6143, QLatin1Char('a')), SharedBlock::WriteResult::Written },
        { "6144 bytes", QString(6144, QLatin1Char('a')), SharedBlock::WriteResult::TooLong },
        { "3072 two-byte characters", QString(3072, QChar(0xE9)), SharedBlock::WriteResult::TooLong },
        { "100000 bytes", QString(100000, QLatin1Char('a')), SharedBlock::WriteResult::TooLong },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from the same text, because takeText below empties the block.
        ASSERT_EQ(block.writeText(QStringLiteral("kept")), SharedBlock::WriteResult::Written);
        EXPECT_EQ(block.writeText(row.text), row.expected);
        // A refused text leaves the earlier one whole; nothing is cut to fit.
        EXPECT_EQ(block.takeText(),
            row.expected == SharedBlock::WriteResult::Written ? row.text : QStringLiteral("kept"));
    }
}

TEST(SharedBlock, BlockWithoutTerminatorIsReadToItsLastByteButOne)
{
    vrtest::TempDir tmp;
    SharedBlock block(privateDir(tmp), QStringLiteral("B"), 6144);
    ASSERT_TRUE(block.isMapped());
    // Another writer that ignored the rule filled every byte.
    QFile raw(block.filePath());
    ASSERT_TRUE(raw.open(QIODevice::ReadWrite));
    // The 6144 x bytes fill the block without a zero, and the 100 y bytes lie behind its end. take
    // has to stop at 6143, so neither the last x nor any y shows up.
    raw.write(QByteArray(6144, 'x') + QByteArray(100, 'y'));
    raw.close();
    EXPECT_EQ(block.take(), QByteArray(6143, 'x'));
}

TEST(SharedBlock, UnusableFolderLeavesItUnmapped)
{
    vrtest::TempDir tmp;
    // The folder is not created, so the block's file has nowhere to be. Later calls answer
    // NotMapped or empty bytes.
    SharedBlock missing(tmp.file(QStringLiteral("nowhere")), QStringLiteral("B"), 6144);
    EXPECT_FALSE(missing.isMapped());
    EXPECT_FALSE(missing.errorString().isEmpty());
    EXPECT_EQ(missing.writeText(QStringLiteral("x")), SharedBlock::WriteResult::NotMapped);
    EXPECT_EQ(missing.take(), QByteArray());
}

TEST(UserChannel, FolderIsMadePrivateAndRefusedWhenOthersCanEnter)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString error;
    const QString dir = userChannelDir(&error);
    ASSERT_EQ(dir, runtime + QStringLiteral("/velunor")) << error.toStdString();
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(dir).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ::chmod(QFile::encodeName(dir).constData(), 0755);
    // Mode 0755 lets others enter, so an existing folder is refused rather than repaired.
    EXPECT_EQ(userChannelDir(&error), QString());
    EXPECT_THAT(error.toStdString(), ::testing::HasSubstr("open to other users"));
    InstanceManager manager(dir, QString(kDesktopInstanceName), kDesktopBlockSize);
    EXPECT_FALSE(manager.registerInstance());
    // The one who finds the channel itself says why it could not register.
    InstanceManager found(QString(kDesktopInstanceName), kDesktopBlockSize);
    EXPECT_FALSE(found.registerInstance());
    EXPECT_THAT(found.errorString().toStdString(), ::testing::HasSubstr("open to other users"));
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    EXPECT_EQ(userChannelDir(&error), dir);
}

TEST(InstanceManager, OnlyOneProcessIsTheInstance)
{
    vrtest::TempDir tmp;
    const QString dir = privateDir(tmp);
    // A socket left by a program that died does not keep the name.
    {
        const QByteArray path = QFile::encodeName(dir + QStringLiteral("/VelunorDesktop.socket"));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        // addr was zeroed, so the copied path ends in a zero byte. sun_path holds 108 bytes on
        // Linux, which limits how long the folder's path may be.
        std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        // bind creates the socket file, and closing the descriptor does not remove it. That leaves
        // a name on disk that nobody listens on, as after a crash.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    FirstInstance first(dir);
    ASSERT_TRUE(first.manager.registerInstance()) << first.manager.errorString().toStdString();
    EXPECT_EQ(first.manager.otherInstancePid(), 0);

    const PeerRun run
        = runPeer({ QStringLiteral("start"), dir, QStringLiteral("0"), QStringLiteral("x.zrd") });
    EXPECT_EQ(run.exitCode, startCode(StartDecision::ExitHandedOver));
    EXPECT_EQ(first.activations, 1);
}

TEST(InstanceManager, SecondStartHandsItsCommandLineToTheFirst)
{
    vrtest::TempDir tmp;
    const QString dir = privateDir(tmp);
    FirstInstance first(dir);
    ASSERT_TRUE(first.manager.registerInstance());

    // The second path contains a space and arrives in quotes, so the receiver can split the line
    // again.
    const QStringList args { QStringLiteral("other.zrd"), QStringLiteral("/home/u/My Desktops/b.zrd") };
    const PeerRun run = runPeer(QStringList { QStringLiteral("start"), dir, QStringLiteral("3000") } + args);
    EXPECT_EQ(run.exitCode, startCode(StartDecision::ExitHandedOver));
    // The peer was given a wait of 3000 ms, so ending within 2500 shows that it skipped the wait.
    EXPECT_LT(run.elapsedMs, 2500) << "a start with arguments does not wait";
    ASSERT_EQ(first.received.size(), 1u);
    EXPECT_EQ(first.received[0].name, QString(ZR_PROCESSPARAM));
    EXPECT_EQ(first.received[0].wParam, 0);
    EXPECT_EQ(first.received[0].block, QStringLiteral("other.zrd \"/home/u/My Desktops/b.zrd\""));
}

TEST(InstanceManager, CommandLineTooLongForTheBlockIsNeverPosted)
{
    vrtest::TempDir tmp;
    const QString dir = privateDir(tmp);
    FirstInstance first(dir);
    ASSERT_TRUE(first.manager.registerInstance());
    const PeerRun run
        = runPeer({ QStringLiteral("start"), dir, QStringLiteral("0"), QString(6144, QLatin1Char('z')) });
    EXPECT_EQ(run.exitCode, startCode(StartDecision::ExitRefused));
    EXPECT_TRUE(first.received.empty());

    // In process: the same refusal, the running instance's block untouched.
    InstanceManager writer(dir, QString(kDesktopInstanceName), kDesktopBlockSize);
    // writer and first share one block. After the refusal below, first still finds this text in
    // it, so a request that is too long overwrites nothing.
    ASSERT_EQ(writer.block().writeText(QStringLiteral("earlier")), SharedBlock::WriteResult::Written);
    EXPECT_EQ(
        postAddUrlToDesktop(writer, { QString(6200, QLatin1Char('u')), {}, {} }), RequestResult::TooLong);
    EXPECT_EQ(first.manager.block().takeText(), QStringLiteral("earlier"));
}

// Without arguments there is nothing to hand over: the peer activates the first instance, waits
// the given 3000 ms, activates it again and gives up, so no message arrives.
TEST(InstanceManager, StartWithoutArgumentsWaitsAndExitsWhileTheFirstRuns)
{
    vrtest::TempDir tmp;
    const QString dir = privateDir(tmp);
    FirstInstance first(dir);
    ASSERT_TRUE(first.manager.registerInstance());
    // The program's own wait.
    const PeerRun run = runPeer({ QStringLiteral("start"), dir, QStringLiteral("3000") });
    EXPECT_EQ(run.exitCode, startCode(StartDecision::ExitOtherRuns));
    EXPECT_GE(run.elapsedMs, 3000);
    EXPECT_EQ(first.activations, 2) << "activated before and after the wait";
    EXPECT_TRUE(first.received.empty());
}

TEST(InstanceManager, StartWithoutArgumentsGoesOnWhenTheFirstEndsDuringTheWait)
{
    vrtest::TempDir tmp;
    const QString dir = privateDir(tmp);
    // Held by pointer so that the callback can destroy it, and with it its registration, while the
    // peer is still waiting.
    auto first = std::make_unique<FirstInstance>(dir);
    ASSERT_TRUE(first->manager.registerInstance());
    const PeerRun run = runPeer({ QStringLiteral("start"), dir, QStringLiteral("1500") }, [&] {
        // The first instance ends once the second has seen it.
        if (first && first->activations > 0)
            first.reset();
    });
    // Null here proves that the callback ran its reset, so the Start below comes from the wait and
    // not from finding nobody at first.
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(run.exitCode, startCode(StartDecision::Start));

    // Nobody runs: a start goes on at once, whatever it was given.
    EXPECT_EQ(
        runPeer({ QStringLiteral("start"), dir, QStringLiteral("3000"), QStringLiteral("a.zrd") }).exitCode,
        startCode(StartDecision::Start));
}

TEST(InstanceManager, EarlyRequestIsDeliveredAgainWhenReposted)
{
    vrtest::TempDir tmp;
    FirstInstance first(privateDir(tmp));
    ASSERT_TRUE(first.manager.registerInstance());
    // repost queues a message for this same instance, so it arrives only once the loop runs. Its
    // wParam of 1 tells it apart from the 0 that a second start sends.
    first.manager.repost(QString(ZR_PROCESSPARAM), 1);
    EXPECT_TRUE(first.received.empty()) << "delivered from the event loop, not inside the call";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first.received.empty(); }, 5000));
    ASSERT_EQ(first.received.size(), 1u);
    EXPECT_EQ(first.received[0].wParam, 1);
}

TEST(AddUrlRequest, ArrivesWholeFromAnotherProgram)
{
    vrtest::TempDir tmp;
    const QString dir = privateDir(tmp);
    FirstInstance first(dir);
    ASSERT_TRUE(first.manager.registerInstance());
    // The line break in the address must not be taken for the border between two fields. The title
    // adds a no-break space and a letter outside ASCII.
    const AddUrlRequest sent { QStringLiteral("javascript:go()\r\nsecond line"),
        QStringLiteral("Tïtle\x00A0 of page"), QStringLiteral("https://example.org/page?q=1") };
    const struct
    {
        const char *target;
        const char *kind;
        QLatin1String message;
        qint64 wParam;
    } rows[]
        = { { "desktop", "0", ZR_ADDURLTOVELUNORDESKTOP, 0 }, { "links", "2", ZR_ADDURLTOVELUNORLINK, 2 } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.target);
        first.received.clear();
        const PeerRun run = runPeer({ QStringLiteral("addurl"), dir, QLatin1String(row.target),
            QLatin1String(row.kind), sent.address, sent.title, sent.pageAddress });
        EXPECT_EQ(run.exitCode, int(RequestResult::Posted));
        ASSERT_EQ(first.received.size(), 1u);
        EXPECT_EQ(first.received[0].name, QString(row.message));
        // The peer passes the kind on for links only, where it becomes wParam; a desktop request
        // sends 0.
        EXPECT_EQ(first.received[0].wParam, row.wParam);
        const AddUrlRequest got = AddUrlRequest::fromBlockText(first.received[0].block);
        EXPECT_EQ(got.address, sent.address);
        EXPECT_EQ(got.title, sent.title);
        EXPECT_EQ(got.pageAddress, sent.pageAddress);
    }
    // Without a running desktop the writer is told so.
    InstanceManager alone(
        privateDir(tmp, QStringLiteral("empty")), QString(kDesktopInstanceName), kDesktopBlockSize);
    EXPECT_EQ(postAddUrlToDesktop(alone, sent), RequestResult::NoInstance);
}

TEST(AddUrlRequest, DesktopLinkFollowsTheAddressKind)
{
    struct Row
    {
        const char *what;
        AddUrlRequest request;
        DesktopLink expected;
    };
    const QString page = QStringLiteral("http://host/page.html");
    const Row rows[] = {
        { "plain address", { QStringLiteral("http://a/b"), QStringLiteral("  B\r\nC\n"), page },
            { QStringLiteral("http://a/b"), QStringLiteral("B C"), {}, {} } },
        { "script with a second line",
            { QStringLiteral("javascript:f(1)\r\nmore\r\ntext"), QStringLiteral("T"), page },
            { page, QStringLiteral("T"), QStringLiteral("javascript:f(1)"),
                QStringLiteral("more\r\ntext") } },
        { "script alone", { QStringLiteral("javascript:f(1)"), QStringLiteral("T"), page },
            { page, QStringLiteral("T"), QStringLiteral("javascript:f(1)"), {} } },
        { "address with lines", { QStringLiteral("line one\r\nline two"), QStringLiteral("T"), page },
            { page, QStringLiteral("T"), {}, QStringLiteral("line one\r\nline two") } },
        { "title of blanks and breaks",
            { QStringLiteral("http://a:8080/b"), QStringLiteral(" \x00A0\r\n \n"), page },
            { QStringLiteral("http://a:8080/b"), QStringLiteral("http_//a_8080/b"), {}, {} } },
        { "missing fields", AddUrlRequest::fromBlockText(QStringLiteral("http://only")),
            { QStringLiteral("http://only"), QStringLiteral("http_//only"), {}, {} } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const DesktopLink link = desktopLinkFromRequest(row.request);
        EXPECT_EQ(link.address, row.expected.address);
        EXPECT_EQ(link.title, row.expected.title);
        EXPECT_EQ(link.script, row.expected.script);
        EXPECT_EQ(link.extraText, row.expected.extraText);
    }
    // The links library keeps a script address as it is.
    const AddUrlRequest item
        = linksItemFromRequest({ QStringLiteral("javascript:x\r\ny"), QStringLiteral("\n"), page });
    EXPECT_EQ(item.address, QStringLiteral("javascript:x\r\ny"));
    // A title of nothing but a break is empty too, and the replacement keeps the address's own
    // line break.
    EXPECT_EQ(item.title, QStringLiteral("javascript_x\r\ny"));
}

// Other users: tests run as root in CI, so a child process can become
// "nobody" and try the channel from outside.
class OtherUser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to act as another user";
    }
    // Runs `body` in a child process as nobody; answers its exit code.
    static int asNobody(const std::function<int()> &body)
    {
        const pid_t pid = ::fork();
        // The child leaves through _exit, which skips the exit handlers and destructors it copied
        // from the test process.
        if (pid == 0) {
            // The group goes first, because after setuid the process no longer has the right to
            // change it.
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(99);
            ::_exit(body());
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // 98 and 99 stand apart from the small codes the bodies return: 99 is a failed change of
        // user, 98 a child that did not exit by itself.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
    }
};

TEST_F(OtherUser, ConnectionFromAnotherUserIsNotServed)
{
    // QTemporaryDir makes its folder private to its owner. The outer folder is opened so that the
    // refusal comes from the channel folder and not from this one.
    QTemporaryDir tmp(QStringLiteral("/tmp/vr-ipc-XXXXXX"));
    ::chmod(QFile::encodeName(tmp.path()).constData(), 0755);
    const QString dir = tmp.filePath(QStringLiteral("channel"));
    ASSERT_EQ(::mkdir(QFile::encodeName(dir).constData(), 0700), 0);
    FirstInstance first(dir);
    ASSERT_TRUE(first.manager.registerInstance());
    QSignalSpy refused(&first.manager, &InstanceManager::peerRefused);
    const QByteArray socketPath = QFile::encodeName(dir + QStringLiteral("/VelunorDesktop.socket"));

    // The private folder alone keeps nobody out.
    EXPECT_EQ(asNobody([&] {
        // The connect fails since nobody may not search a folder of mode 0700, and the child
        // answers 1.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, socketPath.constData(), size_t(socketPath.size()));
        return ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 ? 0 : 1;
    }),
        1);

    // Opened up by mistake, the peer check still refuses the request.
    ::chmod(QFile::encodeName(dir).constData(), 0755);
    ::chmod(socketPath.constData(), 0777);
    // A text in the block lets the end of the test show that the refused request has not consumed
    // it.
    ASSERT_EQ(first.manager.block().writeText(QStringLiteral("mine")), SharedBlock::WriteResult::Written);
    // The parent is blocked in waitpid meanwhile, so the kernel alone queues the connection and
    // its bytes. The child therefore succeeds with 0, and the refusal only happens once the event
    // loop runs below.
    EXPECT_EQ(asNobody([&] {
        // Written by hand: the library itself would refuse the folder.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, socketPath.constData(), size_t(socketPath.size()));
        if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
            return 2;
        // The frame by hand: VRM1, the length 0x0F for the 15 characters of the name, the name,
        // and 16 zero bytes for the two numbers. sizeof counts the literal's closing zero, so 1 is
        // taken off and 36 bytes go out.
        const char frame[] = "VRM1\x0FZR_PROCESSPARAM\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0";
        return ::write(fd, frame, sizeof frame - 1) == ssize_t(sizeof frame - 1) ? 0 : 3;
    }),
        0);
    EXPECT_TRUE(refused.wait(2000));
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0][0].toLongLong(), qint64(kNobody));
    deliverPending();
    EXPECT_TRUE(first.received.empty());
    EXPECT_EQ(first.manager.block().takeText(), QStringLiteral("mine"));
    ::chmod(QFile::encodeName(dir).constData(), 0700);
}

TEST_F(OtherUser, NothingIsPostedToAReceiverOfAnotherUser)
{
    QTemporaryDir tmp(QStringLiteral("/tmp/vr-ipc-XXXXXX"));
    ::chmod(QFile::encodeName(tmp.path()).constData(), 0755);
    // Here the folder is open to all, so that the user nobody can create a socket under the
    // instance's name.
    const QString dir = tmp.filePath(QStringLiteral("shared"));
    QDir().mkpath(dir);
    ::chmod(QFile::encodeName(dir).constData(), 0777);
    const QByteArray socketPath = QFile::encodeName(dir + QStringLiteral("/VelunorDesktop.socket"));
    // The child writes one byte to this pipe once it listens. The parent reads it first, as
    // posting earlier would find no receiver.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(99);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, socketPath.constData(), size_t(socketPath.size()));
        if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0)
            ::_exit(1);
        ::chmod(addr.sun_path, 0777);
        (void)::write(ready[1], "r", 1);
        // Whatever arrives is counted by the exit code.
        const int conn = ::accept(fd, nullptr, nullptr);
        char buf[64];
        const ssize_t n = conn >= 0 ? ::read(conn, buf, sizeof buf) : -1;
        ::_exit(n > 0 ? 3 : 0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    // The receiver is reachable, but it runs as another user, so the sender turns away before it
    // sends anything, and receiverPid reports no one.
    EXPECT_EQ(postMessage(dir, QString(kDesktopInstanceName), { QString(ZR_PROCESSPARAM), 0, 0 }),
        PostResult::ForeignReceiver);
    EXPECT_EQ(receiverPid(dir, QString(kDesktopInstanceName)), 0);
    int status = 0;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, &status, 0);
    // A child still waiting in accept dies by SIGTERM and one that saw an empty connection exits
    // with 0; just 3 counts as a failure.
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "the foreign receiver got the message";
    ::close(ready[0]);
    ::close(ready[1]);
}

namespace {
// A client connected to the receiver's socket that writes what it is told.
int connectClient(const QString &socketPath)
{
    const QByteArray path = QFile::encodeName(socketPath);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    return fd;
}

// Builds a message as it goes over the socket: VRM1, one byte for the name's length, the name,
// then two little-endian 64-bit numbers, of which the second stays zero. The single length byte
// limits a name to 255 bytes. Pieces gives 4 + 1 + 6 + 16 = 27 bytes.
QByteArray frame(const QByteArray &name, qint64 wParam)
{
    QByteArray f("VRM1");
    f.append(char(name.size()));
    f.append(name);
    char numbers[16] {};
    qToLittleEndian<qint64>(wParam, numbers);
    f.append(numbers, 16);
    return f;
}
} // namespace

// Clients that connect and stall (idle, or one byte now and then) never hold
// the receiver's event loop: messages of others arrive meanwhile, a message
// that comes in pieces is put together, and a stalled client is dropped when
// its one deadline for the whole message has passed.
TEST(MessageServer, StalledClientsHoldNeitherTheLoopNorTheOthersMessages)
{
    vrtest::TempDir tmp;
    const QString dir = privateDir(tmp);
    MessageServer server;
    ASSERT_EQ(server.listen(dir, QStringLiteral("Stalls")), MessageServer::ListenResult::Listening);
    QSignalSpy received(&server, &MessageServer::messageReceived);

    std::vector<int> stalled;
    for (int i = 0; i < 12; ++i)
        stalled.push_back(connectClient(server.socketPath()));
    const int trickle = connectClient(server.socketPath());
    stalled.push_back(trickle);
    // MSG_NOSIGNAL makes a send to a closed connection fail with an error; otherwise SIGPIPE would
    // end the test program.
    ASSERT_EQ(::send(trickle, "V", 1, MSG_NOSIGNAL), 1);
    QElapsedTimer clock;
    clock.start();
    deliverPending();
    EXPECT_LT(clock.elapsed(), MessageServer::kFrameDeadlineMs / 2) << "accepting waits for no sender";
    EXPECT_EQ(server.pendingCount(), 13);

    // In two pieces, the second after the loop has read the first.
    const QByteArray whole = frame("Pieces", 7);
    const int pieces = connectClient(server.socketPath());
    // Three bytes end inside the opening VRM1, so not even the start of the message is complete.
    ASSERT_EQ(::send(pieces, whole.constData(), 3, MSG_NOSIGNAL), 3);
    deliverPending();
    ASSERT_EQ(
        ::send(pieces, whole.constData() + 3, size_t(whole.size() - 3), MSG_NOSIGNAL), whole.size() - 3);
    ASSERT_TRUE(received.wait(MessageServer::kFrameDeadlineMs));
    // Sooner than the first deadline, so the message did not have to wait for stalled clients to
    // be dropped.
    EXPECT_LT(clock.elapsed(), MessageServer::kFrameDeadlineMs);
    EXPECT_EQ(received.takeFirst().at(0).value<Message>().name, QStringLiteral("Pieces"));

    // The trickle keeps sending, but its deadline is for the whole message.
    QTimer drip;
    int dripped = 0;
    QObject::connect(&drip, &QTimer::timeout, [&] {
        // With the V sent earlier these bytes complete VRM1, but nothing follows, so the message
        // never becomes whole.
        static const char rest[] = "RM1";
        if (dripped < 3 && ::send(trickle, rest + dripped, 1, MSG_NOSIGNAL) == 1)
            ++dripped;
    });
    // The three bytes go out at about 1/4, 1/2 and 3/4 of the deadline.
    drip.start(MessageServer::kFrameDeadlineMs / 4);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return server.pendingCount() == 0; }, 4 * MessageServer::kFrameDeadlineMs));
    // One deadline for the whole message: the drips did not renew it.
    EXPECT_LT(clock.elapsed(), 3 * MessageServer::kFrameDeadlineMs / 2);
    EXPECT_TRUE(received.isEmpty()) << "nothing half sent is delivered";
    for (int fd : stalled)
        ::close(fd);
    ::close(pieces);

    EXPECT_EQ(
        postMessage(dir, QStringLiteral("Stalls"), { QStringLiteral("After"), 1, 2 }), PostResult::Posted);
    ASSERT_TRUE(received.wait(5000));
    EXPECT_EQ(received.takeFirst().at(0).value<Message>().name, QStringLiteral("After"));
}

// Without a runtime folder the channel lives in the user's own cache folder,
// where no other user can make it first.
TEST(UserChannel, WithoutARuntimeFolderTheChannelIsInTheUsersCacheFolder)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    QString error;
    const QString dir = userChannelDir(&error);
    // Restored at once, before any check can leave the test, since other tests read the variable.
    qputenv("XDG_RUNTIME_DIR", runtime);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    ASSERT_EQ(dir, cache + QStringLiteral("/velunor-channel")) << error.toStdString();
    EXPECT_FALSE(dir.startsWith(QLatin1String("/tmp/velunor-")));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(dir).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
}

// A receiver that listens but never accepts (a stopped program): its queue
// fills, and a sender gives up within its deadline instead of waiting in the
// kernel for good.
TEST(MessageChannel, SenderGivesUpOnAReceiverThatNeverAccepts)
{
    vrtest::TempDir tmp;
    const QString dir = privateDir(tmp);
    const QByteArray path = QFile::encodeName(dir + QStringLiteral("/Stopped.socket"));
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    // A backlog of 0 keeps the queue small, so a few connections fill it.
    ASSERT_EQ(::listen(listener, 0), 0);
    std::vector<int> queued;
    for (int i = 0; i < 64; ++i) {
        // On a full queue a non-blocking connect fails at once, where a blocking one would hang
        // the test here.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
            ::close(fd);
            break;
        }
        // The descriptors stay open until the end so that the queue stays full.
        queued.push_back(fd);
    }
    // Guards the premise: with room left in the queue the post below could still connect and would
    // prove nothing.
    ASSERT_LT(queued.size(), 64u) << "the queue never filled";

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(
        postMessage(dir, QStringLiteral("Stopped"), { QStringLiteral("Late"), 1, 2 }), PostResult::Failed);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(receiverPid(dir, QStringLiteral("Stopped")), 0);
    for (int fd : queued)
        ::close(fd);
    ::close(listener);
}

// Requests of many senders at once each reach the instance whole: a sender
// waits until the one before it was taken instead of writing over it.
TEST(AddUrlRequest, QuickSendersEachArriveWhole)
{
    vrtest::TempDir tmp;
    const QString dir = privateDir(tmp);
    FirstInstance first(dir);
    ASSERT_TRUE(first.manager.registerInstance());
    constexpr int kSenders = 30;
    std::vector<std::unique_ptr<QProcess>> peers;
    for (int i = 0; i < kSenders; ++i) {
        auto peer = std::make_unique<QProcess>();
        peer->setProcessChannelMode(QProcess::ForwardedChannels);
        // The peers start without waiting for one another, so that their requests compete for the
        // one block. The number i in each address tells them apart.
        peer->start(QStringLiteral(IPC_PEER),
            { QStringLiteral("addurl"), dir, QStringLiteral("desktop"), QStringLiteral("0"),
                QStringLiteral("http://example.com/%1").arg(i), QStringLiteral("T%1").arg(i), QString() });
        peers.push_back(std::move(peer));
    }
    const auto ended = [&] {
        for (const auto &p : peers)
            if (p->state() != QProcess::NotRunning)
                return false;
        return true;
    };
    // qWaitFor keeps the event loop running, which is what empties the block: each sender waits
    // for that before it writes.
    ASSERT_TRUE(QTest::qWaitFor(ended, 60000));
    deliverPending();
    for (const auto &p : peers)
        EXPECT_EQ(p->exitCode(), int(RequestResult::Posted));
    ASSERT_EQ(int(first.received.size()), kSenders);
    // A request overwritten by another would show up as the same address twice, and the set would
    // be smaller than the count of messages.
    QSet<QString> addresses;
    for (const Received &r : first.received)
        addresses.insert(AddUrlRequest::fromBlockText(r.block).address);
    EXPECT_EQ(addresses.size(), kSenders) << "no request was written over";
}
