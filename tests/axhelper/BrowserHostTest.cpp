// The helper's browser side: how a click's context becomes the request each
// entry's page would make, what a browser's message may hold, the native
// host's framing over a pipe against a desktop of the test's own, and the
// host manifests the registration puts where the browsers look.
#include "tests/support/GTestQt.h"

#include "tests/axhelper/RecordedDesktop.h"

#include "axhelper/browser/BrowserEntries.h"
#include "axhelper/browser/BrowserHosts.h"
#include "axhelper/browser/NativeMessaging.h"
#include "desktop/requests/DesktopRequests.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace browser_entries;

namespace {

QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Three different addresses, so that an entry which takes the page for the frame or the link shows
// up in the comparison.
const QString kPage = QStringLiteral("http://127.0.0.1:8080/news.html");
const QString kFrame = QStringLiteral("http://127.0.0.2:8080/side.html");
const QString kLink = QStringLiteral("http://127.0.0.1:8080/feed.xml");

// The first three fields shape the message, the others are what must come out of it.
struct ClickCase
{
    const char *entry;
    bool inFrame;
    bool onLink;
    // In the cases below this is 1 for the VrDesktop entries, 2 for VrLink, VrLinkP and VrLinkF,
    // and 6 and 7 for the two RSS entries.
    pf::u32 command;
    QString url, name, parent;
};

} // namespace

TEST(BrowserEntries, EachEntryTakesWhatItsPageTook)
{
    // A null QString compares equal to an empty one, so a field may come back as either.
    const QString none;
    // A click on a frame away from any link gives the frame as address and as parent, with no
    // name: the message's one title is the page's and would be wrong for the frame.
    const ClickCase cases[] = {
        // The clicked entries: the link, else the document clicked in.
        { "VrDesktop", false, true, 1, kLink, QStringLiteral("Feed"), kPage },
        { "VrDesktop", false, false, 1, kPage, QStringLiteral("News"), kPage },
        { "VrDesktop", true, false, 1, kFrame, none, kFrame },
        { "VrLink", true, true, 2, kLink, QStringLiteral("Feed"), kFrame },
        { "VrLinkRSS", false, true, 6, kLink, QStringLiteral("Feed"), kPage },
        { "VrLinkRSSCont", false, true, 7, kLink, QStringLiteral("Feed"), kPage },
        // The page entries: the top page, whatever was clicked.
        { "VrDesktopP", true, true, 1, kPage, QStringLiteral("News"), none },
        { "VrLinkP", false, false, 2, kPage, QStringLiteral("News"), none },
        // The frame entries: the frame, held by the page.
        { "VrDesktopF", true, false, 1, kFrame, none, kPage },
        { "VrLinkF", true, true, 2, kFrame, none, kPage },
    };
    for (const ClickCase &c : cases) {
        QJsonObject m { { "entry", QLatin1String(c.entry) }, { "pageUrl", kPage }, { "pageTitle", "News" } };
        // Optional fields are left out, not sent empty, so the cases also cover messages in which
        // they are missing.
        if (c.inFrame)
            m.insert("frameUrl", kFrame);
        if (c.onLink) {
            m.insert("linkUrl", kLink);
            m.insert("linkText", "Feed");
        }
        QString why;
        const auto r = requestFromMessage(json(m), &why);
        // An ASSERT, because the lines below dereference the result.
        ASSERT_TRUE(r) << c.entry << ": " << why.toStdString();
        EXPECT_EQ(r->command, c.command) << c.entry;
        EXPECT_EQ(r->url, c.url) << c.entry;
        EXPECT_EQ(r->name, c.name) << c.entry;
        EXPECT_EQ(r->parentUrl, c.parent) << c.entry;
    }
}

