#pragma once
// The "Archive" page of an archive file's properties: what the archive
// holds and its sizes, counted by a worker while the page is shown, and its
// comment, which only a writable ZIP archive lets the user change. OK and
// Apply save a changed comment; a comment that could not be saved stays
// changed so that Apply can try again. Closing the page stops the worker
// after the entry in hand.

#include "archive/shell/ui/ArchivePage.h"
#include "platform/core/Types.h"

#include <memory>

class CArchivePropertiesReader;
class QLabel;
class QPlainTextEdit;
class QToolButton;

class CPP_ArchiveProperties : public CArchivePage
{
public:
    CPP_ArchiveProperties();
    ~CPP_ArchiveProperties() override;

    QString m_strFileName;
    QString m_strArchivePath;
    pf::u64 m_nTotalSize = 0;
    int m_nFolders = 0;
    int m_nFiles = 0;
    int m_nItems = 0;
    QString m_strComment;
    QString m_strSavedComment;
    bool m_bModified = false;
    bool m_bReadOnly = true;

    void OnInitDialog() override;
    bool OnApply(bool closing) override;

    // The tool bar's commands (buttons and keys).
    void LoadFromFile(const QString &path);
    void Clear();
    void Restore();

    bool workerRunning() const;
    CArchivePropertiesReader *reader() const { return m_reader.get(); }
    // The texts 5004, 5005 and 5006 show.
    QString itemsText() const;
    QString totalText() const;
    QString archiveSizeText() const;

    // "%s (%s bytes)" of a size, or "%s (%s KB)" from 4 GiB on.
    static QString SizeWithBytes(pf::u64 size);

private:
    void onWorker(int what);
    void updateToolBar();
    void showCounts();

    std::unique_ptr<CArchivePropertiesReader> m_reader;
    QLabel *m_items = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_size = nullptr;
    QPlainTextEdit *m_edit = nullptr;
    QToolButton *m_load = nullptr;
    QToolButton *m_clear = nullptr;
    QToolButton *m_restore = nullptr;
    bool m_writing = false;
};
