/*
 * Three pages edit different arrays of the same PageTabValues type: settings, newTabs and mouse.
 * Each OnInitDialog walks a table of control ids and labels, and the row number doubles as the
 * index of the array element given to m_controls, so the order of the rows decides where a value
 * is kept. The controls are filled by LoadFromCopies once they are built, and m_bReady is set
 * last. The settings page also keeps two of its boxes, as one enables the other.
 */
#include "desktop/states/ui/DP_Options_PageTabs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

// ---- settings

bool CDP_Options_PageTabs::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    // A reference and not a copy: the addresses taken from it below must point into m_copies,
    // which therefore has to be valid here.
    auto &s = m_copies->settings;
    const std::pair<int, const char *> boxes[] = {
        { 6547, "Insert &new Page tab next to the current Page tab" },
        { 6543, "Switch automatically to newly created Page tab" },
        { 6549, "Show &icons in Page-Tabs" },
        { 6548, "Show &site icons in Page-Tabs" },
        { 6551, "Preserve Page tabs when selecting another folder in Tree view" },
        { 6552, "Close all Page Tabs when hiding Page-Tab bar manually" },
        { 6553, "Close all page Tabs when hiding Page-Tab bar automatically" },
    };
    // Rows 0 to 6 use settings[0] to settings[6]; the two spin boxes below continue with 7 and 8.
    // A row added to the table would move onto the element of the tab count.
    for (size_t i = 0; i < std::size(boxes); ++i) {
        QCheckBox *box = m_controls.check(boxes[i].first, QString::fromUtf8(boxes[i].second), &s[i]);
        if (i == 2)
            m_icons = box;
        // Rows 2 and 3 are picked by position, so moving 6549 or 6548 in the table means changing
        // these tests too.
        if (i == 3) {
            m_siteIcons = box;
            box->setContentsMargins(20, 0, 0, 0);
        }
        layout->addWidget(box);
    }
    auto *form = new QFormLayout;
    // Given a text label, the form layout makes the spin box its buddy, so the marked letter in
    // the label moves the focus there.
    form->addRow(
        QStringLiteral("Max Page-Tabs &count in view to (2 to 64):"), m_controls.spin(6545, 2, 64, &s[7]));
    form->addRow(
        QStringLiteral("Max Page-Tab &text length to (6 to 255):"), m_controls.spin(6550, 6, 255, &s[8]));
    layout->addLayout(form);
    layout->addStretch(1);
    // The site icons show only with the state icons; the box keeps its value.
    m_controls.changed = [this] { m_siteIcons->setEnabled(m_icons->isChecked()); };
    AddIdToolTips(this, { 6547, 6543, 6549, 6548, 6545, 6550, 6551, 6552, 6553 });
    // Comes after the rule for the site icons is set, so the rule is in place by the first fill.
    LoadFromCopies();
    m_bReady = true;
    return true;
}

// ---- new tabs

bool CDP_Options_NewTabs::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    const std::pair<int, const char *> boxes[] = {
        { 6721, "When a new web address is typed into the address bar" },
        { 6723, "When a web link command is executed from the toolbar or menu bar" },
        { 6726, "When an external Internet Shortcut is created (i.e. email links)" },
        { 6727, "When web pages generate automatic popups" },
        { 6722, "When a command to open a new popup window is executed" },
        { 6724, "&When command \"Create new Web Popup window\" is executed." },
        { 6725, "When a \"Web Search\" command is executed from toolbar or menu" },
        { 6729, "When selecting link from History tree" },
    };
    // The ids are out of numeric order on purpose of the index: 6726 is row 2 and uses newTabs[2],
    // while 6722 is row 4 and uses newTabs[4].
    for (size_t i = 0; i < std::size(boxes); ++i)
        layout->addWidget(
            m_controls.check(boxes[i].first, QString::fromUtf8(boxes[i].second), &m_copies->newTabs[i]));
    auto *note
        = new QLabel(QStringLiteral("Page-Tabs won't be created if current view doesn't show a web page!"));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);
    AddIdToolTips(this, { 6721, 6723, 6726, 6727, 6722, 6724, 6725, 6729 });
    LoadFromCopies();
    m_bReady = true;
    return true;
}

// ---- mouse shortcuts

bool CDP_Options_TabMouse::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    auto *explanation = new QLabel(QStringLiteral("We have reserved four pre-defined shortcuts for Page Tab "
                                                  "commands.  Please make your selections below."));
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    auto *form = new QFormLayout;
    // One list serves the four combo boxes, so a position in it means the same action for each
    // gesture. Inserting an entry in the middle shifts the positions of those after it.
    const QStringList actions { QStringLiteral("No Action"), QStringLiteral("Close Tab"),
        QStringLiteral("Lock Tab"), QStringLiteral("Clear"), QStringLiteral("Refresh"),
        QStringLiteral("Stop"), QStringLiteral("Add as Section"),
        QStringLiteral("Add as Velunor Link Folder") };
    const std::pair<int, const char *> gestures[] = {
        { 6562, "&Double click Left button on Page-Tab:" },
        { 6563, "Ctrl + &Left Mouse click on Page-Tab:" },
        { 6564, "Click &Middle mouse button on Page-Tab:" },
        { 6565, "Ctrl + &Right click on Page-Tab:" },
    };
    // Row i uses mouse[i]: 0 for the double click, 1 for Ctrl with the left button, 2 for the
    // middle button and 3 for Ctrl with the right button.
    for (size_t i = 0; i < std::size(gestures); ++i)
        form->addRow(QString::fromUtf8(gestures[i].second),
            m_controls.combo(gestures[i].first, actions, &m_copies->mouse[i]));
    layout->addLayout(form);
    layout->addStretch(1);
    LoadFromCopies();
    m_bReady = true;
    return true;
}
