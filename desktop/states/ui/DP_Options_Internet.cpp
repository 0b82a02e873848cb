/*
 * Four option pages edit a CZRO_InternetOptions::Copies through a pointer they are given.
 * OnInitDialog builds the controls, calls LoadFromCopies to fill them and only then sets m_bReady.
 * The default browser and cleanup pages connect their own signals, write a change to the copies at
 * once and report it with OnDataChanged; m_filling holds those handlers back while the page itself
 * sets the controls. The pop-up and zoom pages hand field addresses to m_controls instead, and the
 * pop-up page adds two address edits that it connects and fills itself.
 */
#include "desktop/states/ui/DP_Options_Internet.h"

#include "desktop/states/ui/DlgCleanupSystem.h"
#include "platform/ui/ControlId.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

CDP_Options_DefaultBrowser::CDP_Options_DefaultBrowser(CZRO_InternetOptions::Copies *copies)
    : CCtrlTab2DDlgPage(templateId, nullptr, true)
    , m_copies(copies)
{
}

bool CDP_Options_DefaultBrowser::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    // In the order of the copies' boxes.
    const std::pair<int, const char *> boxes[]
        = { { 6972, "Prompt to set Velunor Desktop as the default browser" }, { 6973, "HTML Document" },
              { 6975, "MHTML Document" }, { 6976, "URL - Hypertext Transfer Protocol" },
              { 6977, "URL - Hyper Text Transfer Protocol with Privacy" }, { 6974, "Internet Shortcut" } };
    auto *types = new QGroupBox(QStringLiteral("Velunor Desktop opens"));
    auto *inner = new QVBoxLayout(types);
    // The index ties a table row to m_boxes[i] and m_copies->browser[i], so the rows must keep the
    // order of the copies. The ids do not ascend: 6974 stands last and writes browser[5], while
    // 6975 writes browser[2].
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        auto *box = new QCheckBox(QString::fromUtf8(boxes[i].second));
        pf::ui::setControlId(box, boxes[i].first);
        (i == 0 ? layout : inner)->addWidget(box);
        // The index is captured by value because the loop variable is gone by the time a box is
        // toggled. The toggled signal also comes from setChecked, so without the m_filling test a
        // fill would be reported as the user's edit.
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) {
            if (m_filling || !m_copies)
                return;
            m_copies->browser[i] = on;
            OnDataChanged(0);
        });
        m_boxes[i] = box;
    }
    // Added after the loop, so the group stands below the prompt box, which row 0 put straight
    // into the page's own layout.
    layout->addWidget(types);
    layout->addStretch(1);
    AddIdToolTips(this, { 6972, 6973, 6975, 6976, 6977, 6974 });
    LoadFromCopies();
    m_bReady = true;
    return true;
}

// Before OnInitDialog has made the boxes, m_boxes[0] is null and the call does nothing;
// OnInitDialog loads the values itself once they exist.
void CDP_Options_DefaultBrowser::LoadFromCopies()
{
    if (!m_copies || !m_boxes[0])
        return;
    const bool ready = m_bReady;
    m_bReady = false;
    m_filling = true;
    for (size_t i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setChecked(m_copies->browser[i]);
    m_filling = false;
    m_bChanged = false;
    // The value from entry is put back rather than a plain true, because during the first fill it
    // is OnInitDialog that raises the flag afterwards.
    m_bReady = ready;
}

CDP_Options_Cleanup::CDP_Options_Cleanup(CZRO_InternetOptions::Copies *copies)
    : CCtrlTab2DDlgPage(templateId, nullptr, true)
    , m_copies(copies)
{
}

bool CDP_Options_Cleanup::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    m_boxes = new CCleanupBoxes;
    layout->addWidget(m_boxes);
    m_confirm = new QCheckBox(QStringLiteral("C&onfirm cleanup before closing Velunor Desktop"));
    pf::ui::setControlId(m_confirm, IDC_CONFIRM);
    layout->addWidget(m_confirm);
    layout->addStretch(1);
    // One handler serves both signals and stores the state of the whole page, so it reads
    // m_confirm even when a cleanup box changed.
    const auto changed = [this] {
        if (m_filling || !m_copies)
            return;
        m_copies->cleanup = m_boxes->choice();
        m_copies->confirm = m_confirm->isChecked() ? 1 : 0;
        OnDataChanged(0);
    };
    connect(m_boxes, &CCleanupBoxes::changed, this, changed);
    connect(m_confirm, &QCheckBox::toggled, this, changed);
    AddIdToolTips(this, { 6602, 6604, 6605, 6606, 6607, IDC_CONFIRM, 6608, 6609 });
    LoadFromCopies();
    m_bReady = true;
    return true;
}

