/*
 * Makes and checks the compound file that holds exported data, with m_pRoot as the storage its
 * steps share. Create clears the path, makes the file and stores first the signature, then the
 * version; Open reads the two back in that order and refuses a file whose signature differs. Both
 * start in setPath, which drops a root still held. writeSignature and WriteVersion only record a
 * failure, and Create shows it. Close empties the error fields, so errorText() and lastError()
 * have to be read before it.
 */
#include "desktop/file/ExportFile.h"

#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/file/ChecksumSupport_p.h"
#include "desktop/file/DesktopFileLogging.h"
#include "desktop/file/DesktopFileStorage_p.h"
#include "desktop/file/ResourceText_p.h"
#include "platform/core/CodePage.h"
#include "platform/core/IUserPrompts.h"
#include "platform/core/SystemError.h"
#include "platform/serial/Archive.h"
#include "platform/storage/CompoundFile.h"
#include "platform/storage/IStream.h"
#include "strings/VrDesktop.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

using pf::HResult;
using pf::u32;

namespace {

const QString kSignatureStream = QStringLiteral("Corvana Signature");
const QString kVersionStream = QStringLiteral("RZ Desktop Version");
constexpr char kSignatureText[] = "Corvana Export File";
// The trailing space belongs to the prefix: WriteVersion puts a tab right after it and Open
// compares everything before the tab, so writing and reading both depend on this exact text.
const QString kVersionPrefix = QStringLiteral("Velunor Desktop Export Ver. ");
constexpr int kMaxPath = 260;
// The longest signature a reader takes: the path-sized buffer it was read into.
constexpr u32 kMaxSignature = 260;

constexpr u32 kCreateFile = pf::STGM_CREATE | pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE;
constexpr u32 kCreateStream = pf::STGM_CREATE | pf::STGM_WRITE | pf::STGM_SHARE_EXCLUSIVE; // 0x1011
constexpr u32 kRead = pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE;

// The fallback matters beyond its wording: after reading the signature Open takes an empty
// m_strError for success, so a code without a text of its own must still give one.
QString systemText(u32 code)
{
    const QString text = pf::systemErrorText(code);
    return text.isEmpty() ? pf::loadString(IDS_UNKNOWN_ERROR) : text;
}

QString resultText(HResult result)
{
    return systemText(checksum::systemErrorOf(result));
}

// The bytes are a temporary: a pointer from constData() lasts only to the end of the full
// expression, so it must be used inside the same call and not stored.
QByteArray arg(const QString &text)
{
    return pf::cp::toSystem(text);
}

// Reads through unsigned char because a plain char of 0x80 or more may be negative and would
// spread its sign over the higher bytes. The bytes 14 00 00 00 give 20.
u32 readLe32(const char *p)
{
    const auto *b = reinterpret_cast<const unsigned char *>(p);
    return u32(b[0]) | (u32(b[1]) << 8) | (u32(b[2]) << 16) | (u32(b[3]) << 24);
}

} // namespace

CExportFile::~CExportFile() = default;

// The limit counts bytes in the system code page, not characters: 259 bytes pass and 260 are
// refused. An open root is released before the new path is judged, so a refused path still ends
// the use of the earlier file.
bool CExportFile::setPath(const QString &path)
{
    if (m_pRoot) {
        // A file left open would keep its lock for the object's life.
        qCWarning(lcDesktopFile) << "export file reused without Close" << m_path;
        releaseRoot();
    }
    // A path cut to fit would name another file: refused like one that
    // cannot be converted.
    if (path.isEmpty() || pf::cp::toSystem(path).size() >= kMaxPath) {
        m_path.clear();
        return false;
    }
    m_path = path;
    return true;
}

void CExportFile::showError(pf::IUserPrompts *parent, int textId, const QString &text) const
{
    qCWarning(lcDesktopFile).noquote() << text;
    if (parent) {
        parent->error({ .text = text,
            .textId = textId,
            .caption = pf::loadString(IDS_VELUNOR_DESKTOP_ERROR),
            .captionId = IDS_VELUNOR_DESKTOP_ERROR });
    }
}

void CExportFile::releaseRoot()
{
    m_pRoot.reset();
}