TEST(BrowserEntries, AMessageOfTheWrongShapeIsRefused)
{
    // The quotes are part of the value, as it is spliced into JSON text below. The address is
    // kMaxText plus the 17 characters of its start, so it is over the limit while its scheme and
    // host are the same as in the other messages.
    const QByteArray longText = QByteArray("\"http://127.0.0.1/") + QByteArray(kMaxText, 'a') + '"';
    const struct
    {
        const char *why;
        QByteArray message;
    } cases[] = {
        { "not JSON", "{\"entry\": \"VrDesktop\"," },
        { "not an object", "[\"VrDesktop\", \"http://127.0.0.1/\"]" },
        { "no entry", "{\"pageUrl\": \"http://127.0.0.1/\"}" },
        { "an unknown entry", "{\"entry\": \"VrDelete\", \"pageUrl\": \"http://127.0.0.1/\"}" },
        { "an entry that is no text", "{\"entry\": 1, \"pageUrl\": \"http://127.0.0.1/\"}" },
        { "a title that is no text",
            "{\"entry\": \"VrDesktopP\", \"pageUrl\": \"http://127.0.0.1/\", "
            "\"pageTitle\": {\"a\": 1}}" },
        { "no page", "{\"entry\": \"VrDesktopP\"}" },
        { "a script address",
            "{\"entry\": \"VrDesktop\", \"pageUrl\": \"http://127.0.0.1/\", "
            "\"linkUrl\": \"javascript:alert(1)\"}" },
        { "a data address", "{\"entry\": \"VrDesktopP\", \"pageUrl\": \"data:text/html,<b>x</b>\"}" },
        { "an address too long", "{\"entry\": \"VrDesktopP\", \"pageUrl\": " + longText + "}" },
    };
    for (const auto &c : cases) {
        QString why;
        EXPECT_FALSE(requestFromMessage(c.message, &why)) << c.why;
        // A refusal has to come with its reason, which the native host's answer needs: the
        // NativeHost test expects a filled "reason" for refused messages.
        EXPECT_FALSE(why.isEmpty()) << c.why;
    }
}

TEST(BrowserEntries, TheMasksBecomeTheExtensionsContexts)
{
    // 126 sets the bits 2, 4, 8, 16, 32 and 64. Two of them, 0x8 and 0x40, have no context in the
    // extension, as the last of these checks shows, which leaves four bits and four names.
    EXPECT_EQ(webContexts(126, Target::Clicked), (QStringList { "image", "editable", "selection", "link" }));
    // The same mask means different places by target: a page entry is offered on the page and
    // inside its frames, a frame entry inside frames alone.
    EXPECT_EQ(webContexts(1, Target::Page), (QStringList { "page", "frame" }));
    EXPECT_EQ(webContexts(1, Target::Frame), QStringList { "frame" });
    EXPECT_TRUE(webContexts(0x8 | 0x40, Target::Clicked).isEmpty());

    // The table the extension builds its menu from, in the entries' order.
    const QJsonObject table = QJsonDocument::fromJson(extensionTable([](int id) {
        // The text repeats the id it was asked for, so a title in the table tells which id the
        // entry used.
        return QStringLiteral("text %1").arg(id);
    })).object();
    const QJsonArray list = table.value("entries").toArray();
    // An ASSERT, since list.at(5) below needs the entry to exist.
    ASSERT_EQ(list.size(), 8);
    QStringList ids;
    for (const QJsonValue &e : list)
        ids << e.toObject().value("id").toString();
    EXPECT_EQ(ids,
        (QStringList { "VrDesktop", "VrDesktopP", "VrDesktopF", "VrLink", "VrLinkRSS", "VrLinkRSSCont",
            "VrLinkP", "VrLinkF" }));
    // Index 5 is VrLinkRSSCont, so this pins its title to text id 121.
    EXPECT_EQ(list.at(5).toObject().value("title").toString(), QStringLiteral("text 121"));
    EXPECT_FALSE(table.value("notRunning").toString().isEmpty());
}

