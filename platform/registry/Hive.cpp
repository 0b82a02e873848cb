#include "platform/registry/Hive_p.h"

#include "platform/core/HResult.h"
#include "platform/core/SystemError.h"
#include "platform/registry/RegFile_p.h"
#include "platform/registry/RegistryLogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace pf {

namespace {

constexpr int kMaxSetAsideNames = 1000;

std::unique_ptr<RegNode> emptyTree(const QString &rootName)
{
    auto root = std::make_unique<RegNode>();
    root->name = rootName;
    return root;
}

QString errorText(u32 code)
{
    const QString text = systemErrorText(code).trimmed();
    return text.isEmpty() ? QStringLiteral("error %1").arg(code) : text;
}

} // namespace

Hive::Hive(const QString &folder, const QString &rootName)
    : m_folder(folder)
    , m_rootName(rootName)
    , m_path(folder + QLatin1Char('/') + rootName + QLatin1String(".reg"))
    , m_lockPath(m_path + QLatin1String(".lock"))
    , m_root(emptyTree(rootName))
{
}

const RegNode &Hive::current(QStringList *reports)
{
    refresh(false, reports);
    return *m_root;
}

void Hive::report(const QString &message, QStringList *reports)
{
    qCWarning(lcRegistry).noquote() << message;
    if (message != m_lastReport) {
        m_lastReport = message;
        reports->append(message);
    }
}

void Hive::refresh(bool locked, QStringList *reports)
{
    // A file replaced between the look and the read is simply read again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const regfile::FileStamp now = regfile::stampOfPath(m_path);
        if (m_loaded && now == m_stamp && !(now.exists && (locked || m_stampUnsure)))
            return;
        if (!now.exists) {
            m_root = emptyTree(m_rootName);
            m_stamp = now;
            m_loaded = true;
            m_haveBytes = false;
            m_block = Block::None;
            m_lastReport.clear();
            return;
        }
        QByteArray bytes;
        regfile::FileStamp read;
        const u32 err = regfile::readFile(m_path, &bytes, &read);
        if (err == win32::ERROR_FILE_NOT_FOUND)
            continue;
        if (err != win32::ERROR_SUCCESS) {
            m_root = emptyTree(m_rootName);
            m_stamp = now;
            m_stampUnsure = false;
            m_loaded = true;
            m_haveBytes = false;
            m_block = Block::Unreadable;
            m_blockError = err;
            report(QStringLiteral("The settings file \"%1\" cannot be read (%2). Its settings are not used, "
                                  "and none are saved there until it can be read.")
                       .arg(m_path, errorText(err)),
                reports);
            return;
        }
        if (m_loaded && m_haveBytes && bytes == m_bytes) {
            m_stamp = read;
            m_stampUnsure = read.isRecent();
            return;
        }
        RegFileError fault;
        if (auto parsed = parseRegFile(bytes, m_rootName, &fault)) {
            m_root = std::move(parsed);
            m_stamp = read;
            m_stampUnsure = read.isRecent();
            m_bytes = bytes;
            m_haveBytes = true;
            m_loaded = true;
            m_block = Block::None;
            m_lastReport.clear();
            return;
        }
        const QString faultText = QStringLiteral("line %1: %2").arg(fault.line).arg(fault.reason);
        if (locked) {
            takeDamagedFile(read, faultText, 0, reports);
            return;
        }
        // Setting the file aside must not race with a writer that has just
        // replaced it with a good one.
        fs::FileLock lock;
        const u32 lockError = takeLock(&lock);
        if (lockError == 0 && regfile::stampOfPath(m_path) != read)
            continue;
        takeDamagedFile(read, faultText, lockError, reports);
        return;
    }
    qCWarning(lcRegistry).noquote() << "the settings file" << m_path
                                    << "kept changing while read; using what was read before";
}

void Hive::takeDamagedFile(
    const regfile::FileStamp &read, const QString &fault, u32 lockError, QStringList *reports)
{
    m_root = emptyTree(m_rootName);
    m_loaded = true;
    m_haveBytes = false;
    QString keptAs;
    const u32 err = lockError ? lockError : setAside(&keptAs);
    if (err == win32::ERROR_SUCCESS) {
        m_stamp = {};
        m_block = Block::None;
        report(QStringLiteral("The settings file \"%1\" is damaged (%2). It was kept as \"%3\"; "
                              "the settings it held are not used.")
                   .arg(m_path, fault, keptAs),
            reports);
        return;
    }
    m_stamp = read;
    m_stampUnsure = read.isRecent();
    m_block = Block::DamagedInPlace;
    m_blockError = err;
    report(
        QStringLiteral("The settings file \"%1\" is damaged (%2) and could not be set aside (%3). "
                       "Its settings are not used, and none are saved there until it is repaired or removed.")
            .arg(m_path, fault, errorText(err)),
        reports);
}

u32 Hive::takeLock(fs::FileLock *lock) const
{
    // Waits for the other writer: it holds the lock only while it writes.
    return win32FromErrno(
        lock->lock(m_lockPath, fs::FileLock::Access::ReadOnly, fs::FileLock::Missing::Create));
}

u32 Hive::setAside(QString *keptAs)
{
    QString name = m_path + QLatin1String(".damaged");
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n) {
        if (n > kMaxSetAsideNames)
            return win32::ERROR_FILE_EXISTS;
        name = m_path + QStringLiteral(".damaged-%1").arg(n);
    }
    if (std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(name).constData()) != 0)
        return win32FromErrno(errno);
    *keptAs = name;
    return win32::ERROR_SUCCESS;
}

u32 Hive::modify(const Change &change, QStringList *reports)
{
    if (!QFileInfo(m_folder).isDir()) {
        errno = 0;
        if (!QDir().mkpath(m_folder))
            return errno ? win32FromErrno(errno) : win32::ERROR_PATH_NOT_FOUND;
        ::chmod(QFile::encodeName(m_folder).constData(), 0700); // settings are the user's own
    }
    fs::FileLock lock;
    if (const u32 lockError = takeLock(&lock))
        return lockError;
    if (m_block == Block::Unreadable)
        m_loaded = false; // perhaps readable by now
    refresh(true, reports);
    if (m_block == Block::DamagedInPlace) {
        QString keptAs;
        const u32 err = setAside(&keptAs);
        if (err != win32::ERROR_SUCCESS)
            return m_blockError = err;
        qCInfo(lcRegistry).noquote() << "the damaged settings file" << m_path << "was kept as" << keptAs;
        m_block = Block::None;
        m_stamp = {};
    }
    if (m_block != Block::None)
        return m_blockError;

    std::unique_ptr<RegNode> copy = m_root->clone();
    bool changed = false;
    const u32 result = change(*copy, &changed);
    if (result != win32::ERROR_SUCCESS || !changed)
        return result;
    QByteArray bytes = writeRegFile(*copy, m_rootName);
    fs::ReplaceOptions options;
    options.mode = 0600; // settings are the user's own, whatever the file had
    options.keepExistingMode = false;
    const u32 written = regfile::replaceFile(m_path, bytes, options);
    if (written != win32::ERROR_SUCCESS) {
        qCWarning(lcRegistry).noquote()
            << "could not save the settings file" << m_path << ":" << errorText(written);
        return written;
    }
    m_root = std::move(copy);
    m_bytes = std::move(bytes);
    m_haveBytes = true;
    m_stamp = regfile::stampOfPath(m_path);
    m_stampUnsure = true;
    m_lastReport.clear();
    return win32::ERROR_SUCCESS;
}

} // namespace pf
