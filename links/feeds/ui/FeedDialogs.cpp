/*
 * Shows the progress of a download, asks for a user name and password, and asks whether an
 * incoming headline may replace an existing one. A download runs on a worker thread while a local
 * event loop keeps the GUI thread alive; the worker's reports are posted to that thread, where the
 * widgets are changed. The two question dialogs end with their own button codes, and their DoModal
 * methods turn unexpected results into a cancel. CFeedDialogs builds each dialog on the stack for
 * one question or one transfer, and moves a sign-in asked for by a worker over to the GUI thread.
 */
#include "links/feeds/ui/FeedDialogs.h"

#include "links/core/LinkPaths.h"
#include "links/core/LinkText.h"
#include "links/feeds/FeedPrompts.h"
#include "links/feeds/RSS_Feed.h"

#include "desktop/controls/password/CtrlPasswordEdit.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "strings/VrLink.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace {

QString text(int id, const QStringList &values = {})
{
    return links::fillFields(links::linkString(id), values);
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// The headline state images: an envelope, open when read, with a red mark
// when important; index 2 (unread) is drawn bold.
QPixmap stateImage(int index)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // These tests must agree with the numbers CConfirmHeadlineReplaceDlg::StateImage gives: 1
    // read, 2 neither, 4 important, 5 both.
    const bool read = index == 1 || index == 5;
    const bool important = index == 4 || index == 5;
    p.setPen(QPen(read ? QColor(128, 128, 128) : QColor(0, 0, 128), read ? 1 : 2));
    p.setBrush(read ? QColor(240, 240, 240) : QColor(255, 255, 210));
    p.drawRect(1, 4, 13, 10);
    // The body's top edge lies at y = 4. A fold point at 1 rises above it as an open flap, and one
    // at 10 hangs down across the body as a closed one.
    const int fold = read ? 1 : 10;
    p.drawLine(1, 4, 8, fold);
    p.drawLine(8, fold, 14, 4);
    if (important) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 0, 0));
        p.drawEllipse(9, 8, 6, 6);
    }
    return pm;
}

} // namespace

QString FormatTransferSize(qint64 bytes)
{
    // Both limits are the last value of the smaller unit: 1023 stays in bytes, 1536 gives 1.5 in
    // KB, 1048575 still gives 1024.0 in KB, and 1048576 gives 1.00 in MB.
    if (bytes <= 1023)
        return text(IDS_DL_BYTES, { QString::number(bytes) });
    if (bytes <= 1048575)
        return text(IDS_DL_KB, { fixed(double(bytes) / 1024.0, 1) });
    return text(IDS_DL_MB, { fixed(double(bytes) / 1048576.0, 2) });
}

QString FormatTransferRate(double bytesPerMs)
{
    // One byte per millisecond is a thousand bytes per second, so the number serves as KB per
    // second unchanged: 12.4 is shown as 12, and 2.5 as 2.50.
    if (bytesPerMs >= 10)
        return text(IDS_DL_KB_SEC, { fixed(bytesPerMs, 0) });
    if (bytesPerMs >= 1)
        return text(IDS_DL_KB_SEC, { fixed(bytesPerMs, 2) });
    // The field in this string is looked for as the literal %0.0f, so it is replaced directly and
    // not through fillFields.
    return links::linkString(IDS_DL_BYTES_SEC).replace(QLatin1String("%0.0f"), fixed(bytesPerMs * 1024.0, 0));
}

QString FormatTimeLeft(qint64 seconds)
{
    // Whole minutes drop the seconds part, and there is no unit above minutes: 45 gives seconds
    // only, 120 gives 2 minutes, 7325 gives 122 minutes and 5 seconds.
    if (seconds <= 59)
        return text(IDS_DL_SEC, { QString::number(seconds) });
    if (seconds % 60 == 0)
        return text(IDS_DL_MIN, { QString::number(seconds / 60) });
    return text(IDS_DL_MIN_SEC, { QString::number(seconds / 60), QString::number(seconds % 60) });
}

// ------------------------------------------------------------ progress 3050