void CDP_Options_Cleanup::LoadFromCopies()
{
    if (!m_copies || !m_boxes)
        return;
    const bool ready = m_bReady;
    m_bReady = false;
    // Needed for more than the modified mark: a change signalled during setChoice would run the
    // handler, which would store the old state of m_confirm over m_copies->confirm before the next
    // line has read it.
    m_filling = true;
    m_boxes->setChoice(m_copies->cleanup);
    // Any value but 0 shows as checked, while the handler stores just 1 or 0. A copy holding 2
    // thus shows checked and stays 2 until something on the page changes.
    m_confirm->setChecked(m_copies->confirm != 0);
    m_filling = false;
    m_bChanged = false;
    m_bReady = ready;
}

// ---- pop-up windows

bool CDP_Options_Popups::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    auto *popups = OptionGroup(QStringLiteral("Popup Windows"));
    auto *popupLayout = new QVBoxLayout(popups);
    // The control is given the address of a field inside m_copies, so the pointer must be valid
    // before the page is initialised.
    popupLayout->addWidget(
        m_controls.check(6957, QStringLiteral("Display external &WEB Links in Popup Window (Mail, ...)"),
            &m_copies->externalInPopup));
    popupLayout->addWidget(
        m_controls.check(6954, QStringLiteral("Display WEB &Links from user commands in Popup Window"),
            &m_copies->userLinksInPopup));
    auto *content = new QFormLayout;
    content->addRow(QStringLiteral("Default &Content of New Popup Window"),
        m_controls.combo(6955, { QStringLiteral("Blank"), QStringLiteral("Home") }, &m_copies->popupContent));
    popupLayout->addLayout(content);
    auto *hint = new QLabel(QStringLiteral("Hint: Page-Tabs settings override settings on this page"));
    pf::ui::setControlId(hint, 6958);
    popupLayout->addWidget(hint);
    layout->addWidget(popups);
    auto *pages = OptionGroup(QStringLiteral("Web Pages"));
    auto *pagesLayout = new QFormLayout(pages);
    // Builds one address row. The pointer to member names the string to edit, so both fields share
    // this code and the handler needs no id to tell them apart.
    const auto addressField
        = [this, pagesLayout](int id, const QString &label, QString CZRO_InternetOptions::Copies::*member) {
              auto *field = new QLineEdit;
              pf::ui::setControlId(field, id);
              pagesLayout->addRow(label, field);
              // The textEdited signal comes from the user's typing and not from setText, so
              // LoadFromCopies can fill the field without an m_filling flag. Text equal to the
              // copy is not reported.
              connect(field, &QLineEdit::textEdited, this, [this, member](const QString &text) {
                  if (!m_copies || m_copies->*member == text)
                      return;
                  m_copies->*member = text;
                  OnDataChanged(0);
              });
              return field;
          };
    m_homePage
        = addressField(IDC_HOME_PAGE, QStringLiteral("&Home page:"), &CZRO_InternetOptions::Copies::homePage);
    m_searchPage = addressField(
        IDC_SEARCH_PAGE, QStringLiteral("&Search page:"), &CZRO_InternetOptions::Copies::searchPage);
    layout->addWidget(pages);
    auto *errors = OptionGroup(QStringLiteral("Script Errors"));
    auto *errorLayout = new QVBoxLayout(errors);
    errorLayout->addWidget(m_controls.check(
        6956, QStringLiteral("&Display a notification about every script error"), &m_copies->scriptErrors));
    layout->addWidget(errors);
    layout->addStretch(1);
    AddIdToolTips(this, { 6954, 6955, 6956, 6957 });
    LoadFromCopies();
    m_bReady = true;
    return true;
}

void CDP_Options_Popups::LoadFromCopies()
{
    // The base fills the controls made through m_controls; the two address edits are unknown to it
    // and are filled here.
    COptionControlsPage::LoadFromCopies();
    // Both edits are made in the same OnInitDialog run before it loads, so testing the first one
    // covers the second.
    if (m_homePage && m_copies) {
        m_homePage->setText(m_copies->homePage);
        m_searchPage->setText(m_copies->searchPage);
    }
}

// ---- page zoom

bool CDP_Options_PageZoom::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    auto *zoom = OptionGroup(QStringLiteral("Page Zoom"));
    auto *zoomLayout = new QVBoxLayout(zoom);
    auto *form = new QFormLayout;
    QSpinBox *percent = m_controls.spin(7012, 10, 1000, &m_copies->zoomPercent);
    // The suffix is display only: 125 shows as "125 %" and the spin box's value stays the plain
    // number 125.
    percent->setSuffix(QStringLiteral(" %"));
    form->addRow(QStringLiteral("&Default zoom factor for Internet pages:"), percent);
    zoomLayout->addLayout(form);
    zoomLayout->addWidget(m_controls.check(7011,
        QStringLiteral("&Use always zoom factor of previous opened web page"), &m_copies->keepPreviousZoom));
    layout->addWidget(zoom);
    layout->addStretch(1);
    AddIdToolTips(this, { 7011 });
    LoadFromCopies();
    m_bReady = true;
    return true;
}
