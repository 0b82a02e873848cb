#pragma once
// The add-URL object that the browser's context-menu pages (and vraxint)
// create: it collects a page's address, title and holding page and hands them
// to the running desktop program through the desktop's shared block and one
// of its two registered messages, as a desktop section or an item of the
// links library.
//
// The object keeps no files and no settings. Its texts can be written but
// not read back (reads answer an empty text). Requests that need the
// desktop tell the user through the prompts it was given when the desktop
// does not run.
//
// Threading: the thread that made it (the host's user-interface thread).

#include "platform/com/IDispatch.h"
#include "platform/com/RefCounted.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace pf {
class IUserPrompts;
namespace ipc {
class InstanceManager;
}
} // namespace pf

// {B87E06B6-BD69-11D5-BDEC-0050DA7D8EDB}
inline constexpr pf::Guid CLSID_AXInterface { 0xB87E06B6, 0xBD69, 0x11D5, 0xBD, 0xEC, 0x00, 0x50, 0xDA, 0x7D,
    0x8E, 0xDB };
// {B87E06B5-BD69-11D5-BDEC-0050DA7D8EDB}
inline constexpr pf::Guid IID_IAXInterface { 0xB87E06B5, 0xBD69, 0x11D5, 0xBD, 0xEC, 0x00, 0x50, 0xDA, 0x7D,
    0x8E, 0xDB };
// {B87E06A3-BD69-11D5-BDEC-0050DA7D8EDB}
inline constexpr pf::Guid LIBID_ZRXINTERFACELib { 0xB87E06A3, 0xBD69, 0x11D5, 0xBD, 0xEC, 0x00, 0x50, 0xDA,
    0x7D, 0x8E, 0xDB };

// The dual interface: its members after the dispatch slots, with the member
// numbers 1 (ExecCommand), 2 (Name), 3 (URL) and 4 (ParentURL).
class IAXInterface : public pf::IDispatch
{
public:
    virtual pf::HResult ExecCommand(pf::u32 dwCmd) = 0;
    virtual pf::HResult get_Name(QString *pVal) = 0;
    virtual pf::HResult put_Name(const QString &newVal) = 0;
    virtual pf::HResult get_URL(QString *pVal) = 0;
    virtual pf::HResult put_URL(const QString &newVal) = 0;
    virtual pf::HResult get_ParentURL(QString *pVal) = 0;
    virtual pf::HResult put_ParentURL(const QString &newVal) = 0;

protected:
    ~IAXInterface() = default;
};

class CAXInterface : public IAXInterface, public pf::RefCounted
{
public:
    // Opens the desktop's instance manager as a client (never registering);
    // null when it cannot be had.
    using DesktopOpener = std::function<std::unique_ptr<pf::ipc::InstanceManager>()>;

    // `prompts` must outlive the object. Count 0: the creator's first query
    // takes the first reference.
    CAXInterface(pf::IUserPrompts &prompts, DesktopOpener openDesktop);

    // Objects alive in this module (what DllCanUnloadNow asks).
    static int liveObjects();

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    pf::HResult GetTypeInfoCount(pf::u32 *count) override;
    pf::HResult GetIDsOfNames(const QStringList &names, pf::DispId *ids) override;
    pf::HResult Invoke(
        pf::DispId member, pf::u16 flags, const QVariantList &arguments, QVariant *result) override;

    // S_FALSE when the request needs the desktop and it does not run (the
    // user is told); E_FAIL when the request text does not fit the shared
    // block (nothing is posted); S_OK otherwise, unknown requests included.
    pf::HResult ExecCommand(pf::u32 dwCmd) override;
    pf::HResult get_Name(QString *pVal) override;
    pf::HResult put_Name(const QString &newVal) override;
    pf::HResult get_URL(QString *pVal) override;
    pf::HResult put_URL(const QString &newVal) override;
    pf::HResult get_ParentURL(QString *pVal) override;
    pf::HResult put_ParentURL(const QString &newVal) override;

    // Every "%20" of a text as one space; no other escape is decoded.
    static QString ReplaceEscapedSpaces(const QString &text);

protected:
    ~CAXInterface() override;

private:
    pf::IUserPrompts &m_prompts;
    DesktopOpener m_openDesktop;
    QString m_strName;
    QString m_strURL;
    QString m_strParentURL;
    QStringList m_collected;
};
