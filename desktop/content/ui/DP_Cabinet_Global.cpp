/*
 * Edits a cabinet's looks on a working copy, m_values, rather than on the cabinet. looksOf fills
 * the copy, load shows it in the controls, and user edits go back into it and are announced with
 * OnDataChanged; values() hands it out, and applyLooks writes such a set to a cabinet. Reset
 * stands apart: it asks CDlg_ResetCabinetObjects what and where, then changes the cabinet's
 * drawers and sections directly. The controls exist only after OnInitDialog, so the loading code
 * has to cope with being called earlier.
 */
#include "desktop/content/ui/DP_Cabinet_Global.h"

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ui/ContentUi.h"
#include "desktop/content/ui/PlaceLists.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/looks/ui/ImageStatic.h"
#include "desktop/objects/ObjectTypes.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ContentPages.h"
#include "strings/VrDesktop.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using pf::StringTable;

namespace {
// The page's three rows: the tree, list and preview panes.
constexpr int panes[3] = { CZRO_Cabinet::TreePane, CZRO_Cabinet::ListPane, CZRO_Cabinet::PreviewPane };
} // namespace

// Index i of both arrays follows the order of panes: 0 tree, 1 list, 2 preview. applyLooks relies
// on the same order. The cabinet must not be null.
CabinetLooks looksOf(const CZRO_Cabinet *cabinet)
{
    CabinetLooks v;
    for (int i = 0; i < 3; ++i) {
        v.captions[i] = cabinet->paneCaption(panes[i]);
        v.icons[i] = cabinet->paneIcon(panes[i]);
    }
    v.skin = cabinet->skinGuid();
    return v;
}

void applyLooks(CZRO_Cabinet *cabinet, const CabinetLooks &looks)
{
    for (int i = 0; i < 3; ++i) {
        cabinet->setPaneCaption(panes[i], looks.captions[i]);
        cabinet->setPaneIcon(panes[i], looks.icons[i]);
    }
    // An unchanged skin is not set again, so applying a new caption alone does not go through
    // SetSkin.
    if (!(looks.skin == cabinet->skinGuid()))
        cabinet->SetSkin(looks.skin);
}

CDP_Cabinet_Global::CDP_Cabinet_Global(CZRO_Cabinet *cabinet)
    : CCtrlTab2DDlgPage(templateId, nullptr, true)
    , m_cabinet(cabinet)
    , m_values(looksOf(cabinet))
{
}

// Replaces the working copy with the new cabinet's looks, so edits not yet applied are dropped.
void CDP_Cabinet_Global::SetCabinet(CZRO_Cabinet *cabinet)
{
    m_cabinet = cabinet;
    SetValues(looksOf(cabinet));
}

void CDP_Cabinet_Global::SetValues(const CabinetLooks &values)
{
    m_values = values;
    // Before OnInitDialog this shows nothing; the values stay in m_values and are shown when the
    // page is built.
    load();
}

