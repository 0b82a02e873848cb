/*
 * Builds the page with the product's title and version, the notices, a web link and a mail button.
 * The version comes from the library's version resource, most texts from the string table. The two
 * addresses go through setting(), which prefers a value in the user's registry key over the string
 * table. They are static, so they can be asked for without a page.
 */
#include "archive/shell/ui/PP_About.h"

#include "archive/shell/ArchiveSettings.h"
#include "archive/shell/ui/PP_ZipComment.h"
#include "platform/core/SystemProfile.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/shell/gui/Execute.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ArchiveShell.h"
#include "strings/VrArchive.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using pf::loadString;

namespace {
QString setting(const char *name, int fallback)
{
    pf::RegistryKey key;
    QString text;
    // The conditions run in order: the key is read only if it opened, and the text counts only if
    // the read succeeded (0) and it is not empty. Any miss leads to the string table's text.
    if (pf::Registry::program().openKey(
            pf::RegistryRoot::CurrentUser, CArchiveSettings::keyPath(), pf::RegistryAccess::Read, &key)
            == 0
        && key.readString(QLatin1String(name), &text) == 0 && !text.isEmpty())
        return text;
    return loadString(fallback);
}
} // namespace

QString CPP_About::WebAddress()
{
    return setting("Web Address", IDS_ABOUT_WEB);
}

QString CPP_About::SupportAddress()
{
    return setting("Support Email", IDS_ABOUT_MAIL);
}

CPP_About::CPP_About()
    : CArchivePage(loadString(IDS_PAGE_ABOUT))
{
    setObjectName(QStringLiteral("228"));
}

void CPP_About::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    QString version;
    if (const auto res = pf::profile::versionResourceOfName(u"libVrArchive.so")) {
        // The paths carry a prefix before the value name, so only the end is compared, with the
        // backslash to match the whole name. If several match, the last one wins; without the
        // resource the version stays empty.
        for (const auto &[path, value] : res->strings)
            if (path.endsWith(QLatin1String("\\ProductVersion")))
                version = value;
    }
    const QStringList lines
        = fillText(loadString(IDS_ABOUT_TITLE), { version, QStringLiteral("Feb 18 2004") })
              .split(QLatin1Char('\n'));
    // Two lines: the title in navy, the version in black; the third line stays empty.
    auto *title = label(1265, QString());
    title->setTextFormat(Qt::RichText);
    // The label is rich text, so both lines are escaped before they go into the markup. value()
    // gives an empty string if the text has fewer lines than expected, where plain indexing would
    // fail.
    title->setText(
        QStringLiteral("<div style=\"white-space:pre\"><span style=\"color:#000080; font-size:18pt; "
                       "font-weight:900\">%1</span><br><span style=\"color:#000000\">%2</span><br></div>")
            .arg(lines.value(0).toHtmlEscaped(), lines.value(1).toHtmlEscaped()));
    title->setAutoFillBackground(true);
    // A label does not paint its own background by default; with filling switched on, it uses the
    // Window colour, which is set here to that of input fields.
    QPalette p = title->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    title->setPalette(p);
    layout->addWidget(title);
    // The maker's notice and the legal warning in its two parts.
    for (const auto &[id, text] : { std::pair { 1181, IDS_ABOUT_NOTICE },
             std::pair { 1183, IDS_ABOUT_WARNING1 }, std::pair { 1182, IDS_ABOUT_WARNING2 } }) {
        auto *l = label(id, loadString(text));
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    auto *link = label(1267, QString());
    const QString web = WebAddress();
    // The single argument fills both places of %1, the target and the visible text. Escaping keeps
    // a quote in the address from ending the attribute early.
    link->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(web.toHtmlEscaped()));
    link->setOpenExternalLinks(true);
    layout->addWidget(link);
    layout->addWidget(heading(1280, QStringLiteral("Support")));
    auto *text = label(0,
        QStringLiteral("If you have any problem using Velunor Archive or you have any suggestions, please "
                       "send us a mail."));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *mail = new QPushButton(QStringLiteral("&Send Mail..."), this);
    mail->setObjectName(QStringLiteral("1268"));
    // The address is read at the click, not when the page is built, so a setting changed in
    // between is used.
    connect(mail, &QPushButton::clicked, this, [] {
        pf::shell::execute(QStringLiteral("mailto:") + SupportAddress(), QStringLiteral("open"), {}, {});
    });
    layout->addWidget(mail, 0, Qt::AlignLeft);
    layout->addStretch(1);
}
