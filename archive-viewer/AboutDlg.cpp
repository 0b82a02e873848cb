/*
 * Builds a small modal-style box from string resources and the program's version data. The
 * constructor does all the work: it finds the product version, puts BuildText's short form into
 * the banner text, splits that text into two lines, and stacks banner, link and OK button. Child
 * widgets and the layout get the dialog as parent, so Qt deletes them with it.
 */
#include "archive-viewer/AboutDlg.h"

#include "platform/core/SystemProfile.h"
#include "platform/ui/CtrlBannerStatic.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrAViewer.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The banner's picture: an archive drawn in the program's colours.
QPixmap bannerPicture()
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 48, 48);
    g.setColorAt(0, QColor(0x1F, 0x3A, 0x93));
    g.setColorAt(1, QColor(0x6F, 0x9F, 0xE8));
    p.setBrush(g);
    p.setPen(QPen(QColor(0, 0, 0x80), 1));
    p.drawRoundedRect(QRect(6, 10, 36, 30), 3, 3);
    p.setPen(QPen(Qt::white, 2));
    // y takes the values 16, 22, 28 and 34, so four short strokes run down the middle of the box.
    for (int y = 16; y <= 34; y += 6)
        p.drawLine(22, y, 26, y);
    return pixmap;
}

} // namespace

QString CAboutDlg::BuildText(const QString &productVersion)
{
    return productVersion.right(3);
}

CAboutDlg::CAboutDlg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("100"));
    setWindowTitle(pf::loadString(IDS_ABOUT_CAPTION));
    if (parent)
        setWindowIcon(parent->windowIcon());
    QString version;
    if (const auto res = pf::profile::versionResourceOfName(u"VrAViewer")) {
        // The key's front part is ignored, so a version string under whichever language block is
        // found; with several, the last one read wins. Without a resource the version stays empty
        // and "%s" is replaced by nothing.
        for (const auto &[path, value] : res->strings)
            if (path.endsWith(QLatin1String("\\ProductVersion")))
                version = value;
    }
    const QString text = pf::loadString(IDS_ABOUT_BANNER).replace(QLatin1String("%s"), BuildText(version));
    // The first line break parts title from second line. A text without one becomes the title
    // alone.
    const int cut = text.indexOf(QLatin1Char('\n'));
    const QString title = cut < 0 ? text : text.left(cut);
    const QString second = cut < 0 ? QString() : text.mid(cut + 1);
    QFont titleFont = font();
    titleFont.setPixelSize(18);
    titleFont.setWeight(QFont::Black);
    QFont lineFont = font();
    lineFont.setPixelSize(11);
    m_banner = new CCtrlBannerStatic(this);
    m_banner->setObjectName(QStringLiteral("1042"));
    const QColor window = palette().color(QPalette::Base);
    // Red goes in the lowest byte and blue in the third: red 0x12, green 0x34, blue 0x56 gives
    // 0x563412.
    const std::uint32_t background = std::uint32_t(window.red()) | (std::uint32_t(window.green()) << 8)
        | (std::uint32_t(window.blue()) << 16);
    m_banner->SetContent(
        background, 0, true, 0, title, 0x800000, &titleFont, second, 0, &lineFont, QString(), 0, nullptr);
    m_banner->SetBitmap(bannerPicture(), true);
    m_banner->setMinimumHeight(64);
    auto *link = new QLabel(this);
    link->setObjectName(QStringLiteral("1045"));
    const QString address = pf::loadString(IDS_MAKER_WEB_ADDRESS);
    // The address is escaped in both places because the label reads the text as HTML, where a bare
    // "&" or quote would break the link.
    link->setText(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), address.toHtmlEscaped()));
    link->setOpenExternalLinks(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_banner);
    layout->addWidget(link);
    layout->addWidget(buttons);
}
