#pragma once
// The desktop program's side of the channel: its instance name, block size
// and registered messages, the hand-over of a second start, and the add-URL
// requests other deliverables send.
//
// Shared block contents:
// - ZR_PROCESSPARAM: a command line as the program's own.
// - ZR_ADDURLTOVELUNORDESKTOP, ZR_ADDURLTOVELUNORLINK: address, title and the
//   address of the page that holds it, separated by backspaces (code 8); the
//   address may carry further lines after "\r\n".
// A text that does not fit the block with its terminator (6144 bytes or
// more) is refused and nothing is posted.

#include "platform/ipc/InstanceManager.h"

#include <QLatin1String>
#include <QStringList>

namespace pf::ipc {

inline constexpr QLatin1String kDesktopInstanceName { "VelunorDesktop" };
inline constexpr int kDesktopBlockSize = 6144;

// Registered messages. ZR_PROCESSPARAM's wParam: 0 from a second instance, 1
// for what start-up left of the command line. ZR_ADDURLTOVELUNORLINK's
// wParam: the kind of item (0, 1 or 2) for the links library.
inline constexpr QLatin1String ZR_PROCESSPARAM { "ZR_PROCESSPARAM" };
inline constexpr QLatin1String ZR_ADDURLTOVELUNORDESKTOP { "ZR_ADDURLTOVELUNORDESKTOP" };
inline constexpr QLatin1String ZR_ADDURLTOVELUNORLINK { "ZR_ADDURLTOVELUNORLINK" };

// The desktop's instance manager on the user's channel.
std::unique_ptr<InstanceManager> makeDesktopInstanceManager(QObject *parent = nullptr);

enum class RequestResult {
    Posted,
    TooLong, // refused: the text does not fit the block
    NoInstance, // the desktop does not run
    Failed, // the block is not mapped or the post failed
};

// Writes the command line into the block and posts ZR_PROCESSPARAM (wParam
// 0) to the running instance.
RequestResult handOverToRunningInstance(InstanceManager &manager, const QString &commandLine);

enum class StartDecision {
    Start, // no other instance runs: this process is now the instance
    ExitHandedOver, // the command line went to the running instance
    ExitOtherRuns, // started without arguments while another instance runs
    ExitRefused, // the command line could not be handed over (see the log)
};

// The single-instance step of start-up. When another instance runs it is
// activated; a non-empty command line is handed over; without one this waits
// `waitMs`, asks again (activating again) and exits when the other still
// runs. Otherwise this process registers as the instance.
StartDecision checkSingleInstance(InstanceManager &manager, const QString &commandLine, int waitMs = 3000);

// One command line from arguments: each argument that is empty or holds a
// blank or a quote is quoted, inner quotes as \".
QString joinCommandLine(const QStringList &arguments);

struct AddUrlRequest
{
    QString address;
    QString title;
    QString pageAddress;

    QString toBlockText() const;
    // Missing fields are empty; backspaces after the third field stay in it.
    static AddUrlRequest fromBlockText(const QString &text);
};

RequestResult postAddUrlToDesktop(InstanceManager &manager, const AddUrlRequest &request);
// A page tab handed over by its panel: the text as the panel built it,
// ZR_ADDURLTOVELUNORLINK (wParam 0) for the links library, else
// ZR_ADDURLTOVELUNORDESKTOP.
RequestResult postPageHandOver(InstanceManager &manager, const QString &text, bool toLinks);
RequestResult postAddUrlToLinks(InstanceManager &manager, const AddUrlRequest &request, int kind);

// A page title as the handlers use it: non-breaking spaces become spaces,
// white space is trimmed and every line break becomes a space.
QString cleanPageTitle(const QString &title);

// What the desktop adds for an add-URL request.
struct DesktopLink
{
    QString address;
    QString title;
    QString script;
    QString extraText;
};
// A "javascript:" address: the script is its first line and the rest the
// extra text; any other address with line breaks is the extra text whole. In
// both cases the link goes to the holding page. An empty title is the address
// with ':' replaced by '_'.
DesktopLink desktopLinkFromRequest(const AddUrlRequest &request);
// The links library's item: the title cleaned (or made from the address);
// the address is not rewritten.
AddUrlRequest linksItemFromRequest(const AddUrlRequest &request);

} // namespace pf::ipc
