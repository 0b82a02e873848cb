/*
 * Asks for the password of one encrypted file in an archive and how far that password should
 * reach. The caller fills the public fields, then prepare() puts them into the widgets. Each
 * button ends in finishWith(), which writes password and choice back before closing with the
 * button's own code, so the caller reads the answer from the same fields it set.
 */
#include "archive/shell/DecryptPasswordDialog.h"

#include "platform/ui/strings/StringTable.h"
#include "strings/VrArchive.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using pf::loadString;

CDecryptPasswordDialog::CDecryptPasswordDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Velunor Archive"));
    auto *layout = new QVBoxLayout(this);
    auto label = [&](const char *id) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(id));
        layout->addWidget(l);
        return l;
    };
    m_file = label("1020");
    m_archive = label("1206");
    m_prompt = label("1034");
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("1028"));
    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setMaxLength(80);
    layout->addWidget(m_edit);
    m_every = new QRadioButton(QStringLiteral("Ask for new password for every encrypted file"), this);
    m_every->setObjectName(QStringLiteral("1030"));
    m_all = new QRadioButton(QStringLiteral("Use this password for all other encrypted files"), this);
    m_all->setObjectName(QStringLiteral("1029"));
    auto *group = new QButtonGroup(this);
    group->addButton(m_every, 0);
    group->addButton(m_all, 1);
    layout->addWidget(m_every);
    layout->addWidget(m_all);
    auto *row = new QHBoxLayout();
    auto button = [&](const QString &text, const char *id, int code) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(id));
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, code] { finishWith(code); });
        return b;
    };
    m_ok = button(QStringLiteral("OK"), "1", QDialog::Accepted);
    m_ok->setDefault(true);
    button(QStringLiteral("&Skip"), "1031", Skip);
    button(QStringLiteral("Skip &All"), "1032", SkipAll);
    button(QStringLiteral("Cancel"), "2", QDialog::Rejected);
    layout->addLayout(row);
    // Keeps password in step with every edit, and OK stays disabled while the field is empty.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &t) {
        password = t;
        m_ok->setEnabled(!t.isEmpty());
    });
}

void CDecryptPasswordDialog::prepare()
{
    m_file->setText(loadString(IDS_DECRYPT_FILE).replace(QLatin1String("%s"), file));
    if (!archive.isEmpty()) {
        // The later of the two separators wins, so "C:\a/b.zip" is cut at index 4 and shows
        // "b.zip". With neither present cut is -1 and mid(0) keeps the whole name.
        const qsizetype cut
            = std::max(archive.lastIndexOf(QLatin1Char('/')), archive.lastIndexOf(QLatin1Char('\\')));
        m_archive->setText(
            loadString(IDS_DECRYPT_IN_ARCHIVE).replace(QLatin1String("%s"), archive.mid(cut + 1)));
    }
    m_prompt->setText(loadString(firstTry ? IDS_DECRYPT_ENTER : IDS_DECRYPT_WRONG));
    m_edit->setText(password);
    m_every->setChecked(choice == 0);
    m_all->setChecked(choice == 1);
    // Needed besides the textChanged handler, since setText() emits nothing when the text stays
    // the same, as with an empty password on a new dialog.
    m_ok->setEnabled(!password.isEmpty());
}

void CDecryptPasswordDialog::finishWith(int code)
{
    password = m_edit->text();
    // -1 means that neither radio button was checked.
    choice = m_all->isChecked() ? 1 : m_every->isChecked() ? 0 : -1;
    done(code);
}
