#include "desktop/controls/DlgOpenLocation.h"

#include "desktop/controls/FileDialogEx.h"
#include "desktop/controls/ShellAutoComplete.h"
#include "interfaces/IPathResolver.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/registry/RegistryValue.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

namespace {

const char *const browseFilter
    = "HTML Files|*.htm;*.html|Text Files|*.txt|GIF Files|*.gif|JPEG Files|*.jpg;*.jpeg|"
      "AU Files|*.au|AIFF Files|*.aif;*.aiff|XBM Files|*.xbm|All Files|*.*||";

// The icon the desktop shows for an item of that name, by its name alone
// (nothing need exist); a null icon when the theme has none.
QIcon iconByName(const QString &name)
{
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    return icon;
}

} // namespace

CDlgOpenLocation::CDlgOpenLocation(QWidget *parent, IPathResolver *resolver)
    : QDialog(parent)
    , m_resolver(resolver)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Open"));
    auto *grid = new QGridLayout(this);
    auto *icon = new QLabel(this);
    pf::ui::setControlId(icon, IDC_ICON);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(
        new QLabel(
            QStringLiteral(
                "Enter the Internet address of a document,\n and Velunor Desktop will open it for you."),
            this),
        0, 1, 1, 2);
    auto *label = new QLabel(QStringLiteral("&Open:"), this);
    grid->addWidget(label, 1, 1);
    // The template's combo stays hidden; the box with icons takes its place.
    m_combo = new QComboBox(this);
    pf::ui::setControlId(m_combo, IDC_COMBO);
    m_combo->hide();
    m_address = new QComboBox(this);
    pf::ui::setControlId(m_address, IDC_ADDRESS);
    m_address->setEditable(true);
    m_address->setInsertPolicy(QComboBox::NoInsert);
    m_address->setMaxVisibleItems(16);
    m_address->setMinimumWidth(320);
    label->setBuddy(m_address);
    grid->addWidget(m_address, 1, 2);
    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QDialogButtonBox::Ok);
    pf::ui::setControlId(m_ok, 1);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    pf::ui::setControlId(cancel, 2);
    auto *browse = buttons->addButton(QStringLiteral("&Browse..."), QDialogButtonBox::ActionRole);
    pf::ui::setControlId(browse, IDC_BROWSE);
    grid->addWidget(buttons, 2, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgOpenLocation::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, &CDlgOpenLocation::OnBrowse);
    connect(m_address, &QComboBox::editTextChanged, this, &CDlgOpenLocation::UpdateOk);
    connect(m_address, &QComboBox::currentIndexChanged, this, &CDlgOpenLocation::UpdateOk);

    m_ok->setEnabled(false);
    m_defaultIcon = iconByName(QStringLiteral("dummy.url"));
    if (m_defaultIcon.isNull())
        m_defaultIcon = style()->standardIcon(QStyle::SP_DriveNetIcon);
    FillHistory();
    m_address->setCurrentIndex(-1);
    m_address->setEditText(QString());
    m_completion = std::make_unique<CShellAutoComplete>();
    m_completion->Attach(m_address->lineEdit(), false, resolver);
    m_address->setFocus();
    UpdateOk();
}

CDlgOpenLocation::~CDlgOpenLocation() = default;

int CDlgOpenLocation::DoModal()
{
    return pf::ui::execModal(this);
}

QIcon CDlgOpenLocation::iconOf(const QString &address) const
{
    const QUrl url(address);
    const QString name = url.isLocalFile() ? url.toLocalFile()
        : url.scheme().size() > 1          ? url.path()
                                           : address;
    QIcon icon = name.contains(QLatin1Char('.')) ? iconByName(name) : QIcon();
    return icon.isNull() ? m_defaultIcon : icon;
}

void CDlgOpenLocation::FillHistory()
{
    pf::RegistryKey key;
    if (pf::Registry::program().openKey(
            pf::RegistryRoot::CurrentUser, historyKey(), pf::RegistryAccess::Read, &key)
        != 0)
        return;
    pf::RegistryValue value;
    for (pf::u32 i = 0; key.enumValue(i, &value) == 0; ++i) {
        if (value.name.size() > 260)
            continue;
        const QString address = value.text().left(2084);
        if (!address.isEmpty())
            m_address->addItem(iconOf(address), address);
    }
}

void CDlgOpenLocation::UpdateOk()
{
    m_ok->setEnabled(!m_address->currentText().isEmpty());
}

void CDlgOpenLocation::OnBrowse()
{
    QString path;
    if (m_chooser) {
        path = m_chooser(this);
    } else {
        CFileDialogEx dialog(true, {}, {}, 0, QLatin1String(browseFilter), this);
        dialog.setWindowTitle(QStringLiteral("Velunor Desktop"));
        dialog.setOption(QFileDialog::ReadOnly, false);
        if (dialog.DoModal() == 1)
            path = dialog.GetPathName();
    }
    if (path.isEmpty())
        return;
    m_address->addItem(iconOf(path), path);
    m_address->setCurrentIndex(m_address->count() - 1);
    UpdateOk();
}

void CDlgOpenLocation::accept()
{
    m_result = m_address->currentText();
    if (m_resolver && !m_resolver->IsPlainPath(m_result)) {
        QString expanded;
        if (m_resolver->ExpandPath(m_result, &expanded, 2084) == pf::S_OK && !expanded.isEmpty())
            m_result = expanded;
    }
    QDialog::accept();
}