CHTTPDownloadDlg::CHTTPDownloadDlg(CHTTPDownload &download, QWidget *parent)
    : QDialog(parent)
    , m_download(download)
{
    pf::ui::setControlId(this, 3050);
    setWindowTitle(QStringLiteral("Download Progress"));
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    m_animation = new QProgressBar(this);
    pf::ui::setControlId(m_animation, IDC_ANIMATION);
    m_animation->setRange(0, 0); // busy while connected
    m_animation->setTextVisible(false);
    m_animation->setMaximumHeight(10);
    m_animation->hide();
    layout->addWidget(m_animation);
    m_status = new QLabel(this);
    pf::ui::setControlId(m_status, IDC_STATUS);
    m_fileStatus = new QLabel(this);
    pf::ui::setControlId(m_fileStatus, IDC_FILE_STATUS);
    layout->addWidget(m_status);
    layout->addWidget(m_fileStatus);
    m_progress = new QProgressBar(this);
    pf::ui::setControlId(m_progress, IDC_PROGRESS);
    // An empty range makes the bar a busy indicator; it stays one unless onAnswered brings a
    // usable total.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Estimated Time Left:"), this), 0, 0);
    m_timeLeft = new QLabel(this);
    pf::ui::setControlId(m_timeLeft, IDC_TIME_LEFT);
    grid->addWidget(m_timeLeft, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Transfer Rate:"), this), 1, 0);
    m_rate = new QLabel(this);
    pf::ui::setControlId(m_rate, IDC_RATE);
    grid->addWidget(m_rate, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    pf::ui::setControlId(m_cancel, IDC_CANCEL);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    // Escape also arrives at reject, so both ways of cancelling wait for the worker in the same
    // manner.
    connect(m_cancel, &QPushButton::clicked, this, &CHTTPDownloadDlg::reject);
    m_fileStatus->setText(text(IDS_DL_FROM, { download.fileName(), download.host() }));
    setMinimumWidth(440);
}

CHTTPDownloadDlg::~CHTTPDownloadDlg()
{
    // The worker holds a pointer to this dialog for its reports, so the dialog must not go before
    // the thread has ended. After a completed Run the thread is finished and nothing happens here.
    if (m_worker && !m_worker->isFinished()) {
        m_download.Cancel();
        m_worker->wait();
    }
}

void CHTTPDownloadDlg::Run()
{
    // A loop of its own is used in place of exec, which would show the window at once; this way it
    // stays hidden until onAnswered. The loop ends with the dialog's finished signal, so
    // RunTransfer has to report onFinished on every path, or Run does not return.
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    m_worker.reset(QThread::create([this] { m_download.RunTransfer(this); }));
    m_worker->start(QThread::LowestPriority);
    loop.exec();
    // onFinished is posted from inside the transfer, so the thread may still be on its way out
    // when the loop ends. Waiting here lets the caller use or destroy the download afterwards.
    m_worker->wait();
}

void CHTTPDownloadDlg::reject()
{
    // While the transfer runs, a cancel only asks it to stop and leaves the dialog open; the
    // closing then comes from onFinished.
    if (m_finished.load()) {
        QDialog::reject();
        return;
    }
    // The worker ends the dialog once it has stopped.
    m_download.Cancel();
    m_cancel->setEnabled(false);
    m_status->setText(text(IDS_DL_ABORTING));
}

void CHTTPDownloadDlg::onStatus(int event, const QString &info)
{
    const int id = event == 20 ? IDS_DL_CONNECTING
        : event == 21          ? IDS_DL_CONNECTED
        : event == 110         ? IDS_DL_REDIRECTING
                               : 0;
    // Other event codes leave the status line as it is and post nothing.
    if (!id)
        return;
    // The arguments are captured by value because the lambda runs later on the dialog's thread,
    // after this call has returned to the worker.
    QMetaObject::invokeMethod(
        this,
        [this, id, info] {
            // Asked on delivery and not on posting: a status queued just before the cancel would
            // otherwise overwrite the aborting text.
            if (!m_download.IsStopRequested())
                m_status->setText(text(id, { info }));
        },
        Qt::QueuedConnection);
}

void CHTTPDownloadDlg::onAnswered(qint64 total)
{
    QMetaObject::invokeMethod(
        this,
        [this, total] {
            // The bar counts in KB, rounded to the nearest, to fit its int range: 3000 bytes give
            // a maximum of 3. A total below 512 bytes rounds to 0, which keeps the busy look, as
            // does an unknown total.
            if (total > 0)
                m_progress->setRange(0, int(qMin<qint64>((total + 512) / 1024, INT_MAX)));
            m_animation->show();
            m_status->setText(text(IDS_DL_RETRIEVING));
            // The window first appears here, so a transfer that ends without this report never
            // shows one.
            show();
        },
        Qt::QueuedConnection);
}

void CHTTPDownloadDlg::onProgress(qint64 bytes, qint64 total, qint64 elapsedMs)
{
    QMetaObject::invokeMethod(
        this, [this, bytes, total, elapsedMs] { showProgress(bytes, total, elapsedMs); },
        Qt::QueuedConnection);
}

void CHTTPDownloadDlg::showProgress(qint64 bytes, qint64 total, qint64 elapsedMs)
{
    if (total > 0) {
        // Title and bar change only when the whole percentage does, which spares repaints on
        // frequent reports: 300000 of 1200000 bytes is 25, and the next change comes at 312000.
        const int percent = int(bytes * 100 / total);
        if (percent != m_percent) {
            m_percent = percent;
            setWindowTitle(text(IDS_DL_COMPLETED, { QString::number(percent), m_download.fileName() }));
            // Held to the maximum, since more bytes than announced would give a value outside the
            // range, which the bar ignores.
            m_progress->setValue(int(qMin<qint64>(bytes / 1024, m_progress->maximum())));
        }
    }
    // The rate covers only the stretch since it was last shown, at least a second long, so it
    // follows the present speed: 30000 more bytes in 1500 ms give 20 bytes per ms. Bytes and time
    // must be remembered together for the next stretch.
    if (elapsedMs - m_rateMs > 1000) {
        const double rate = double(bytes - m_rateBytes) / double(elapsedMs - m_rateMs);
        m_rate->setText(FormatTransferRate(rate));
        m_rateBytes = bytes;
        m_rateMs = elapsedMs;
    }
    if (total > 0 && bytes > 0) {
        // The estimate uses the average since the start, unlike the rate: 500000 of 2000000 bytes
        // in 2000 ms leave 1500000 bytes, or 6 seconds. The test for bytes above 0 keeps the
        // division valid.
        const qint64 left = qint64(double(elapsedMs) / double(bytes) * double(total - bytes) / 1000.0);
        m_timeLeft->setText(text(IDS_DL_COPIED,
            { FormatTimeLeft(left),
                text(IDS_DL_OF, { FormatTransferSize(bytes), FormatTransferSize(total) }) }));
    }
}

void CHTTPDownloadDlg::onFinished(int result)
{
    QMetaObject::invokeMethod(
        this,
        [this, result] {
            // Posted reports are delivered in order, so this comes after the progress reports sent
            // before it. From here on reject closes the dialog directly.
            m_finished = true;
            m_animation->hide();
            // A stop request counts as a rejection even when the transfer itself reports 0.
            if (result != 0 || m_download.IsStopRequested())
                QDialog::reject();
            else
                accept();
        },
        Qt::QueuedConnection);
}

// ------------------------------------------------------------- sign-in 3051

CAuthenticationDlg::CAuthenticationDlg(const QString &user, const QString &password, QWidget *parent)
    : QDialog(parent)
    , m_strUser(user)
    , m_strPassword(password)
{
    pf::ui::setControlId(this, 3051);
    setWindowTitle(QStringLiteral("Authentication Required"));
    auto *layout = new QVBoxLayout(this);
    auto *prompt = new QLabel(this);
    pf::ui::setControlId(prompt, IDC_PROMPT);
    prompt->setWordWrap(true);
    // A name given means the last try failed.
    prompt->setText(user.isEmpty()
            ? QStringLiteral("To access this internet site authentication is required. "
                             "Please enter user name and password:")
            : links::linkString(IDS_AUTH_FAILED));
    layout->addWidget(prompt);
    auto *grid = new QGridLayout;
    m_user = new QLineEdit(user, this);
    pf::ui::setControlId(m_user, IDC_USER);
    auto *userLabel = new QLabel(QStringLiteral("&User Name:"), this);
    userLabel->setBuddy(m_user);
    m_password = new CCtrlPasswordEdit(this);
    pf::ui::setControlId(m_password, IDC_PASSWORD);
    m_password->SetPassword(password);
    auto *passwordLabel = new QLabel(QStringLiteral("&Password"), this);
    passwordLabel->setBuddy(m_password);
    grid->addWidget(userLabel, 0, 0);
    grid->addWidget(m_user, 0, 1);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(m_password, 1, 1);
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    pf::ui::setControlId(m_ok, IDC_OK);
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    pf::ui::setControlId(cancel, IDC_CANCEL);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_user, &QLineEdit::textChanged, this, &CAuthenticationDlg::updateOk);
    connect(m_password, &QLineEdit::textChanged, this, &CAuthenticationDlg::updateOk);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // The members take the typed values only on OK; after a cancel they still hold what the
        // constructor was given.
        m_strUser = m_user->text();
        m_strPassword = m_password->password();
        done(IDC_OK);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDC_CANCEL); });
    // The fields were filled before their signals were connected, so the state of the OK button
    // has to be worked out once by hand.
    updateOk();
    setMinimumWidth(360);
}

