/*
 * Writes and reads the library file, a plain header followed by content that is compressed and
 * then enciphered. Loading undoes those steps in reverse, after checking the checksum, the header
 * and both lengths. Header fields carry no tags and are known only by their order, so a change to
 * the header writer needs the same change in the reader. A failed load leaves its message in
 * lastError() and no content behind.
 */
#include "desktop/exchange/LibraryFile.h"

#include "desktop/exchange/ExchangeLogging.h"
#include "desktop/file/ChecksumFile.h"
#include "desktop/file/OXCompressedFile.h"
#include "desktop/file/OXCompressor.h"
#include "desktop/file/PasswordCipher.h"
#include "platform/core/Exception.h"
#include "platform/core/IUserPrompts.h"
#include "platform/registry/Profile.h"
#include "platform/serial/MemFile.h"

#include <QFileInfo>

#include <cstring>

namespace {

const QString kCorrupted = QStringLiteral("Library File is corrupted and unusable");
const QString kCancelled = QStringLiteral("Password entering canceled.");
const QString kKeySection = QStringLiteral("Settings\\Export_Import");
const QString kKeyEntry = QStringLiteral("Library File Key");
const QString kDefaultKey = QStringLiteral("Quartz Meadow Kite Harbor 77");

// The literal's own terminating byte supplies the zero that readText stops at. A text with a zero
// inside would be split on reading and put the header fields after it out of step.
void writeText(CChecksumFile &file, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    file.Write(bytes.constData(), pf::u32(bytes.size()));
    file.Write("", 1);
}

// Low byte first whatever the machine's byte order: 300 is stored as 2C 01 00 00. readI32 must
// mirror this.
void writeI32(CChecksumFile &file, pf::i32 v)
{
    pf::u8 b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = pf::u8(pf::u32(v) >> (8 * i));
    file.Write(b, 4);
}

bool readI32(CChecksumFile &file, pf::i32 *v)
{
    pf::u8 b[4];
    if (file.Read(b, 4) != 4)
        return false;
    *v = pf::i32(pf::u32(b[0]) | pf::u32(b[1]) << 8 | pf::u32(b[2]) << 16 | pf::u32(b[3]) << 24);
    return true;
}

// Bytes up to a zero byte or the end of the file.
bool readText(CChecksumFile &file, QString *text)
{
    QByteArray bytes;
    char c = 0;
    // Bytes are gathered first and decoded together, since one UTF-8 character can span several
    // bytes. Running out of file before a zero is a failure and leaves the caller's text as it
    // was.
    while (file.Read(&c, 1) == 1) {
        if (c == 0) {
            *text = QString::fromUtf8(bytes);
            return true;
        }
        bytes.append(c);
    }
    return false;
}

QByteArray compressContent(const QByteArray &plain)
{
    pf::MemFile memory;
    COXCompressedFile coder;
    coder.Attach(&memory, COXCompressedFile::modeWrite);
    coder.Write(plain.constData(), pf::u32(plain.size()));
    coder.Close();
    return memory.Detach();
}

// The block form first; else one coded run.
bool expandContent(const QByteArray &coded, int plainLength, QByteArray *plain)
{
    try {
        pf::MemFile memory;
        memory.Attach(coded);
        COXCompressedFile coder;
        if (coder.Attach(&memory, COXCompressedFile::modeRead)) {
            QByteArray out(plainLength, '\0');
            const pf::u32 got = coder.Read(out.data(), pf::u32(plainLength));
            char extra = 0;
            // Asking for one byte more proves that the content ends exactly at plainLength; a
            // shorter or longer result falls through to the second form.
            if (int(got) == plainLength && coder.Read(&extra, 1) == 0) {
                *plain = out;
                return true;
            }
        }
    } catch (const pf::Exception &) {
    }
    // A block-form attempt that throws lands here too, so the second form gets its try with a
    // fresh buffer. Again only the exact length counts, and plain is written only on success.
    QByteArray out(plainLength, '\0');
    COXCompressor expander;
    const int got = expander.Expand(reinterpret_cast<const pf::u8 *>(coded.constData()), int(coded.size()),
        reinterpret_cast<pf::u8 *>(out.data()), plainLength);
    if (got != plainLength)
        return false;
    *plain = out;
    return true;
}

} // namespace

