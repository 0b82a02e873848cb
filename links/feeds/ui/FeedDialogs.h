#pragma once
// The three dialogs of the feed layer: the download progress (3050), the
// sign-in question of a server that wants an account (3051) and the
// question whether an arriving headline replaces an equal one (29519).
// CFeedDialogs shows them when the feed layer asks (IFeedPrompts).
//
// Controls carry their ids as objectName. Every dialog runs through
// pf::ui::execModal except the progress dialog, which shows itself only
// once the server has answered 200 (a refused transfer never flashes a
// window) and runs its own event loop until the worker ends it.
// Threading: the user-interface thread; the progress dialog's worker talks
// to it through queued calls only.

#include "links/feeds/FeedPrompts.h"
#include "links/feeds/HTTPDownload.h"

#include <QDialog>
#include <QElapsedTimer>

#include <atomic>
#include <memory>

class CCtrlPasswordEdit;
class CRSS_Item;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;

class CFeedDialogs : public IFeedPrompts
{
public:
    int confirmReplace(QWidget *owner, const CRSS_Item &existing, const CRSS_Item &incoming) override;
    // Asks signIn on the GUI thread, also when a worker's download asks.
    bool authenticate(QWidget *owner, QString &user, QString &password) override;
    bool runProgressDialog(QWidget *owner, CHTTPDownload &download) override;

protected:
    // The sign-in dialog itself (on the GUI thread).
    virtual bool signIn(QWidget *owner, QString &user, QString &password);
};

// Texts of the progress dialog.
QString FormatTransferSize(qint64 bytes);
QString FormatTransferRate(double bytesPerMs);
QString FormatTimeLeft(qint64 seconds);

class CHTTPDownloadDlg : public QDialog, private IDownloadObserver
{
public:
    enum Control {
        IDC_ANIMATION = 3126,
        IDC_STATUS = 3127,
        IDC_FILE_STATUS = 3128,
        IDC_TIME_LEFT = 3130,
        IDC_RATE = 3131,
        IDC_PROGRESS = 1063,
        IDC_CANCEL = 2
    };
    CHTTPDownloadDlg(CHTTPDownload &download, QWidget *parent);
    ~CHTTPDownloadDlg() override;
    // Starts the worker and returns when it has ended the dialog.
    void Run();

protected:
    void reject() override;

private:
    void onStatus(int event, const QString &text) override;
    void onAnswered(qint64 total) override;
    void onProgress(qint64 bytes, qint64 total, qint64 elapsedMs) override;
    void onFinished(int result) override;
    void showProgress(qint64 bytes, qint64 total, qint64 elapsedMs);

    CHTTPDownload &m_download;
    std::unique_ptr<QThread> m_worker;
    std::atomic<bool> m_finished { false };
    QLabel *m_status = nullptr;
    QLabel *m_fileStatus = nullptr;
    QLabel *m_timeLeft = nullptr;
    QLabel *m_rate = nullptr;
    QProgressBar *m_progress = nullptr;
    QProgressBar *m_animation = nullptr;
    QPushButton *m_cancel = nullptr;
    int m_percent = -1;
    qint64 m_rateBytes = 0;
    qint64 m_rateMs = 0;
};

class CAuthenticationDlg : public QDialog
{
public:
    enum Control { IDC_PROMPT = 3134, IDC_USER = 3132, IDC_PASSWORD = 1033, IDC_OK = 1, IDC_CANCEL = 2 };
    CAuthenticationDlg(const QString &user, const QString &password, QWidget *parent = nullptr);
    int DoModal();

    QString m_strUser;
    QString m_strPassword;

private:
    void updateOk();

    QLineEdit *m_user = nullptr;
    CCtrlPasswordEdit *m_password = nullptr;
    QPushButton *m_ok = nullptr;
};

class CConfirmHeadlineReplaceDlg : public QDialog
{
public:
    enum Control {
        IDC_NAME = 3113,
        IDC_NEW_DATE = 3114,
        IDC_OLD_DATE = 3115,
        IDC_OLD_IMAGE = 3116,
        IDC_NEW_IMAGE = 3117,
    };
    explicit CConfirmHeadlineReplaceDlg(QWidget *parent = nullptr);
    void SetHeadlines(const CRSS_Item &existing, const CRSS_Item &incoming);
    // The id of the button pressed (2 for Escape and the close box too).
    int DoModal();

    // The state image of a headline's flags: 5 read and important, 1 read,
    // 4 important, 2 neither.
    static int StateImage(unsigned flags);

private:
    QLabel *m_name = nullptr;
    QLabel *m_oldDate = nullptr;
    QLabel *m_newDate = nullptr;
    QLabel *m_oldImage = nullptr;
    QLabel *m_newImage = nullptr;
};
