#pragma once
// A section's Link page: what the section shows (a folder, a file, a web
// page, an RSS feed, an RSS container of the links library, a news query)
// and its address. It edits the section's shared link live: every
// committed address shares a new link through the Link Manager and renames
// the section after it as its Autorename boxes say; the link the section
// had when the page opened (renewed by Apply) comes back on Cancel.
//
// The address is used as typed ("/" is the separator); an empty address
// is committed for an RSS container only, so the section keeps its link.
//
// Control ids (objectName): 4101 type list, 4104 address (its drop button
// "4104_drop"), 4102 script, 4112 frames, 4108/4109/4110 the Autorename
// boxes (name, caption, tooltip), 4111 the link menu button, 4105 the type
// test button (the query wizard's for a news query).

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "platform/com/ComPtr.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class CZR_Link;
class CZRO_Section;
class CGuid;

class CPPSectionLink : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    enum TypeIndex { Folder, File, Web, Feed, Container, Query };
    static constexpr int templateId = 186;

    explicit CPPSectionLink(CZRO_Section *section);
    ~CPPSectionLink() override;

    // The index a link kind shows as; -1 for none.
    static int typeIndexOf(pf::u32 kind, bool hasLink);
    // The address in the edit is taken; false when nothing changed.
    bool CommitAddress();
    // Apply: false while the settings are invalid; the message is shown
    // and the link of the last Apply comes back.
    bool Commit();
    // The focus is in a field that takes Return itself (it commits).
    bool takesReturn() const;
    bool isValid() const;
    void SaveOpeningLink();
    void RestoreOpeningLink();
    // Whether the section's link differs from the one of the last Apply.
    bool LinkChangedSinceOpening() const;
    void Refresh();
    int typeIndex() const;

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onTypeChosen(int index, bool forced = false);
    void onDrop();
    void onTestOrWizard();
    void showTestButtonFor(int index);
    // The link's type test: its answer told, and the type it found chosen.
    void testLinkType();
    void runQueryWizardFor(const CGuid *section, QString start);
    void onMenuButton();
    bool libraryIndex(int index) const { return index == Feed || index == Container || index == Query; }
    void linkChanged();
    void autoRename();

    CZRO_Section *m_section;
    pf::ComPtr<CZR_Link> m_opening;
    QComboBox *m_type = nullptr;
    QLineEdit *m_address = nullptr;
    QToolButton *m_drop = nullptr;
    QLineEdit *m_script = nullptr;
    QLineEdit *m_frames = nullptr;
    QCheckBox *m_autoName = nullptr;
    QCheckBox *m_autoCaption = nullptr;
    QCheckBox *m_autoTooltip = nullptr;
    QToolButton *m_menu = nullptr;
    QToolButton *m_test = nullptr;
    int m_lastIndex = -1;
    bool m_busy = false;
};