TEST(BrowserHosts, ManifestsGoWhereTheUsersBrowsersLookAndComeBackOut)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Both variables are saved because both steer where the folders are looked for. Were
    // XDG_CONFIG_HOME left alone, a value from the real session could lead out of the temporary
    // home.
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    // Chromium has run here, Firefox has, Chrome has not.
    QDir(home.path()).mkpath(".config/chromium");
    QDir(home.path()).mkpath(".mozilla");
    const auto places = browser_hosts::userPlaces();
    // Put back as soon as the places are worked out and ahead of the first ASSERT that could leave
    // the test, so that later tests do not inherit a home that has been deleted.
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);

    // One place for each browser whose folder exists. Chrome has none here and is left out.
    ASSERT_EQ(places.size(), 2);
    ASSERT_TRUE(browser_hosts::install(places, "/opt/velunor/vraxint"));
    const QString chromium = home.path() + "/.config/chromium/NativeMessagingHosts/org.velunor.vraxint.json";
    const QString firefox = home.path() + "/.mozilla/native-messaging-hosts/org.velunor.vraxint.json";
    QFile c(chromium), f(firefox);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly) && f.open(QIODevice::ReadOnly));
    const QJsonObject cm = QJsonDocument::fromJson(c.readAll()).object();
    const QJsonObject fm = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(cm.value("path").toString(), QStringLiteral("/opt/velunor/vraxint"));
    EXPECT_EQ(cm.value("type").toString(), QStringLiteral("stdio"));
    // Chromium names the permitted callers by origin, closing slash included, while Firefox names
    // them by the add-on's id. The two manifests therefore differ in key and in value.
    EXPECT_EQ(cm.value("allowed_origins").toArray(),
        QJsonArray { QStringLiteral("chrome-extension://iiejlfelkpgmdcfffedjcfogdcldmfhb/") });
    EXPECT_EQ(fm.value("allowed_extensions").toArray(), QJsonArray { "vraxint@velunor.corvana.example" });
    // Registration must not create a folder for a browser that the user does not have.
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/.config/google-chrome"));

    // A file of that name that is not ours stays; ours go with their folders.
    browser_hosts::remove(places);
    EXPECT_FALSE(QFileInfo::exists(chromium));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(chromium).path()));
    EXPECT_FALSE(QFileInfo::exists(firefox));
    // The hosts folder may go, but the browser's own folder above it holds the user's profile and
    // must stay.
    EXPECT_TRUE(QFileInfo::exists(home.path() + "/.mozilla"));
    // The first removal took this folder away, so it has to be made again before a file can be put
    // in it.
    QDir().mkpath(QFileInfo(chromium).path());
    QFile other(chromium);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // The file name is ours but the "name" inside is not. What the file says decides whether it is
    // removed.
    other.write("{\"name\": \"org.example.other\"}");
    // Closed so that the text is on disk when remove() looks at it.
    other.close();
    browser_hosts::remove(places);
    EXPECT_TRUE(QFileInfo::exists(chromium));
}

TEST(BrowserHosts, OnlyOurExtensionStartsTheHost)
{
    using browser_hosts::Caller;
    QTemporaryDir dir;
    const QString ours = dir.filePath("org.velunor.vraxint.json");
    // A real manifest, because Firefox starts a host with the manifest's path and the add-on's id,
    // and the path has to lead to one of ours to be recognised.
    browser_hosts::install({ { browser_hosts::Browser::Firefox, dir.path() } }, "/usr/lib/velunor/vraxint");
    const QString plain = dir.filePath("links.json");
    // An empty file that exists: a path alone must not pass for a browser's call.
    QFile(plain).open(QIODevice::WriteOnly);
    const struct
    {
        QStringList args;
        // The first argument settles whether a browser is calling at all, and then the extension
        // settles whose call it is. Our manifest with a foreign id is Other, while a plain file
        // with our id is still None.
        Caller caller;
    } cases[] = {
        { { "chrome-extension://iiejlfelkpgmdcfffedjcfogdcldmfhb/" }, Caller::Ours },
        { { "chrome-extension://iiejlfelkpgmdcfffedjcfogdcldmfhb/", "--parent-window=0" }, Caller::Ours },
        { { "chrome-extension://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/" }, Caller::Other },
        { { ours, "vraxint@velunor.corvana.example" }, Caller::Ours },
        { { ours, "evil@example.org" }, Caller::Other },
        // A command line of a file and its title is no browser's call.
        { { plain, "vraxint@velunor.corvana.example" }, Caller::None },
        { { "http://127.0.0.1/", "Title" }, Caller::None },
        { {}, Caller::None },
    };
    for (const auto &c : cases)
        EXPECT_EQ(browser_hosts::callerOf(c.args), c.caller) << c.args.join(' ').toStdString();
}

