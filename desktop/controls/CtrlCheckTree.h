#pragma once
// A tree whose items carry three-state check boxes: a parent is checked
// when all its children are, unchecked when none are, mixed otherwise;
// disabled items cannot be toggled and are greyed. Every item carries a
// pointer to a 32-bit word owned by the caller: bits 0-15 the check state
// (0 unchecked, 1 checked, 2 mixed), bit 16 disabled. CCtrlLookTree draws
// single items in their own colour.

#include <QHash>
#include <QTreeWidget>

#include <cstdint>

class CCtrlLookTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CCtrlLookTree(QWidget *parent = nullptr);
    // 0xFFFFFFFF: the window text colour.
    void SetItemColor(QTreeWidgetItem *item, std::uint32_t colorRef);
    std::uint32_t itemColor(QTreeWidgetItem *item) const { return m_looks.value(item, 0xFFFFFFFFu); }

private:
    QHash<QTreeWidgetItem *, std::uint32_t> m_looks;
};

class CCtrlCheckTree : public CCtrlLookTree
{
    Q_OBJECT
public:
    static constexpr std::uint32_t kStateMask = 0xFFFF;
    static constexpr std::uint32_t kDisabled = 0x10000;
    static constexpr int kCheckNotify = -2001;

    explicit CCtrlCheckTree(QWidget *parent = nullptr);

    QTreeWidgetItem *InsertItem(const QString &text, std::uint32_t *data, QTreeWidgetItem *parent = nullptr,
        QTreeWidgetItem *after = nullptr);
    bool SetCheck(QTreeWidgetItem *item, bool checked, bool disabled, bool recursive, bool notify);
    int ApplyCheckData(std::uint32_t *data, bool recursive, bool notify);
    // Null `start`: the whole tree.
    QTreeWidgetItem *FindItemByData(std::uint32_t *data, QTreeWidgetItem *start = nullptr) const;
    void ExpandAll(bool expand, QTreeWidgetItem *item = nullptr);
    void UpdateCheckStates();

    static std::uint32_t *dataOf(QTreeWidgetItem *item);
    // 1 unchecked, 2 checked, 3 mixed; 4 to 6 the same disabled; 0 none.
    static int stateImageOf(QTreeWidgetItem *item);
    // The check box of an item in viewport coordinates.
    QRect stateIconRect(QTreeWidgetItem *item) const;

signals:
    // action 1 checked, 2 unchecked.
    void checkNotify(int code, int action, QTreeWidgetItem *item, std::uint32_t *data);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void toggle(QTreeWidgetItem *item);
    int updateItem(QTreeWidgetItem *item, bool parentDisabled);
    void showState(QTreeWidgetItem *item);
    std::uint32_t m_normal;
    std::uint32_t m_disabled;
};
