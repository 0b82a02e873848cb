#pragma once
// One hive kept in one REGEDIT4 file. Other processes use the same file, so
// the tree is read again whenever the file changed, and every change is a
// read-modify-write under an exclusive lock on a lock file beside it, which
// always compares the file's bytes with what it holds.
// Not thread-safe: the registry serialises calls.

#include "platform/fs/FileLock.h"
#include "platform/registry/FileReplace_p.h"
#include "platform/registry/RegNode_p.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace pf {

class Hive
{
public:
    Hive(const QString &folder, const QString &rootName);

    QString filePath() const { return m_path; }

    // The tree as the file holds it now. Messages for the user (a damaged or
    // unreadable file) are appended to *reports.
    const RegNode &current(QStringList *reports);

    // Applies change to a copy of the current tree and, when it reports a
    // change and no error, writes the copy and makes it current. Returns the
    // change's Win32 number or the one of the failed write (the file and the
    // current tree then stay as they were).
    using Change = std::function<u32(RegNode &root, bool *changed)>;
    u32 modify(const Change &change, QStringList *reports);

private:
    enum class Block { None, Unreadable, DamagedInPlace };

    void refresh(bool locked, QStringList *reports);
    void takeDamagedFile(
        const regfile::FileStamp &read, const QString &fault, u32 lockError, QStringList *reports);
    // The lock on the lock file beside the hive; a Win32 error number.
    u32 takeLock(fs::FileLock *lock) const;
    u32 setAside(QString *keptAs);
    void report(const QString &message, QStringList *reports);

    QString m_folder;
    QString m_rootName;
    QString m_path;
    QString m_lockPath;
    std::unique_ptr<RegNode> m_root;
    regfile::FileStamp m_stamp; // the file m_root was read from; not existing when none
    bool m_loaded = false;
    // The bytes m_root was read from or written as, while m_haveBytes. A stamp
    // taken within a file-time tick of the file's change may be shared by
    // a later version; until it is older, the bytes are compared too.
    QByteArray m_bytes;
    bool m_haveBytes = false;
    bool m_stampUnsure = false;
    // While the file on disk could not be read, or is damaged and could not
    // be set aside, writes fail instead of replacing it.
    Block m_block = Block::None;
    u32 m_blockError = 0;
    QString m_lastReport;
};

} // namespace pf
