#pragma once
// The program's editable list: one column edited in place (also by typing),
// an optional empty last row in which a new entry is typed, the kit's
// toolbar (New, Delete, Move Up, Move Down) placed after the list in its
// parent, a delete query and move notifications to the owner.
//
// Owner answers: `notify` gets -2000/-2002 before a move (non-zero refuses
// it) and -2001/-2003 after it (its answer is the command's result), each
// with the current row; `queryDelete` gets the list's control id and answers
// 0 to allow a deletion; `endEditNotify` hears of edits the list did not
// take itself.

#include "platform/ui/CtrlEditableList.h"

#include <functional>

class CCtrlOXEditList : public pf::ui::CCtrlEditableList
{
    Q_OBJECT
public:
    enum { ID_MOVEUP_KEY = 54002 };
    // Every creator passes toolbar position 2, no duplicates, an ordered list.
    CCtrlOXEditList(int toolbarPosition = 2, bool allowDuplicates = false, bool orderedList = true,
        bool addEmptyRow = true, QWidget *parent = nullptr);

    std::function<int(int controlId)> queryDelete;
    std::function<void(int item, const QString &text)> endEditNotify;

    void SetUp() override;
    bool CanDelete() const override;
    bool CanMoveUp() const override;
    bool CanMoveDown() const override;
    int OnMoveUp() override;
    int OnMoveDown() override;
    // Ends an in-place edit; an edit the list does not take goes on to the owner.
    void EndEdit(int item, const QString &text, bool committed);

    bool addsEmptyRow() const { return m_addEmptyRow; }
    bool isMultipleSelection() const { return m_multipleSelection; }
    // The empty last row in which a new entry is typed.
    bool isEmptyRow(int row) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int move(int before, int after, bool up);

    bool m_initialised = false;
    bool m_ordered;
    bool m_addEmptyRow;
    bool m_multipleSelection = false;
};
