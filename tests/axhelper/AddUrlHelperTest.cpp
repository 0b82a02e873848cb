// The add-URL object against a desktop instance on a channel of the test's
// own: what each request sends, when the user is told, and the dispatch
// surface the browser's pages use.
#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"

#include "axhelper/AXInterface.h"
#include "desktop/requests/DesktopRequests.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IClassFactory.h"
#include "strings/VrAxInt.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>

using namespace pf;
using namespace pf::ipc;

namespace {

// One line printed by the peer, split at its spaces: the message's name, wParam in decimal and the
// text as hex of its UTF-8. The line "X 0 6162" becomes X, 0 and "ab". Hex keeps the spaces and
// line breaks of a joined URL list from breaking up the line.
struct Received
{
    QString message;
    qint64 wParam = -1;
    QString text;
};

// The desktop's end of the channel in a process of its own (a process is
// never the other instance to itself).
class DesktopSide
{
public:
    explicit DesktopSide(const QString &dir)
    {
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer.start(QStringLiteral(AX_DESKTOP_PEER), { dir });
        // True once the process runs and its first line is "ready". The wait also ends when the
        // process dies, so a broken peer fails at once instead of after ten seconds. Tests assert
        // this before they send, since a request made earlier could find no desktop.
        started = peer.waitForStarted(10000)
            && QTest::qWaitFor([&] { return peer.canReadLine() || peer.state() != QProcess::Running; }, 10000)
            && peer.readLine().trimmed() == "ready";
    }
    ~DesktopSide()
    {
        // End of input is the peer's cue to finish by itself; it is killed if it has not done so
        // within ten seconds.
        peer.closeWriteChannel();
        if (!peer.waitForFinished(10000))
            peer.kill();
    }
    // Takes the lines the peer printed so far.
    void collect()
    {
        // canReadLine() is true for a complete line, so half a line stays buffered for the next
        // call.
        while (peer.canReadLine()) {
            const QList<QByteArray> parts = peer.readLine().trimmed().split(' ');
            // An empty text leaves two fields after trimming, which still counts as a message. A
            // line with fewer fields is dropped.
            if (parts.size() >= 2)
                received.push_back({ QString::fromUtf8(parts[0]), parts[1].toLongLong(),
                    parts.size() > 2 ? QString::fromUtf8(QByteArray::fromHex(parts[2])) : QString() });
        }
    }
    bool started = false;
    QProcess peer;
    std::vector<Received> received;
};

class AddUrlHelper : public ::testing::Test
{
protected:
    void SetUp() override
    {
        channel = tmp.file(QStringLiteral("channel"));
        QDir().mkpath(channel);
        ::chmod(QFile::encodeName(channel).constData(), 0700);
        // The factory reads channel when it runs, so channel is set first. A DesktopSide given the
        // same path is the other end; a test that makes none runs without a desktop.
        object = ComPtr<CAXInterface>(new CAXInterface(prompts, [this] {
            return std::make_unique<InstanceManager>(
                channel, QString(kDesktopInstanceName), kDesktopBlockSize);
        }));
    }

    // Runs one request and waits for the message it posts, if any.
    HResult exec(u32 command, DesktopSide *desktop, bool expectMessage)
    {
        // Arrival is measured as growth from here, so messages of earlier requests cannot satisfy
        // the wait.
        const size_t before = desktop ? desktop->received.size() : 0;
        const HResult r = object->ExecCommand(command);
        if (desktop && expectMessage) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    // The result of ExecCommand does not show that the peer has printed the
                    // message, so the lines are polled while events are processed. A timeout fails
                    // the test, but the result is still returned.
                    desktop->collect();
                    return desktop->received.size() > before;
                },
                5000));
        }
        return r;
    }

    vrtest::TempDir tmp;
    QString channel;
    RecordingPrompts prompts;
    // Declared last and so destroyed first, while the channel and prompts its factory and
    // constructor were given still exist.
    ComPtr<CAXInterface> object;
};

} // namespace

