/*
 * Splits a QStatusBar into parts given by their right edges, with one label for each part. Labels,
 * texts and hosted widgets are parallel lists that must keep equal lengths; setParts() grows and
 * shrinks them together. Simple mode lays a temporary message over the parts, whose texts stay
 * stored. Hosted widgets are only borrowed: they sit inside a part's label and must be released
 * before that label is deleted.
 */
#include "desktop/app/StatusBarParts.h"

#include "platform/shell/StatusWindow.h"

#include <QIcon>
#include <QLabel>
#include <QStatusBar>

namespace {

// A part asks for its width but gives way when the window is narrower, so
// the parts never widen the main window.
class PartLabel final : public QLabel
{
public:
    using QLabel::QLabel;
    // A negative width returns to the label's natural size. updateGeometry() makes the layout ask
    // for the hints again.
    void setWantedWidth(int width)
    {
        m_wanted = width;
        updateGeometry();
    }
    QSize sizeHint() const override
    {
        QSize size = QLabel::sizeHint();
        if (m_wanted >= 0)
            size.setWidth(m_wanted);
        return size;
    }
    QSize minimumSizeHint() const override
    {
        // The part that takes the rest keeps its text whole.
        QSize size = QLabel::minimumSizeHint();
        // A minimum of 0 lets a fixed part shrink below its wanted width.
        if (m_wanted >= 0)
            size.setWidth(0);
        return size;
    }

private:
    int m_wanted = -1;
};

} // namespace

CStatusBarParts::CStatusBarParts(QStatusBar *bar)
    : m_bar(bar)
{
    setParts({ -1 });
    // A previewer given the bar writes through us.
    pf::shell::setStatusWindowSink(bar, this);
}

CStatusBarParts::~CStatusBarParts()
{
    // Detached first, so no previewer can write to the parts while they are taken down.
    pf::shell::setStatusWindowSink(m_bar, nullptr);
    // A label deletes its children, so borrowed widgets must leave before the labels go.
    for (int i = 0; i < m_partWidgets.size(); ++i)
        releasePartWidget(i);
    // The bar owns the labels too; if it has already deleted them, the guarded pointers are null
    // and delete does nothing.
    for (const QPointer<QLabel> &label : m_labels)
        delete label.data();
}

int CStatusBarParts::width() const
{
    return m_bar ? m_bar->width() : 0;
}

void CStatusBarParts::setText(int part, const QString &text)
{
    if (part == SimplePart) {
        // Kept even outside simple mode, so that setSimple(true) can show it later.
        m_simpleText = text;
        if (m_simple && m_bar)
            m_bar->showMessage(text);
        return;
    }
    if (part < 0 || part >= m_labels.size())
        return;
    // Stored besides being shown, because setParts() writes the texts back to the labels.
    m_texts[part] = text;
    if (QLabel *label = m_labels[part])
        label->setText(text);
}

void CStatusBarParts::setParts(const QList<int> &rightEdges)
{
    if (!m_bar)
        return;
    // An empty list still gives one part over the whole width.
    const QList<int> edges = rightEdges.isEmpty() ? QList<int> { -1 } : rightEdges;
    // Surplus parts go from the end, so the remaining ones keep their index, text and widget.
    while (m_labels.size() > edges.size()) {
        releasePartWidget(int(m_labels.size()) - 1);
        m_partWidgets.removeLast();
        delete m_labels.takeLast().data();
        m_texts.removeLast();
    }
    while (m_labels.size() < edges.size()) {
        auto *label = new PartLabel(m_bar);
        label->setObjectName(QStringLiteral("part%1").arg(m_labels.size()));
        label->setTextFormat(Qt::PlainText);
        m_bar->addWidget(label);
        m_labels.append(label);
        m_texts.append(QString());
        m_partWidgets.append(nullptr);
    }
    int left = 0;
    for (int i = 0; i < edges.size(); ++i) {
        // The cast holds because only PartLabel objects are ever added to m_labels.
        auto *label = static_cast<PartLabel *>(m_labels[i].data());
        if (!label)
            continue;
        // A negative edge takes the rest, and so does the last part whatever its edge. Edges 100,
        // 250, -1 give widths 100 and 150 and a stretching third part.
        const bool rest = edges[i] < 0 || i == edges.size() - 1;
        if (rest) {
            label->setWantedWidth(-1);
        } else {
            // An edge left of the previous one gives width 0 instead of a negative value, which
            // would mean natural size.
            label->setWantedWidth(std::max(0, edges[i] - left));
            left = edges[i];
        }
        // The part that takes the rest stretches; the others keep their width.
        m_bar->removeWidget(label);
        // Removing and adding each label in turn sets its new stretch and keeps the parts in
        // order. Removal hides the label, so it is shown again below.
        m_bar->addWidget(label, rest ? 1 : 0);
        label->show();
        label->setText(m_texts[i]);
    }
}

