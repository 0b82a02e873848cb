#pragma once
// "Link Modification": a section's target cannot be reached. The user
// retries (the dialog stays while the target is missing), modifies the
// link in the Desktop Management window, removes the section (not the only
// one of its drawer) or gives up.
//
// Control ids (objectName): 1110 the text, 4 "Re&try", 3 "Modify &Link",
// 1018 "&Remove Section", 2 "&Cancel".

#include <QDialog>

class CZRO_Section;

class CDlg_LinkModification : public QDialog
{
    Q_OBJECT
public:
    enum Result { Reachable = 1, Modify = 3, Remove = 1018, Cancel = 2 };
    CDlg_LinkModification(
        CZRO_Section *section, const QString &text, bool onlySection, QWidget *parent = nullptr);
    int DoModal();
    // Checks again; the dialog ends with Reachable when the target is there.
    void Retry();

private:
    CZRO_Section *m_section;
};

// The dialog's text: cabinet, drawer and section by their display names (a
// name of 260 characters or more is left out) and why.
QString linkUnavailableText(const CZRO_Section *section);
// The whole check for a panel: 1 when the target is reachable afterwards.
int checkLinkAvailability(CZRO_Section *section, QWidget *parent);
