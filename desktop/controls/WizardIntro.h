#pragma once
// The layout of a wizard's welcome and completion pages: the tall picture
// (722) at the left, a bold title in dark blue and two texts below it, all on
// white. Controls carry the ids given as object names.

#include <QString>

class QLabel;
class QWidget;

struct WizardIntroLabels
{
    QLabel *title = nullptr;
    QLabel *text = nullptr;
    QLabel *text2 = nullptr;
};

// Fills the page (which must have no layout yet); the title's font is bold
// at `titlePixels` pixels, or at weight 600 when `semiBold`.
WizardIntroLabels buildWizardIntro(QWidget *page, int pictureId, int titleId, const QString &title,
    int titlePixels, bool semiBold, int textId, int text2Id);
