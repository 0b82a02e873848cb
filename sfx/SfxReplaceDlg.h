#pragma once
// The question before an extraction run replaces an existing file. The
// dialog ends with the id of the button pressed: 1018 Yes, 7 Yes to All,
// 8 No to All, 9 No, 2 Cancel (also Escape and the close box).

#include "sfx/SfxDialog.h"

class CSfxReplaceDlg : public CSfxDialog
{
public:
    enum Answer {
        Yes = 1018,
        YesToAll = 7,
        NoToAll = 8,
        No = 9,
        Cancel = 2,
    };

    CSfxReplaceDlg(const QString &path, QWidget *parent);

    void reject() override;
};