bool CDP_Cabinet_Global::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    auto *captions = new QGroupBox(StringTable::text(IDS_CABINET_CAPTIONS_ICONS), this);
    auto *form = new QFormLayout(captions);
    // These three arrays run parallel to panes, so a change of order has to be made in all of
    // them.
    const int captionIds[3] = { 4241, 4243, 4245 };
    const int iconIds[3] = { 4242, 4244, 4246 };
    const int labels[3] = { IDS_CABINET_TREEVIEW, IDS_CABINET_LISTVIEW, IDS_CABINET_PREVIEW };
    auto *store = dynamic_cast<CZR_Images *>(CZRO_BaseObject::iconStore());
    for (int i = 0; i < 3; ++i) {
        m_captions[i] = new QLineEdit(captions);
        pf::ui::setControlId(m_captions[i], captionIds[i]);
        AddToolTip(m_captions[i], captionIds[i]);
        auto *icon = new QPushButton(QStringLiteral("..."), captions);
        pf::ui::setControlId(icon, iconIds[i]);
        AddToolTip(icon, iconIds[i]);
        connect(icon, &QPushButton::clicked, this, [this, i] { chooseIcon(i); });
        auto *row = new QHBoxLayout;
        row->addWidget(m_captions[i], 1);
        row->addWidget(icon);
        // This form is the image size, 0 small and 1 large, and hides the layout of the same name
        // until the inner loop ends; the addRow below uses the layout again.
        for (int form = 0; form < 2; ++form) {
            auto *image = new CImageStatic(form == 0, captions);
            // Gives two ids in a row to each pane: the tree gets 4247 and 4248, the list 4249 and
            // 4250, the preview 4251 and 4252.
            pf::ui::setControlId(image, 4247 + 2 * i + form);
            AddToolTip(image, 4247 + 2 * i + form);
            image->m_pStore = store;
            image->setFixedSize(form == 0 ? QSize(20, 20) : QSize(36, 36));
            m_images[i][form] = image;
            row->addWidget(image);
        }
        auto *label = new QLabel(StringTable::text(labels[i]), captions);
        // Lets a mnemonic in the label move the focus to the caption field.
        label->setBuddy(m_captions[i]);
        form->addRow(label, row);
        // textEdited is emitted for typing but not for setText, so load does not mark the page as
        // changed.
        connect(m_captions[i], &QLineEdit::textEdited, this, [this, i](const QString &text) {
            if (m_loading)
                return;
            m_values.captions[i] = text;
            OnDataChanged();
        });
    }
    layout->addWidget(captions);
    auto *skinBox = new QGroupBox(StringTable::text(IDS_CABINET_ASSOCIATED_SKIN), this);
    auto *skinForm = new QFormLayout(skinBox);
    m_skins = new QComboBox(skinBox);
    pf::ui::setControlId(m_skins, 4253);
    AddToolTip(m_skins, 4253);
    skinForm->addRow(StringTable::text(IDS_GENERAL_NAME), m_skins);
    layout->addWidget(skinBox);
    auto *resetBox = new QGroupBox(StringTable::text(IDS_CABINET_SKIN_SETTINGS), this);
    auto *resetLayout = new QHBoxLayout(resetBox);
    m_reset = new QPushButton(StringTable::text(IDS_CABINET_RESET), resetBox);
    pf::ui::setControlId(m_reset, 4259);
    // Decided once, when the page is built: a template cabinet cannot be reset.
    m_reset->setEnabled(!m_cabinet->isTemplate());
    resetLayout->addWidget(m_reset);
    resetLayout->addStretch();
    layout->addWidget(resetBox);
    layout->addStretch();
    connect(m_reset, &QPushButton::clicked, this, [this] { reset(); });
    // activated comes from a user's choice, not from setCurrentIndex. It is also sent when the
    // current entry is picked again, hence the comparison with the skin already held.
    connect(m_skins, &QComboBox::activated, this, [this](int index) {
        const QByteArray bytes = m_skins->itemData(index).toByteArray();
        // load stores a skin's GUID as 16 raw bytes; anything else, such as the empty array of an
        // entry without data, is no skin and must not reach fromBytes.
        if (bytes.size() != 16)
            return;
        const CGuid skin(pf::Guid::fromBytes(reinterpret_cast<const pf::u8 *>(bytes.constData())));
        if (skin == m_values.skin)
            return;
        m_values.skin = skin;
        OnDataChanged();
    });
    // Comes after all controls are made, since load fills every one of them.
    load();
    m_bReady = true;
    return true;
}

// Shows m_values in the controls and rebuilds the skin list from the object tree. It writes
// nothing back to m_values.
void CDP_Cabinet_Global::load()
{
    // m_skins is still null before OnInitDialog and stands for the whole set of controls here.
    if (!m_skins)
        return;
    m_loading = true;
    for (int i = 0; i < 3; ++i)
        m_captions[i]->setText(m_values.captions[i]);
    showIcons();
    m_skins->clear();
    // The skins are the Skin Manager's children.
    CZRO_BaseObject *top = m_cabinet->GetTopObject();
    for (CZRO_BaseObject *manager : top->children()) {
        if (manager->GetTypeCode() != ObjectType::SkinManager)
            continue;
        for (CZRO_BaseObject *skin : manager->children()) {
            const pf::Guid g = skin->objectGuid().toGuid();
            // The byte array copies the 16 bytes, so the entry does not depend on the local g.
            m_skins->addItem(placelist::objectIcon(skin), skin->GetName(),
                QByteArray(reinterpret_cast<const char *>(g.data()), 16));
            if (skin->objectGuid() == m_values.skin)
                m_skins->setCurrentIndex(m_skins->count() - 1);
        }
    }
    m_loading = false;
}

