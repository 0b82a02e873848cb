/*
 * Shows the progress of one archive operation and carries the user's answers and cancel requests
 * back to it. Run makes the dialog the operation's sink, lets the operation prepare, starts the
 * show timer and then runs the job, which reports through SetLine and SetBar and asks through
 * AskReplace and AskPassword. The pointer m_operation is set only while the job may still be told
 * to stop; Run clears it before deleting the dialog. If the owner destroys the dialog first, the
 * destructor cancels the job and detaches the sink.
 */
#include "archive/shell/ui/ArchiveProgressDialog.h"

#include "archive/shell/ArchiveOperation.h"
#include "archive/shell/ui/DecryptPasswordDialog.h"
#include "archive/shell/ui/Dlg_ConfirmReplace.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrArchive.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using pf::loadString;

namespace {

// In milliseconds and shared by all progress dialogs; it is read at each timer start, so a change
// does not affect a timer already running.
int g_showDelay = 2000;

// The kit's text line: one line, shortened in the middle or at the end.
class ElidedLine final : public QLabel
{
public:
    ElidedLine(QWidget *parent, Qt::TextElideMode mode)
        : QLabel(parent)
        , m_mode(mode)
    {
        setMinimumWidth(320);
        // Plain text keeps QLabel from reading a file name with angle brackets as markup.
        setTextFormat(Qt::PlainText);
    }
    // Independent of the text, so a long path does not raise the dialog's minimum width.
    QSize minimumSizeHint() const override { return { 320, fontMetrics().height() + 2 }; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The text is shortened at each paint for the current width; text() keeps the full string,
        // and a wider window shows more of it.
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(
            rect(), Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), m_mode, width()));
    }

private:
    Qt::TextElideMode m_mode;
};

// The operation's animation: pages flying from a folder into an archive
// (compressing) or out of it (extracting), played in a loop.
class OperationAnimation final : public QWidget
{
public:
    OperationAnimation(QWidget *parent, bool extracting)
        : QWidget(parent)
        , m_extracting(extracting)
    {
        setObjectName(QStringLiteral("1008"));
        setFixedSize(272, 48);
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            // 24 frames of 60 ms make a loop of 1.44 s.
            m_frame = (m_frame + 1) % 24;
            update();
        });
        timer->start(60);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF folder(8, 12, 44, 30);
        const QRectF archive(width() - 52, 10, 40, 34);
        p.setPen(QColor(0x8a, 0x6d, 0x1c));
        p.setBrush(QColor(0xf2, 0xc9, 0x4c));
        p.drawRoundedRect(folder, 3, 3);
        p.setPen(QColor(0x35, 0x4a, 0x7a));
        p.setBrush(QColor(0x9c, 0xb4, 0xe0));
        p.drawRoundedRect(archive, 3, 3);
        p.drawLine(
            QPointF(archive.center().x(), archive.top()), QPointF(archive.center().x(), archive.bottom()));
        const qreal from = folder.right();
        // The page is 12 wide, so it stops 2 short of the archive. With a width of 272 its left
        // edge travels from 52 to 206.
        const qreal to = archive.left() - 14;
        // Frames run from 0 to 23, so dividing by 23 reaches both 0 and 1. Extraction plays the
        // same path backwards.
        qreal t = m_frame / 23.0;
        if (m_extracting)
            t = 1.0 - t;
        const qreal x = from + (to - from) * t;
        // An arc: y is 22 at both ends and 12 halfway.
        const qreal y = 22 - 10 * std::sin(t * 3.14159);
        p.setPen(Qt::darkGray);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(x, y, 12, 15));
        p.drawLine(QPointF(x + 3, y + 5), QPointF(x + 9, y + 5));
        p.drawLine(QPointF(x + 3, y + 9), QPointF(x + 9, y + 9));
    }

private:
    bool m_extracting;
    int m_frame = 0;
};

} // namespace