namespace {

// Native messaging's frame: four bytes of length in the machine's own byte order, then the
// message. The length is passed separately so that a test can state a false one.
QByteArray framed(const QByteArray &message, quint32 length)
{
    QByteArray out(4, '\0');
    std::memcpy(out.data(), &length, 4);
    return out + message;
}

struct HostRun
{
    // As the runs below expect it: 0 for a request sent, 1 for no desktop, 2 for input refused or
    // missing. The -1 stands until a process has run.
    int exitCode = -1;
    QJsonObject reply;
    // Output left over behind the first reply. It must be empty after a good run, as stdout
    // belongs to the protocol and a stray print would break the browser's reading.
    QByteArray rest;
};

// vraxint as Chromium starts it: its origin as the argument, one framed
// message on its input.
HostRun runHost(const QByteArray &input)
{
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    host.setProcessEnvironment(env);
    host.start(vrtest::binDir() + "/vraxint", { "chrome-extension://iiejlfelkpgmdcfffedjcfogdcldmfhb/" });
    EXPECT_TRUE(host.waitForStarted(10000));
    host.write(input);
    // The end of input is what lets the host tell a message that was cut short from one still on
    // its way. Data already written is sent before the channel closes.
    host.closeWriteChannel();
    QSignalSpy finished(&host, &QProcess::finished);
    // The process may have ended before the spy was attached, so its state is asked first. The
    // spy's wait runs the event loop, which keeps this thread's other objects working while the
    // host runs.
    EXPECT_TRUE(host.state() == QProcess::NotRunning || finished.wait(20000));
    HostRun run { host.exitCode(), {}, host.readAllStandardOutput() };
    // Fewer than four bytes hold no length, so they stay in `rest` and the reply stays empty.
    if (run.rest.size() >= 4) {
        quint32 length = 0;
        std::memcpy(&length, run.rest.constData(), 4);
        run.reply = QJsonDocument::fromJson(run.rest.mid(4, length)).object();
        // With a reply of 17 bytes the output is 21 bytes long, and cutting 4 + 17 leaves nothing.
        run.rest = run.rest.mid(4 + length);
    }
    return run;
}

} // namespace

