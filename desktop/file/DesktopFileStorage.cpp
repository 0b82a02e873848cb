/*
 * Opens or creates a compound file as a desktop file and stands in for its root storage. Open
 * checks the signature stream, replaces a foreign file if it may create one, and reads the version
 * text into fields that CheckVersion and WriteVersion compare with the program's own version. The
 * object has no reference count of its own: AddRef and Release work on the root's, and the release
 * that brings it to zero deletes the object. The plain IStorage methods forward to the root and
 * answer STG_E_REVERTED once it is gone.
 */
#include "desktop/file/DesktopFileStorage.h"

#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/file/DesktopFileLogging.h"
#include "desktop/file/DesktopFileStorage_p.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IUnknown.h"
#include "platform/core/CodePage.h"
#include "platform/core/SystemError.h"
#include "platform/serial/Archive.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/notify/ChangeBus.h"
#include "platform/storage/CompoundFile.h"
#include "platform/storage/IStream.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <utility>

using pf::HResult;
using pf::u32;

namespace {

const QString kSignatureStream = QStringLiteral("Corvana Signature");
const QString kVersionStream = QStringLiteral("RZ Desktop Version");
constexpr char kSignatureText[] = "Corvana Data File";
// The signature text is padded with zeros to this size on disk.
constexpr int kSignatureSize = 260;
constexpr int kMaxPath = 260;

// This text and the next are compared whole; the prefixes below are followed by a tab and numbers.
const QString kLegacy11 = QStringLiteral("Velunor Desktop Ver.1.1");
const QString kLegacy12 = QStringLiteral("Velunor Desktop Ver.1.2");
const QString kTabbedPrefix = QStringLiteral("Velunor Desktop Ver.");
// Differs from the prefix before it by a single character, and that decides whether a build number
// is expected after the version.
const QString kCurrentPrefix = QStringLiteral("Velunor_Desktop Ver.");

constexpr u32 kStreamCreate = pf::STGM_CREATE | pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE;
constexpr u32 kStreamRead = pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE;

constexpr int kOwnMajor = 5;
constexpr int kOwnMinor = 0;
constexpr int kOwnBuild = 0xBB;

// Major in the high word, minor in the low one, so keys compare like versions: 1.2 gives 0x10002
// and 5.0 gives 0x50000.
u32 versionKey(int major, int minor)
{
    return (u32(major) << 16) | (u32(minor) & 0xFFFF);
}

} // namespace