QString CLibraryFile::builtInKeyText()
{
    return pf::Profile::program().GetProfileString(kKeySection, kKeyEntry, kDefaultKey);
}

int CLibraryFile::fail(int code, const QString &message)
{
    m_lastError = message;
    m_content.clear();
    return code;
}

// The second text and the reserved block go out blank, whatever secondText and reservedBlock hold
// from an earlier load.
void CLibraryFile::writeHeader(CChecksumFile &file) const
{
    writeText(file, QString::fromLatin1(formatName));
    writeText(file, QStringLiteral("%1 %2").arg(1).arg(0));
    writeText(file, description);
    writeText(file, QString());
    writeI32(file, protectedFlag);
    writeI32(file, books);
    writeI32(file, chapters);
    writeI32(file, pages);
    writeI32(file, blockLength);
    const QByteArray zeros(blockLength, '\0');
    file.Write(zeros.constData(), blockLength);
}

int CLibraryFile::Save(const QString &path, CProgressSink *progress, const QByteArray &text)
{
    m_lastError.clear();
    CChecksumFile file;
    pf::FileException error(pf::FileException::none);
    if (!file.Open(path, pf::DiskFile::modeCreate | pf::DiskFile::modeWrite, &error)) {
        m_lastError = error.message();
        return 0;
    }
    file.SetProgress(progress);
    try {
        writeHeader(file);
        EnsureCryptoKeyContainer();
        const QByteArray coded = compressContent(text);
        const QString key = protectedFlag == 1 ? password : builtInKeyText();
        // Enciphering can add up to a check block, so the buffer has room for one. length goes in
        // as the compressed size and is stored below as the cipher size.
        QByteArray cipher(coded.size() + kPasswordCheckBlockSize, '\0');
        pf::u32 length = pf::u32(coded.size());
        if (EncryptWithPassword(reinterpret_cast<const pf::u8 *>(coded.constData()),
                reinterpret_cast<pf::u8 *>(cipher.data()), length, pf::u32(cipher.size()), key)
            != 0) {
            m_lastError = kCorrupted;
            return 0;
        }
        writeI32(file, pf::i32(text.size()));
        writeI32(file, pf::i32(length));
        file.Write(cipher.constData(), length);
        file.Close();
        return 1;
    } catch (const pf::UserException &) {
        m_lastError = kCancelled;
    } catch (const pf::Exception &e) {
        m_lastError = e.message();
    }
    return 0;
}

bool CLibraryFile::readHeader(CChecksumFile &file)
{
    QString name, version;
    if (!readText(file, &name) || name != QLatin1String(formatName))
        return false;
    if (!readText(file, &version))
        return false;
    const QStringList numbers = version.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (numbers.size() < 2)
        return false;
    bool ok1 = false, ok2 = false;
    const int major = numbers[0].toInt(&ok1);
    const int minor = numbers[1].toInt(&ok2);
    // The unsigned casts fold in the lower bound: -1 becomes 4294967295 and is refused along with
    // numbers above the limit. Versions 0 0 and 1 0 pass; 1 1 and 2 0 do not.
    if (!ok1 || !ok2 || pf::u32(major) > 1 || pf::u32(minor) > 0)
        return false;
    versionMajor = major;
    versionMinor = minor;
    pf::i32 prot = 0, b = 0, c = 0, p = 0, block = 0;
    if (!readText(file, &description) || !readText(file, &secondText) || !readI32(file, &prot)
        || !readI32(file, &b) || !readI32(file, &c) || !readI32(file, &p) || !readI32(file, &block)
        || block != blockLength)
        return false;
    reservedBlock.resize(blockLength);
    if (file.Read(reservedBlock.data(), blockLength) != pf::u32(blockLength))
        return false;
    protectedFlag = prot;
    books = b;
    chapters = c;
    pages = p;
    return true;
}

