/*
 * Takes properties and numbered commands through IDispatch and passes URLs to the running desktop
 * program. Invoke maps member numbers to the property methods and ExecCommand. The setters only
 * store text, and nothing is sent until a command asks for it. A client therefore sets the
 * properties first, may gather several URLs with command 3, and then sends one of the routed
 * commands. Command 0 clears the stored state for a new round.
 */
#include "axhelper/AXInterface.h"

#include "axhelper/browser/AxLogging.h"
#include "desktop/requests/DesktopRequests.h"
#include "platform/core/IUserPrompts.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrAxInt.h"

#include <atomic>

using namespace pf;
using namespace pf::ipc;

namespace {

// Raised by the constructor and lowered by the destructor; atomic, so that no change is lost
// between threads.
std::atomic<int> g_liveObjects { 0 };

const QString kLineBreak = QStringLiteral("\r\n");

// Member numbers of the dual interface.
constexpr DispId kExecCommand = 1;
constexpr DispId kName = 2;
constexpr DispId kUrl = 3;
constexpr DispId kParentUrl = 4;

// Where a request goes: the desktop section message or the links library's
// with its kind; `collectedOnly` requests send only the collected list.
struct Route
{
    bool toLinks;
    // Used only when toLinks is set; the desktop's own message is posted without a kind.
    int kind;
    bool collectedOnly;
};

// Commands 0 and 3 are absent because ExecCommand handles them before asking. On false, route is
// left untouched.
bool routeOf(u32 command, Route *route)
{
    switch (command) {
    case 1:
        *route = { false, 0, false };
        return true;
    case 2:
        *route = { true, 0, false };
        return true;
    case 4:
        *route = { true, 0, true };
        return true;
    case 5:
        *route = { false, 0, true };
        return true;
    case 6:
        *route = { true, 1, false };
        return true;
    case 7:
        *route = { true, 2, false };
        return true;
    default:
        return false;
    }
}

} // namespace

CAXInterface::CAXInterface(IUserPrompts &prompts, DesktopOpener openDesktop)
    : RefCounted(0)
    , m_prompts(prompts)
    , m_openDesktop(std::move(openDesktop))
{
    ++g_liveObjects;
}

CAXInterface::~CAXInterface()
{
    --g_liveObjects;
}

int CAXInterface::liveObjects()
{
    return g_liveObjects.load();
}

HResult CAXInterface::QueryInterface(const Guid &iid, void **out)
{
    return queryInterfaceTable(this, iid, out,
        { interfaceEntry<IAXInterface>(IID_IAXInterface, this),
            interfaceEntry<IDispatch>(IID_IDispatch, this) });
}

HResult CAXInterface::GetTypeInfoCount(u32 *count)
{
    if (!count)
        return E_INVALIDARG;
    *count = 0;
    // A count of 0 says there is no type information, so clients get the member numbers from
    // GetIDsOfNames.
    return S_OK;
}

// ids needs room for one number per name. An unknown name does not stop the search: "url" and
// "Foo" give 3 and DISPID_UNKNOWN, and the call returns DISP_E_UNKNOWNNAME.
HResult CAXInterface::GetIDsOfNames(const QStringList &names, DispId *ids)
{
    if (!ids)
        return E_INVALIDARG;
    static const struct
    {
        QLatin1String name;
        DispId id;
    } members[] = { { QLatin1String("ExecCommand"), kExecCommand }, { QLatin1String("Name"), kName },
        { QLatin1String("URL"), kUrl }, { QLatin1String("ParentURL"), kParentUrl } };
    HResult result = S_OK;
    for (qsizetype i = 0; i < names.size(); ++i) {
        ids[i] = DISPID_UNKNOWN;
        for (const auto &m : members) {
            if (names[i].compare(m.name, Qt::CaseInsensitive) == 0)
                ids[i] = m.id;
        }
        if (ids[i] == DISPID_UNKNOWN)
            result = DISP_E_UNKNOWNNAME;
    }
    return result;
}

