#pragma once
// Deleting items from a ZIP archive: the engine rebuilds the archive
// without them, the open content model loses them, and the change notice
// follows. The routine of the delete progress dialog.

#include "archive/shell/ArchiveOperation.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class ALEntryList;

class CDeleteOperation final : public CArchiveOperation
{
public:
    explicit CDeleteOperation(IArchiveUi &ui);
    ~CDeleteOperation() override;

    // The items by their paths inside the archive (folders end with "/" or
    // not; a folder goes with everything below it). 0 when refused.
    int SetupDeleteByPaths(const QString &archivePath, const QList<QByteArray> &items);
    // The marked entries of a list (name-only 0 also compares time, date
    // and size). 0 when refused.
    int SetupDeleteByEntries(const QString &archivePath, ALEntryList &list, int nameOnly);

    void Prepare() override;
    void OnArchiveOperation(int code, ALArchive *archive, ALEntry *entry) override;
    int jobResult() const { return m_result; }

protected:
    int Routine() override;

private:
    QString m_archivePath;
    std::unique_ptr<ALEntryList> m_request;
    int m_count = 0;
    int m_nameOnly = 1;
    int m_processed = 0;
    int m_result = -1100;
};
