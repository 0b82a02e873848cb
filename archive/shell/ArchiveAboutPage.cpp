/*
 * Fills a page with a title block, a web link, a support note and a mail button. The constructor
 * sets only the page title and object name; OnInitDialog makes the widgets and stacks them in one
 * vertical layout.
 */
#include "archive/shell/ArchiveAboutPage.h"

#include "archive/shell/ZipCommentPage.h"
#include "platform/shell/Execute.h"
#include "platform/ui/StringTable.h"
#include "strings/ArchiveShell.h"
#include "strings/VrArchive.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using pf::loadString;

CPP_About::CPP_About()
    : CArchivePage(loadString(IDS_PAGE_ABOUT))
{
    setObjectName(QStringLiteral("228"));
}

void CPP_About::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    const QStringList lines
        = fillText(loadString(IDS_ABOUT_TITLE), { QStringLiteral("1.1"), QStringLiteral("Feb 18 2004") })
              .split(QLatin1Char('\n'));
    auto *title = label(1265, QString());
    // The label shows rich text, so each line is escaped before it goes into the markup. value()
    // gives an empty string when the loaded title has fewer than three lines, so a short text
    // leaves blank lines instead of reading past the list.
    title->setText(
        QStringLiteral("<span style=\"color:#000080; font-size:18pt; font-weight:900\">%1</span><br>%2<br>%3")
            .arg(lines.value(0).toHtmlEscaped(), lines.value(1).toHtmlEscaped(),
                lines.value(2).toHtmlEscaped()));
    // A filled label paints with its palette's Window colour, so that role is set to the Base
    // colour below to give the title its own background.
    title->setAutoFillBackground(true);
    QPalette p = title->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    title->setPalette(p);
    layout->addWidget(title);
    auto *link = label(1267, QString());
    const QString web = loadString(IDS_ABOUT_WEB);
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
    // Passing this as the context ends the connection with the page. The address is loaded at the
    // click, not when the page is built.
    connect(mail, &QPushButton::clicked, this, [] {
        pf::shell::execute(
            QStringLiteral("mailto:") + loadString(IDS_ABOUT_MAIL), QStringLiteral("open"), {}, {});
    });
    layout->addWidget(mail, 0, Qt::AlignLeft);
    layout->addStretch(1);
}