void CStatusBarParts::setSimple(bool simple)
{
    m_simple = simple;
    if (!m_bar)
        return;
    // QStatusBar hides its normal widgets while a message is up, so the parts return when it is
    // cleared.
    if (simple)
        m_bar->showMessage(m_simpleText);
    else
        m_bar->clearMessage();
}

QLabel *CStatusBarParts::iconLabel(int part, bool make)
{
    QLabel *label = part >= 0 && part < m_labels.size() ? m_labels[part].data() : nullptr;
    if (!label)
        return nullptr;
    // Direct children only, so a label called "icon" deeper inside a hosted widget is not taken
    // for the part's own.
    auto *icon = label->findChild<QLabel *>(QStringLiteral("icon"), Qt::FindDirectChildrenOnly);
    if (!icon && make) {
        icon = new QLabel(label);
        icon->setObjectName(QStringLiteral("icon"));
    }
    return icon;
}

void CStatusBarParts::setIcon(int part, const QIcon &icon)
{
    QLabel *label = part >= 0 && part < m_labels.size() ? m_labels[part].data() : nullptr;
    if (!label)
        return;
    if (icon.isNull()) {
        // Deleting null is harmless when there was no icon; indent -1 restores the label's
        // default.
        delete iconLabel(part, false);
        label->setIndent(-1);
        return;
    }
    QLabel *shown = iconLabel(part, true);
    shown->setPixmap(icon.pixmap(16, 16));
    // Centred vertically, so a label 22 high puts the icon at y 3; a label under 16 high uses 0.
    shown->setGeometry(2, std::max(0, (label->height() - 16) / 2), 16, 16);
    shown->show();
    // The icon ends at 18, so an indent of 20 keeps the text clear of it.
    label->setIndent(20);
}

bool CStatusBarParts::hasIcon(int part) const
{
    const QLabel *label = part >= 0 && part < m_labels.size() ? m_labels[part].data() : nullptr;
    return label && label->findChild<QLabel *>(QStringLiteral("icon"), Qt::FindDirectChildrenOnly);
}

void CStatusBarParts::setPartWidget(int part, QWidget *widget)
{
    if (part < 0 || part >= m_labels.size() || !m_labels[part])
        return;
    // The previous widget leaves first, so passing null simply empties the part.
    releasePartWidget(part);
    if (!widget)
        return;
    QLabel *label = m_labels[part];
    widget->setParent(label);
    widget->setGeometry(label->rect().adjusted(1, 1, -1, -1));
    widget->show();
    m_partWidgets[part] = widget;
}

void CStatusBarParts::releasePartWidget(int part)
{
    if (part < 0 || part >= m_partWidgets.size())
        return;
    QPointer<QWidget> widget = m_partWidgets[part];
    m_partWidgets[part] = nullptr;
    // A widget that has since been destroyed or moved to another parent is left alone.
    if (widget && m_labels.value(part) && widget->parentWidget() == m_labels[part]) {
        widget->hide();
        // Without a parent the widget is no longer deleted with the label, and its owner must look
        // after it. It is hidden first so that it does not appear as a separate window.
        widget->setParent(nullptr);
    }
}
