#pragma once
// The dialogs in which the user confirms the links mailed out of the desktop:
// one section's (799: its name, link and comment, the include-comment box
// only with a comment) and a tree of a drawer's or cabinet's sections (800:
// check states per item, three filter switches for the kinds of sections,
// select and deselect all). The caller owns the tree; the dialogs mark its
// chosen and excluded flags and send nothing themselves.
//
// Threading: the UI thread. Shown through pf::ui::execModal (DoModal), so
// tests answer them.

#include "desktop/text/Guid.h"

#include <QDialog>
#include <QTreeWidget>

#include <functional>
#include <vector>

struct HeadlineMailItem;
struct MailLinkNode;
class QAction;
class QCheckBox;
class QDialogButtonBox;
class QPushButton;
class QLabel;
class QToolBar;

class CDlgSendSectionLink : public QDialog
{
    Q_OBJECT
public:
    enum { IDD = 799, IDC_NAME = 2426, IDC_COMMENT = 2427, IDC_LINK = 2428, IDC_INCLUDE_COMMENT = 2305 };

    explicit CDlgSendSectionLink(QWidget *parent = nullptr);

    // Set before DoModal; m_includeComment is read after OK.
    QString m_name;
    QString m_link;
    QString m_comment;
    bool m_includeComment = true;

    int DoModal();
    QCheckBox *includeBox() const { return m_include; }

public slots:
    void accept() override;

private:
    void OnInitDialog();

    QLabel *m_nameLabel = nullptr;
    QLabel *m_linkLabel = nullptr;
    QLabel *m_commentLabel = nullptr;
    QCheckBox *m_include = nullptr;
};

// The tree of dialog 800: an item's check box is drawn from the item's
// check state and toggled by a click on it or Space; Num + and Num - choose
// all or nothing.
class CCtrlMailLinkTree : public QTreeWidget
{
    Q_OBJECT
public:
    // The headline list of dialog 201 takes S and D for all and nothing.
    enum Keys { TreeKeys, HeadlineKeys };
    explicit CCtrlMailLinkTree(QWidget *parent = nullptr, Keys keys = TreeKeys);

signals:
    void toggleRequested(QTreeWidgetItem *item);
    void chooseAllRequested(bool choose);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Keys m_keys;
};

class CDlgSendDrawerLinks : public QDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 800,
        IDC_TREE = 2220,
        IDC_INCLUDE_COMMENT = 2305,
        ID_SHOW_WEB = 51301,
        ID_SHOW_BOOKMARK_FOLDERS = 51302,
        ID_RSS_SECTIONS = 51303,
        ID_SHOW_FEED_FOLDERS = 51304,
        ID_SELECT_ALL = 51305,
        ID_DESELECT_ALL = 51306,
    };
    using IconLookup = std::function<QIcon(const CGuid &)>;

    // The icons of the objects by their GUID (none: no icons).
    explicit CDlgSendDrawerLinks(QWidget *parent = nullptr, IconLookup icons = {});

    // Set before DoModal; m_includeComment is read after OK.
    MailLinkNode *m_root = nullptr;
    bool m_includeComment = true;
    // Whether sections of link kind 1, 2 and 3 are shown.
    bool m_showWeb = true;
    bool m_showBookmarkFolders = true;
    bool m_showFeedFolders = true;

    int DoModal();
    // Fills the tree from m_root (DoModal does it first).
    void OnInitDialog();
    void OnCommand(int id);
    // As a click on the item's check box.
    void ToggleItem(QTreeWidgetItem *item);
    void ApplyFilters();

    CCtrlMailLinkTree *tree() const { return m_tree; }
    QAction *action(int id) const;
    QCheckBox *includeBox() const { return m_include; }
    static MailLinkNode *nodeOf(const QTreeWidgetItem *item);

public slots:
    void accept() override;

private:
    QTreeWidgetItem *AddItem(MailLinkNode *node, QTreeWidgetItem *parent);
    void RefreshStates(QTreeWidgetItem *item);
    bool FilterItem(QTreeWidgetItem *item);
    void ShowSwitches();

    IconLookup m_icons;
    CCtrlMailLinkTree *m_tree = nullptr;
    QToolBar *m_toolbar = nullptr;
    QCheckBox *m_include = nullptr;
    bool m_filled = false;
};

// The ids and texts of the two headline mail dialogs: the desktop's (200
// and 201) by default; the links library builds the same dialogs with its
// own (799 and 800).
struct HeadlineMailLook
{
    int dialog = 200;
    int title = 1980;
    int link = 2428;
    int include = 1982;
};
struct HeadlineListMailLook
{
    int dialog = 201;
    int list = 1984;
    int include = 1985;
    int deselectAll = 51137;
    int selectAll = 51138;
    // The banner's and the caption's labels (0: none).
    int bannerId = 0;
    int captionId = 0;
    // Empty: the desktop's texts.
    QString banner;
    QString titleColumn;
    QString linkColumn;
    // A button's text: its name, a line break and its tooltip.
    QString deselectText;
    QString selectText;
};

// Dialog 200: one headline's title and link; the include-description box
// only when the headline has a description.
class CDlgSendHeadlineLink : public QDialog
{
    Q_OBJECT
public:
    enum { IDD = 200, IDC_TITLE = 1980, IDC_LINK = 2428, IDC_INCLUDE_DESCRIPTION = 1982 };

    explicit CDlgSendHeadlineLink(QWidget *parent = nullptr, const HeadlineMailLook &look = {});

    // Set before DoModal; m_includeDescription is read after OK.
    QString m_title;
    QString m_link;
    bool m_hasDescription = false;
    bool m_includeDescription = true;

    int DoModal();
    QCheckBox *includeBox() const { return m_include; }

public slots:
    void accept() override;

private:
    void OnInitDialog();

    QLabel *m_titleLabel = nullptr;
    QLabel *m_linkLabel = nullptr;
    QCheckBox *m_include = nullptr;
};

// Dialog 201: the headlines of a feed with a check box each; OK only while
// one is chosen. The caller owns the items; the dialog sets their checked
// flags.
class CDlgSendHeadlineLinks : public QDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 201,
        IDC_LIST = 1984,
        IDC_INCLUDE_DESCRIPTION = 1985,
        ID_DESELECT_ALL = 51137,
        ID_SELECT_ALL = 51138,
    };

    explicit CDlgSendHeadlineLinks(QWidget *parent = nullptr, const HeadlineListMailLook &look = {});

    // Set before DoModal; m_includeDescription is read after OK.
    std::vector<HeadlineMailItem> *m_items = nullptr;
    bool m_includeDescription = true;

    int DoModal();
    void OnInitDialog();
    void OnCommand(int id);
    void ToggleItem(QTreeWidgetItem *row);

    CCtrlMailLinkTree *list() const { return m_list; }
    QAction *action(int id) const;
    QCheckBox *includeBox() const { return m_include; }
    QPushButton *okButton() const;

public slots:
    void accept() override;

private:
    void RefreshStates();

    HeadlineListMailLook m_look;
    CCtrlMailLinkTree *m_list = nullptr;
    QToolBar *m_toolbar = nullptr;
    QCheckBox *m_include = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    bool m_filled = false;
};

// The headline views' "send by mail": one headline through dialog 200 and
// the section mail, several through dialog 201 and the headline mail. The
// include-description choice is the caller's and kept back; false when
// cancelled or nothing went.
bool MailHeadlinesWithDialogs(QWidget *owner, std::vector<HeadlineMailItem> &items, int *includeDescription,
    const std::function<bool(const QString &subject, const QString &text)> &send);
