/*
 * Converts one office document to PDF by running soffice as a child process. Start launches it and
 * arms a deadline; the process ending, the deadline or Cancel then leads to finish(), which emits
 * the finished signal once. m_done is the shared guard: whoever reports first sets it, and later
 * reports are ignored. The output lies in a temporary directory owned by the item, so the PDF
 * disappears with it.
 */
#include "view/previewer/PviewCntrItem.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <csignal>
#include <unistd.h>

namespace {

struct TypePart
{
    const char *extension;
    const char *part; // the converter's library that reads the type
};

// The word processor, spreadsheet and presentation parts of LibreOffice.
constexpr TypePart kTypes[] = { { "doc", "libswlo.so" }, { "docx", "libswlo.so" }, { "odt", "libswlo.so" },
    { "rtf", "libswlo.so" }, { "wpd", "libswlo.so" }, { "xls", "libsclo.so" }, { "xlsx", "libsclo.so" },
    { "ods", "libsclo.so" }, { "ppt", "libsdlo.so" }, { "pptx", "libsdlo.so" }, { "pps", "libsdlo.so" },
    { "odp", "libsdlo.so" } };

const char *partFor(const QString &path)
{
    // Only the last suffix counts, in lower case: "plan.v2.DOCX" is looked up as "docx".
    const QString ext = QFileInfo(path).suffix().toLower();
    for (const TypePart &t : kTypes) {
        if (ext == QLatin1String(t.extension))
            return t.part;
    }
    return nullptr;
}

} // namespace

namespace doc_convert {

QString converterProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

bool canConvert(const QString &path)
{
    const char *part = partFor(path);
    if (!part)
        return false;
    const QString program = converterProgram();
    if (program.isEmpty())
        return false;
    // The parts lie beside the real program; a layout without any of them
    // is not one we know, and the converter is trusted to read the type.
    const QDir dir = QFileInfo(QFileInfo(program).canonicalFilePath()).absoluteDir();
    // With the links resolved, a docx needs libswlo.so in that directory. If it is missing but
    // libsclo.so is there, the layout is known and the answer is false.
    if (dir.exists(QLatin1String(part)))
        return true;
    for (const TypePart &t : kTypes) {
        if (dir.exists(QLatin1String(t.part)))
            return false;
    }
    return true;
}

} // namespace doc_convert

CPviewCntrItem::CPviewCntrItem(const QString &source, const QString &profileDir, QObject *parent)
    : QObject(parent)
    , m_source(QFileInfo(source).absoluteFilePath())
    , m_profileDir(profileDir)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        stopProcess();
        finish(false, tr("The document took too long to convert."));
    });
}

CPviewCntrItem::~CPviewCntrItem()
{
    // Set before the stop, because waiting for the process can deliver its finished signal;
    // onFinished then returns early and nothing is emitted from a dying object.
    m_done = true;
    stopProcess();
}

bool CPviewCntrItem::Start(int timeLimitMs)
{
    const QString program = doc_convert::converterProgram();
    if (program.isEmpty() || !m_out.isValid()) {
        // Reported from the event loop and not from inside Start, so the caller has its return
        // value before the signal arrives.
        QTimer::singleShot(0, this, [this] { finish(false, tr("No document converter is installed.")); });
        return false;
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(program);
    // The source is one argument, absolute, so no name reads as an option.
    m_process->setArguments({ QStringLiteral("-env:UserInstallation=")
            + QUrl::fromLocalFile(m_profileDir).toString(QUrl::FullyEncoded),
        QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
        QStringLiteral("pdf"), QStringLiteral("--outdir"), m_out.path(), m_source });
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // With no input to read, the converter cannot hang waiting for an answer.
    m_process->setStandardInputFile(QProcess::nullDevice());
    // A group of its own, so a stop reaches the helpers it starts too.
    m_process->setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(m_process.get(), &QProcess::finished, this, &CPviewCntrItem::onFinished);
    connect(m_process.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Other errors are left to onFinished, since a process that did start, even one that
        // crashes, also ends with the finished signal.
        if (error == QProcess::FailedToStart)
            finish(false, tr("The document converter could not be started."));
    });
    m_process->start();
    m_deadline.start(timeLimitMs);
    return true;
}

void CPviewCntrItem::Cancel()
{
    if (m_done)
        return;
    stopProcess();
    finish(false, tr("The conversion was cancelled."));
}

bool CPviewCntrItem::IsRunning() const
{
    // Means that no outcome has been reported yet, so it is true before Start as well.
    return !m_done;
}

void CPviewCntrItem::onFinished(int exitCode, QProcess::ExitStatus status)
{
    m_deadline.stop();
    if (m_done)
        return;
    // The converter names its output after the source without the last suffix: "report.v2.docx"
    // becomes "report.v2.pdf".
    const QString pdf
        = QDir(m_out.path()).filePath(QFileInfo(m_source).completeBaseName() + QStringLiteral(".pdf"));
    // A zero exit code alone is not taken as success; a missing PDF has size 0 and counts as a
    // failure.
    if (status == QProcess::NormalExit && exitCode == 0 && QFileInfo(pdf).size() > 0) {
        m_pdf = pdf;
        finish(true, QString());
        return;
    }
    finish(false, tr("The document could not be converted."));
}

void CPviewCntrItem::stopProcess()
{
    m_deadline.stop();
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    const qint64 pid = m_process->processId();
    // A negative id addresses the whole process group. The test for a positive pid matters,
    // because kill with 0 would signal the caller's own group.
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    m_process->kill();
    // Blocks the calling thread for up to two seconds while the killed process is collected.
    m_process->waitForFinished(2000);
}

void CPviewCntrItem::finish(bool ok, const QString &reason)
{
    if (m_done)
        return;
    // Set before the signal goes out, so a slot that calls Cancel or IsRunning already sees the
    // conversion as over.
    m_done = true;
    m_deadline.stop();
    emit finished(ok, reason);
}