// "a%2520" stays as it is because it contains no "%20": decoding "%25" first would wrongly produce
// one. In "%2%200" the match starts at the second percent sign, which leaves "%2 0".
TEST(AddUrlText, EscapedSpacesBecomeSpacesAndNothingElseIsDecoded)
{
    const struct
    {
        const char *in;
        const char *out;
    } rows[] = { { "a%20b%20c", "a b c" }, { "a%2520", "a%2520" }, { "x%20", "x " }, { "%20%20", "  " },
        { "plain", "plain" }, { "", "" }, { "%2%200", "%2 0" } };
    for (const auto &row : rows)
        EXPECT_EQ(CAXInterface::ReplaceEscapedSpaces(QString::fromUtf8(row.in)), QString::fromUtf8(row.out))
            << row.in;
}

TEST_F(AddUrlHelper, EachRequestSendsItsTextToItsMessage)
{
    DesktopSide desktop(channel);
    ASSERT_TRUE(desktop.started);
    const QString desk(ZR_ADDURLTOVELUNORDESKTOP);
    const QString links(ZR_ADDURLTOVELUNORLINK);
    const struct
    {
        const char *name;
        u32 command;
        bool collect; // u1 and u2 collected first
        QString message;
        // Tells apart requests that share the links message: 1 for the feed, 2 for the feed
        // container, 0 for the others.
        qint64 wParam;
        // The part before the first \b. Requests 1, 2 and 7 put the current URL before the list, 4
        // and 5 send the list alone, and 5 falls back to the URL when the list is empty.
        const char *urlField;
    } rows[] = {
        { "1 section", 1, false, desk, 0, "p" },
        { "1 section with a list", 1, true, desk, 0, "p\r\nu1\r\nu2" },
        { "2 bookmark folder", 2, true, links, 0, "p\r\nu1\r\nu2" },
        { "4 list to the links", 4, true, links, 0, "u1\r\nu2" },
        { "5 list to the desktop", 5, true, desk, 0, "u1\r\nu2" },
        { "5 without a list", 5, false, desk, 0, "p" },
        { "6 feed", 6, false, links, 1, "p" },
        { "7 feed container", 7, true, links, 2, "p\r\nu1\r\nu2" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Request 0 empties the list. The rows share one object and sending does not clear it, so
        // u1 and u2 would otherwise pile up from row to row.
        object->ExecCommand(0);
        if (row.collect) {
            // Request 3 adds the current URL to the list and posts nothing, hence no wait for a
            // message.
            object->put_URL(QStringLiteral("u1"));
            EXPECT_EQ(exec(3, &desktop, false), S_OK);
            object->put_URL(QStringLiteral("u2"));
            EXPECT_EQ(exec(3, &desktop, false), S_OK);
        }
        // Put after the collecting, because put_URL replaces the value request 3 adds. It is
        // needed in every row, since a request may leave the URL joined with the list.
        object->put_URL(QStringLiteral("p"));
        object->put_Name(QStringLiteral("The%20title"));
        object->put_ParentURL(QStringLiteral("http://host/page"));
        desktop.received.clear();
        EXPECT_EQ(exec(row.command, &desktop, true), S_OK);
        ASSERT_EQ(desktop.received.size(), 1u);
        EXPECT_EQ(desktop.received[0].message, row.message);
        EXPECT_EQ(desktop.received[0].wParam, row.wParam);
        EXPECT_EQ(desktop.received[0].text,
            QString::fromUtf8(row.urlField) + QStringLiteral("\bThe title\bhttp://host/page"));
    }
    EXPECT_TRUE(prompts.asked.isEmpty());
}

// Request 1 stores the joined URL back in the object: p with the list u1 becomes p, u1, and the
// second time p, u1, u1. A caller that wants a fresh URL has to put it again.
TEST_F(AddUrlHelper, TheChangedUrlAndTheListAreKeptForTheNextRequest)
{
    DesktopSide desktop(channel);
    ASSERT_TRUE(desktop.started);
    object->put_URL(QStringLiteral("u1"));
    object->ExecCommand(3);
    object->put_URL(QStringLiteral("p"));
    ASSERT_EQ(exec(1, &desktop, true), S_OK);
    // Sent again: the URL grew once and keeps the list, which was not emptied.
    ASSERT_EQ(exec(1, &desktop, true), S_OK);
    ASSERT_EQ(desktop.received.size(), 2u);
    // Name and parent were not put; their fields are empty but both separators are still sent.
    EXPECT_EQ(desktop.received[0].text, QStringLiteral("p\r\nu1\b\b"));
    EXPECT_EQ(desktop.received[1].text, QStringLiteral("p\r\nu1\r\nu1\b\b"));
}

TEST_F(AddUrlHelper, WithoutTheDesktopTheUserIsToldAndNothingChanges)
{
    object->put_URL(QStringLiteral("u1"));
    // Collecting and clearing need no desktop and never ask.
    EXPECT_EQ(object->ExecCommand(3), S_OK);
    EXPECT_EQ(object->ExecCommand(0), S_OK);
    EXPECT_TRUE(prompts.asked.isEmpty());

    // Request 0 emptied the list above, so u1 is collected again and the list holds exactly one
    // entry.
    object->put_URL(QStringLiteral("u1"));
    object->ExecCommand(3);
    object->put_URL(QStringLiteral("p"));
    for (const u32 command : { 1u, 2u, 4u, 5u, 6u, 7u }) {
        SCOPED_TRACE(command);
        prompts.clear();
        // S_FALSE is a success code in COM, so a caller that checks for failure alone does not
        // notice the refusal. A text that is too long gives E_FAIL instead.
        EXPECT_EQ(object->ExecCommand(command), S_FALSE);
        ASSERT_EQ(prompts.asked.size(), 1);
        EXPECT_EQ(prompts.last().textId, IDS_DESKTOP_NOT_RUNNING);
        EXPECT_EQ(prompts.last().text,
            QStringLiteral("To perform this operation \"Velunor Desktop\" should be running.\n"
                           "Start \"Velunor Desktop\" and try again!"));
        EXPECT_EQ(prompts.last().caption, QStringLiteral("Velunor Desktop Warning"));
        // The style packs icon and buttons into separate bit groups, so each is masked out before
        // it is compared.
        EXPECT_EQ(prompts.last().style & ui::MB_ICONMASK, ui::MB_ICONEXCLAMATION);
        EXPECT_EQ(prompts.last().style & ui::MB_TYPEMASK, ui::MB_OK);
    }
    // The URL was not joined with the list by the refused requests.
    DesktopSide desktop(channel);
    // The desktop starts only now and the same object finds it, so an earlier absence is not
    // remembered.
    ASSERT_TRUE(desktop.started);
    ASSERT_EQ(exec(1, &desktop, true), S_OK);
    EXPECT_EQ(desktop.received.at(0).text, QStringLiteral("p\r\nu1\b\b"));
}

TEST_F(AddUrlHelper, ATextTheBlockCannotHoldIsNeverPosted)
{
    DesktopSide desktop(channel);
    ASSERT_TRUE(desktop.started);
    // Two separators: 6141 characters of URL make a 6143-character text.
    object->put_URL(QString(6141, QLatin1Char('u')));
    ASSERT_EQ(exec(1, &desktop, true), S_OK);
    ASSERT_EQ(desktop.received.size(), 1u);
    EXPECT_EQ(desktop.received[0].text.size(), 6143);

    // One more character: refused before anything is written or posted.
    object->put_URL(QString(6142, QLatin1Char('u')));
    // Called directly, because exec would wait for a message that must not come. 6142 characters
    // and two separators make 6144, one more than the longest text accepted.
    EXPECT_EQ(object->ExecCommand(1), E_FAIL);
    // A request after it arrives alone: nothing came between.
    object->put_URL(QStringLiteral("next"));
    ASSERT_EQ(exec(1, &desktop, true), S_OK);
    ASSERT_EQ(desktop.received.size(), 2u);
    EXPECT_EQ(desktop.received[1].text, QStringLiteral("next\b\b"));
}

TEST_F(AddUrlHelper, UnknownRequestsDoNothing)
{
    DesktopSide desktop(channel);
    ASSERT_TRUE(desktop.started);
    object->put_URL(QStringLiteral("p"));
    // 8 is the first number past the known requests 0 to 7. Unknown ones succeed quietly rather
    // than report an error.
    for (const u32 command : { 8u, 9u, 0xFFFFFFFFu })
        EXPECT_EQ(object->ExecCommand(command), S_OK);
    EXPECT_TRUE(prompts.asked.isEmpty());
    // The next real request is the first to arrive.
    object->put_URL(QStringLiteral("real"));
    // Absence cannot be waited for, so a known request serves as a marker: anything sent before it
    // would take index 0.
    ASSERT_EQ(exec(1, &desktop, true), S_OK);
    ASSERT_EQ(desktop.received.size(), 1u);
    EXPECT_EQ(desktop.received[0].text, QStringLiteral("real\b\b"));
}

TEST_F(AddUrlHelper, TextsAreWrittenButNeverReadBack)
{
    object->put_Name(QStringLiteral("n"));
    object->put_URL(QStringLiteral("u"));
    object->put_ParentURL(QStringLiteral("p"));
    // A non-empty start shows that the getter itself writes the empty text; one that returned S_OK
    // and left the value alone would fail.
    QString value = QStringLiteral("stale");
    EXPECT_EQ(object->get_Name(&value), S_OK);
    EXPECT_TRUE(value.isEmpty());
    value = QStringLiteral("stale");
    EXPECT_EQ(object->get_URL(&value), S_OK);
    EXPECT_TRUE(value.isEmpty());
    EXPECT_EQ(object->get_ParentURL(&value), S_OK);
    EXPECT_TRUE(value.isEmpty());
}

TEST_F(AddUrlHelper, ScriptsReachTheMembersByName)
{
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(object->QueryInterface(IID_IDispatch, reinterpret_cast<void **>(dispatch.put())), S_OK);
    ComPtr<IAXInterface> dual;
    ASSERT_EQ(object->QueryInterface(IID_IAXInterface, reinterpret_cast<void **>(dual.put())), S_OK);
    // The non-null start shows that a refused QueryInterface also sets the pointer to null.
    void *none = reinterpret_cast<void *>(1);
    EXPECT_EQ(object->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);

    DispId ids[5] {};
    // The lookup ignores case, as "execcommand" and "url" show, and the ids come back in the order
    // of the names asked for.
    EXPECT_EQ(dispatch->GetIDsOfNames({ QStringLiteral("execcommand"), QStringLiteral("Name"),
                                          QStringLiteral("url"), QStringLiteral("ParentURL") },
                  ids),
        S_OK);
    EXPECT_EQ((std::vector<DispId>(ids, ids + 4)), (std::vector<DispId> { 1, 2, 3, 4 }));
    EXPECT_EQ(dispatch->GetIDsOfNames({ QStringLiteral("Name"), QStringLiteral("Title") }, ids),
        DISP_E_UNKNOWNNAME);
    // The slot held 2 from the lookup before, so the failed call must have overwritten it.
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);

    EXPECT_EQ(dispatch->Invoke(2, DISPATCH_PROPERTYPUT, { QStringLiteral("x") }, nullptr), S_OK);
    QVariant got = QStringLiteral("stale");
    EXPECT_EQ(dispatch->Invoke(2, DISPATCH_PROPERTYGET, {}, &got), S_OK);
    EXPECT_EQ(got.toString(), QString());
    // Request 8 does nothing, so the call by id is tested without a desktop.
    EXPECT_EQ(dispatch->Invoke(1, DISPATCH_METHOD, { 8u }, nullptr), S_OK);
    // The refusals differ by cause: a missing argument, one that is no number, an id that does not
    // exist, and a method id used as a property.
    EXPECT_EQ(dispatch->Invoke(1, DISPATCH_METHOD, {}, nullptr), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(dispatch->Invoke(1, DISPATCH_METHOD, { QStringLiteral("one") }, nullptr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(dispatch->Invoke(9, DISPATCH_METHOD, { 1u }, nullptr), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(dispatch->Invoke(1, DISPATCH_PROPERTYGET, {}, &got), DISP_E_MEMBERNOTFOUND);
}
