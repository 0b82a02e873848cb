#pragma once
// The client pane that carries the library's shell view (CShellViewHost), and
// the watch over the view window and its list (CWndShellFrame): label
// editing and selection changes reach the tree, and a list the view makes
// anew (a mode switch) is watched again.

#include <QPointer>
#include <QWidget>

class CArchiveFolderTree;
class QAbstractItemView;

class CShellViewHost : public QWidget
{
    Q_OBJECT
public:
    explicit CShellViewHost(QWidget *parent = nullptr);
    // Makes the window a child that fills the pane.
    void Adopt(QWidget *window);
    QWidget *hosted() const { return m_hosted; }
    void setTree(CArchiveFolderTree *tree) { m_tree = tree; }
    CArchiveFolderTree *tree() const { return m_tree; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QPointer<QWidget> m_hosted;
    QPointer<CArchiveFolderTree> m_tree;
};

class CWndShellFrame : public QObject
{
    Q_OBJECT
public:
    explicit CWndShellFrame(CArchiveFolderTree *tree);
    bool Attach(QWidget *viewWindow);
    // Watches the view's list; false when the view has none.
    bool AttachList();
    void Detach(bool listOnly);
    QAbstractItemView *list() const { return m_list; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void releaseList();
    CArchiveFolderTree *m_tree;
    QPointer<QWidget> m_window;
    QPointer<QAbstractItemView> m_list;
    QMetaObject::Connection m_selection;
    bool m_wasEditing = false;
};
