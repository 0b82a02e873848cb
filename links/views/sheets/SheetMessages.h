#pragma once
// The boxes the node sheets and pages show, through the host's prompts: a
// text of the library's table under a caption of the table.

#include <QString>

class QWidget;

// The button pressed (pf::ui::IDOK, IDYES, ...).
int SheetMessage(QWidget *owner, int captionId, int textId, unsigned style, const QString &text = {});