bool CExportFile::Create(pf::IUserPrompts *parent, const QString &path)
{
    if (!setPath(path))
        return false;
    m_strError.clear();
    const QFileInfo info(m_path);
    // exists() follows a link and is false for one whose target is gone, so the link itself is
    // tested too. unlink then removes the link, not the file it points to.
    if (info.exists() || info.isSymLink()) {
        if (::unlink(QFile::encodeName(m_path).constData()) != 0) {
            m_dwLastError = pf::win32FromErrno(errno);
            m_strError = systemText(m_dwLastError);
            showError(parent, IDS_EXPORT_REMOVE_FAILED,
                formatResource(
                    IDS_EXPORT_REMOVE_FAILED, arg(m_path).constData(), arg(m_strError).constData()));
            return false;
        }
    }
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        // Something that exists at the folder's path here is not a folder, such as a plain file in
        // the way; otherwise the path could not be made.
        m_dwLastError
            = QFileInfo::exists(folder) ? pf::win32::ERROR_ALREADY_EXISTS : pf::win32::ERROR_PATH_NOT_FOUND;
        m_strError = systemText(m_dwLastError);
        showError(parent, IDS_EXPORT_FOLDER_FAILED,
            formatResource(IDS_EXPORT_FOLDER_FAILED, arg(folder).constData(), arg(m_strError).constData()));
        return false;
    }
    const HResult result = pf::createCompoundFile(m_path, kCreateFile, m_pRoot.put());
    if (pf::failed(result)) {
        m_pRoot.reset();
        m_dwLastError = checksum::systemErrorOf(result);
        m_strError = resultText(result);
        showError(parent, IDS_EXPORT_CREATE_FAILED,
            formatResource(IDS_EXPORT_CREATE_FAILED, arg(m_path).constData(), arg(m_strError).constData()));
        return false;
    }
    // WriteVersion runs only once the signature is stored. Either one leaves its reason in
    // m_strError, which the message below needs.
    if (!writeSignature() || !WriteVersion(1, 1)) {
        showError(parent, IDS_EXPORT_CREATE_FAILED,
            formatResource(IDS_EXPORT_CREATE_FAILED, arg(m_path).constData(), arg(m_strError).constData()));
        // The root goes before the file is deleted, so nothing is still held open on it. The path
        // is cleared last because both the message and the removal use it.
        releaseRoot();
        QFile::remove(m_path);
        m_path.clear();
        return false;
    }
    return true;
}

// Stores the length as four bytes, lowest first, then the text with its terminator. The 19
// characters and the zero make 20, so the block starts 14 00 00 00 and is 24 bytes long.
bool CExportFile::writeSignature()
{
    pf::ComPtr<pf::IStream> stream;
    HResult result = m_pRoot->CreateStream(kSignatureStream, kCreateStream, stream.put());
    if (pf::succeeded(result)) {
        QByteArray block(4, '\0');
        const u32 n = sizeof kSignatureText;
        block[0] = char(n);
        block[1] = char(n >> 8);
        block[2] = char(n >> 16);
        block[3] = char(n >> 24);
        block.append(kSignatureText, n);
        u32 written = 0;
        result = stream->Write(block.constData(), u32(block.size()), &written);
        // A write can succeed and still store fewer bytes; that is turned into a failure so that a
        // cut signature is not accepted.
        if (pf::succeeded(result) && written != u32(block.size()))
            result = pf::STG_E_WRITEFAULT;
    }
    if (pf::failed(result)) {
        m_dwLastError = checksum::systemErrorOf(result);
        m_strError = resultText(result);
        return false;
    }
    return true;
}

bool CExportFile::WriteVersion(int major, int minor)
{
    if (!m_pRoot) {
        m_dwLastError = pf::win32::ERROR_INVALID_HANDLE;
        m_strError = systemText(m_dwLastError);
        return false;
    }
    CChecksumStreamFile file;
    file.ClearChecksum();
    u32 error = 0;
    if (!file.CreateStream(m_pRoot.get(), kVersionStream, kCreateStream)) {
        file.GetErrorCode(&error, true);
    } else {
        try {
            pf::Archive archive(&file, pf::Archive::store, 4096);
            archive.WriteString(kVersionPrefix + QStringLiteral("\t%1 %2").arg(major).arg(minor));
            archive.Close();
            // Asked after the archive is closed, so that what it still buffered has been handed to
            // the stream. An answer of 1 counts as success and drops any number stored; another
            // answer without a number becomes ERROR_CANTWRITE, since zero means success below.
            if (file.GetErrorCode(&error, true) == 1)
                error = 0;
            else if (error == 0)
                error = pf::win32::ERROR_CANTWRITE;
        } catch (const pf::FileException &e) {
            // The more specific exception is caught first because it can carry a system error
            // number; zero there would pass for success, hence the substitute.
            error = e.osError() ? u32(e.osError()) : pf::win32::ERROR_CANTWRITE;
        } catch (const pf::Exception &) {
            error = pf::win32::ERROR_CANTWRITE;
        }
        file.Close();
    }
    if (error != 0) {
        m_dwLastError = error;
        m_strError = systemText(error);
        return false;
    }
    // The fields change only after the text was written, so a failed call keeps the earlier
    // version numbers.
    m_nMajor = major;
    m_nMinor = minor;
    // Text left by an earlier step also makes this false; Create clears it before it gets here.
    return m_strError.isEmpty();
}

