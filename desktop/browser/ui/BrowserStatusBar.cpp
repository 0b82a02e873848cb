#include "desktop/browser/ui/BrowserStatusBar.h"

#include <algorithm>

namespace {

// Stores `value` at `part`, the list grown with empty values up to it.
template <class T> void keepAt(QList<T> &list, int part, const T &value)
{
    if (list.size() <= part)
        list.resize(part + 1);
    list[part] = value;
}

} // namespace

QList<int> CBrowserStatusBar::fitParts(const QList<int> &edges, int mirrorWidth)
{
    if (edges.size() == 2 && edges[1] >= 0)
        return { edges[0] + mirrorWidth - edges[1], -1 };
    if (edges.size() == 2)
        return { edges[0], -1 };
    if (edges.size() == 3 && edges[0] == edges[1])
        return { edges[0], std::max(edges[0], mirrorWidth - edges[0]), -1 };
    return edges;
}

void CBrowserStatusBar::setText(int part, const QString &text)
{
    if (part < 0)
        return;
    keepAt(m_texts, part, text);
    if (m_mirror)
        m_mirror->setText(part, text);
    if (part == 1 && !m_reporting && m_partOne) {
        m_reporting = true;
        m_partOne();
        m_reporting = false;
    }
}

void CBrowserStatusBar::setParts(const QList<int> &rightEdges)
{
    m_parts = rightEdges.isEmpty() ? QList<int> { -1 } : rightEdges;
    while (m_texts.size() < m_parts.size())
        m_texts.append(QString());
    if (m_mirror)
        m_mirror->setParts(fitParts(m_parts, m_mirrorWidth));
}

void CBrowserStatusBar::setSimple(bool simple)
{
    m_simple = simple;
    if (m_mirror)
        m_mirror->setSimple(simple);
}

void CBrowserStatusBar::setMirror(pf::shell::IBrowserStatusBar *mirror, int width)
{
    m_mirror = mirror;
    m_mirrorWidth = width;
    if (!m_mirror)
        return;
    m_mirror->setSimple(false);
    m_mirror->setParts(fitParts(m_parts, m_mirrorWidth));
    for (int i = 0; i < m_texts.size(); ++i)
        m_mirror->setText(i, m_texts[i]);
    for (int i = 0; i < m_icons.size(); ++i)
        if (!m_icons[i].isNull())
            m_mirror->setIcon(i, m_icons[i]);
}

void CBrowserStatusBar::refit(int width)
{
    if (!m_mirror || width == m_mirrorWidth)
        return;
    m_mirrorWidth = width;
    m_mirror->setParts(fitParts(m_parts, m_mirrorWidth));
}

void CBrowserStatusBar::setIcon(int part, const QIcon &icon)
{
    if (part < 0)
        return;
    keepAt(m_icons, part, icon);
    if (m_mirror)
        m_mirror->setIcon(part, icon);
}

void CBrowserStatusBar::setPartWidget(int part, QWidget *widget)
{
    // The widget is shown where the bar is shown: the mirror's part.
    if (m_mirror)
        m_mirror->setPartWidget(part, widget);
}

void CBrowserStatusBar::reset()
{
    // The parts' icons go, last first, from the mirror too.
    for (int i = int(m_icons.size()) - 1; i >= 0; --i)
        if (m_mirror && !m_icons[i].isNull())
            m_mirror->setIcon(i, QIcon());
    m_parts = { -1 };
    m_texts = { QString() };
    m_icons.clear();
    if (m_mirror) {
        m_mirror->setParts(m_parts);
        m_mirror->setText(0, QString());
    }
}
