#pragma once
// Two pages of the Viewer node over the first panel's previewer:
// "PreViewer Order" (424), which viewers are used and in which order they
// are tried, and the extensions page (425), which file-name extensions each
// viewer takes. The web page viewer always stays in use.
//
// Control ids (objectName), order page: 4621 the list (checked rows in
// use), 50042 and 50043 Move Up and Move Down (also Alt+Up and Alt+Down),
// 4624 "Show *.URL files as text". Extensions page: 4643 the viewers, 4644
// the chosen viewer's extensions (the empty last row takes a new one; Delete
// removes the current one).
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/states/OptionNodes.h"

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class QTreeWidget;

namespace pf {
class IUserPrompts;
}

class CDP_Options_ViewerOrder : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 424;
    enum : int { IDC_LIST = 4621, IDC_URL_AS_TEXT = 4624, IDC_UP = 50042, IDC_DOWN = 50043 };
    explicit CDP_Options_ViewerOrder(ViewerValues *copies);
    void LoadFromCopies();
    // Moves the selected row one up (-1) or down (1).
    void move(int step);

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The rows in use into the copies' order.
    void takeOrder();
    void enableMoves();

    ViewerValues *m_copies;
    QTreeWidget *m_list = nullptr;
    QCheckBox *m_urlAsText = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    bool m_filling = false;
};

class CDP_Options_Extensions : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 425;
    enum : int { IDC_VIEWERS = 4643, IDC_EXTENSIONS = 4644 };
    CDP_Options_Extensions(ViewerValues *copies, pf::IUserPrompts &prompts);
    void LoadFromCopies();

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showViewer(int row);
    // The list's rows into the shown viewer's extensions.
    void storeShown();
    void edited(QListWidgetItem *item);
    void addEmptyRow();

    ViewerValues *m_copies;
    pf::IUserPrompts &m_prompts;
    QListWidget *m_viewers = nullptr;
    QListWidget *m_extensions = nullptr;
    int m_shown = -1;
    bool m_filling = false;
    // A refused extension is being edited again (the viewer stays), and
    // its new edit is about to open.
    bool m_editPending = false;
    bool m_reopening = false;
};
