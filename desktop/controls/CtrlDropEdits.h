#pragma once
// The two drop-button edits on their shared base: CCtrlXPDropEditWithIcon
// (icon area 22, Alt+Enter, a popup menu under the control or a click
// reported to the owner) for path, file and address fields, and
// CCtrlDropEdit (F4, a browse callback that may replace the text) which
// also serves as a list's in-place editor.

#include "desktop/controls/CtrlDropEditBase.h"

#include <functional>

class QMenu;

class CCtrlXPDropEditWithIcon : public CCtrlDropEditBase
{
    Q_OBJECT
public:
    explicit CCtrlXPDropEditWithIcon(QWidget *parent = nullptr);
    void SetPopupMenu(QMenu *menu) { m_menu = menu; }
    QMenu *popupMenu() const { return m_menu; }

signals:
    // The click without a menu: the owner's command with the control's id.
    void buttonCommand(int id);
    // The menu is about to show at this global position.
    void menuShowing(QPoint at);

protected:
    void OnButtonClicked() override;

private:
    QMenu *m_menu = nullptr;
};

class CCtrlDropEdit : public CCtrlDropEditBase
{
    Q_OBJECT
public:
    // Gets the text (at most 259 characters); true to take the changed text.
    using BrowseCallback = std::function<bool(QString &text, int data)>;

    explicit CCtrlDropEdit(QWidget *parent = nullptr);
    void SetBrowseCallback(BrowseCallback callback, int data)
    {
        m_browse = std::move(callback);
        m_browseData = data;
    }
    bool isBrowsing() const { return m_browsing; }

    // In-place editing of a list item.
    void BeginEdit(int item, const QString &text);
    void EndEdit(bool commit);
    bool editEnded() const { return m_ended; }

signals:
    // The end of an in-place edit: the item (-1 when cancelled) and the text.
    void endLabelEdit(int item, const QString &text);

protected:
    void OnButtonClicked() override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    BrowseCallback m_browse;
    int m_browseData = 0;
    bool m_browsing = false;
    bool m_inPlace = false;
    bool m_ended = true;
    int m_item = -1;
};
