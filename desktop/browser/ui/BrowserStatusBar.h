#pragma once
// CBrowserStatusBar: the hidden status bar of a browser frame. A hosted
// shell view writes its parts and texts here; while a mirror is set (the
// main window's status bar while the view is the active one) every change
// is copied to it, the parts fitted to the mirror's width. A change of
// part 1 is reported once (not again from inside that report), so that the
// owner can add the free disk space to it.
//
// Threading: the main thread only.

#include "platform/shell/IShellBrowser.h"

#include <QIcon>
#include <QList>
#include <QStringList>

#include <functional>

class CBrowserStatusBar final : public pf::shell::IBrowserStatusBar
{
public:
    // Given the mirror's client width, the parts it gets for ours.
    static QList<int> fitParts(const QList<int> &edges, int mirrorWidth);

    void setText(int part, const QString &text) override;
    void setParts(const QList<int> &rightEdges) override;
    void setSimple(bool simple) override;
    void setIcon(int part, const QIcon &icon) override;
    void setPartWidget(int part, QWidget *widget) override;

    // Copies everything to `mirror` (null stops); `width` is its width.
    void setMirror(pf::shell::IBrowserStatusBar *mirror, int width);
    pf::shell::IBrowserStatusBar *mirror() const { return m_mirror; }
    // The mirror is `width` wide now: its parts are fitted again.
    void refit(int width);
    // One part reaching the right edge, an empty text.
    void reset();
    void setPartOneHandler(std::function<void()> handler) { m_partOne = std::move(handler); }

    QString text(int part) const { return m_texts.value(part); }
    const QList<int> &parts() const { return m_parts; }
    bool isSimple() const { return m_simple; }

private:
    QList<int> m_parts { -1 };
    QStringList m_texts { QString() };
    QList<QIcon> m_icons;
    bool m_simple = false;
    pf::shell::IBrowserStatusBar *m_mirror = nullptr;
    int m_mirrorWidth = 0;
    bool m_reporting = false;
    std::function<void()> m_partOne;
};
