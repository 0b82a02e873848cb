#pragma once
// A shell folder tree that drops down under a control (inside a
// CWnd_DropDownFrame) to pick one item and closes on the first choice: the
// item under the pointer is highlighted as it moves, a click on a file ends
// the frame's loop with 1 (chosen: the current item), a click beside the
// items or the focus leaving ends it with 0; a click on a folder unfolds or
// folds it. Folders fill as they unfold.
//
// Threading: the UI thread.

#include "platform/shell/IdList.h"

#include <QString>
#include <QStringList>
#include <QTreeWidget>

class CWnd_DropDownFrame;

class CDropDownFolderTree : public QTreeWidget
{
    Q_OBJECT
public:
    // Options: listFiles shows the files beside the folders; hidden shows
    // hidden items; chooseFolders makes a click on a folder's name choose it
    // (its button still unfolds it). The filter keeps only the files
    // matching one of its ';'-separated wildcards (empty: every file).
    enum Option : unsigned { listFiles = 1, showHidden = 2, chooseFolders = 4 };
    explicit CDropDownFolderTree(
        QWidget *parent = nullptr, unsigned options = listFiles, const QString &filter = {});

    // A first "Desktop" item above the root's contents, unfolded.
    void setDesktopRoot(bool on) { m_desktopRoot = on; }
    void setHotTracking(bool on) { m_hotTracking = on; }
    // Builds the tree under the root's items; false when the root cannot be
    // bound.
    bool Fill(const pf::shell::IdList &root);
    // The absolute list of the item; null for "Desktop" and for no item.
    pf::shell::IdList GetItemIdList(const QTreeWidgetItem *item) const;
    // The item the loop ended on (current while the pointer tracks).
    QTreeWidgetItem *chosenItem() const { return currentItem(); }
    // Unfolds the folders down to the item (an absolute list below the
    // root) and makes it current; false when it is not in the tree.
    bool SelectList(const pf::shell::IdList &list);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void fillChildren(QTreeWidgetItem *parent, const pf::shell::IdList &folder);
    bool isFolderItem(const QTreeWidgetItem *item) const;
    bool passesFilter(const QString &name) const;
    CWnd_DropDownFrame *frame() const;
    void endLoop(int result);

    unsigned m_options;
    QStringList m_filters;
    bool m_hotTracking = true;
    bool m_desktopRoot = false;
};
