/*
 * Shows a read-only list of components and turns one of three buttons into a choice. Each button
 * stores its choice in m_choice and then closes the dialog; DoModal returns that member, because
 * the dialog result alone cannot tell the two accepting buttons apart.
 */
#include "desktop/states/ui/DlgInvalidState.h"

#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CDlgInvalidState::CDlgInvalidState(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("465"));
    setWindowTitle(QStringLiteral("Invalid State"));
    auto *layout = new QHBoxLayout(this);
    auto *icon = new QLabel;
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    layout->addWidget(icon);
    auto *column = new QVBoxLayout;
    column->addWidget(new QLabel(QStringLiteral("Invalid components:")));
    m_list = new QPlainTextEdit;
    pf::ui::setControlId(m_list, 1000);
    m_list->setReadOnly(true);
    m_list->setMinimumSize(300, 110);
    column->addWidget(m_list, 1);
    auto *buttons = new QHBoxLayout;
    struct Button
    {
        int id;
        const char *text;
        const char *tip;
        IStateUi::InvalidChoice choice;
    };
    const Button rows[] = {
        { 4801, "&Ignore && Continue", "Select State but ignores invalid components",
            IStateUi::IgnoreAndContinue },
        { 4802, "&Remove && Continue", "Select State but removes invalid components",
            IStateUi::RemoveAndContinue },
        { 2, "&Cancel", nullptr, IStateUi::Cancel },
    };
    for (const Button &row : rows) {
        auto *button = new QPushButton(QString::fromLatin1(row.text));
        pf::ui::setControlId(button, row.id);
        if (row.tip)
            button->setToolTip(QString::fromLatin1(row.tip));
        // Push buttons in a dialog are auto-default unless told otherwise; with that off, moving
        // the focus between them does not move the default button.
        button->setAutoDefault(false);
        // Copied because the lambda outlives `rows`, which ends with the constructor.
        const IStateUi::InvalidChoice choice = row.choice;
        connect(button, &QPushButton::clicked, this, [this, choice] {
            m_choice = choice;
            if (choice == IStateUi::Cancel)
                reject();
            else
                accept();
        });
        buttons->addWidget(button);
    }
    buttons->itemAt(0)->widget()->setFocus();
    static_cast<QPushButton *>(buttons->itemAt(0)->widget())->setDefault(true);
    column->addLayout(buttons);
    layout->addLayout(column, 1);
}

void CDlgInvalidState::setList(const QString &list)
{
    m_list->setPlainText(list);
}

QString CDlgInvalidState::list() const
{
    return m_list->toPlainText();
}

IStateUi::InvalidChoice CDlgInvalidState::DoModal()
{
    // Reset before each run: Escape closes the dialog without passing through a button, and a
    // choice left from an earlier run would otherwise be returned.
    m_choice = IStateUi::Cancel;
    pf::ui::execModal(this);
    return m_choice;
}