namespace versiontext {

namespace {

bool isSpace(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

int digitValue(QChar c, int base)
{
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c.unicode() - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f')
        v = c.unicode() - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F')
        v = c.unicode() - u'A' + 10;
    return v;
}

} // namespace

// One number as scanf's %d (base 10) or %X (base 16) reads it: leading
// blanks, a sign, for hex an optional 0x; digits beyond 32 bits wrap.
bool scanNumber(QStringView text, qsizetype *pos, int base, int *value)
{
    // Works on a copy: *pos and *value change only on success.
    qsizetype i = *pos;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // The prefix is skipped only if a hex digit follows it; a bare 0x reads as 0 and stops at the
    // x.
    if (base == 16 && i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')
        && digitValue(text[i + 2], 16) >= 0)
        i += 2;
    u32 v = 0;
    const qsizetype first = i;
    for (; i < text.size(); ++i) {
        const int d = digitValue(text[i], base);
        if (d < 0)
            break;
        v = v * u32(base) + u32(d);
    }
    if (i == first)
        return false;
    *value = int(negative ? 0u - v : v);
    *pos = i;
    return true;
}

// "%d %d": how many of the two numbers were read (as sscanf counts them).
int scanTwo(QStringView text, int *first, int *second)
{
    // The first number is already stored when the second one fails, so callers must test for 2
    // before using the pair.
    qsizetype pos = 0;
    if (!scanNumber(text, &pos, 10, first))
        return 0;
    return scanNumber(text, &pos, 10, second) ? 2 : 1;
}

} // namespace versiontext

CDesktopFileStorage::CDesktopFileStorage(IDesktopFileStorageOwner *owner)
    : m_pOwner(owner)
{
}

CDesktopFileStorage::~CDesktopFileStorage()
{
    // Release clears m_pRoot before deleting, so a root still set here means the object was
    // deleted directly.
    if (m_pRoot) {
        qCWarning(lcDesktopFile) << "open desktop file deleted; dropping its creator's reference" << m_path;
        dropRoot();
    }
}

void CDesktopFileStorage::dropRoot()
{
    // The adopted temporary releases the one reference at the end of the statement. The owner is
    // not told and the object is not deleted, so Open can go on to create a new file.
    pf::ComPtr<pf::IStorage>::adopt(std::exchange(m_pRoot, nullptr));
}

void CDesktopFileStorage::ownVersion(int *major, int *minor, int *build)
{
    *major = kOwnMajor;
    *minor = kOwnMinor;
    *build = kOwnBuild;
}

pf::ComPtr<CDesktopFileStorage> CDesktopFileStorage::OpenFile(const QString &path, bool createIfMissing,
    bool readOnly, HResult *result, IDesktopFileStorageOwner *owner)
{
    auto *file = new CDesktopFileStorage(owner);
    const HResult opened = file->Open(path, createIfMissing, readOnly);
    if (result)
        *result = opened;
    if (pf::failed(opened) || !file->isOpen()) {
        // Release does nothing without a root, so a failed object is deleted directly.
        delete file;
        return {};
    }
    // The root's first reference becomes the caller's: it is adopted without an AddRef, so the
    // last Release closes the file and deletes the object.
    return pf::ComPtr<CDesktopFileStorage>::adopt(file);
}

namespace {
// Makes the folder and every missing parent, outermost first; each new folder
// is announced to the shell's listeners.
bool createFolderPath(const QString &folder)
{
    QStringList missing;
    // With only /a present, /a/b/c collects /a/b and then /a/b/c.
    for (QString f = QDir::cleanPath(folder); !f.isEmpty() && !QFileInfo(f).isDir();) {
        missing.prepend(f);
        const QString up = QFileInfo(f).path();
        // At the top a path is its own parent; without this test the loop would not end.
        if (up == f)
            break;
        f = up;
    }
    for (const QString &f : missing) {
        // A failed mkdir is accepted if the folder has appeared in the meantime.
        if (!QDir().mkdir(f) && !QFileInfo(f).isDir())
            return false;
        pf::shell::ChangeBus::instance().notifyPaths(pf::shell::shcne::MKDIR, f, {}, pf::shell::shcnf::PATH);
    }
    return true;
}
} // namespace

HResult CDesktopFileStorage::Open(const QString &path, bool createIfMissing, bool readOnly)
{
    // A second Open would overwrite the root and lose its reference. The path is measured in the
    // system code page, and 259 is the longest size that passes.
    if (m_pRoot || path.isEmpty() || pf::cp::toSystem(path).size() >= kMaxPath)
        return pf::E_FAIL;
    m_path = path;

    const u32 mode = pf::STGM_SHARE_EXCLUSIVE | (readOnly ? pf::STGM_READ : pf::STGM_READWRITE);
    HResult result = pf::openCompoundFile(path, mode, &m_pRoot);
    if (result == pf::STG_E_PATHNOTFOUND && createIfMissing) {
        const QString folder = QFileInfo(path).absolutePath();
        // With the folder made, the missing path becomes a missing file, and the creation branch
        // below takes over.
        if (createFolderPath(folder))
            result = pf::STG_E_FILENOTFOUND;
        else
            qCWarning(lcDesktopFile) << "folder not created" << folder;
    }
    // These values stay for a file without a readable version and for a new one. 1.0 lies below
    // what CheckVersion accepts, so a new file needs WriteVersion.
    m_nMajor = 1;
    m_nMinor = 0;
    m_nBuild = 0;
    m_bCurrentFormat = false;

    if (result == pf::STG_E_FILENOTFOUND) {
        m_pRoot = nullptr;
        if (!createIfMissing)
            return result;
        return createNew(mode | pf::STGM_CREATE);
    }
    if (pf::failed(result)) {
        m_pRoot = nullptr;
        return result;
    }

    if (!hasSignature()) {
        // The root must go first: the file is held exclusively, and createNew overwrites m_pRoot.
        dropRoot();
        if (!createIfMissing)
            return pf::STG_E_INVALIDHEADER;
        qCInfo(lcDesktopFile) << "not a desktop file; replacing it" << path;
        result = createNew(kStreamCreate);
        if (pf::failed(result))
            return result;
    }
    // A file just replaced has no version stream yet, so it keeps the defaults set above.
    readVersion();
    return result;
}

HResult CDesktopFileStorage::createNew(u32 mode)
{
    HResult result = pf::createCompoundFile(m_path, mode, &m_pRoot);
    if (pf::failed(result)) {
        m_pRoot = nullptr;
        return result;
    }
    // The zero fill also supplies the terminator that hasSignature looks for.
    QByteArray block(kSignatureSize, '\0');
    std::memcpy(block.data(), kSignatureText, sizeof kSignatureText);
    pf::ComPtr<pf::IStream> stream;
    HResult written = m_pRoot->CreateStream(kSignatureStream, kStreamCreate, stream.put());
    if (pf::succeeded(written)) {
        u32 count = 0;
        written = stream->Write(block.constData(), u32(block.size()), &count);
        if (pf::succeeded(written) && count != u32(block.size()))
            written = pf::STG_E_WRITEFAULT;
    }
    if (pf::failed(written)) {
        // A file without its signature would be replaced on the next open:
        // the caller must hear of it.
        qCWarning(lcDesktopFile) << "signature not written" << Qt::hex << u32(written) << m_path;
        dropRoot();
        return written;
    }
    return result;
}

bool CDesktopFileStorage::hasSignature()
{
    pf::ComPtr<pf::IStream> stream;
    if (pf::failed(m_pRoot->OpenStream(kSignatureStream, kStreamRead, stream.put())))
        return false;
    char block[kSignatureSize] = {};
    u32 got = 0;
    const HResult result = stream->Read(block, kSignatureSize, &got);
    if (pf::failed(result))
        return false;
    // The search covers the bytes read, not the zero-filled rest of the block, so a stream that
    // ends without a terminator is refused.
    const void *zero = std::memchr(block, 0, got);
    if (!zero)
        return false;
    const size_t length = size_t(static_cast<const char *>(zero) - block);
    // Comparing the length too rejects a longer text with the same beginning.
    return length == std::strlen(kSignatureText) && std::memcmp(block, kSignatureText, length) == 0;
}

void CDesktopFileStorage::readVersion()
{
    CChecksumStreamFile file;
    // The version stream carries no sum; left on, the checksum would hide the last 4 bytes of the
    // text.
    file.ClearChecksum();
    // Passing this sends the open through the forwarding methods below, which need the root.
    // Without the stream the defaults from Open stay.
    if (!file.OpenStream(this, kVersionStream, kStreamRead))
        return;
    QString text;
    try {
        pf::Archive archive(&file, pf::Archive::load, 4096);
        text = archive.ReadString();
        archive.Close();
    } catch (const pf::Exception &e) {
        qCInfo(lcDesktopFile) << "version text not readable:" << e.message();
        // An empty text has no tab and matches no known form, so classifyVersion leaves the
        // defaults alone.
        text.clear();
    }
    file.Abort();
    classifyVersion(text);
}

void CDesktopFileStorage::classifyVersion(const QString &text)
{
    if (text == kLegacy11) {
        // The major number stays at the 1 Open has set, and m_bCurrentFormat stays false for this
        // form.
        m_nMinor = 1;
        return;
    }
    if (text == kLegacy12) {
        m_nMinor = 2;
        m_bCurrentFormat = true;
        return;
    }
    const qsizetype tab = text.indexOf(u'\t');
    if (tab < 1)
        return;
    const QStringView head = QStringView(text).left(tab);
    const QStringView rest = QStringView(text).mid(tab + 1);
    if (head == kTabbedPrefix) {
        if (versiontext::scanTwo(rest, &m_nMajor, &m_nMinor) == 2) {
            m_bCurrentFormat = true;
            // A stored major of 99 is taken as 1, so 99 2 counts as version 1.2.
            if (m_nMajor == 99)
                m_nMajor = 1;
        }
    } else if (head == kCurrentPrefix) {
        if (versiontext::scanTwo(rest, &m_nMajor, &m_nMinor) == 2) {
            m_bCurrentFormat = true;
            // -1 marks a build that is missing or unreadable, which CheckVersion refuses. For 5 0,
            // a tab and BB, the tab is at index 3 and the hex reading gives 0xBB.
            m_nBuild = -1;
            const qsizetype next = rest.indexOf(u'\t');
            qsizetype pos = 0;
            int build = 0;
            if (next >= 1 && versiontext::scanNumber(rest.mid(next + 1), &pos, 16, &build))
                m_nBuild = build;
        }
    }
}

int CDesktopFileStorage::CheckVersion()
{
    int major, minor, build;
    ownVersion(&major, &minor, &build);
    // All zeros takes over the program's own version in memory; IsCurrentVersion is then true and
    // WriteVersion returns without writing.
    if (m_nMajor == 0 && m_nMinor == 0 && m_nBuild == 0) {
        m_nMajor = major;
        m_nMinor = minor;
        m_nBuild = build;
        return versionAccepted;
    }
    const u32 fileKey = versionKey(m_nMajor, m_nMinor);
    // 1.1 is the lowest version accepted. A build of -1 has to be caught here, because as an
    // unsigned number it would be the highest build and look newer below.
    if (fileKey < 0x10001 || m_nBuild == -1)
        return versionUnsupported;
    const u32 ownKey = versionKey(major, minor);
    // The build matters only within the same major and minor: against 5.0 build 0xBB, both 5.0
    // build 0xBC and 5.1 are newer, while 1.2 is accepted.
    if (fileKey > ownKey || (fileKey == ownKey && u32(m_nBuild) > u32(build)))
        return versionNewer;
    return versionAccepted;
}

bool CDesktopFileStorage::IsCurrentVersion() const
{
    int major, minor, build;
    ownVersion(&major, &minor, &build);
    return m_nMajor == major && m_nMinor == minor && m_nBuild == build;
}

bool CDesktopFileStorage::WriteVersion()
{
    if (IsCurrentVersion())
        return true;
    if (!m_pRoot) {
        m_dwLastError = pf::win32::ERROR_INVALID_HANDLE;
        return false;
    }
    int major, minor, build;
    ownVersion(&major, &minor, &build);
    CChecksumStreamFile file;
    file.ClearChecksum();
    u32 error = 0;
    if (!file.CreateStream(this, kVersionStream, kStreamCreate)) {
        file.GetErrorCode(&error, true);
    } else {
        try {
            pf::Archive archive(&file, pf::Archive::store, 4096);
            // The form classifyVersion reads back: 5.0 with build 0xBB becomes 5 0, a tab and BB
            // after the prefix.
            archive.WriteString(QStringLiteral("Velunor_Desktop Ver.\t%1 %2\t%3")
                                    .arg(major)
                                    .arg(minor)
                                    .arg(QString::number(u32(build), 16).toUpper()));
            // Closing flushes the archive's buffer into the stream, so it must come before the
            // error check.
            archive.Close();
        } catch (const pf::FileException &e) {
            error = e.osError() ? u32(e.osError()) : pf::win32::ERROR_CANTWRITE;
        } catch (const pf::Exception &) {
            error = pf::win32::ERROR_CANTWRITE;
        }
        // Stream writes keep their failures instead of throwing, so an archive that closed quietly
        // proves nothing. GetErrorCode fills error on a failure, and the last branch covers one
        // whose number is 0.
        if (error == 0 && file.GetErrorCode(&error, true) == 1)
            error = 0;
        else if (error == 0)
            error = pf::win32::ERROR_CANTWRITE;
        file.Close();
    }
    if (error != 0) {
        qCWarning(lcDesktopFile) << "version not written, error" << error << m_path;
        m_dwLastError = error;
        return false;
    }
    // Updated only after success, so that a failed attempt can be repeated; otherwise the test at
    // the top would skip it.
    m_nMajor = major;
    m_nMinor = minor;
    m_nBuild = build;
    return true;
}

u32 CDesktopFileStorage::GetLastErrorCode(bool clear, QString *text)
{
    const u32 code = m_dwLastError;
    if (clear)
        m_dwLastError = 0;
    // The text is left alone when no error is kept.
    if (code != 0 && text)
        *text = pf::systemErrorText(code);
    return code;
}

HResult CDesktopFileStorage::CreateStorageA(const QString &name, u32 mode, pf::IStorage **storage)
{
    if (storage)
        *storage = nullptr;
    // Unlike CreateStorage, this refuses names of 260 characters or more itself and reports a
    // missing root as access denied.
    if (!m_pRoot || name.size() >= kMaxPath)
        return pf::STG_E_ACCESSDENIED;
    return m_pRoot->CreateStorage(name, mode, storage);
}

HResult CDesktopFileStorage::OpenStorageA(const QString &name, u32 mode, pf::IStorage **storage)
{
    if (storage)
        *storage = nullptr;
    if (!m_pRoot || name.size() >= kMaxPath)
        return pf::STG_E_ACCESSDENIED;
    return m_pRoot->OpenStorage(name, mode, storage);
}

HResult CDesktopFileStorage::QueryInterface(const pf::Guid &iid, void **object)
{
    if (!object)
        return pf::E_POINTER;
    *object = nullptr;
    if (!m_pRoot)
        return pf::STG_E_REVERTED;
    // Answering the root itself would let a holder release the file past
    // this object, which would then outlive it unawares.
    if (iid == pf::IID_IStorage || iid == pf::IID_IUnknown) {
        *object = static_cast<pf::IStorage *>(this);
        // The reference handed out is counted on the root, and Release on this object gives it
        // back.
        AddRef();
        return pf::S_OK;
    }
    return m_pRoot->QueryInterface(iid, object);
}

u32 CDesktopFileStorage::AddRef()
{
    return m_pRoot ? m_pRoot->AddRef() : 0;
}

u32 CDesktopFileStorage::Release()
{
    if (!m_pRoot) {
        qCWarning(lcDesktopFile) << "Release of a closed desktop file object";
        return 0;
    }
    // The object's count is the root's, so its own Release hands this one on
    // by hand: an owner here would hold a reference the count must not have.
    const u32 count = m_pRoot->Release();
    if (count == 0) {
        // The order matters: with m_pRoot cleared the destructor releases nothing more, the owner
        // is told while the object still exists, and after the delete only the local count is
        // used.
        m_pRoot = nullptr;
        if (m_pOwner)
            m_pOwner->OnStorageDestroyed(this);
        delete this;
    }
    return count;
}

// Returns on both paths, so it has to be the last statement of a method and cannot sit under an
// unbraced if.
#define VR_FORWARD(call)                                                                                     \
    if (!m_pRoot)                                                                                            \
        return pf::STG_E_REVERTED;                                                                           \
    return m_pRoot->call

HResult CDesktopFileStorage::CreateStream(const QString &name, u32 mode, pf::IStream **stream)
{
    // Cleared before the forward, so that a closed object also leaves a null pointer behind.
    if (stream)
        *stream = nullptr;
    VR_FORWARD(CreateStream(name, mode, stream));
}

HResult CDesktopFileStorage::OpenStream(const QString &name, u32 mode, pf::IStream **stream)
{
    if (stream)
        *stream = nullptr;
    VR_FORWARD(OpenStream(name, mode, stream));
}

HResult CDesktopFileStorage::CreateStorage(const QString &name, u32 mode, pf::IStorage **storage)
{
    if (storage)
        *storage = nullptr;
    VR_FORWARD(CreateStorage(name, mode, storage));
}

HResult CDesktopFileStorage::OpenStorage(const QString &name, u32 mode, pf::IStorage **storage)
{
    if (storage)
        *storage = nullptr;
    VR_FORWARD(OpenStorage(name, mode, storage));
}

HResult CDesktopFileStorage::CopyTo(
    const QList<pf::Guid> &excludedIids, const QStringList &excludedNames, pf::IStorage *destination)
{
    VR_FORWARD(CopyTo(excludedIids, excludedNames, destination));
}

HResult CDesktopFileStorage::MoveElementTo(
    const QString &name, pf::IStorage *destination, const QString &newName, u32 flags)
{
    VR_FORWARD(MoveElementTo(name, destination, newName, flags));
}

HResult CDesktopFileStorage::Commit(u32 flags)
{
    VR_FORWARD(Commit(flags));
}

HResult CDesktopFileStorage::Revert()
{
    // The version fields are not read again, so they keep their values from before the revert.
    VR_FORWARD(Revert());
}

HResult CDesktopFileStorage::EnumElements(pf::IEnumStatStg **enumerator)
{
    if (enumerator)
        *enumerator = nullptr;
    VR_FORWARD(EnumElements(enumerator));
}

HResult CDesktopFileStorage::DestroyElement(const QString &name)
{
    // Destroying the version stream does not change the version fields; WriteVersion goes by the
    // fields, not by the stream.
    VR_FORWARD(DestroyElement(name));
}

HResult CDesktopFileStorage::RenameElement(const QString &oldName, const QString &newName)
{
    VR_FORWARD(RenameElement(oldName, newName));
}

HResult CDesktopFileStorage::SetElementTimes(
    const QString &name, const QDateTime &created, const QDateTime &accessed, const QDateTime &modified)
{
    VR_FORWARD(SetElementTimes(name, created, accessed, modified));
}

HResult CDesktopFileStorage::SetClass(const pf::Guid &clsid)
{
    VR_FORWARD(SetClass(clsid));
}

HResult CDesktopFileStorage::SetStateBits(u32 bits, u32 mask)
{
    VR_FORWARD(SetStateBits(bits, mask));
}

HResult CDesktopFileStorage::Stat(pf::StatStg *stat, u32 flags)
{
    // CChecksumStreamFile takes the storage name for its messages from here when this object is
    // the storage it opens a stream in.
    VR_FORWARD(Stat(stat, flags));
}

#undef VR_FORWARD
