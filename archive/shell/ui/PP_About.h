#pragma once
// The "About" page that ends every sheet of the archive library: title and
// version, the maker's web address, and a button that writes a mail to the
// maker's support address.

#include "archive/shell/ui/ArchivePage.h"

class CPP_About : public CArchivePage
{
public:
    CPP_About();
    void OnInitDialog() override;

    // The maker's addresses: the values "Web Address" and "Support Email" of
    // the archive settings key when set, else the placeholders of the string
    // table (the real ones are not known here).
    static QString WebAddress();
    static QString SupportAddress();
};