CArchiveProgressDialog::CArchiveProgressDialog(QWidget *owner, CArchiveOperation &operation, bool modeless)
    : QDialog(owner)
    , m_operation(&operation)
    , m_showTimer(new QTimer(this))
{
    const bool del = operation.kind() == CArchiveOperation::Kind::Delete;
    setObjectName(del ? QStringLiteral("133") : QStringLiteral("222"));
    setWindowTitle(loadString(del ? IDS_DELETE_PROGRESS_TITLE : IDS_PROGRESS_TITLE));
    setWindowModality(modeless ? Qt::NonModal : Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    // Everything but compressing, deletion included, plays the outward animation.
    layout->addWidget(new OperationAnimation(this, operation.kind() != CArchiveOperation::Kind::Compress), 0,
        Qt::AlignHCenter);
    // Each line is entered in m_lines under its id, the only way SetLine finds it; bar does the
    // same for m_bars.
    auto line = [&](int id, Qt::TextElideMode mode) {
        auto *l = new ElidedLine(this, mode);
        l->setObjectName(QString::number(id));
        layout->addWidget(l);
        m_lines[id] = l;
    };
    auto bar = [&](int id) {
        auto *b = new QProgressBar(this);
        b->setObjectName(QString::number(id));
        b->setRange(0, 100);
        b->setValue(0);
        b->setTextVisible(false);
        layout->addWidget(b);
        m_bars[id] = b;
    };
    if (del) {
        line(1033, Qt::ElideMiddle);
        line(1041, Qt::ElideMiddle);
    } else {
        line(1014, Qt::ElideMiddle);
        line(1010, Qt::ElideRight);
        line(1015, Qt::ElideMiddle);
    }
    bar(1011);
    bar(1012);
    auto *bottom = new QHBoxLayout();
    auto *counts = new QLabel(this);
    counts->setObjectName(QStringLiteral("1013"));
    // A plain label, but in the same map, so the counts are also set through SetLine.
    m_lines[1013] = counts;
    bottom->addWidget(counts, 1);
    m_cancel = new QPushButton(loadString(IDS_BUTTON_CANCEL_AMP), this);
    m_cancel->setObjectName(QStringLiteral("2"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });
    bottom->addWidget(m_cancel);
    layout->addLayout(bottom);
    m_showTimer->setSingleShot(true);
    connect(m_showTimer, &QTimer::timeout, this, [this, del] {
        show();
        if (del)
            m_cancel->setFocus();
    });
}

CArchiveProgressDialog::~CArchiveProgressDialog()
{
    // Gone with its owner during a job: the job stops and nothing reaches
    // this window any more.
    if (m_operation) {
        // Still set only when the dialog dies before Run has cleared it.
        m_operation->Cancel();
        m_operation->SetSink(nullptr);
    }
}

int CArchiveProgressDialog::Run(QWidget *owner, CArchiveOperation &operation, bool modeless)
{
    auto *dialog = new CArchiveProgressDialog(owner, operation, modeless);
    // The dialog can be deleted with its owner while the operation runs; the guard is then null
    // and the dialog must not be touched.
    QPointer<CArchiveProgressDialog> guard(dialog);
    // The sink is in place before Prepare, so that the first lines have somewhere to go.
    operation.SetSink(dialog);
    operation.Prepare();
    dialog->StartShowTimer();
    const int rc = operation.Run();
    if (guard) {
        // Cleared before the delete, otherwise the destructor would cancel an operation that has
        // already ended.
        dialog->m_operation = nullptr;
        operation.SetSink(nullptr);
        delete dialog;
    }
    return rc;
}

void CArchiveProgressDialog::setShowDelay(int ms)
{
    g_showDelay = ms;
}

void CArchiveProgressDialog::ShowNow()
{
    // Stopped first, or the pending timeout would call show() again later and, for a deletion,
    // move the focus to Cancel.
    KillShowTimer();
    if (!isVisible())
        show();
}

void CArchiveProgressDialog::KillShowTimer()
{
    m_showTimer->stop();
}

void CArchiveProgressDialog::StartShowTimer()
{
    // Starting a running timer begins the full delay again.
    m_showTimer->start(g_showDelay);
}

void CArchiveProgressDialog::SetTitle(const QString &title)
{
    setWindowTitle(title);
}

void CArchiveProgressDialog::SetLine(int id, const QString &text)
{
    // Ids the template lacks are ignored: the delete dialog has 1033 but no 1014, and a text for
    // 1014 simply goes nowhere.
    const auto it = m_lines.find(id);
    if (it != m_lines.end())
        it->second->setText(text);
}

void CArchiveProgressDialog::SetBar(int id, int percent)
{
    const auto it = m_bars.find(id);
    if (it != m_bars.end())
        it->second->setValue(percent);
}

int CArchiveProgressDialog::AskReplace(const ArchiveReplaceQuestion &question)
{
    CDlg_ConfirmReplace dialog(this, question);
    const int rc = pf::ui::execModal(&dialog);
    // Only Qt's Rejected is translated; other results are passed on as the dialog gave them.
    return rc == QDialog::Rejected ? pf::ui::IDCANCEL : rc;
}

int CArchiveProgressDialog::AskPassword(ArchivePasswordQuestion &question)
{
    CDecryptPasswordDialog dialog(this);
    dialog.archive = question.archiveName;
    dialog.file = question.fileName;
    dialog.firstTry = question.firstTry;
    dialog.choice = question.useForAll ? 1 : 0;
    dialog.prepare();
    const int rc = pf::ui::execModal(&dialog);
    // The answers are copied back even after a cancel, so the caller must look at the result
    // first.
    question.password = dialog.password;
    question.useForAll = dialog.choice == 1;
    switch (rc) {
    case QDialog::Accepted:
        return pf::ui::IDOK;
    case QDialog::Rejected:
        return pf::ui::IDCANCEL;
    default:
        return rc;
    }
}

void CArchiveProgressDialog::reject()
{
    // Escape stops the operation; the dialog goes when it has ended.
    cancel();
}

void CArchiveProgressDialog::closeEvent(QCloseEvent *event)
{
    cancel();
    // An accepted close would hide the dialog while the job is still stopping.
    event->ignore();
}

void CArchiveProgressDialog::cancel()
{
    if (m_operation)
        m_operation->Cancel();
}
