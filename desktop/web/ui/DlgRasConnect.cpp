#include "desktop/web/ui/DlgRasConnect.h"

#include "desktop/web/IDialUpDialogs.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr int kListId = 1979;
constexpr int kSettingsId = 1589;
constexpr int kSetDefaultId = 1762;
constexpr int kIconId = 750;
constexpr int kDialId = 1; // the dialog's OK
constexpr int kCancelId = 2;
} // namespace

CDlgRasConnect::CDlgRasConnect(
    DialUpChoice &choice, std::function<bool(const QString &)> settings, QWidget *parent)
    : QDialog(parent)
    , m_choice(choice)
    , m_settings(std::move(settings))
{
    pf::ui::setControlId(this, kTemplate);
    setWindowTitle(QStringLiteral("Dial-up Connection"));
    auto *grid = new QGridLayout(this);
    auto *icon = new QLabel(this);
    pf::ui::setControlId(icon, kIconId);
    icon->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    auto *text = new QLabel(
        QStringLiteral("Select the service you want to connect to, and then press \"Dial\" button"), this);
    text->setWordWrap(true);
    grid->addWidget(text, 0, 1, 1, 2);
    auto *caption = new QLabel(QStringLiteral("Co&nnect to:"), this);
    m_list = new QComboBox(this);
    pf::ui::setControlId(m_list, kListId);
    m_list->setMinimumContentsLength(28);
    caption->setBuddy(m_list);
    grid->addWidget(caption, 1, 1);
    grid->addWidget(m_list, 1, 2);

    auto *buttons = new QHBoxLayout;
    auto *dial = new QPushButton(QStringLiteral("&Dial"), this);
    pf::ui::setControlId(dial, kDialId);
    dial->setDefault(true);
    m_settingsButton = new QPushButton(QStringLiteral("Se&ttings"), this);
    pf::ui::setControlId(m_settingsButton, kSettingsId);
    m_settingsButton->setEnabled(bool(m_settings));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    pf::ui::setControlId(cancel, kCancelId);
    auto *setDefault = new QPushButton(QStringLiteral("&Set Default"), this);
    pf::ui::setControlId(setDefault, kSetDefaultId);
    buttons->addStretch(1);
    for (QPushButton *b : { dial, m_settingsButton, cancel, setDefault })
        buttons->addWidget(b);
    grid->addLayout(buttons, 2, 0, 1, 3);
    grid->setColumnStretch(2, 1);

    connect(dial, &QPushButton::clicked, this, &CDlgRasConnect::onDial);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(setDefault, &QPushButton::clicked, this, &CDlgRasConnect::onSetDefault);
    connect(m_settingsButton, &QPushButton::clicked, this, &CDlgRasConnect::onSettings);
    FillList();
}

void CDlgRasConnect::FillList()
{
    // A refill keeps the row the user had chosen.
    const int kept = m_list->count() > 0 ? m_list->currentIndex() : -1;
    m_list->clear();
    int defaultRow = -1;
    for (int i = 0; i < m_choice.entries.size(); ++i) {
        QString label = m_choice.entries[i];
        if (label == m_choice.defaultName) {
            label += QStringLiteral(" (Default)");
            defaultRow = i;
        }
        m_list->addItem(label, i);
    }
    if (kept >= 0 && kept < m_list->count())
        m_list->setCurrentIndex(kept);
    else if (defaultRow >= 0)
        m_list->setCurrentIndex(defaultRow);
    else if (m_list->count() > 0)
        m_list->setCurrentIndex(0);
}

QString CDlgRasConnect::selectedEntry() const
{
    const int row = m_list->currentIndex();
    if (row < 0)
        return {};
    return m_choice.entries.value(m_list->itemData(row).toInt());
}

void CDlgRasConnect::onDial()
{
    const QString entry = selectedEntry();
    if (entry.isEmpty())
        return;
    m_choice.chosen = entry;
    accept();
}

void CDlgRasConnect::onSetDefault()
{
    const QString entry = selectedEntry();
    if (entry.isEmpty() || entry == m_choice.defaultName)
        return;
    m_choice.defaultName = entry;
    FillList();
}

void CDlgRasConnect::onSettings()
{
    const QString entry = selectedEntry();
    if (!entry.isEmpty() && m_settings)
        m_settings(entry);
}

bool RunRasConnectDialog(
    DialUpChoice &choice, const std::function<bool(const QString &)> &settings, QWidget *parent)
{
    CDlgRasConnect dialog(choice, settings, parent);
    return pf::ui::execModal(&dialog) == QDialog::Accepted;
}
