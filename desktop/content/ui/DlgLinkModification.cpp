/*
 * Asks the user what to do about a section whose target cannot be reached, and tells the caller
 * whether it can be reached afterwards. checkLinkAvailability builds the message, runs the dialog
 * modally and acts on its result code; the dialog itself changes nothing in the section or its
 * drawer. A retry tests the target while the dialog is open, whereas modifying and removing are
 * carried out after it has closed. The answer is 1 when a test succeeded, in the dialog or after
 * the Modify step, and 0 otherwise.
 */
#include "desktop/content/ui/DlgLinkModification.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ContentPages.h"
#include "strings/VrDesktop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using pf::StringTable;

namespace {

// Gives an empty string for a null object and for an overlong name: 259 characters pass whole, 260
// give nothing rather than a cut name.
QString shownName(const CZRO_BaseObject *object)
{
    if (!object)
        return {};
    const QString name = object->GetDisplayName();
    return name.size() >= 260 ? QString() : name;
}

// The section's target tested under a wait cursor.
bool reachable(CZRO_Section *section, QWidget *window)
{
    // Override cursors are stacked, so this one stays on the application until the matching
    // restore below.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = section->GetLinkState(window) != 0;
    QGuiApplication::restoreOverrideCursor();
    return ok;
}

} // namespace

QString linkUnavailableText(const CZRO_Section *section)
{
    const CZRO_Cabinet *cabinet = section->cabinet();
    QString cabinetName = shownName(cabinet);
    // The cabinet has a fallback the other names lack: when its display name is empty or too long,
    // the start of GetName stands in.
    if (cabinetName.isEmpty() && cabinet)
        cabinetName = cabinet->GetName().left(259);
    // All four texts go into one arg call, so a "%1" inside a name is not taken for a place
    // marker.
    return StringTable::text(IDS_LINK_UNAVAILABLE_FORMAT)
        .arg(cabinetName, shownName(section->parentObject()), shownName(section),
            StringTable::text(IDS_LINK_UNAVAILABLE).left(127));
}

CDlg_LinkModification::CDlg_LinkModification(
    CZRO_Section *section, const QString &text, bool onlySection, QWidget *parent)
    : QDialog(parent)
    , m_section(section)
{
    setWindowTitle(StringTable::text(IDS_LINK_MODIFICATION_TITLE));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(this);
    pf::ui::setControlId(icon, 1021);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto *message = new QLabel(text, this);
    pf::ui::setControlId(message, 1110);
    message->setTextFormat(Qt::PlainText);
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(message, 1);
    layout->addLayout(top);
    auto *buttons = new QHBoxLayout;
    auto button = [this, buttons](int id, int text) {
        auto *b = new QPushButton(StringTable::text(text), this);
        pf::ui::setControlId(b, id);
        buttons->addWidget(b);
        return b;
    };
    // The ids 3, 1018 and 2 equal the Result values of their buttons. Retry's 4 is no result: a
    // retry ends the dialog with Reachable (1) or leaves it open.
    QPushButton *retry = button(4, IDS_LINK_RETRY);
    QPushButton *modify = button(3, IDS_LINK_MODIFY);
    QPushButton *remove = button(1018, IDS_LINK_REMOVE_SECTION);
    QPushButton *cancel = button(2, IDS_LINK_CANCEL);
    remove->setEnabled(!onlySection);
    retry->setDefault(true);
    retry->setFocus();
    layout->addLayout(buttons);
    connect(retry, &QPushButton::clicked, this, &CDlg_LinkModification::Retry);
    connect(modify, &QPushButton::clicked, this, [this] { done(Modify); });
    connect(remove, &QPushButton::clicked, this, [this] { done(Remove); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(Cancel); });
}

int CDlg_LinkModification::DoModal()
{
    return pf::ui::execModal(this);
}

void CDlg_LinkModification::Retry()
{
    if (reachable(m_section, this))
        done(Reachable);
}

int checkLinkAvailability(CZRO_Section *section, QWidget *parent)
{
    CZRO_Drawer *drawer = section->drawer();
    const bool only = drawer && drawer->children().size() == 1;
    // The pointer turns null if the widget is destroyed while the windows are up, so the focus
    // goes back below only if the widget still exists.
    QPointer<QWidget> focused = QApplication::focusWidget();
    const ContentServices &services = contentServices();
    if (services.modalScope)
        services.modalScope(true);
    CDlg_LinkModification dialog(section, linkUnavailableText(section), only, parent);
    const int result = dialog.DoModal();
    if (services.modalScope)
        services.modalScope(false);
    // Escape ends a QDialog with 0, which is no Result value; it falls to the default case with
    // Cancel and the answer stays 0.
    int answer = 0;
    switch (result) {
    case CDlg_LinkModification::Reachable:
        answer = 1;
        break;
    case CDlg_LinkModification::Modify: {
        const ContentServices &s = contentServices();
        CZRO_BaseObject *tree = section->cabinet() ? section->cabinet()->parentObject() : nullptr;
        if (s.ui.showObjectManager && tree) {
            const QString title = StringTable::text(IDS_VELUNOR_DESKTOP_MANAGEMENT) + QStringLiteral(" - ")
                + StringTable::text(IDS_CUSTOMIZE_SECTION);
            // Without the tree pane: Enter closes, Escape cancels; a branch is fixed.
            s.ui.showObjectManager(s.mainWindow ? s.mainWindow : parent, tree, section, -1, -1, title,
                omflag::Modal | omflag::EnterCloses | omflag::EscapeCancels | omflag::TreeFixed);
        }
        // The target is tested afresh whatever happened in the window, and also when no window
        // could be shown.
        answer = reachable(section, nullptr) ? 1 : 0;
        break;
    }
    case CDlg_LinkModification::Remove:
        // The drawer asks its usual question before the section goes.
        if (drawer && !only)
            drawer->DeleteChild(section);
        break;
    default:
        break;
    }
    if (focused)
        focused->setFocus();
    return answer;
}
