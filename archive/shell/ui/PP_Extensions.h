#pragma once
// The "File Associations" page of the preferences sheet: which of the seven
// archive types open with our ProgIDs, and what a double click on an
// associated archive does ("explore" the viewer or "open" the Extract
// dialog). Apply writes the verb of all seven ProgIDs and registers or
// releases only the types whose box changed since the page opened (or was
// last applied).

#include "archive/shell/ui/ArchivePage.h"
#include "platform/core/Types.h"

#include <array>

class QCheckBox;
class QRadioButton;

class CPP_Extensions : public CArchivePage
{
public:
    CPP_Extensions();

    struct TypeRow
    {
        int control;
        const char *extension;
        const char *progId;
        pf::u32 bit;
    };
    // ZIP, ARJ, RAR, TAR, JAR, EAR, WAR.
    static const std::array<TypeRow, 7> &typeRows();
    // Whether the extension's key names the ProgID (ignoring case).
    static bool IsAssociated(const TypeRow &row);

    std::array<int, 7> m_checked {};
    std::array<int, 7> m_found {};
    int m_nDoubleClick = 0; // 0 view, 1 the Extract dialog
    bool m_bChanged = false;

    void OnInitDialog() override;
    bool OnApply(bool closing) override;

private:
    void readValues();

    std::array<QCheckBox *, 7> m_boxes {};
    QRadioButton *m_view = nullptr;
    QRadioButton *m_extract = nullptr;
};
