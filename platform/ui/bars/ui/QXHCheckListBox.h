#pragma once
// A list of lines with check boxes whose lines can be disabled one by one
// (greyed, their mark fixed), as the customisation lists show bars. Each
// line carries a pointer-sized value. A click on a box, the space key or a
// double-click on an enabled line turns its mark over and reports it;
// setting a mark from code reports nothing.
//
// Threading: the UI thread.

#include <QListWidget>

#include <cstdint>

class CQXHCheckListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit CQXHCheckListBox(QWidget *parent = nullptr);

    int AddLine(const QString &text, std::uintptr_t data, bool checked, bool enabled = true);
    void ResetContent() { clear(); }
    int GetCount() const { return count(); }
    bool GetCheck(int line) const;
    void SetCheck(int line, bool checked);
    bool IsLineEnabled(int line) const;
    void EnableLine(int line, bool enabled);
    std::uintptr_t GetItemData(int line) const;
    // The line carrying the value; -1 for none.
    int FindData(std::uintptr_t data) const;

signals:
    // The user turned the mark of a line over.
    void checkChanged(int line, bool checked);
    // A double-click on a disabled line (the owner beeps or explains).
    void disabledLineActivated(int line);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool m_setting = false;
};
