#include "desktop/controls/DlgAbout.h"

#include "platform/core/SystemProfile.h"
#include "platform/registry/Profile.h"
#include "platform/shell/gui/Execute.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/CtrlBannerStatic.h"
#include "platform/ui/KitButtons.h"
#include "platform/ui/ModalResponder.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString setting(const char *entry, const char *fallback)
{
    return pf::Profile::program().GetProfileString(
        QStringLiteral("Settings"), QString::fromLatin1(entry), QString::fromLatin1(fallback));
}

// The build date, fixed when the program is built ("Nov 24 2005").
QString buildDate()
{
    const QString d = QString::fromLatin1(__DATE__);
    return d.simplified();
}

} // namespace

std::function<void(QWidget *)> &CDlgAbout::systemCheckHook()
{
    static std::function<void(QWidget *)> hook;
    return hook;
}

QString CDlgAbout::WebAddress()
{
    return setting("Web Address", "https://www.velunor.example/");
}

QString CDlgAbout::SupportAddress()
{
    return setting("Support Email", "support@velunor.example");
}

void CDlgAbout::SplitProductVersion(const QString &productVersion, QString *version, QString *build)
{
    const QStringList parts = productVersion.split(QLatin1Char(','));
    *version = parts.value(0).trimmed();
    *build = parts.size() > 2 ? parts.mid(2).join(QLatin1Char(',')).trimmed() : QString();
}

QString CDlgAbout::VersionText()
{
    QString product;
    const auto res = pf::profile::versionResourceOfName(u"vrdesktop");
    if (res) {
        for (const auto &[path, value] : res->strings) {
            if (path.endsWith(QLatin1String("\\ProductVersion")))
                product = value;
        }
    }
    QString version;
    QString build;
    SplitProductVersion(product, &version, &build);
    const QString line
        = QStringLiteral("Velunor Desktop 2006 - %1").arg(setting("Edition", "Standard Edition"));
    return QStringLiteral("%1\n  Version:  %2,    Build:  %3\nfrom %4")
        .arg(line, version, build, buildDate());
}

CDlgAbout::CDlgAbout(QWidget *parent, bool portableOrNetwork)
    : QDialog(parent)
{
    pf::ui::setControlId(this, 100);
    setWindowTitle(QStringLiteral("About Velunor Desktop"));
    if (parent && !parent->window()->windowIcon().isNull())
        setWindowIcon(parent->window()->windowIcon());
    auto *layout = new QVBoxLayout(this);
    auto *banner = new CCtrlBannerStatic(this);
    pf::ui::setControlId(banner, IDC_VERSION);
    banner->setMinimumSize(360, 72);
    const QStringList lines = VersionText().split(QLatin1Char('\n'));
    QFont first = font();
    first.setPixelSize(18);
    first.setWeight(QFont::Black);
    QFont other = font();
    other.setPixelSize(11);
    other.setWeight(QFont::Normal);
    const std::uint32_t window = 0xFFFFFF;
    banner->SetContent(window, 668, true, 0, lines.value(0), 0x800000, &first, lines.value(1), 0, &other,
        lines.value(2), 0, &other);
    layout->addWidget(banner);
    auto *link = new pf::ui::Hyperlink(this);
    pf::ui::setControlId(link, IDC_LINK);
    link->setLinkText(WebAddress());
    connect(link, &pf::ui::Hyperlink::activated, this, [this] { done(IDLINK); });
    layout->addWidget(link);
    auto *row = new QHBoxLayout;
    auto *check = new QPushButton(QStringLiteral("&System Check"), this);
    pf::ui::setControlId(check, IDC_SYSTEMCHECK);
    auto *support = new QPushButton(QStringLiteral("&Tech Support"), this);
    pf::ui::setControlId(support, IDC_SUPPORT);
    support->setVisible(!portableOrNetwork);
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    pf::ui::setControlId(ok, 1);
    ok->setDefault(true);
    row->addWidget(check);
    row->addWidget(support);
    row->addStretch(1);
    row->addWidget(ok);
    layout->addLayout(row);
    connect(check, &QPushButton::clicked, this, [this] {
        if (systemCheckHook())
            systemCheckHook()(this);
    });
    connect(support, &QPushButton::clicked, this, [this] {
        const QString mailto = QStringLiteral("mailto:") + SupportAddress();
        if (openMail)
            openMail(mailto);
        else
            pf::shell::execute(mailto, QStringLiteral("open"), {}, {});
    });
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    ok->setFocus();
}

int CDlgAbout::DoModal()
{
    const int r = pf::ui::execModal(this);
    return r == 1 || r == IDLINK ? r : 2;
}

void CDlgAbout::closeEvent(QCloseEvent *event)
{
    // The close box answers OK.
    event->ignore();
    done(1);
}
