#pragma once
// What an archive operation needs of its progress dialog: the window, the
// show delay, the lines and bars it fills, and the questions of the
// engine's monitor. Every call arrives on the UI thread (the monitor sends
// the worker's calls there); none of them pumps events. A sink may be the
// real dialog or, without widgets, a quiet stand-in.

#include <QDateTime>
#include <QString>

class QWidget;

// One replace or overwrite question (the confirm-replace dialog, 125).
struct ArchiveReplaceQuestion
{
    int mode = 1; // 1 a file on disk, 2 an entry of the archive
    bool readOnly = false;
    QString archiveName;
    int archiveType = 1;
    QString diskPath; // mode 1: the file that would be overwritten
    QString newEntryName; // mode 2: the entry that comes in
    bool hasExisting = false;
    qint64 existingSize = 0;
    QDateTime existingTime;
    qint64 newSize = 0;
    QDateTime newTime;
};

// One password question (the decrypt dialog, 127).
struct ArchivePasswordQuestion
{
    QString archiveName;
    QString fileName;
    bool firstTry = true;
    bool useForAll = true; // in: the preset choice; out: the user's
    QString password; // out
};

class IArchiveProgressSink
{
public:
    virtual ~IArchiveProgressSink() = default;

    // The window that owns the operation's boxes; may be null.
    virtual QWidget *GetDialog() = 0;
    // Stops the show delay and shows the dialog when hidden.
    virtual void ShowNow() = 0;
    virtual void KillShowTimer() = 0;
    virtual void StartShowTimer() = 0;
    virtual void SetTitle(const QString &title) = 0;
    // Lines (1010, 1013, 1014, 1015, 1033, 1041) and bars (1011, 1012).
    virtual void SetLine(int id, const QString &text) = 0;
    virtual void SetBar(int id, int percent) = 0;
    // The dialog's end code (1202 Yes, 1203 Yes to All, 1204 No to All,
    // 1205 No, 2 Cancel).
    virtual int AskReplace(const ArchiveReplaceQuestion &question) = 0;
    // IDOK, IDCANCEL, 1031 Skip or 1032 Skip All.
    virtual int AskPassword(ArchivePasswordQuestion &question) = 0;
};