TEST(NativeHost, EveryEntryReachesTheDesktopAndBadMessagesAreRefused)
{
    using namespace pf::ipc;
    const QByteArray click
        = json({ { "entry", "VrDesktopP" }, { "pageUrl", kPage }, { "pageTitle", "News" } });

    // Nobody on the channel: the answer says so.
    HostRun alone = runHost(framed(click, quint32(click.size())));
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_EQ(alone.reply.value("status").toString(), QStringLiteral("not-running"));

    // Started after the run above, which needs a channel with nobody on it.
    RecordedDesktop desktop;
    ASSERT_TRUE(desktop.start()) << desktop.manager->errorString().toStdString();
    QStringList &got = desktop.got;

    // One message a run, one request a message, for each entry.
    const struct
    {
        const char *entry;
        // The number after the request's name is 0 for a plain entry, 1 for VrLinkRSS and 2 for
        // VrLinkRSSCont. Address, name and parent follow, parted by \b, and the page entries end
        // in \b because their parent is empty.
        QString expected;
    } entries[] = {
        { "VrDesktop", "ZR_ADDURLTOVELUNORDESKTOP 0 " + kLink + "\bFeed\b" + kPage },
        { "VrDesktopP", "ZR_ADDURLTOVELUNORDESKTOP 0 " + kPage + "\bNews\b" },
        { "VrDesktopF", "ZR_ADDURLTOVELUNORDESKTOP 0 " + kPage + "\bNews\b" + kPage },
        { "VrLink", "ZR_ADDURLTOVELUNORLINK 0 " + kLink + "\bFeed\b" + kPage },
        { "VrLinkRSS", "ZR_ADDURLTOVELUNORLINK 1 " + kLink + "\bFeed\b" + kPage },
        { "VrLinkRSSCont", "ZR_ADDURLTOVELUNORLINK 2 " + kLink + "\bFeed\b" + kPage },
        { "VrLinkP", "ZR_ADDURLTOVELUNORLINK 0 " + kPage + "\bNews\b" },
        { "VrLinkF", "ZR_ADDURLTOVELUNORLINK 0 " + kPage + "\bNews\b" + kPage },
    };
    for (const auto &e : entries) {
        // Emptied for each entry, so the comparison sees this run's request alone and would also
        // show one that came twice.
        got.clear();
        // No frameUrl is given, so the frame entries fall back to the page: VrDesktopF sends kPage
        // with the title News and kPage once more as its parent.
        const QByteArray m = json({ { "entry", QLatin1String(e.entry) }, { "pageUrl", kPage },
            { "pageTitle", "News" }, { "linkUrl", kLink }, { "linkText", "Feed" } });
        const HostRun run = runHost(framed(m, quint32(m.size())));
        EXPECT_EQ(run.exitCode, 0) << e.entry;
        EXPECT_EQ(run.reply.value("status").toString(), QStringLiteral("sent")) << e.entry;
        EXPECT_TRUE(run.rest.isEmpty()) << e.entry;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !got.isEmpty(); }, 5000)) << e.entry;
        EXPECT_EQ(got, QStringList { e.expected }) << e.entry;
    }

    // Refused without a crash, and nothing reaches the desktop.
    got.clear();
    const QByteArray script
        = json({ { "entry", "VrDesktop" }, { "pageUrl", kPage }, { "linkUrl", "javascript:alert(1)" } });
    // One byte past the limit, with a length that tells the truth about it.
    const QByteArray tooLong(native_messaging::kMaxIncoming + 1, ' ');
    // The 4 GB case has just the short click behind its length, so the number itself must be
    // refused. The cut message promises 10 bytes that do not come, and the cut length has two
    // bytes of its four. The last two are framed correctly and must fail on their content.
    const struct
    {
        const char *why;
        QByteArray input;
    } bad[] = {
        { "a length over the limit", framed(tooLong, quint32(tooLong.size())) },
        { "a length of 4 GB", framed(click, 0xFFFFFFFFu) },
        { "cut inside the message", framed(click, quint32(click.size() + 10)) },
        { "cut inside the length", QByteArray("\x10\x00", 2) },
        { "not JSON", framed("{\"entry\"", 8) },
        { "a script address", framed(script, quint32(script.size())) },
    };
    for (const auto &b : bad) {
        const HostRun run = runHost(b.input);
        // A crash would not give this exit code together with a framed answer, so the three checks
        // also prove an orderly end.
        EXPECT_EQ(run.exitCode, 2) << b.why;
        EXPECT_EQ(run.reply.value("status").toString(), QStringLiteral("refused")) << b.why;
        EXPECT_FALSE(run.reply.value("reason").toString().isEmpty()) << b.why;
    }
    // No message at all: nothing to answer.
    EXPECT_EQ(runHost({}).exitCode, 2);
    // A request that slipped through could still be waiting in the event queue. Handling it first
    // keeps the check below from passing too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(got.isEmpty()) << got.join('\n').toStdString();
}
