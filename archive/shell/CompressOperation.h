#pragma once
// Every operation that writes a ZIP archive: adding files from the disk
// (new or existing archive, self-extracting, multi-volume), copying or
// moving items from one archive into another or within one, converting an
// archive to a self-extracting or multi-volume one, renaming an item and
// making an empty folder. The routine of the compress progress dialog.

#include "archive/shell/ArchiveOperation.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class CCompressOperation final : public CArchiveOperation
{
public:
    enum SourceMode { DiskFiles = 1, ArchiveItems = 2 };

    explicit CCompressOperation(IArchiveUi &ui);
    ~CCompressOperation() override;

    // Each answers 1 when accepted, 0 when refused. Sources of mode 2: the
    // archive path first, then the item paths inside it (folders end
    // with "/").
    int SetupAdd(int sourceMode, const QList<QByteArray> &sources, const QByteArray &folderInArchive,
        const QString &archivePath, const QString &password, bool move);
    int SetupCompress(int sourceMode, const QList<QByteArray> &sources, const QString &targetDirectory,
        const QString &archivePath, unsigned flags, const QString &password, int method, bool fullPath,
        bool move, bool multiVolume, long volumeSize, bool selfExtracting, const QString &comment,
        bool askOnExisting);
    int SetupConvert(const QString &archivePath, const QString &targetPath, bool move, bool multiVolume,
        bool selfExtracting, long volumeSize, const QString &comment);
    int SetupNewFolder(const QByteArray &folderName, const QByteArray &folderInArchive,
        const QString &archivePath, const QDateTime &time);
    int SetupRename(const QByteArray &oldName, const QByteArray &newName, const QString &archivePath);

    void Prepare() override;
    void OnArchiveOperation(int code, ALArchive *archive, ALEntry *entry) override;
    void OnProgress(long position, ALStorage &storage) override;

    int jobResult() const { return m_result; }
    // The archive written (after extension and folder were settled).
    const QString &archiveFile() const { return m_archiveFile; }

protected:
    int Routine() override;

private:
    int AddRoutine();
    int ConvertRoutine();
    int NewFolderRoutine();
    int RenameRoutine();
    void ShowCounts();

    enum Mode { Add, Convert, Rename, NewFolder };
    Mode m_mode = Add;
    int m_sourceMode = 0;
    QList<QByteArray> m_sources;
    QString m_targetDirectory;
    QString m_archivePath;
    QString m_archiveFile;
    QString m_password;
    QByteArray m_folderInArchive;
    bool m_fullPath = false;
    bool m_move = false;
    int m_method = 0;
    bool m_selfExtracting = false;
    bool m_multiVolume = false;
    long m_volumeSize = 0;
    int m_action = 1;
    int m_confirm = 1;
    bool m_askOnExisting = true;
    QString m_comment;
    QByteArray m_oldName;
    QByteArray m_newName;
    QDateTime m_time;
    QString m_baseFolder;
    int m_total = 0;
    int m_remaining = 0;
    bool m_proceedForm = false;
    int m_lastCode = -1;
    int m_result = -1100;
};