bool CLibraryFile::decipher(const QByteArray &data, const QString &key, QByteArray *plain) const
{
    // The plain side is smaller by the check block, and the floor of 0 keeps short data from
    // giving a negative size. length carries the cipher size in and the plain size out.
    QByteArray out(std::max<qsizetype>(data.size() - kPasswordCheckBlockSize, 0), '\0');
    pf::u32 length = pf::u32(data.size());
    if (DecryptWithPassword(reinterpret_cast<const pf::u8 *>(data.constData()),
            reinterpret_cast<pf::u8 *>(out.data()), length, key)
        != 0)
        return false;
    out.resize(length);
    *plain = out;
    return true;
}

int CLibraryFile::Load(const QString &path, CProgressSink *progress, bool headerOnly)
{
    m_lastError.clear();
    m_content.clear();
    CChecksumFile file;
    pf::FileException error(pf::FileException::none);
    if (!file.Open(path, pf::DiskFile::modeRead, &error)) {
        QString text = error.message();
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return fail(-4, text);
    }
    file.SetProgress(progress);
    try {
        // Damage is caught before any field is used. readHeader starts where the verification
        // leaves the position, so that has to be the beginning of the file.
        if (!file.VerifyFileChecksum())
            return fail(-2, kCorrupted);
        if (!readHeader(file))
            return fail(-5, kCorrupted);
        if (headerOnly)
            return 0;
        pf::i32 plainLength = 0, cipherLength = 0;
        if (!readI32(file, &plainLength) || !readI32(file, &cipherLength))
            return fail(-4, kCorrupted);
        const pf::u64 left = file.GetLength() - file.GetPosition();
        // A negative cipher length fails the first test, before the cast to unsigned could make it
        // huge. The plain limit is computed in 64 bits because the product can pass the 32-bit
        // range; a cipher length of 1000 allows at most 16000 plain bytes. The buffers below are
        // sized from these two numbers, so the test must stay ahead of them.
        if (cipherLength < pf::i32(kPasswordCheckBlockSize) || pf::u64(cipherLength) > left
            || plainLength <= 0 || pf::i64(plainLength) > pf::i64(cipherLength) * maxExpansion)
            return fail(-4, kCorrupted);
        QByteArray data(cipherLength, '\0');
        if (file.Read(data.data(), pf::u32(cipherLength)) != pf::u32(cipherLength))
            return fail(-4, kCorrupted);

        QByteArray coded;
        if (protectedFlag) {
            const QString prompt = QStringLiteral(
                "LIbrary file \"%1\" is password protected. You have to enter a password to open the file.")
                                       .arg(QFileInfo(path).fileName());
            QString tried = password;
            // A password already set is tried without asking. A wrong one is cleared after the
            // warning, so the next round asks, and rounds go on until one works or the user
            // cancels; a missing asker counts as a cancel. The password that worked is kept for
            // later loads and saves.
            for (;;) {
                if (tried.isEmpty()) {
                    if (!m_asker || !m_asker(prompt, &tried))
                        return fail(-9, kCancelled);
                }
                if (decipher(data, tried, &coded)) {
                    password = tried;
                    break;
                }
                if (m_prompts)
                    m_prompts->warning(
                        { .text = QStringLiteral("The password you entered is incorrect. Please "
                                                 "enter correct password to load the desktop !") });
                tried.clear();
            }
        } else if (!decipher(data, builtInKeyText(), &coded)) {
            return fail(-15, kCorrupted);
        }
        QByteArray plain;
        if (!expandContent(coded, plainLength, &plain))
            return fail(-15, kCorrupted);
        m_content = plain;
        return 0;
    } catch (const pf::UserException &) {
        return fail(-9, kCancelled);
    } catch (const pf::Exception &e) {
        return fail(-4, e.message());
    }
}

// A header-only load returns before the password is needed, so a protected file is summarised
// without a prompt. On failure description receives the error message and the counts are 0.
bool ReadLibraryFileInfo(const QString &path, QString *description, int *books, int *chapters, int *pages)
{
    CLibraryFile file;
    if (file.Load(path, nullptr, true) != 0) {
        *description = file.lastError();
        *books = *chapters = *pages = 0;
        return false;
    }
    *description = file.description;
    *books = file.books;
    *chapters = file.chapters;
    *pages = file.pages;
    return true;
}
