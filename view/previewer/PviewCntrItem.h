#pragma once
// Office documents turned into PDF for the document viewer by the converter
// found on PATH at run time (LibreOffice's soffice, run headless with a
// profile of the viewer's own, so a running office is not disturbed). One
// conversion runs as a child process, watched from the UI thread's event
// loop: it ends by itself, at its time limit, or on cancel; the process and
// everything it started are stopped then.
//
// Errors: a missing converter, a file type none of its installed parts read,
// a failed or timed-out conversion come back as finished(false, reason).
// Threading: the UI thread (the object's thread) only.

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace doc_convert {

// The converter program on PATH; empty when there is none.
QString converterProgram();
// Whether the converter on PATH has the part that reads files of this
// type (by extension, any case): word processor, spreadsheet or
// presentation.
bool canConvert(const QString &path);

} // namespace doc_convert

// The document viewer's item: one document, converted, and the PDF it
// became, which lives as long as the item.
class CPviewCntrItem : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultTimeLimitMs = 120000;

    // `profileDir`: where the converter keeps its settings between runs.
    CPviewCntrItem(const QString &source, const QString &profileDir, QObject *parent = nullptr);
    ~CPviewCntrItem() override;

    // False when the converter cannot be started (finished follows anyway).
    bool Start(int timeLimitMs = kDefaultTimeLimitMs);
    void Cancel();
    bool IsRunning() const;
    QString Source() const { return m_source; }
    // The PDF once finished(true): it lives as long as this object.
    QString PdfPath() const { return m_pdf; }

signals:
    void finished(bool ok, const QString &reason);

private:
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void stopProcess();
    void finish(bool ok, const QString &reason);

    QString m_source;
    QString m_profileDir;
    QTemporaryDir m_out;
    QString m_pdf;
    std::unique_ptr<QProcess> m_process;
    QTimer m_deadline;
    bool m_done = false;
};