HResult CAXInterface::Invoke(DispId member, u16 flags, const QVariantList &arguments, QVariant *result)
{
    if (member == kExecCommand) {
        if (!(flags & DISPATCH_METHOD))
            return DISP_E_MEMBERNOTFOUND;
        if (arguments.size() != 1)
            return DISP_E_BADPARAMCOUNT;
        bool ok = false;
        // toUInt converts numeric text too, so "2" works like 2, while "abc" clears ok.
        const uint command = arguments[0].toUInt(&ok);
        if (!ok)
            return DISP_E_TYPEMISMATCH;
        return ExecCommand(command);
    }
    // The switch only picks a pair of methods, so the flag and argument rules below are written
    // once for all three properties.
    HResult (CAXInterface::*getter)(QString *) = nullptr;
    HResult (CAXInterface::*setter)(const QString &) = nullptr;
    switch (member) {
    case kName:
        getter = &CAXInterface::get_Name;
        setter = &CAXInterface::put_Name;
        break;
    case kUrl:
        getter = &CAXInterface::get_URL;
        setter = &CAXInterface::put_URL;
        break;
    case kParentUrl:
        getter = &CAXInterface::get_ParentURL;
        setter = &CAXInterface::put_ParentURL;
        break;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
    // Tested before the get, so a call with both bits set stores the value.
    if (flags & DISPATCH_PROPERTYPUT) {
        if (arguments.size() != 1)
            return DISP_E_BADPARAMCOUNT;
        // A null value stores an empty text.
        return (this->*setter)(arguments[0].isNull() ? QString() : arguments[0].toString());
    }
    if (flags & DISPATCH_PROPERTYGET) {
        QString value;
        const HResult r = (this->*getter)(&value);
        if (result)
            *result = value;
        return r;
    }
    return DISP_E_MEMBERNOTFOUND;
}

// Decodes this one escape: "a%20b%2Fc" becomes "a b%2Fc". Each pass removes a percent sign and
// adds none, so the loop ends.
QString CAXInterface::ReplaceEscapedSpaces(const QString &text)
{
    // Searched from the front again after each change, as the browser's
    // pages expect: "%2%200" becomes "%2 0".
    QString s = text;
    for (qsizetype at = s.indexOf(QLatin1String("%20")); at >= 0; at = s.indexOf(QLatin1String("%20")))
        s.replace(at, 3, QLatin1Char(' '));
    return s;
}

// Gives empty text, not m_strName, and accepts a null pointer with S_OK. The other two getters
// work the same way.
HResult CAXInterface::get_Name(QString *pVal)
{
    if (pVal)
        pVal->clear();
    return S_OK;
}

HResult CAXInterface::put_Name(const QString &newVal)
{
    m_strName = ReplaceEscapedSpaces(newVal);
    return S_OK;
}

HResult CAXInterface::get_URL(QString *pVal)
{
    if (pVal)
        pVal->clear();
    return S_OK;
}

HResult CAXInterface::put_URL(const QString &newVal)
{
    m_strURL = ReplaceEscapedSpaces(newVal);
    return S_OK;
}

HResult CAXInterface::get_ParentURL(QString *pVal)
{
    if (pVal)
        pVal->clear();
    return S_OK;
}

HResult CAXInterface::put_ParentURL(const QString &newVal)
{
    m_strParentURL = ReplaceEscapedSpaces(newVal);
    return S_OK;
}

HResult CAXInterface::ExecCommand(u32 dwCmd)
{
    // Commands 0 and 3 change only this object's state, so they work without a running desktop.
    if (dwCmd == 0) {
        m_collected.clear();
        m_strName.clear();
        m_strURL.clear();
        m_strParentURL.clear();
        return S_OK;
    }
    if (dwCmd == 3) {
        // Keeps the order of the calls; repeated and empty URLs are stored as well.
        m_collected.append(m_strURL);
        return S_OK;
    }
    Route route {};
    // An unknown command counts as done and ends before the desktop is contacted.
    if (!routeOf(dwCmd, &route))
        return S_OK;

    // A client of the desktop's manager, for this request only.
    std::unique_ptr<InstanceManager> desktop = m_openDesktop ? m_openDesktop() : nullptr;
    // Checked before the list is joined, so m_strURL is unchanged if no desktop runs. S_FALSE is a
    // success code, so a plain failure test does not notice it.
    if (!desktop || !desktop->otherInstanceRuns()) {
        UserPrompt prompt;
        prompt.textId = IDS_DESKTOP_NOT_RUNNING;
        prompt.text = loadString(IDS_DESKTOP_NOT_RUNNING);
        prompt.captionId = IDS_WARNING_TITLE;
        prompt.caption = loadString(IDS_WARNING_TITLE);
        m_prompts.warning(prompt);
        return S_FALSE;
    }

    if (!m_collected.isEmpty()) {
        const QString list = m_collected.join(kLineBreak);
        // With "c" in m_strURL and "a" and "b" collected, command 1 sends the lines c, a, b and
        // command 4 only a, b. The joined text stays in m_strURL after the post.
        m_strURL = route.collectedOnly ? list : m_strURL + kLineBreak + list;
    }
    const AddUrlRequest request { m_strURL, m_strName, m_strParentURL };
    const RequestResult posted = route.toLinks ? postAddUrlToLinks(*desktop, request, route.kind)
                                               : postAddUrlToDesktop(*desktop, request);
    switch (posted) {
    case RequestResult::Posted:
        return S_OK;
    case RequestResult::TooLong:
        // A text the block cannot hold is never posted: the desktop would
        // find nothing, or the previous request's text.
        qCWarning(lcAxHelper) << "request of" << request.toBlockText().size()
                              << "characters does not fit the desktop's block; nothing sent";
        return E_FAIL;
    case RequestResult::NoInstance:
    case RequestResult::Failed:
        // Only logged: unlike an overlong text, this still reports success to the client.
        qCWarning(lcAxHelper) << "the desktop did not take the request";
        return S_OK;
    }
    return S_OK;
}
