/*
 * Gives a wizard page its white background and side picture and creates matching titles.
 * whiteWizardPage installs the page's layout itself, so the page must not have one yet; the caller
 * puts its own controls in the returned area.
 */
#include "links/wizards/WizardLook.h"

#include "platform/ui/ControlId.h"
#include "platform/ui/WizardBitmaps.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int kSidePicture = 722;
constexpr int kTitleHeight = 18;

} // namespace

namespace links {

QWidget *whiteWizardPage(QWidget *page)
{
    // A child widget does not paint its own background by default, so without this the white
    // palette colour would not show.
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, Qt::white);
    page->setPalette(pal);
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    auto *picture = new QLabel(page);
    picture->setPixmap(wizardBitmap(kSidePicture));
    // The width is fixed to the bitmap's own, so on a taller page the picture stretches only in
    // height.
    picture->setScaledContents(true);
    picture->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    picture->setFixedWidth(wizardPictureWidth());
    row->addWidget(picture);
    auto *area = new QWidget(page);
    row->addWidget(area, 1);
    return area;
}

QLabel *whiteWizardTitle(QWidget *page, int id, const QString &text)
{
    auto *title = new QLabel(text, page);
    pf::ui::setControlId(title, id);
    QFont font = title->font();
    font.setPixelSize(kTitleHeight);
    font.setBold(true);
    title->setFont(font);
    QPalette pal = title->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    title->setPalette(pal);
    title->setWordWrap(true);
    return title;
}

int wizardPictureWidth()
{
    return wizardBitmap(kSidePicture).width();
}

} // namespace links
