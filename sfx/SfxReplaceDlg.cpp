/*
 * Asks one question and ends with the pressed button's own id as the dialog result, so the caller
 * can compare it with Answer directly. Both the button handlers and reject() go through done().
 */
#include "sfx/SfxReplaceDlg.h"
#include "strings/ZipSelfExtractor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CSfxReplaceDlg::CSfxReplaceDlg(const QString &path, QWidget *parent)
    : CSfxDialog(parent, QStringLiteral("Velunor Archive UnZIP - Confirm File Replace"))
{
    auto *icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto *question = new QLabel(sfxFormat(IDS_SFX_FILE_EXISTS, path));
    question->setObjectName(QStringLiteral("1019"));
    question->setWordWrap(true);
    question->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Must follow the interaction flags, because QLabel resets its focus policy when they change
    // and the last line needs it to accept focus.
    question->setFocusPolicy(Qt::StrongFocus);
    auto *texts = new QVBoxLayout;
    texts->addWidget(question);
    texts->addWidget(new QLabel(QStringLiteral("Would you like to overwrite existing file?")));
    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    auto *buttons = new QHBoxLayout;
    const struct
    {
        Answer id;
        const char *text;
        const char *name;
    } rows[] = {
        { Yes, "&Yes", "1018" },
        { YesToAll, "Yes to &All", "7" },
        { NoToAll, "N&o to All", "8" },
        { No, "&No", "9" },
        { Cancel, "Cancel", "2" },
    };
    for (const auto &row : rows) {
        auto *button = new QPushButton(QString::fromLatin1(row.text));
        button->setObjectName(QString::fromLatin1(row.name));
        // Without this, the default would move to whichever button has the focus instead of
        // staying on Yes.
        button->setAutoDefault(false);
        button->setDefault(row.id == Yes);
        const int id = row.id;
        connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
        buttons->addWidget(button);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    question->setFocus();
}

void CSfxReplaceDlg::reject()
{
    // QDialog's own rejection would end with 0, which is none of the Answer values.
    done(Cancel);
}
