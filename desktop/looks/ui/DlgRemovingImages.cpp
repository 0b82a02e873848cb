/*
 * Builds the progress window and feeds it: Begin clears the cancel mark and shows it, Step
 * rewrites the count, and End hides it, so one object can serve several runs. The removal learns
 * of a cancel by asking IsCancelled.
 */
#include "desktop/looks/ui/DlgRemovingImages.h"

#include "platform/ui/strings/StringTable.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CDlgRemovingImages::CDlgRemovingImages(QWidget *parent)
    : QDialog(parent)
    , m_progress(new QLabel(QStringLiteral("1000 from 1000"), this))
{
    setObjectName(QString::number(templateId));
    setWindowTitle(QStringLiteral("Removing Images"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Removing Image:"), this));
    m_progress->setObjectName(QString::number(progressTextId));
    m_progress->setMinimumWidth(120);
    row->addWidget(m_progress, 1);
    layout->addLayout(row);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    connect(cancel, &QPushButton::clicked, this, &CDlgRemovingImages::reject);
    layout->addWidget(cancel, 0, Qt::AlignRight);
}

void CDlgRemovingImages::Begin(int)
{
    m_cancelled = false;
    show();
}

void CDlgRemovingImages::Step(int done, int total)
{
    // Each search finds the first "%d" still left, so done must go in before total: for 3 and 10,
    // "%d from %d" becomes "3 from %d", then "3 from 10".
    QString text = pf::StringTable::text(CZR_Images::cleanupProgressId);
    text.replace(text.indexOf(QLatin1String("%d")), 2, QString::number(done));
    text.replace(text.indexOf(QLatin1String("%d")), 2, QString::number(total));
    m_progress->setText(text);
    // Shows the step and lets a click on Cancel arrive.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}

bool CDlgRemovingImages::IsCancelled()
{
    return m_cancelled;
}

void CDlgRemovingImages::End()
{
    hide();
}

QString CDlgRemovingImages::progressText() const
{
    return m_progress->text();
}

// Escape and the title bar's close button also end up here in a QDialog; as the base method is not
// called, they do not hide the window either.
void CDlgRemovingImages::reject()
{
    // Cancel only marks the removal; the window stays until it ends.
    m_cancelled = true;
}
