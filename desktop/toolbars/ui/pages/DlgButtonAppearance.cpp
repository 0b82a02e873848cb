/*
 * Lets the user set the text, display mode and image of one bar button or menu item. The
 * constructor works out where the defaults come from (a user tool, a state or the command's own
 * string and image) and the starting mode; build() then creates the controls and initialise()
 * fills them, in that order, since each step uses what the one before has set. Edits stay in
 * members while the dialog is open, and applyRules() greys the controls that do not fit them.
 * onOk() checks the input and writes it to the button. The mode is 0 for image only, 1 for text
 * only and 2 for both.
 */
#include "desktop/toolbars/ui/pages/DlgButtonAppearance.h"

#include "commands/CommandIds.h"
#include "desktop/controls/PaintedFrame.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/looks/ui/ImageStatic.h"
#include "desktop/looks/ui/PageSource.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/toolbars/QXHToolbarButton.h"
#include "desktop/toolbars/QXHToolbarMenuButton.h"
#include "desktop/toolbars/QXHUserTool.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/toolbars/ZR_CommandCatalog.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/bars/ToolbarButton.h"
#include "platform/ui/bars/UserTool.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Customize.h"
#include "strings/VrToolbars.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

using pf::loadString;
using pf::ui::BarKit;
using pf::ui::ToolbarButton;

namespace {

// Both ends belong to the range. An id inside it is still handled as a plain command unless the
// manager's content lists a state for it.
bool isStateCommand(unsigned id)
{
    return id >= ID_STATE_FIRST && id <= ID_STATE_LAST;
}

// The colour is read once, at creation, and set in the label's own palette, so the parent and the
// other labels keep theirs.
QLabel *heading(const QString &text, QWidget *parent, int id)
{
    auto *label = new QLabel(text, parent);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Highlight));
    label->setPalette(pal);
    pf::ui::setControlId(label, id);
    return label;
}

} // namespace

// Returns a reference to one function object shared by all these dialogs, so assigning to the
// result replaces the chooser until something else is assigned. It starts empty, which the "..."
// handler tests before it turns to the icon store.
std::function<bool(QWidget *, const QString &, CGuid *)> &CDlgButtonAppearance::imageChooser()
{
    static std::function<bool(QWidget *, const QString &, CGuid *)> chooser;
    return chooser;
}

// The dialog keeps the bare button pointer without owning it, so the button must not be null and
// must outlive the dialog. The manager may be null; then no state is looked up.
CDlgButtonAppearance::CDlgButtonAppearance(
    ToolbarButton *button, QWidget *parent, bool inMenu, CZRO_ToolbarManager *manager)
    : QDialog(parent)
    , m_pButton(button)
    , m_bInMenu(inMenu)
    , m_pManager(manager)
{
    // Null when there is no desktop store or it is of another class. The "..." button then does
    // nothing unless a chooser has been set.
    m_pImages = dynamic_cast<CZR_Images *>(CZRO_BaseObject::iconStore());
    const unsigned id = button->m_id;
    if (pf::ui::UserToolsManager *tools = BarKit::instance().userTools())
        m_pTool = tools->findTool(id);
    // A state brings its own name, comment and icon. An empty guid means that it has no icon,
    // which affects both the starting mode and the default image below.
    if (isStateCommand(id) && manager && manager->content()) {
        for (const IToolbarContent::State &s : manager->content()->states()) {
            if (s.command == id) {
                m_bHasState = true;
                m_bStateHasIcon = !(s.icon == CGuid());
                m_stateIcon = s.icon;
                m_strStateName = s.name;
                m_strStateComment = s.comment;
            }
        }
    }
    m_nDefaultImage = BarKit::instance().images.defaultImageOf(id);
    const bool showsImage = button->m_showImage;
    // Menu items and buttons with the text below get mode 1 or 2 here, never 0. initialise()
    // relies on this when it removes the first list entry and selects m_nMode - 1.
    if (inMenu || button->m_textBelow) {
        // Image only is not offered.
        m_nMode = showsImage ? 2 : 1;
    } else if (!showsImage) {
        m_nMode = 1;
    } else {
        m_nMode = button->m_showText ? 2 : 0;
        // A state without an icon has nothing to draw unless the button carries a user image. A
        // button showing image and text had mode 2 and drops to 1 here; one with an icon guid of
        // its own keeps 2.
        if (m_bHasState && !m_bStateHasIcon) {
            auto *own = dynamic_cast<CQXHToolbarButton *>(button);
            if (!own || own->GetIconGuid() == CGuid())
                m_nMode = 1;
        }
    }
    m_bHasDefaultImage = m_pTool || m_bStateHasIcon || m_nDefaultImage >= 0;
    build();
    initialise();
}

