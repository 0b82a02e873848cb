/*
 * Gives wizard pages and their embedded settings panels shared behaviour: tips taken from string
 * ids, Ctrl keys, the common page looks and the question before cancelling. A panel builds its
 * controls the first time Activate() shows it and then watches its own widgets; a Ctrl key caught
 * there climbs the parent chain to the hosting page's OnCtrlKey(). Keys that reach the page itself
 * come through keyPressEvent() and end in the same virtual. Pages with template commands can turn
 * such a key into OnCommand(), the handler their bar buttons use.
 */
#include "desktop/exchange/ui/ExchangePageBase.h"

#include "desktop/controls/CtrlCaptionStatic.h"
#include "desktop/controls/SeparatorLabel.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/WizardBitmaps.h"
#include "platform/ui/strings/StringTable.h"

#include <QAction>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int kTipLength = 80;

// The search starts at the widget itself and reads the parent chain on each call, so it stays
// right after Activate() has moved a panel to another parent. It gives null when no page stands
// above.
CWP_E_Common *hostPageOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *page = dynamic_cast<CWP_E_Common *>(w))
            return page;
    return nullptr;
}

bool isModifierKey(int key)
{
    // Pressing Ctrl can itself arrive as a key press with the Ctrl modifier set; without this test
    // the bare key would be handed to OnCtrlKey().
    return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta;
}

bool ctrlOnly(const QKeyEvent *event)
{
    return (event->modifiers()
               & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier))
        == Qt::ControlModifier;
}

} // namespace

// ---- the page

CWP_E_Common::CWP_E_Common(int dialogId, QWidget *parent)
    : WizardPage(QString(), parent)
{
    setPageId(dialogId);
    pf::ui::setControlId(this, dialogId);
    // The size of the wizards' dialog pages.
    setMinimumSize(500, 340);
}

QString CWP_E_Common::tipText(const QString &text)
{
    const qsizetype br = text.indexOf(QLatin1Char('\n'));
    return br < 0 ? QString() : text.mid(br + 1).left(kTipLength);
}

QString CWP_E_Common::tipTextOf(int stringId)
{
    return stringId != 0 && pf::StringTable::contains(stringId) ? tipText(pf::StringTable::text(stringId))
                                                                : QString();
}

void CWP_E_Common::OnInitDialog()
{
    applyTips();
}

void CWP_E_Common::applyTipsTo(QWidget *root)
{
    // Nested children are found too. An empty tip is skipped, so a tip set in code stays where the
    // control's string offers none.
    for (QWidget *child : root->findChildren<QWidget *>()) {
        const QString tip = tipTextOf(pf::ui::controlId(child));
        if (!tip.isEmpty())
            child->setToolTip(tip);
    }
}

bool CWP_E_Common::OnQueryCancel()
{
    if (m_pManager && m_bConfirmCancel)
        return m_pManager->ConfirmCancelWizard();
    return true;
}

bool CWP_E_Common::keyPressed(QKeyEvent *event)
{
    return ctrlOnly(event) && !isModifierKey(event->key()) && OnCtrlKey(event->key());
}

void CWP_E_Common::keyPressEvent(QKeyEvent *event)
{
    if (keyPressed(event)) {
        event->accept();
        return;
    }
    WizardPage::keyPressEvent(event);
}

CExportTemplate *CWP_E_Common::tmpl() const
{
    return m_pManager ? &m_pManager->workingExportTemplate() : nullptr;
}

CCtrlCaptionStatic *CWP_E_Common::makeHeader(int id, const QString &text)
{
    auto *header = new CCtrlCaptionStatic(this);
    pf::ui::setControlId(header, id);
    header->SetText(text);
    header->SetBitmap(wizardBitmap(724));
    return header;
}

QWidget *CWP_E_Common::whitePage()
{
    // A child widget does not paint its own background unless told to, so the white palette would
    // not show without this flag.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // This row becomes the page's layout and Qt allows one per widget, so a page cannot use both
    // this and makeNameAndComment().
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *picture = new QLabel(this);
    picture->setPixmap(wizardBitmap(722));
    picture->setScaledContents(true);
    picture->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    picture->setFixedWidth(wizardBitmap(722).width());
    row->addWidget(picture);
    auto *area = new QWidget(this);
    row->addWidget(area, 1);
    return area;
}

