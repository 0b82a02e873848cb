#pragma once
// "Modify Link": the path a holder's link points at, typed (taken over when
// the edit loses the focus or on "Chec&k"), browsed for with the Link
// Manager's chooser for the link's kind, or picked from the links the
// desktop has ("Selec&t", the Select Link dialog). Every choice is shared
// for the holder at once; the caller gives the holder its earlier link back
// on Cancel. An emptied path is never shared: the holder keeps its link.
//
// Control ids (objectName): 4181 path, "4181_drop" its browse button, 4182
// "Chec&k", 4183 "Selec&t", 1 OK, 2 Cancel; Select Link: 1232 the list.

#include <QDialog>

class QAction;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class ILinkUser;
class CZR_Link;
class CZRO_LinkManager;

class CDlgModifyLink : public QDialog
{
    Q_OBJECT
public:
    CDlgModifyLink(CZRO_LinkManager *manager, CZR_Link *link, ILinkUser *user, QWidget *parent = nullptr);
    int DoModal();
    // The holder's link now.
    CZR_Link *link() const { return m_link; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    // The typed text shared for the holder; false when it was empty.
    bool takeText();
    void check();
    void select();
    void browse();
    void tryAccept();

    CZRO_LinkManager *m_manager;
    CZR_Link *m_link;
    ILinkUser *m_user;
    QLineEdit *m_path = nullptr;
    QAction *m_icon = nullptr;
    bool m_refreshing = false;
    bool m_edited = false;
};

class CDlgSelectLink : public QDialog
{
    Q_OBJECT
public:
    CDlgSelectLink(CZRO_LinkManager *manager, CZR_Link *link, QWidget *parent = nullptr);
    int DoModal();
    CZR_Link *selected() const { return m_selected; }

private:
    CZRO_LinkManager *m_manager;
    CZR_Link *m_selected;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_ok = nullptr;
    bool m_initialising = true;
};

// The Modify Link dialog as the content's hook runs it: true on OK, with
// the holder's link in `result`.
bool runModifyLink(CZRO_LinkManager *manager, CZR_Link *current, ILinkUser *user, CZR_Link **result);
