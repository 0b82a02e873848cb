/*
 * Passes text requests to the running desktop program through one shared block and a registered
 * message that tells the receiver how to read it. Every post function here goes through
 * postWithBlock, which fills the block first and posts second, so the text is in place when the
 * message arrives. checkSingleInstance builds on the same path to choose between becoming the
 * instance and handing the command line over. For the way back, fromBlockText splits a text into
 * its fields, and desktopLinkFromRequest or linksItemFromRequest turns those into an item.
 */
#include "desktop/requests/DesktopRequests.h"

#include "platform/ipc/IpcLogging.h"

#include <QThread>

namespace pf::ipc {

namespace {

constexpr QChar kFieldSeparator(u'\b');
// How long a request waits for the running program to take the one before.
constexpr int kBlockWaitMs = 5000;

RequestResult postWithBlock(
    InstanceManager &manager, const QString &text, const QString &message, qint64 wParam)
{
    // Refused before anything is touched, so the block keeps what it held.
    // Another sender's request still waiting there is not overwritten.
    switch (manager.block().writeWhenEmpty(text.toUtf8(), kBlockWaitMs)) {
    // Kept apart from Failed because handOverToRunningInstance logs this case with the size of the
    // text.
    case SharedBlock::WriteResult::TooLong:
        return RequestResult::TooLong;
    case SharedBlock::WriteResult::NotMapped:
        return RequestResult::Failed;
    case SharedBlock::WriteResult::Written:
        break;
    }
    switch (manager.post(message, wParam)) {
    case PostResult::Posted:
        return RequestResult::Posted;
    // checkSingleInstance takes NoInstance as leave to register this process, so it must mean that
    // nobody received the message.
    case PostResult::NoReceiver:
        return RequestResult::NoInstance;
    // A foreign receiver counts as a failure and not as an absent instance, so a start with a
    // command line ends in ExitRefused instead of registering.
    case PostResult::ForeignReceiver:
    case PostResult::Failed:
        break;
    }
    return RequestResult::Failed;
}

QString titleOrAddress(const QString &title, const QString &address)
{
    if (!title.isEmpty())
        return title;
    QString made = address;
    // Only colons change: "p:q/r" becomes "p_q/r".
    made.replace(QLatin1Char(':'), QLatin1Char('_'));
    return made;
}

} // namespace

std::unique_ptr<InstanceManager> makeDesktopInstanceManager(QObject *parent)
{
    return std::make_unique<InstanceManager>(QString(kDesktopInstanceName), kDesktopBlockSize, parent);
}

RequestResult handOverToRunningInstance(InstanceManager &manager, const QString &commandLine)
{
    // Asked before the block is touched, so without a running instance nothing is written and the
    // wait for an empty block is not spent.
    if (!manager.otherInstanceRuns())
        return RequestResult::NoInstance;
    const RequestResult result = postWithBlock(manager, commandLine, ZR_PROCESSPARAM, 0);
    if (result == RequestResult::TooLong)
        qCWarning(lcIpc) << "command line of" << commandLine.toUtf8().size()
                         << "bytes not handed over: it does not fit the shared block";
    return result;
}

StartDecision checkSingleInstance(InstanceManager &manager, const QString &commandLine, int waitMs)
{
    // Two rounds: a process that registers between our look and our own
    // registration is found in the second.
    for (int round = 0; round < 2; ++round) {
        if (manager.otherInstanceRuns()) {
            manager.activateOtherInstance();
            if (!commandLine.isEmpty()) {
                const RequestResult r = handOverToRunningInstance(manager, commandLine);
                if (r == RequestResult::Posted)
                    return StartDecision::ExitHandedOver;
                // NoInstance falls through to the registration below: the other instance ended
                // after it was seen. Any other result means the command line was not delivered, so
                // this process stops.
                if (r != RequestResult::NoInstance)
                    return StartDecision::ExitRefused;
            } else {
                // msleep takes an unsigned count, so a negative wait is raised to 0 instead of
                // turning into a very long sleep. If the other instance has ended by the next
                // look, this process goes on to register.
                QThread::msleep(qMax(0, waitMs));
                if (manager.otherInstanceRuns()) {
                    manager.activateOtherInstance();
                    return StartDecision::ExitOtherRuns;
                }
            }
        }
        // A failure in the first round leads to another look at the other instance; only a second
        // failure reaches the warning and ExitRefused.
        if (manager.registerInstance())
            return StartDecision::Start;
    }
    qCWarning(lcIpc) << "cannot become the instance:" << manager.errorString();
    return StartDecision::ExitRefused;
}

QString joinCommandLine(const QStringList &arguments)
{
    QStringList parts;
    for (const QString &a : arguments) {
        // An empty argument is quoted too, or it would vanish from the line: the arguments a, b c
        // and an empty one give a "b c" "".
        if (!a.isEmpty() && !a.contains(QLatin1Char(' ')) && !a.contains(QLatin1Char('\t'))
            && !a.contains(QLatin1Char('"'))) {
            parts.append(a);
            continue;
        }
        QString quoted = a;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        parts.append(QLatin1Char('"') + quoted + QLatin1Char('"'));
    }
    return parts.join(QLatin1Char(' '));
}

QString AddUrlRequest::toBlockText() const
{
    return address + kFieldSeparator + title + kFieldSeparator + pageAddress;
}

AddUrlRequest AddUrlRequest::fromBlockText(const QString &text)
{
    AddUrlRequest r;
    const qsizetype first = text.indexOf(kFieldSeparator);
    // Without a separator the whole text is the address; with just one, the rest is the title and
    // the page address stays empty.
    if (first < 0) {
        r.address = text;
        return r;
    }
    r.address = text.left(first);
    const qsizetype second = text.indexOf(kFieldSeparator, first + 1);
    if (second < 0) {
        r.title = text.mid(first + 1);
        return r;
    }
    r.title = text.mid(first + 1, second - first - 1);
    // Takes everything that is left: x, y, z and w joined by backspaces give address x, title y
    // and a page address of z, backspace, w.
    r.pageAddress = text.mid(second + 1);
    return r;
}

RequestResult postAddUrlToDesktop(InstanceManager &manager, const AddUrlRequest &request)
{
    return postWithBlock(manager, request.toBlockText(), ZR_ADDURLTOVELUNORDESKTOP, 0);
}

RequestResult postPageHandOver(InstanceManager &manager, const QString &text, bool toLinks)
{
    return postWithBlock(manager, text, toLinks ? ZR_ADDURLTOVELUNORLINK : ZR_ADDURLTOVELUNORDESKTOP, 0);
}

RequestResult postAddUrlToLinks(InstanceManager &manager, const AddUrlRequest &request, int kind)
{
    // The kind travels as the message's wParam, so it takes no room in the block and fromBlockText
    // does not return it.
    return postWithBlock(manager, request.toBlockText(), ZR_ADDURLTOVELUNORLINK, kind);
}

QString cleanPageTitle(const QString &title)
{
    QString t = title;
    t.replace(QChar(0xA0), QLatin1Char(' '));
    t = t.trimmed();
    // The pair goes before the single characters, so "A\r\nB" becomes "A B" with one space and not
    // two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

DesktopLink desktopLinkFromRequest(const AddUrlRequest &request)
{
    DesktopLink link;
    link.address = request.address;
    link.title = cleanPageTitle(request.title);
    const QString lineBreak = QStringLiteral("\r\n");
    if (request.address.contains(QLatin1String("javascript:"))) {
        const qsizetype end = request.address.indexOf(lineBreak);
        if (end < 0) {
            link.script = request.address;
        } else {
            link.script = request.address.left(end);
            link.extraText = request.address.mid(end + lineBreak.size());
        }
        link.address = request.pageAddress;
    } else if (request.address.contains(lineBreak)) {
        link.extraText = request.address;
        link.address = request.pageAddress;
    }
    // Done last, when the address may already be the page's: an untitled script held by page "p:q"
    // is titled "p_q", not after its script text.
    link.title = titleOrAddress(link.title, link.address);
    return link;
}

AddUrlRequest linksItemFromRequest(const AddUrlRequest &request)
{
    AddUrlRequest item = request;
    // The title is made from the request's own address, even for a script, where
    // desktopLinkFromRequest would use the page's.
    item.title = titleOrAddress(cleanPageTitle(request.title), request.address);
    return item;
}

} // namespace pf::ipc