QLabel *CWP_E_Common::makeWhiteTitle(int id, const QString &text)
{
    auto *title = new QLabel(text, this);
    pf::ui::setControlId(title, id);
    QFont font = title->font();
    font.setPixelSize(18);
    font.setBold(true);
    title->setFont(font);
    QPalette pal = title->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    title->setPalette(pal);
    title->setWordWrap(true);
    return title;
}

QVBoxLayout *CWP_E_Common::makeNameAndComment(
    QLineEdit **name, const QString &nameText, QLineEdit **comment, const QString &commentText)
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    *name = new QLineEdit(nameText, this);
    pf::ui::setControlId(*name, 6271);
    *comment = new QLineEdit(commentText, this);
    pf::ui::setControlId(*comment, 6272);
    form->addRow(QStringLiteral("&Name:"), *name);
    form->addRow(QStringLiteral("&Comment:"), *comment);
    layout->addLayout(form);
    layout->addWidget(makeSectionLabel(2214, QString()));
    return layout;
}

QWidget *CWP_E_Common::makeSectionLabel(int id, const QString &text)
{
    return makeSeparatorLabel(id, text, this);
}

// ---- the settings panel

CDlgTemplateSettings::CDlgTemplateSettings(int templateId, QWidget *parent)
    : QWidget(parent)
    , m_templateId(templateId)
{
    pf::ui::setControlId(this, templateId);
    // An explicitly hidden child does not appear together with its parent; the panel waits for
    // Activate() to build and show it.
    hide();
}

// Hiding a panel that was never built does nothing. On showing, the panel moves to its parent
// first, then builds once; setParent() hides a widget, so the visibility test at the end also
// brings back a panel that was visible before the move.
void CDlgTemplateSettings::Activate(bool show, QWidget *parent)
{
    if (!show) {
        if (parent && m_built)
            hide();
        return;
    }
    if (parent && parentWidget() != parent)
        setParent(parent);
    if (!m_built) {
        m_built = true;
        OnInitDialog();
        CWP_E_Common::applyTipsTo(this);
        watchKeys();
    }
    if (!isVisible())
        QWidget::show();
}

void CDlgTemplateSettings::watchKeys()
{
    // Only widgets that exist now get the filter, so this must follow OnInitDialog(); controls
    // added later are not watched.
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool CDlgTemplateSettings::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (ctrlOnly(key) && !isModifierKey(key->key()))
            if (CWP_E_Common *page = hostPageOf(parentWidget()); page && page->OnCtrlKey(key->key()))
                return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool RunSettingsSheet(const QString &title, CWP_E_Common *page, const std::function<void()> &finished)
{
    CWP_PropertySheetEx sheet(title);
    sheet.m_bFinishOnly = true;
    sheet.AddPage(page);
    if (sheet.DoModal() != CWP_PropertySheetEx::ID_WIZFINISH)
        return false;
    if (finished)
        finished();
    return true;
}

bool CWP_StartPage::OnSetActive()
{
    setButtons(CWP_PropertySheetEx::PSWIZB_NEXT);
    return true;
}

bool CWP_StartPage::OnKillActive()
{
    setButtons(CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_NEXT);
    return true;
}

QToolBar *CWP_TemplateCommands::makeTemplateBar(std::initializer_list<exportpage::BarCommand> commands)
{
    for (const exportpage::BarCommand &command : commands)
        m_commands.push_back(command.id);
    // The bar's actions are looked up again in enableCommands() by the command number as object
    // name, so the ids kept in m_commands must match those names.
    m_bar = exportpage::makeCommandBar(this, commands, [this](int id) { OnCommand(id); });
    return m_bar;
}

void CWP_TemplateCommands::enableCommands()
{
    for (int id : m_commands)
        if (auto *action = m_bar->findChild<QAction *>(QString::number(id)))
            action->setEnabled(commandEnabled(id));
}

bool CWP_TemplateCommands::runKeyCommand(int id)
{
    if (id == 0)
        return false;
    // The answer is true even when OnCommand() declines, so the key of a disabled command is used
    // up as well.
    OnCommand(id);
    return true;
}
