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

#include "links/core/ILinkFeedChoices.h"
#include "links/wizards/HeadlineFields.h"

#include <QDialog>
#include <QTimer>

#include <functional>

class CRSS_Item;
class QToolButton;

class CFeedItemDlg : public QDialog
{
public:
    enum { IDD = 3063 };
    enum Control {
        IDC_TITLE = CHeadlineFields::IDC_TITLE,
        IDC_LINK = CHeadlineFields::IDC_LINK,
        IDC_DESCRIPTION = CHeadlineFields::IDC_DESCRIPTION,
        IDC_AUTHOR = CHeadlineFields::IDC_AUTHOR,
        IDC_CATEGORY = CHeadlineFields::IDC_CATEGORY,
        IDC_PUBDATE = CHeadlineFields::IDC_PUBDATE,
        IDC_COMMENT = CHeadlineFields::IDC_COMMENT,
        IDC_DATE = CHeadlineFields::IDC_DATE,
        IDC_TIME = CHeadlineFields::IDC_TIME
    };
    enum Command {
        ID_BROWSE = CHeadlineFields::ID_BROWSE,
        ID_CHECK_LINK = CHeadlineFields::ID_CHECK_LINK,
        ID_FIRST = headlinenav::first,
        ID_PREVIOUS = headlinenav::previous,
        ID_NEXT = headlinenav::next,
        ID_LAST = headlinenav::last,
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
    void onTick();
    QToolButton *commandButton(int id, const QString &text, QWidget *parent);
    void runCommand(int id);

    CRSS_Item *m_item = nullptr;
    EventCallback m_callback;
    AppliedCallback m_applied;
    CHeadlineFields *m_fields = nullptr;
    QToolButton *m_nav[6] = {};
    QTimer m_timer;
};
