/*
 * Builds the text and the line as children of one box, which belongs to `parent`, or to the caller
 * when that is null.
 */
#include "desktop/controls/SeparatorLabel.h"

#include "platform/ui/ControlId.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

QWidget *makeSeparatorLabel(int id, const QString &text, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(text, box);
    pf::ui::setControlId(label, id);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, box->palette().color(QPalette::Highlight));
    label->setPalette(pal);
    auto *line = new QFrame(box);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    row->addWidget(label);
    // Only the line stretches, so it takes the width the text leaves.
    row->addWidget(line, 1);
    return box;
}
