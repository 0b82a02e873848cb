#pragma once
// An editable one-column list of paths, addresses or names: the kit's
// editable list with its own in-place editor (a drop-button edit, id 111,
// with file-system completion), editing by simply typing, Move Down with the
// owner's veto (-2002 before, -2003 after), and a toolbar that sits on the
// list's top-right corner wherever the list goes.

#include "platform/ui/CtrlEditableList.h"

#include <functional>

class CCtrlDropEdit;
class CShellAutoComplete;

class CCtrlEditList : public pf::ui::CCtrlEditableList
{
    Q_OBJECT
public:
    enum { IDC_EDITOR = 111 };
    CCtrlEditList(bool editable = true, bool typeToEdit = true, bool third = false, bool addEmptyRow = false,
        QWidget *parent = nullptr);
    ~CCtrlEditList() override;

    void SetUp() override;
    QWidget *StartEdit(int item) override;
    int OnMoveDown() override;
    CCtrlDropEdit *editor() const;
    void PlaceToolbar();
    // What each cell editor's browse button runs (CCtrlDropEdit::SetBrowseCallback).
    void SetBrowseCallback(std::function<bool(QString &text, int data)> callback, int data)
    {
        m_browse = std::move(callback);
        m_browseData = data;
    }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_addEmptyRow;
    int m_editedItem = -1;
    CCtrlDropEdit *m_editor = nullptr;
    CShellAutoComplete *m_complete = nullptr;
    std::function<bool(QString &text, int data)> m_browse;
    int m_browseData = 0;
};
