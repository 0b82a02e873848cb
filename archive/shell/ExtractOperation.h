#pragma once
// Extracting items (or everything) of an archive of any readable type into
// a folder, and with move deleting afterwards exactly the entries that the
// extraction wrote (a member passed over by a No or a missing password
// stays in the archive). The routine of the extract progress dialog.

#include "archive/shell/ArchiveOperation.h"

#include <QByteArray>
#include <QList>
#include <QString>

class CExtractOperation final : public CArchiveOperation
{
public:
    explicit CExtractOperation(IArchiveUi &ui);
    ~CExtractOperation() override;

    // 0 when the archive path is empty or the items are given but empty;
    // no items (`all`) extracts everything.
    int SetupExtract(const QString &archivePath, const QList<QByteArray> *items, const QString &password,
        int folders, const QByteArray &innerFolder, const QString &destination, bool move);

    void Prepare() override;
    void OnArchiveOperation(int code, ALArchive *archive, ALEntry *entry) override;

    // The names the extraction wrote (for the move and for tests).
    const QList<QByteArray> &extracted() const { return m_extracted; }
    int jobResult() const { return m_result; }

protected:
    int Routine() override;

private:
    QString m_archivePath;
    bool m_all = true;
    QList<QByteArray> m_items;
    int m_folders = 1;
    QString m_destination;
    QString m_password;
    QByteArray m_innerFolder;
    bool m_move = false;
    QString m_destinationInUse;
    int m_processed = 0;
    int m_result = -1100;
    bool m_wholeJobOnProgress = false;
    QList<QByteArray> m_extracted;
    ALEntry *m_current = nullptr;

    void OnProgress(long position, ALStorage &storage) override;
};