// Gives the same icon to a pane's small and large image; the null test skips images not made yet.
void CDP_Cabinet_Global::showIcons()
{
    for (int i = 0; i < 3; ++i)
        for (CImageStatic *image : m_images[i])
            if (image)
                image->SetImage(m_values.icons[i], false);
}

void CDP_Cabinet_Global::chooseIcon(int pane)
{
    // The chooser works on a copy, so a cancelled choice leaves m_values as it was.
    CGuid icon = m_values.icons[pane];
    // The leading :: is needed, because the method's own name hides the global function.
    if (!::chooseIcon(window(), StringTable::text(IDS_SELECT_ICON_TITLE), &icon))
        return;
    m_values.icons[pane] = icon;
    showIcons();
    OnDataChanged();
}

// Acts on the cabinet itself and neither touches m_values nor reports a change, so pending
// caption, icon and skin edits stay pending.
void CDP_Cabinet_Global::reset()
{
    CDlg_ResetCabinetObjects dialog(this);
    if (pf::ui::execModal(&dialog) != QDialog::Accepted)
        return;
    m_cabinet->ResetDrawersAndSections(dialog.what(), dialog.where());
    pf::ui::messageBox(window(), StringTable::text(IDS_CABINET_RESET_DONE),
        StringTable::text(IDS_OPERATION_SUCCESSFUL), pf::ui::MB_OK | pf::ui::MB_ICONINFORMATION);
}

CDlg_ResetCabinetObjects::CDlg_ResetCabinetObjects(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(StringTable::text(IDS_RESET_CABINET_OBJECTS));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(StringTable::text(IDS_RESET_CABINET_TEXT), this));
    auto *form = new QFormLayout;
    m_what = new QComboBox(this);
    pf::ui::setControlId(m_what, 4257);
    // One string holds all entries, separated by bars. An entry's position is the value that
    // what() returns, so reordering the string would change what a choice does.
    m_what->addItems(StringTable::text(IDS_RESET_WHAT_ITEMS).split(QLatin1Char('|')));
    m_where = new QComboBox(this);
    pf::ui::setControlId(m_where, 4258);
    m_where->addItems(StringTable::text(IDS_RESET_WHERE_ITEMS).split(QLatin1Char('|')));
    form->addRow(StringTable::text(IDS_RESET_WHAT), m_what);
    form->addRow(StringTable::text(IDS_RESET_WHERE), m_where);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    pf::ui::setControlId(m_ok, 1);
    pf::ui::setControlId(buttons->button(QDialogButtonBox::Cancel), 2);
    // Both lists start on entry 0, which is no choice, so OK starts disabled.
    m_ok->setEnabled(false);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Choosing "where" before "what" leaves nothing to do: OK waits for what.
    const auto update
        = [this] { m_ok->setEnabled(m_what->currentIndex() > 0 && m_where->currentIndex() > 0); };
    // Either list can complete the pair, so both run the same test. With what at 2 and where at 0
    // OK stays off; setting where to 3 turns it on, and the dialog then stands for the alignment
    // of drawers and sections.
    connect(m_what, &QComboBox::currentIndexChanged, this, update);
    connect(m_where, &QComboBox::currentIndexChanged, this, update);
}

int CDlg_ResetCabinetObjects::what() const
{
    // Meaningful after the dialog was accepted, when it is at least 1; the same holds for where().
    return m_what->currentIndex();
}

int CDlg_ResetCabinetObjects::where() const
{
    return m_where->currentIndex();
}
