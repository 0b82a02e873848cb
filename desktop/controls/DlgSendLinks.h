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

struct MailLinkNode;
class QAction;
class QCheckBox;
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
    explicit CCtrlMailLinkTree(QWidget *parent = nullptr);

signals:
    void toggleRequested(QTreeWidgetItem *item);
    void chooseAllRequested(bool choose);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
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
