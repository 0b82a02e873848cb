#pragma once
// The Link Manager's one page, "Link Tools": the desktop's link tools with
// their name, link, the number of toolbar buttons that carry their command
// and (empty) validity; New, Delete, Properties, Move Up and Move Down.
// "Link Tool Properties" edits one tool: its name, link (typed text shared
// for the tool; "..." the Link Manager's chooser for the link's kind),
// arguments, initial folder and image (the icon store's chooser).
//
// Control ids (objectName): the toolbar's buttons by command (50190 New,
// 50191 Delete, 50192 Properties, 50193 Move Up, 50194 Move Down), 1233 the
// list. Dialog: 4190 name, 4191 link, "4191_browse", 4192 arguments, 4193
// initial folder, 4194 default image, 4195 own image, "4195_choose", 1 OK, 2
// Cancel.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/text/Guid.h"
#include "platform/com/ComPtr.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QRadioButton;
class QToolBar;
class QTreeWidget;
class CZR_Link;
class CZR_LinkTool;
class CZR_LinkToolList;
class CZRO_LinkManager;

class CPPLinkTools : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    enum Command : unsigned { New = 50190, Delete, Properties, MoveUp, MoveDown };
    static constexpr int templateId = 616;

    CPPLinkTools(CZRO_LinkManager *manager, CZR_LinkToolList *tools);
    void FillList();
    bool Execute(unsigned command);
    CZR_LinkTool *selectedTool() const;
    QTreeWidget *list() const { return m_list; }
    QToolBar *toolbar() const { return m_toolbar; }
    // The toolbar buttons that carry a command (the toolbars count them).
    std::function<int(int command)> countButtons;

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectTool(CZR_LinkTool *tool);
    void updateButtons();

    CZRO_LinkManager *m_manager;
    CZR_LinkToolList *m_tools;
    QTreeWidget *m_list = nullptr;
    QToolBar *m_toolbar = nullptr;
};

class CDlgLinkToolProperties : public QDialog
{
    Q_OBJECT
public:
    CDlgLinkToolProperties(CZRO_LinkManager *manager, CZR_LinkTool *tool, QWidget *parent = nullptr);
    ~CDlgLinkToolProperties() override;
    int DoModal();

private:
    void takeLink();
    void finish(bool ok);

    CZRO_LinkManager *m_manager;
    CZR_LinkTool *m_tool;
    // The tool's link when the dialog opened, held until it ends.
    pf::ComPtr<CZR_Link> m_opening;
    CGuid m_image;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_link = nullptr;
    QLineEdit *m_arguments = nullptr;
    QLineEdit *m_folder = nullptr;
    QRadioButton *m_defaultImage = nullptr;
    QRadioButton *m_ownImage = nullptr;
    bool m_done = false;
};
