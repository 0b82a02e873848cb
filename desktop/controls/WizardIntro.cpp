/*
 * Turns an empty page into a picture beside a column of three labels and hands the labels back.
 * Only the title gets its text here; the caller fills the other two through the returned pointers.
 * The page is the parent of the labels and deletes them, so the pointers are valid no longer than
 * the page.
 */
#include "desktop/controls/WizardIntro.h"

#include "platform/ui/ColorRef.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/WizardBitmaps.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

WizardIntroLabels buildWizardIntro(QWidget *page, int pictureId, int titleId, const QString &title,
    int titlePixels, bool semiBold, int textId, int text2Id)
{
    // Without this a child widget does not paint its own Window colour, and the white set below
    // would not show.
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, Qt::white);
    page->setPalette(pal);
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *picture = new QLabel(page);
    pf::ui::setControlId(picture, pictureId);
    picture->setPixmap(wizardBitmap(722));
    picture->setAlignment(Qt::AlignTop);
    layout->addWidget(picture);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(12, 12, 12, 12);
    WizardIntroLabels labels;
    labels.title = new QLabel(title, page);
    pf::ui::setControlId(labels.title, titleId);
    QFont f = labels.title->font();
    f.setPixelSize(titlePixels);
    f.setWeight(semiBold ? QFont::DemiBold : QFont::Bold);
    labels.title->setFont(f);
    QPalette hp = labels.title->palette();
    // The value is in blue-green-red order, so 0x800000 is half-strength blue, not red.
    hp.setColor(QPalette::WindowText, colorFromRef(0x800000));
    labels.title->setPalette(hp);
    labels.title->setWordWrap(true);
    labels.text = new QLabel(page);
    pf::ui::setControlId(labels.text, textId);
    labels.text->setWordWrap(true);
    labels.text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    labels.text2 = new QLabel(page);
    pf::ui::setControlId(labels.text2, text2Id);
    labels.text2->setWordWrap(true);
    column->addWidget(labels.title);
    column->addSpacing(12);
    // Stretch 1 gives this text the spare height, which keeps the second text at the bottom.
    column->addWidget(labels.text, 1);
    column->addWidget(labels.text2);
    layout->addLayout(column, 1);
    return labels;
}
