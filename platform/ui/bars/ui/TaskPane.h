#pragma once
// The kit's task pane: pages chosen from the caption row, each a column of
// groups; a group has a caption that collapses it (none for a page's first
// group) and holds one child widget. The caption row has one command
// button besides the page chooser. Backgrounds and group interiors are
// painted by the current look, so child dialogs that paint the group
// interior look like part of the pane.
//
// Threading: the user-interface thread.

#include <QIcon>
#include <QWidget>

#include <vector>

class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace pf::ui::bars {

class TaskPane : public QWidget
{
    Q_OBJECT
public:
    explicit TaskPane(QWidget *parent = nullptr);
    ~TaskPane() override;

    // A page at the end; its index.
    int addPage(const QString &caption);
    void setPageCaption(int page, const QString &caption);
    QString pageCaption(int page) const;
    // Page icons (none: captions only).
    void setPageIcon(int page, const QIcon &icon);
    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);

    // A group at the end of the page holding `content` (the pane owns it
    // from now on); an empty caption gives a group without caption. Groups
    // are numbered across the pane in the order they were added.
    int addGroup(int page, const QString &caption, QWidget *content);
    int groupCount() const { return int(m_groups.size()); }
    int pageOfGroup(int group) const;
    QWidget *groupContent(int group) const;
    bool isGroupCollapsed(int group) const;
    void setGroupCollapsed(int group, bool collapsed);

    // The caption row's command button: its command id and text (shown as
    // its tip when the button shows an arrow).
    void setCaptionButton(int id, const QString &text, Qt::ArrowType arrow = Qt::NoArrow);
    int captionButtonId() const { return m_buttonId; }

    // Shows or hides everything but the command button (a minimized pane).
    void setPagesShown(bool shown);

    // The page chooser and the command button, for tests and focus.
    QToolButton *pageChooser() const { return m_chooser; }
    QToolButton *captionButton() const { return m_button; }

signals:
    void currentPageChanged(int page, int previous);
    void captionCommand(int id);
    void groupToggled(int group, bool collapsed);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Page
    {
        QString caption;
        QIcon icon;
        QWidget *column = nullptr;
        QVBoxLayout *layout = nullptr;
    };
    struct Group
    {
        int page = 0;
        QToolButton *header = nullptr;
        QWidget *frame = nullptr;
        QWidget *content = nullptr;
    };
    void refreshChooser();

    std::vector<Page> m_pages;
    std::vector<Group> m_groups;
    int m_current = -1;
    int m_buttonId = 0;
    QToolButton *m_chooser;
    QToolButton *m_button;
    QStackedWidget *m_stack;
};

} // namespace pf::ui::bars
