#include "desktop/app/StatusBarParts.h"

#include <QLabel>
#include <QStatusBar>

namespace {

// A part asks for its width but gives way when the window is narrower, so
// the parts never widen the main window.
class PartLabel final : public QLabel
{
public:
    using QLabel::QLabel;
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
}

CStatusBarParts::~CStatusBarParts()
{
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
        m_simpleText = text;
        if (m_simple && m_bar)
            m_bar->showMessage(text);
        return;
    }
    if (part < 0 || part >= m_labels.size())
        return;
    m_texts[part] = text;
    if (QLabel *label = m_labels[part])
        label->setText(text);
}

void CStatusBarParts::setParts(const QList<int> &rightEdges)
{
    if (!m_bar)
        return;
    const QList<int> edges = rightEdges.isEmpty() ? QList<int> { -1 } : rightEdges;
    while (m_labels.size() > edges.size()) {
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
    }
    int left = 0;
    for (int i = 0; i < edges.size(); ++i) {
        auto *label = static_cast<PartLabel *>(m_labels[i].data());
        if (!label)
            continue;
        const bool rest = edges[i] < 0 || i == edges.size() - 1;
        if (rest) {
            label->setWantedWidth(-1);
        } else {
            label->setWantedWidth(std::max(0, edges[i] - left));
            left = edges[i];
        }
        // The part that takes the rest stretches; the others keep their width.
        m_bar->removeWidget(label);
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
    if (simple)
        m_bar->showMessage(m_simpleText);
    else
        m_bar->clearMessage();
}
