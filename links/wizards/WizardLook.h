#pragma once
// The look the links wizards' welcome and finish pages share: white, with
// the tall wizard picture down the left side and a bold navy title.

class QLabel;
class QString;
class QWidget;

namespace links {

// Makes the page white with the picture at its left; the area right of the
// picture, for the page's own controls.
QWidget *whiteWizardPage(QWidget *page);
QLabel *whiteWizardTitle(QWidget *page, int id, const QString &text);
int wizardPictureWidth();

} // namespace links
