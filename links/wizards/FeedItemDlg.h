#pragma once
// CFeedItemDlg, "Feed Item Properties" (3063): every field of one headline,
// for a headline of a feed view (with a navigation bar through the view's
// headlines and its accept and cancel buttons) or for a new headline
// ("New Feed Item"). Controls by objectName: edits 3209 title, 3210 link,
// 3211 description, 3212 author, 3216 publication date, 3213 category,
// 3217 comment; pickers 3223 date and 3225 time; the commands 32828 check
// link, 32833-32836 first/previous/next/last, 32837 accept, 32838 cancel.
//
// The owner hears the navigation commands (and every 300 ms an idle tick)
// through the event callback and answers with LoadItem, Apply, Reload and
// EnableNavigation. Threading: the main thread.

#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

class CAutoCompleteEdit;
class CRSS_Item;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class CFeedItemDlg : public QDialog
{
public:
    enum { IDD = 3063 };
    enum Control {
        IDC_TITLE = 3209,
        IDC_LINK = 3210,
        IDC_DESCRIPTION = 3211,
        IDC_AUTHOR = 3212,
        IDC_CATEGORY = 3213,
        IDC_PUBDATE = 3216,
        IDC_COMMENT = 3217,
        IDC_DATE = 3223,
        IDC_TIME = 3225
    };
    enum Command {
        ID_BROWSE = 32839,
        ID_CHECK_LINK = 32828,
        ID_FIRST = 32833,
        ID_PREVIOUS = 32834,
        ID_NEXT = 32835,
        ID_LAST = 32836,
        ID_ACCEPT = 32837,
        ID_CANCEL_CHANGES = 32838
    };
    // Messages to the owner: a navigation command (the id in `value`) and the idle tick.
    enum Message { MessageCommand = 273, MessageIdle = 0x036A };
    using EventCallback = std::function<void(int message, int value, CFeedItemDlg *dialog)>;
    // After Apply stored into a headline: the owner marks its store changed.
    using AppliedCallback = std::function<void(CFeedItemDlg *dialog)>;

    // An existing headline of the owner's view.
    CFeedItemDlg(CRSS_Item *item, QWidget *parent);
    // A new headline with title and link preset.
    CFeedItemDlg(const QString &title, const QString &link, QWidget *parent);
    ~CFeedItemDlg() override;

    void SetEventCallback(EventCallback callback) { m_callback = std::move(callback); }
    void SetAppliedCallback(AppliedCallback callback) { m_applied = std::move(callback); }
    int DoModal();

    void LoadItem(CRSS_Item *item);
    void Reload();
    bool IsChanged();
    // 1 when the fields are valid (and, for a headline, stored).
    int Apply();
    void EnableNavigation(bool first, bool previous, bool next, bool last);
    CRSS_Item *item() const { return m_item; }

    // The fields after OK (a new headline).
    QString m_strTitle, m_strLink, m_strDescription, m_strAuthor, m_strPubDate, m_strCategory, m_strComment;

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    void showFields();
    void readFields();
    void checkLink();
    void browseForFile();
    bool suggestionsOpen() const;
    void onTick();
    void datePicked(const QDateTime &when);
    QToolButton *commandButton(int id, const QString &text, QWidget *parent);
    void runCommand(int id);

    CRSS_Item *m_item = nullptr;
    EventCallback m_callback;
    AppliedCallback m_applied;
    QLineEdit *m_title = nullptr, *m_link = nullptr, *m_author = nullptr, *m_pubDate = nullptr,
              *m_category = nullptr, *m_comment = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QDateTimeEdit *m_date = nullptr, *m_time = nullptr;
    QToolButton *m_checkLink = nullptr;
    QToolButton *m_nav[6] = {};
    QTimer m_timer;
    std::unique_ptr<CAutoCompleteEdit> m_completion;
};

// The date and time pickers both at `when`, and the date text its RFC 822
// form (both headline dialogs keep the three in step this way).
void ShowPickedDate(QDateTimeEdit *date, QDateTimeEdit *time, QLineEdit *text, const QDateTime &when);