bool CExportFile::Open(pf::IUserPrompts *parent, const QString &path)
{
    m_strError.clear();
    if (!setPath(path))
        return false;
    if (!QFileInfo::exists(m_path)) {
        showError(parent, IDS_IMPORT_FILE_MISSING,
            formatResource(IDS_IMPORT_FILE_MISSING, arg(m_path).constData()));
        return false;
    }
    const HResult result = pf::openCompoundFile(m_path, kRead, m_pRoot.put());
    if (pf::failed(result)) {
        m_pRoot.reset();
        // Results not listed below keep the unknown-error text.
        int reason = IDS_UNKNOWN_ERROR;
        if (result == pf::STG_E_ACCESSDENIED || result == pf::STG_E_SHAREVIOLATION)
            reason = IDS_ACCESS_DENIED;
        // A broken header is what a damaged file gives here.
        else if (result == pf::STG_E_FILEALREADYEXISTS || result == pf::STG_E_DOCFILECORRUPT
            || result == pf::STG_E_INVALIDHEADER)
            reason = IDS_IMPORT_FILE_CORRUPTED;
        m_strError = pf::loadString(reason);
        showError(parent, IDS_IMPORT_OPEN_FAILED,
            formatResource(IDS_IMPORT_OPEN_FAILED, arg(m_path).constData(), arg(m_strError).constData()));
        return false;
    }

    // The signature: a length no larger than the buffer it belongs in and
    // than what the stream holds, then the text up to its terminator.
    {
        pf::ComPtr<pf::IStream> stream;
        HResult r = m_pRoot->OpenStream(kSignatureStream, kRead, stream.put());
        QByteArray block;
        if (pf::succeeded(r)) {
            // Room for the length word and the longest signature, so a single read takes in all
            // that can be accepted.
            char raw[4 + kMaxSignature] = {};
            u32 got = 0;
            r = stream->Read(raw, sizeof raw, &got);
            stream.reset();
            if (pf::succeeded(r)) {
                // With fewer than 4 bytes there is no length, and testing that first keeps the
                // unsigned got - 4 from wrapping. For 24 bytes read, a length of 20 just fits;
                // with 23 read, the same length exceeds 19 and is refused.
                const u32 length = got >= 4 ? readLe32(raw) : 0;
                if (got < 4 || length > kMaxSignature || length > got - 4)
                    m_strError = pf::loadString(IDS_INVALID_IMPORT_FILE);
                else
                    block = QByteArray(raw + 4, qsizetype(length));
            }
        }
        if (pf::failed(r))
            m_strError = resultText(r);
        else if (m_strError.isEmpty()) {
            // Only the part before the first zero is compared, so a signature stored without its
            // terminator matches too.
            const qsizetype zero = block.indexOf('\0');
            if (block.left(zero < 0 ? block.size() : zero) != QByteArrayView(kSignatureText))
                m_strError = pf::loadString(IDS_INVALID_IMPORT_FILE);
        }
        if (!m_strError.isEmpty()) {
            showError(parent, IDS_IMPORT_OPEN_FAILED_DOT,
                formatResource(
                    IDS_IMPORT_OPEN_FAILED_DOT, arg(m_path).constData(), arg(m_strError).constData()));
            releaseRoot();
            return false;
        }
    }

    QString text;
    // Set only after the archive has closed without an exception, so a stream that does not open
    // and a text that breaks off both end in the same refusal below.
    bool read = false;
    {
        CChecksumStreamFile file;
        file.ClearChecksum();
        if (file.OpenStream(m_pRoot.get(), kVersionStream, kRead)) {
            try {
                pf::Archive archive(&file, pf::Archive::load, 4096);
                text = archive.ReadString();
                archive.Close();
                read = true;
            } catch (const pf::Exception &e) {
                qCInfo(lcDesktopFile) << "export version not readable:" << e.message();
            }
            // Reached after an exception as well, once the archive that used the stream is gone.
            file.Abort();
        }
    }
    if (!read) {
        m_strError = pf::loadString(IDS_INVALID_IMPORT_FILE);
        showError(parent, IDS_IMPORT_OPEN_FAILED_DOT,
            formatResource(IDS_IMPORT_OPEN_FAILED_DOT, arg(m_path).constData(), arg(m_strError).constData()));
        return false;
    }

    // A stored "1 1" follows the tab, so scanning from tab + 1 sees just the two numbers.
    const qsizetype tab = text.indexOf(u'\t');
    if (tab >= 1 && QStringView(text).left(tab) == kVersionPrefix) {
        int values[2] = { 0, 0 };
        const int parsed = versiontext::scanTwo(QStringView(text).mid(tab + 1), &values[0], &values[1]);
        if (parsed >= 1)
            m_nMajor = values[0];
        if (parsed == 2)
            m_nMinor = values[1];
        if (parsed < 2) {
            m_strError = pf::loadString(IDS_INVALID_IMPORT_FILE);
        } else if (((u32(m_nMajor) << 16) | (u32(m_nMinor) & 0xFFFF)) > 0x10001) {
            // Major and minor are packed into one number for the comparison: 1.1 is 0x10001 and
            // passes, as does 1.0 at 0x10000, while 1.2 gives 0x10002 and 2.0 gives 0x20000, which
            // are refused.
            showError(parent, IDS_IMPORT_FILE_NEWER_VERSION,
                formatResource(IDS_IMPORT_FILE_NEWER_VERSION, arg(m_path).constData()));
            return false;
        }
    }
    return true;
}

// The path and the version numbers stay readable afterwards; root() answers null.
void CExportFile::Close()
{
    releaseRoot();
    m_strError.clear();
    m_dwLastError = 0;
}
