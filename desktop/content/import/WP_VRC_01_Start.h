#pragma once
// The wizard's welcome page: picture, title and the two texts on white.

#include "desktop/content/import/WP_VRC_Common.h"

class CWP_VRC_01_Start : public CWP_VRC_Common
{
public:
    enum { IDC_PICTURE = 7031, IDC_TITLE = 7032, IDC_TEXT = 7033, IDC_TEXT2 = 7034 };

    explicit CWP_VRC_01_Start(CZR_LinksImportContext *context);
    bool OnSetActive() override;
};