void CAuthenticationDlg::updateOk()
{
    // Both fields must be filled; an account with an empty password cannot be confirmed here.
    m_ok->setEnabled(!m_user->text().isEmpty() && !m_password->password().isEmpty());
}

int CAuthenticationDlg::DoModal()
{
    const int result = pf::ui::execModal(this);
    // Whatever else ended the dialog counts as a cancel, so callers have two codes to handle.
    return result == IDC_OK ? IDC_OK : IDC_CANCEL;
}

// ---------------------------------------------------- replace question 29519

CConfirmHeadlineReplaceDlg::CConfirmHeadlineReplaceDlg(QWidget *parent)
    : QDialog(parent)
{
    pf::ui::setControlId(this, 29519);
    setWindowTitle(QStringLiteral("Velunor Bookmark - Confirm Headline Replace"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Destination RSS Container already contains a headline named:"), this));
    m_name = new QLabel(this);
    pf::ui::setControlId(m_name, IDC_NAME);
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    layout->addWidget(m_name);
    layout->addWidget(new QLabel(QStringLiteral("Would you like to replace the existing headline"), this));
    // Adds one line with state image and date, and hands the two labels back through the reference
    // parameters so that SetHeadlines can fill them later. Lines are appended, so the calls must
    // follow the reading order: the existing headline, then the new one.
    auto row = [&](QLabel *&image, int imageId, QLabel *&date, int dateId) {
        auto *line = new QHBoxLayout;
        image = new QLabel(this);
        pf::ui::setControlId(image, imageId);
        date = new QLabel(this);
        pf::ui::setControlId(date, dateId);
        line->addSpacing(16);
        line->addWidget(image);
        line->addWidget(new QLabel(QStringLiteral("received on:"), this));
        line->addWidget(date, 1);
        layout->addLayout(line);
    };
    row(m_oldImage, IDC_OLD_IMAGE, m_oldDate, IDC_OLD_DATE);
    layout->addWidget(new QLabel(QStringLiteral("with this one?"), this));
    row(m_newImage, IDC_NEW_IMAGE, m_newDate, IDC_NEW_DATE);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const struct
    {
        const char *label;
        int id;
    } answers[] = { { "&Yes", ReplaceYes }, { "Yes to &All", ReplaceYesToAll }, { "&No", ReplaceNo },
        { "N&o To All", ReplaceNoToAll }, { "Cancel", ReplaceCancel } };
    // Each button's control id is also the dialog's result, which DoModal passes on.
    for (const auto &a : answers) {
        auto *button = new QPushButton(QString::fromUtf8(a.label), this);
        pf::ui::setControlId(button, a.id);
        button->setDefault(a.id == ReplaceYes);
        // Copied because the click comes after the constructor has ended, when the array that a
        // refers to is gone.
        const int id = a.id;
        connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
}

int CConfirmHeadlineReplaceDlg::StateImage(unsigned flags)
{
    const bool read = flags & kHeadlineRead;
    const bool important = flags & kHeadlineImportant;
    // Both flags together are tested first, since either single test would also match them. Other
    // bits in the flags have no effect.
    return read && important ? 5 : read ? 1 : important ? 4 : 2;
}

void CConfirmHeadlineReplaceDlg::SetHeadlines(const CRSS_Item &existing, const CRSS_Item &incoming)
{
    m_name->setText(u'"' + existing.title() + u'"');
    // A headline without a valid date gets an empty label, which also clears a date from an
    // earlier call.
    m_oldDate->setText(existing.received.isValid() ? FormatDateTime(existing.received.m_dt.date) : QString());
    m_newDate->setText(incoming.received.isValid() ? FormatDateTime(incoming.received.m_dt.date) : QString());
    const int oldIndex = StateImage(existing.flags);
    const int newIndex = StateImage(incoming.flags);
    m_oldImage->setPixmap(stateImage(oldIndex));
    // The index is kept beside the picture because it cannot be read back from the pixmap.
    m_oldImage->setProperty("imageIndex", oldIndex);
    m_newImage->setPixmap(stateImage(newIndex));
    m_newImage->setProperty("imageIndex", newIndex);
}

int CConfirmHeadlineReplaceDlg::DoModal()
{
    const int result = pf::ui::execModal(this);
    // Only the five answers pass; any other result becomes ReplaceCancel, so callers need no
    // further case.
    switch (result) {
    case ReplaceYes:
    case ReplaceYesToAll:
    case ReplaceNo:
    case ReplaceNoToAll:
        return result;
    default:
        return ReplaceCancel;
    }
}

// ------------------------------------------------------- the feed dialogs

int CFeedDialogs::confirmReplace(QWidget *owner, const CRSS_Item &existing, const CRSS_Item &incoming)
{
    CConfirmHeadlineReplaceDlg dialog(owner);
    dialog.SetHeadlines(existing, incoming);
    return dialog.DoModal();
}

bool CFeedDialogs::authenticate(QWidget *owner, QString &user, QString &password)
{
    // The sign-in dialog is the GUI thread's, also when a check's worker asks.
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        bool ok = false;
        // The blocking call returns only after the question is answered, which keeps the captured
        // references valid. It needs a GUI thread that is processing events, as it does in
        // CHTTPDownloadDlg::Run; if that thread were waiting for this worker, neither could go on.
        // On the GUI thread itself such a call would deadlock, hence the test above.
        QMetaObject::invokeMethod(
            app, [&] { ok = signIn(nullptr, user, password); }, Qt::BlockingQueuedConnection);
        return ok;
    }
    return signIn(owner, user, password);
}

bool CFeedDialogs::signIn(QWidget *owner, QString &user, QString &password)
{
    // The two strings are input and output: they prefill the fields, and a user name that is not
    // empty also selects the text about a failed sign-in. They change only when the answer is OK.
    CAuthenticationDlg dialog(user, password, owner);
    if (dialog.DoModal() != CAuthenticationDlg::IDC_OK)
        return false;
    user = dialog.m_strUser;
    password = dialog.m_strPassword;
    return true;
}

bool CFeedDialogs::runProgressDialog(QWidget *owner, CHTTPDownload &download)
{
    CHTTPDownloadDlg dialog(download, owner);
    dialog.Run();
    // True says only that the dialog was run; a failed or cancelled transfer gives it too.
    return true;
}