// The controls are children of the dialog and are deleted with it. The handlers listen to
// activated and clicked, which Qt sends for user actions and not for setCurrentIndex() or
// setChecked(), so initialise() can fill the connected controls without setting them off.
void CDlgButtonAppearance::build()
{
    setWindowTitle(tr("Button Appearance"));
    auto *grid = new QGridLayout(this);
    m_text = new QLineEdit(this);
    m_display = new QComboBox(this);
    m_display->addItems({ tr("Image only"), tr("Text only"), tr("Image and Text") });
    m_reset = new QPushButton(tr("&Reset Text"), this);
    m_menuText = new QLineEdit(this);
    m_buttonText = new QLineEdit(this);
    m_menuText->setReadOnly(true);
    m_buttonText->setReadOnly(true);
    m_description = new QLabel(this);
    m_description->setWordWrap(true);
    m_description->setMinimumHeight(36);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *area = new CPaintedFrame(this);
    area->paint = [this](QPainter &p, const QRect &r) { paintDefaultImage(p, r); };
    m_defaultArea = area;
    m_defaultArea->setFixedSize(40, 40);
    m_defaultArea->setFrameShape(QFrame::Panel);
    m_defaultArea->setFrameShadow(QFrame::Sunken);
    m_userImage = new CImageStatic(true, this);
    m_userImage->setFixedSize(40, 40);
    m_userImage->m_pStore = m_pImages;
    m_useDefault = new QRadioButton(tr("&Use Default Image"), this);
    m_useUser = new QRadioButton(tr("&Select User-defined Image"), this);
    m_choose = new QPushButton(tr("&..."), this);
    m_choose->setFixedWidth(32);
    auto *ok = new QPushButton(tr("OK"), this);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    ok->setDefault(true);
    const std::pair<QWidget *, int> ids[]
        = { { m_text, idVisibleText }, { m_display, idDisplay }, { m_reset, idResetText },
              { m_menuText, idMenuText }, { m_buttonText, idButtonText }, { m_description, idDescription },
              { m_defaultArea, idDefaultImage }, { m_userImage, idUserImage }, { m_useDefault, idUseDefault },
              { m_useUser, idUseUser }, { m_choose, idChoose }, { ok, idOk }, { cancel, idCancel } };
    for (const auto &[w, id] : ids)
        pf::ui::setControlId(w, id);

    int row = 0;
    grid->addWidget(heading(tr("Default Values"), this, 5010), row++, 0, 1, 4);
    grid->addWidget(new QLabel(tr("Menu text"), this), row, 0);
    grid->addWidget(m_menuText, row++, 1, 1, 3);
    grid->addWidget(new QLabel(tr("Button text:"), this), row, 0);
    grid->addWidget(m_buttonText, row++, 1, 1, 3);
    grid->addWidget(heading(tr("Description"), this, 5009), row++, 0, 1, 4);
    grid->addWidget(m_description, row++, 0, 1, 4);
    grid->addWidget(heading(tr("Changeable Values"), this, 5011), row++, 0, 1, 4);
    auto *textLabel = new QLabel(tr("&Visible Text:"), this);
    textLabel->setBuddy(m_text);
    grid->addWidget(textLabel, row, 0);
    grid->addWidget(m_text, row, 1, 1, 2);
    grid->addWidget(m_reset, row++, 3);
    auto *displayLabel = new QLabel(tr("&Display:"), this);
    displayLabel->setBuddy(m_display);
    grid->addWidget(displayLabel, row, 0);
    grid->addWidget(m_display, row++, 1, 1, 3);
    auto *images = new QGroupBox(this);
    pf::ui::setControlId(images, 5013);
    auto *imagesGrid = new QGridLayout(images);
    imagesGrid->addWidget(m_useDefault, 0, 0);
    imagesGrid->addWidget(m_defaultArea, 0, 1);
    imagesGrid->addWidget(m_useUser, 1, 0);
    imagesGrid->addWidget(m_userImage, 1, 1);
    imagesGrid->addWidget(m_choose, 1, 2);
    grid->addWidget(images, row++, 0, 1, 4);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, row++, 0, 1, 4);

    connect(m_display, &QComboBox::activated, this, [this](int index) {
        // With the text below, the list has lost its first entry and the index is one less than
        // the mode: "Image and Text" is index 1 there and gives mode 2.
        m_nMode = index + (m_pButton->m_textBelow ? 1 : 0);
        applyRules();
    });
    for (QRadioButton *radio : { m_useDefault, m_useUser })
        connect(radio, &QRadioButton::clicked, this, [this] {
            // Has to come first, because applyRules() decides on the "..." button from
            // m_nImageChoice and not from the radio buttons.
            readControls();
            applyRules();
            m_userImage->SetImage(m_guidUser, m_nImageChoice == 0);
        });
    connect(m_reset, &QPushButton::clicked, this, [this] {
        // Takes the default that fits the place, and changes just the field; the button gets the
        // text on OK.
        m_strText = m_bInMenu ? m_strMenuText : m_strButtonText;
        m_text->setText(m_strText);
    });
    connect(m_choose, &QPushButton::clicked, this, [this] {
        const QString title = loadString(IDS_SELECT_BUTTON_IMAGE);
        // The chooser works on a copy, so a cancelled choice leaves m_guidUser as it was.
        CGuid chosen = m_guidUser;
        bool ok = false;
        if (const auto &chooser = imageChooser())
            ok = chooser(this, title, &chosen);
        else if (m_pImages)
            ok = SelectImage(m_pImages, this, &title, &chosen, 82);
        if (ok) {
            m_guidUser = chosen;
            m_userImage->SetImage(m_guidUser, false);
        }
    });
    connect(ok, &QPushButton::clicked, this, &CDlgButtonAppearance::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CDlgButtonAppearance::initialise()
{
    const QString text = m_pButton->m_text;
    // Text after a tab is neither shown nor edited here. "Open\tCtrl+O" puts "Open" in the field
    // and "Ctrl+O" in m_strAfterTab, and onOk() joins the two again.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    m_strText = tab >= 0 ? text.left(tab) : text;
    m_strAfterTab = tab >= 0 ? text.mid(tab + 1) : QString();
    const unsigned id = m_pButton->m_id;
    // The order sets the priority: a tool's label wins over a state's name, and a state's name
    // over the string table.
    if (m_pTool) {
        m_strButtonText = m_strMenuText = m_pTool->m_strLabel;
        GetCommandPrompt(id, m_strDescription);
    } else if (m_bHasState) {
        m_strButtonText = m_strMenuText = m_strStateName;
        m_strDescription = m_strStateComment;
    } else if (id != 0 && id != ToolbarButton::noCommand) {
        const QString s = loadString(int(id));
        m_strDescription = pf::commandSubString(s, 0);
        m_strMenuText = pf::commandSubString(s, 2);
        m_strButtonText = pf::commandSubString(s, 3);
    } else {
        m_strButtonText = m_strMenuText = loadString(IDS_SUBMENU_NO_DEFAULT);
    }
    // A button without a command shows a general text in the two default fields, but that is no
    // value to reset to, so the fields and Reset Text are off. A plain command counts as having
    // defaults when its button text is not empty.
    const bool defaults
        = (id != 0 && id != ToolbarButton::noCommand && !m_strButtonText.isEmpty()) || m_pTool || m_bHasState;
    m_reset->setEnabled(defaults);
    m_menuText->setEnabled(defaults);
    m_buttonText->setEnabled(defaults);
    if (m_pButton->m_textBelow) {
        m_display->removeItem(0);
        m_display->setCurrentIndex(m_nMode - 1);
    } else {
        m_display->setCurrentIndex(m_nMode);
    }
    m_guidUser = ToolbarButtonIconGuid(m_pButton);
    // An empty guid stands for the default image. When there is no default either, the user image
    // is selected all the same, so OK asks for one in a mode that shows an image.
    m_nImageChoice = m_guidUser == CGuid() && m_bHasDefaultImage ? 0 : 1;
    m_userImage->SetImage(m_guidUser, m_nImageChoice == 0);
    m_text->setText(m_strText);
    m_menuText->setText(m_strMenuText);
    m_buttonText->setText(m_strButtonText);
    m_description->setText(m_strDescription);
    (m_nImageChoice == 0 ? m_useDefault : m_useUser)->setChecked(true);
    applyRules();
}

// Works from the members, so they must be up to date before the call. For a menu item the mode and
// image controls are all off, which leaves the visible text to edit.
void CDlgButtonAppearance::applyRules()
{
    const bool textOnly = m_nMode == 1;
    m_useDefault->setEnabled(!textOnly && m_bHasDefaultImage && !m_bInMenu);
    m_useUser->setEnabled(!textOnly && !m_bInMenu);
    m_choose->setEnabled(!textOnly && !m_bInMenu && m_nImageChoice == 1);
    m_display->setEnabled(!m_bInMenu);
}

// The mode is not read here: the list's handler keeps m_nMode current, with the shift for
// text-below buttons already applied.
void CDlgButtonAppearance::readControls()
{
    m_strText = m_text->text();
    m_nImageChoice = m_useUser->isChecked() ? 1 : 0;
}

void CDlgButtonAppearance::onOk()
{
    // Both checks below come before the first write to the button, so a refused OK leaves the
    // button unchanged and the dialog open.
    readControls();
    if ((m_nMode == 1 || m_nMode == 2) && m_strText.isEmpty()) {
        pf::ui::messageBox(this, loadString(IDS_PLEASE_ENTER_TEXT), windowTitle(),
            pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
        m_text->setFocus();
        return;
    }
    // Text only passes without this check, as a missing user image does not matter when no image
    // is shown.
    if ((m_nMode == 0 || m_nMode == 2) && m_nImageChoice == 1 && m_guidUser == CGuid()) {
        pf::ui::messageBox(this, loadString(IDS_USER_IMAGE_NOT_SELECTED), windowTitle(),
            pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
        m_choose->setFocus();
        return;
    }
    if (!m_pButton->m_textBelow)
        m_pButton->m_showText = m_nMode == 1 || m_nMode == 2;
    m_pButton->m_showImage = m_nMode == 0 || m_nMode == 2;
    m_pButton->m_text = m_strAfterTab.isEmpty() ? m_strText : m_strText + QLatin1Char('\t') + m_strAfterTab;
    // An empty guid returns the button to its default image. Choosing text only clears a user
    // image as well.
    if (m_nImageChoice == 0 || m_nMode == 1)
        m_guidUser = CGuid();
    // Each of the two classes has its own icon guid, hence the two casts. The setter runs just
    // when the guid differs. A button of another class takes the text and the flags but no icon.
    if (auto *own = dynamic_cast<CQXHToolbarButton *>(m_pButton)) {
        if (!(own->GetIconGuid() == m_guidUser))
            own->SetIconGuid(m_guidUser);
    } else if (auto *menu = dynamic_cast<CQXHToolbarMenuButton *>(m_pButton)) {
        if (!(menu->GetIconGuid() == m_guidUser))
            menu->SetIconGuid(m_guidUser);
    }
    accept();
}

// The first source that applies is used, with tools ahead of states, and the frame stays empty
// when there is none.
void CDlgButtonAppearance::paintDefaultImage(QPainter &p, QRect area)
{
    // Shrunk to the toolbar image size and centred.
    const QSize size = BarKit::instance().imageSize;
    // QRect::center() rounds down, which the + 1 makes up for. In an area 40 wide that starts at 0
    // the centre is 19, so an image 16 wide starts at 19 - 8 + 1 = 12 and has 12 left on both
    // sides.
    const QPoint at(area.center().x() - size.width() / 2 + 1, area.center().y() - size.height() / 2 + 1);
    if (m_pTool) {
        if (auto *tool = dynamic_cast<CQXHUserTool *>(m_pTool))
            tool->DrawIcon(p, area, size.width() > 16);
    } else if (m_bStateHasIcon) {
        // The state's icon from the desktop's store, in the bars' icon size.
        const bool large = size.width() > 16;
        // State icons are drawn at 16 or 32, nothing in between: a bar image 22 wide gives 32,
        // which is also the side used for centring.
        const int side = large ? 32 : 16;
        if (IObjectIconStore *store = CZRO_BaseObject::iconStore())
            store->DrawIcon(&p, m_stateIcon, area.center().x() - side / 2 + 1,
                area.center().y() - side / 2 + 1, IObjectIconStore::drawTransparent, large, false);
    } else if (m_pButton->m_locked) {
        // Its image is its bar's own: the button draws itself, image only.
        const bool showText = m_pButton->m_showText, showImage = m_pButton->m_showImage;
        // The live button's flags are changed for this one call and put back below. A return in
        // between would leave the button on its bar as image only.
        m_pButton->m_showText = false;
        m_pButton->m_showImage = true;
        const pf::ui::ToolBar *bar = m_pButton->parentBar();
        const pf::ui::ImageCollection *images = bar
            ? bar->imagesFor(*m_pButton, false)
            : &BarKit::instance().images.collection(pf::ui::CommandImages::Normal);
        // Adds three pixels on each side: an image of 16 x 15 gets a cell of 22 x 21.
        const QSize cell = size + QSize(6, 6);
        m_pButton->OnDraw(p,
            QRect(QPoint(area.center().x() - cell.width() / 2 + 1, area.center().y() - cell.height() / 2 + 1),
                cell),
            images, true, false, false, false, false);
        m_pButton->m_showText = showText;
        m_pButton->m_showImage = showImage;
    } else if (m_nDefaultImage >= 0) {
        BarKit::instance().images.collection(pf::ui::CommandImages::Normal).draw(p, m_nDefaultImage, at);
    }
}

int CDlgButtonAppearance::DoModal()
{
    // Any end other than accept() counts as Cancel, closing the window included.
    return pf::ui::execModal(this) == QDialog::Accepted ? idOk : idCancel;
}
