#pragma once
// The main window's status bar as the status sink of the active view: the
// parts are labels from the left edge, a part whose right edge is -1 takes
// the rest of the width; simple mode is the bar's temporary message, which
// hides the parts while it shows (as the menu prompts do).
//
// Threading: the main thread only.

#include "platform/shell/IShellBrowser.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QIcon;
class QLabel;
class QWidget;
class QStatusBar;

class CStatusBarParts final : public pf::shell::IBrowserStatusBar
{
public:
    // The part 255 of a status bar: the text of simple mode.
    static constexpr int SimplePart = 255;

    explicit CStatusBarParts(QStatusBar *bar);
    ~CStatusBarParts();

    void setText(int part, const QString &text) override;
    void setParts(const QList<int> &rightEdges) override;
    void setSimple(bool simple) override;
    void setIcon(int part, const QIcon &icon) override;
    void setPartWidget(int part, QWidget *widget) override;

    int width() const;
    int partCount() const { return int(m_labels.size()); }
    QString text(int part) const { return m_texts.value(part); }
    bool isSimple() const { return m_simple; }
    bool hasIcon(int part) const;

private:
    QLabel *iconLabel(int part, bool make);
    // Part widgets are their owners': they leave a label before it goes.
    void releasePartWidget(int part);

    QPointer<QStatusBar> m_bar;
    QList<QPointer<QLabel>> m_labels;
    QList<QPointer<QWidget>> m_partWidgets;
    QStringList m_texts;
    QString m_simpleText;
    bool m_simple = false;
};
