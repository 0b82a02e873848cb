#include "desktop/app/DlgSystemCheck.h"

#include "desktop/app/SystemCheck.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QLabel *textIn(QWidget *parent, const QString &title, int id, const QString &text, QVBoxLayout *layout)
{
    auto *box = new QGroupBox(title, parent);
    auto *inner = new QVBoxLayout(box);
    auto *label = new QLabel(text, box);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    pf::ui::setControlId(label, id);
    inner->addWidget(label);
    layout->addWidget(box);
    return label;
}

QTreeWidget *listIn(
    QWidget *parent, const QString &title, int id, const QStringList &columns, QVBoxLayout *layout)
{
    auto *box = new QGroupBox(title, parent);
    auto *inner = new QVBoxLayout(box);
    auto *list = new QTreeWidget(box);
    pf::ui::setControlId(list, id);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(columns);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->header()->setDefaultAlignment(Qt::AlignCenter);
    inner->addWidget(list);
    layout->addWidget(box);
    return list;
}

} // namespace

CDlgSystemCheck::CDlgSystemCheck(const CSystemCheck &check, QWidget *parent)
    : QDialog(parent)
{
    pf::ui::setControlId(this, IDD);
    setWindowTitle(QStringLiteral("Velunor Desktop System Check"));
    resize(460, 520);
    auto *layout = new QVBoxLayout(this);
    textIn(this, QStringLiteral(" Operating System "), IDC_SYSTEM, check.m_strSystem, layout);
    textIn(this, QStringLiteral(" Internet Browser Installed "), IDC_BROWSER, check.m_strBrowser, layout);
    const QString library = pf::loadString(IDS_SYSTEM_CHECK_LIBRARY);
    const QString required = pf::loadString(IDS_SYSTEM_CHECK_REQUIRED);
    QTreeWidget *libraries = listIn(this, QStringLiteral(" System Library "), IDC_LIBRARIES,
        { library, pf::loadString(IDS_SYSTEM_CHECK_VERSION), required }, layout);
    const QIcon good = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon bad = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon absent = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const CSystemCheck::Library &l : check.m_libraries) {
        auto *item = new QTreeWidgetItem(libraries, { l.name, l.version, l.required });
        item->setIcon(0, l.sufficient ? good : bad);
    }
    libraries->setColumnWidth(0, 150);
    libraries->setColumnWidth(1, 100);
    QTreeWidget *extensions = listIn(
        this, QStringLiteral(" Installed Extensions "), IDC_EXTENSIONS, { library, required }, layout);
    for (const CSystemCheck::Extension &e : check.m_extensions) {
        QString state = e.required ? required : QString();
        if (e.state == CSystemCheck::State::NotInstalled)
            state = QStringLiteral("not installed");
        auto *item = new QTreeWidgetItem(extensions, { e.name, state });
        item->setIcon(0,
            e.state == CSystemCheck::State::Available    ? good
                : e.state == CSystemCheck::State::Failed ? bad
                                                         : absent);
    }
    extensions->setColumnWidth(0, 180);
    textIn(this, QStringLiteral(" Result "), IDC_RESULT,
        pf::loadString(check.m_bResult ? IDS_SYSTEM_CHECK_OK : IDS_SYSTEM_CHECK_FAILED), layout);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    pf::ui::setControlId(buttons->button(QDialogButtonBox::Close), 2);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int CDlgSystemCheck::DoModal()
{
    return pf::ui::execModal(this);
}
