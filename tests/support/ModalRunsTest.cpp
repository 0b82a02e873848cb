// Every message box and modal dialog of the product runs through the one
// door (platform/ui/ModalResponder.h, MessageBox.h, FileDialogs.h), so that
// tests can answer it. Outside the door's own two files no product source
// calls QMessageBox's static boxes, the static getters of QFileDialog,
// QInputDialog, QFontDialog or QColorDialog, or exec() on a dialog.
//
// A dialog's exec() is told by its receiver, as far as a scan of text can
// tell it: a name with dialog, dlg, box, wizard or sheet in it, or a variable
// the file declares with a dialog's type: Qt's dialogs, the classes the
// product derives from them (through any depth), and any type with Dialog,
// Dlg, Wizard or Sheet in its name or ending in Box. A bare exec() counts in a
// file that declares or defines a dialog class, Base::exec() where Base is a
// dialog. Menus, event loops, drags and processes pass. Comments and string
// literals are left out.

#include "tests/support/GTestQt.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <vector>

namespace {

// The door runs the modal loops itself.
const QStringList kDoor
    = { QStringLiteral("platform/ui/ModalResponder.cpp"), QStringLiteral("platform/ui/MessageBox.cpp") };

// The text with comments and string or character literals blanked, line
// breaks kept, so that line numbers hold.
QString codeOnly(const QString &text)
{
    QString out = text;
    const qsizetype n = text.size();
    const auto blank = [&out](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            if (out[i] != QLatin1Char('\n'))
                out[i] = QLatin1Char(' ');
        }
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? n : end;
            blank(i, end);
            i = end;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            blank(i, end);
            i = end;
        } else if (c == QLatin1Char('R') && next == QLatin1Char('"')
            && (i == 0 || !(text[i - 1].isLetterOrNumber() || text[i - 1] == QLatin1Char('_')))) {
            const qsizetype open = text.indexOf(QLatin1Char('('), i + 2);
            const QString close = QLatin1Char(')') + text.mid(i + 2, open - i - 2) + QLatin1Char('"');
            qsizetype end = open < 0 ? -1 : text.indexOf(close, open);
            end = end < 0 ? n : end + close.size();
            blank(i + 1, end);
            i = end;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A digit separator (1'000) is no literal.
            if (c == QLatin1Char('\'') && i > 0 && text[i - 1].isDigit()) {
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && text[j] != c && text[j] != QLatin1Char('\n'))
                j += text[j] == QLatin1Char('\\') ? 2 : 1;
            blank(i + 1, std::min(j, n));
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

bool namesADialog(const QString &name)
{
    static const QRegularExpression dialogish(
        QStringLiteral("dialog|dlg|box|wizard|sheet"), QRegularExpression::CaseInsensitiveOption);
    return name.contains(dialogish);
}

using Classes = QSet<QString>;

bool isDialogType(const Classes &dialogs, const QString &type)
{
    static const QRegularExpression dialogType(QStringLiteral("Dialog|Dlg|Wizard|Sheet|Box$"));
    return dialogs.contains(type.mid(type.lastIndexOf(QLatin1Char(':')) + 1)) || type.contains(dialogType);
}

const Classes &qtDialogs()
{
    static const Classes qt = { QStringLiteral("QDialog"), QStringLiteral("QWizard"),
        QStringLiteral("QMessageBox"), QStringLiteral("QFileDialog"), QStringLiteral("QInputDialog"),
        QStringLiteral("QFontDialog"), QStringLiteral("QColorDialog"), QStringLiteral("QProgressDialog"),
        QStringLiteral("QErrorMessage"), QStringLiteral("QAbstractPrintDialog"),
        QStringLiteral("QPrintDialog"), QStringLiteral("QPageSetupDialog"),
        QStringLiteral("QPrintPreviewDialog") };
    return qt;
}

// Qt's dialogs and every class the sources derive from one of them.
Classes dialogClasses(const QStringList &codes)
{
    // "class [EXPORT] Name [final] : public Base, ... {"
    static const QRegularExpression derived(QStringLiteral(
        R"(\b(?:class|struct)\s+(?:[A-Z_][A-Z0-9_]*\s+)?(?!final\b)([A-Za-z_]\w*)\s*(?:final\s*)?:(?!:)([^;{]*)\{)"));
    static const QRegularExpression base(QStringLiteral(R"(([A-Za-z_]\w*)\s*(?:<[^,]*>)?\s*(?:,|$))"));
    Classes dialogs = qtDialogs();
    QMultiHash<QString, QString> derivedFrom; // base -> class
    for (const QString &code : codes) {
        for (auto it = derived.globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            for (auto b = base.globalMatch(m.captured(2).trimmed()); b.hasNext();)
                derivedFrom.insert(b.next().captured(1), m.captured(1));
        }
    }
    QStringList todo(dialogs.begin(), dialogs.end());
    while (!todo.isEmpty()) {
        for (const QString &child : derivedFrom.values(todo.takeLast())) {
            if (!dialogs.contains(child)) {
                dialogs.insert(child);
                todo << child;
            }
        }
    }
    return dialogs;
}

// Whether the file declares `name` with a dialog's type: "Type name",
// "Type *name", "Ptr<Type> name", "name = new Type", "name(new Type".
bool declaredAsDialog(const Classes &dialogs, const QString &code, const QString &name)
{
    const QString n = QRegularExpression::escape(name);
    const QRegularExpression declared(
        QStringLiteral(R"(\b([A-Za-z_][\w:]*)\s*(?:<\s*([A-Za-z_][\w:]*)\s*>)?[\s*&]+%1\b)").arg(n));
    const QRegularExpression made(QStringLiteral(R"(\b%1\s*(?:=|\(|\{)\s*new\s+([A-Za-z_][\w:]*))").arg(n));
    for (auto it = declared.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (isDialogType(dialogs, m.captured(2).isEmpty() ? m.captured(1) : m.captured(2)))
            return true;
    }
    for (auto it = made.globalMatch(code); it.hasNext();) {
        if (isDialogType(dialogs, it.next().captured(1)))
            return true;
    }
    return false;
}

// "path:line: text" of each modal run that bypasses the door, for the files
// under each of `folders` (relative to `root`).
QStringList bypasses(const QString &root, const QStringList &folders)
{
    static const QRegularExpression staticBox(QStringLiteral(R"(\bQMessageBox::[a-z]\w*\s*\()"));
    static const QRegularExpression staticGetter(
        QStringLiteral(R"(\bQ(?:File|Input|Font|Color)Dialog::get\w*\s*\()"));
    // The receiver chain before exec(: "a.b->c().exec(".
    static const QRegularExpression memberExec(
        QStringLiteral(R"(((?:\b[A-Za-z_]\w*\s*(?:\(\s*\))?\s*(?:\.|->)\s*)+)exec\s*\()"));
    static const QRegularExpression identifier(QStringLiteral(R"([A-Za-z_]\w*)"));
    static const QRegularExpression bareExec(QStringLiteral(R"((?<![\w.>:])exec\s*\(\s*\))"));
    static const QRegularExpression baseExec(QStringLiteral(R"(\b([A-Za-z_]\w*)::exec\s*\()"));
    static const QRegularExpression classNamed(
        QStringLiteral(R"(\b(?:class\s+([A-Za-z_]\w*)|([A-Za-z_]\w*)::))"));
    struct Source
    {
        QString relative, original, code;
    };
    std::vector<Source> sources;
    for (const QString &folder : folders) {
        QDirIterator it(root + QLatin1Char('/') + folder, { QStringLiteral("*.cpp"), QStringLiteral("*.h") },
            QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            Source s { path.mid(root.size() + 1), QString::fromUtf8(f.readAll()), {} };
            s.code = codeOnly(s.original);
            sources.push_back(std::move(s));
        }
    }
    QStringList codes;
    for (const Source &s : sources)
        codes << s.code;
    const Classes dialogs = dialogClasses(codes);
    QStringList found;
    for (const Source &s : sources) {
        if (kDoor.contains(s.relative))
            continue;
        bool dialogFile = false;
        for (auto m = classNamed.globalMatch(s.code); !dialogFile && m.hasNext();) {
            const QRegularExpressionMatch c = m.next();
            const QString name = c.captured(1).isEmpty() ? c.captured(2) : c.captured(1);
            dialogFile = dialogs.contains(name) && !qtDialogs().contains(name);
        }
        const QStringList lines = s.code.split(QLatin1Char('\n'));
        const QStringList shown = s.original.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            const QString &line = lines[i];
            bool bypass = line.contains(staticBox) || line.contains(staticGetter);
            for (auto m = memberExec.globalMatch(line); !bypass && m.hasNext();) {
                for (auto id = identifier.globalMatch(m.next().captured(1)); !bypass && id.hasNext();) {
                    const QString name = id.next().captured();
                    bypass = namesADialog(name) || declaredAsDialog(dialogs, s.code, name);
                }
            }
            if (!bypass && dialogFile && line.contains(bareExec))
                bypass = true;
            for (auto m = baseExec.globalMatch(line); !bypass && m.hasNext();)
                bypass = isDialogType(dialogs, m.next().captured(1));
            if (bypass)
                found << QStringLiteral("%1:%2: %3").arg(s.relative).arg(i + 1).arg(shown.value(i).trimmed());
        }
    }
    return found;
}

// The product's top folders: the first part of each folder the build lists.
QStringList productFolders()
{
    QStringList folders = QString::fromLatin1(VR_PRODUCT_FOLDERS).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    folders.removeDuplicates();
    return folders;
}

} // namespace

TEST(ModalRuns, EveryBoxAndDialogOfTheProductGoesThroughTheDoor)
{
    const QStringList folders = productFolders();
    ASSERT_TRUE(folders.contains(QStringLiteral("platform")) && folders.contains(QStringLiteral("view")))
        << folders.join(u' ').toStdString();
    const QStringList found = bypasses(vrtest::sourceDir(), folders);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(ModalRuns, BypassesAreFoundAndOtherLoopsAreNot)
{
    struct Row
    {
        const char *code;
        bool bypass;
    };
    const Row rows[] = {
        { "QMessageBox::warning(this, title, text);", true },
        { "auto b = QMessageBox::question(nullptr, t, q);", true },
        { "QMessageBox box(QMessageBox::Critical, t, q, QMessageBox::Ok);", false },
        { "const QString p = QFileDialog::getOpenFileName(this);", true },
        { "QString d = QFileDialog::getExistingDirectory(nullptr, t, s);", true },
        { "QInputDialog::getText(w, {}, {}, QLineEdit::Normal, {}, &ok);", true },
        { "QFont f = QFontDialog::getFont(&ok, font, this);", true },
        { "QColor c = QColorDialog::getColor(Qt::white, this);", true },
        { "QFileDialog chooser(this); chooser.setFileMode(QFileDialog::Directory);", false },
        { "QPrintPreviewDialog preview(&printer, owner); preview.exec();", true },
        { "CAboutDlg about(this); about.exec();", true },
        { "if (dialog.exec() == QDialog::Accepted)", true },
        { "self->m_dlg->exec();", true },
        { "auto *w = new CPropertySheetEx(this); w->exec();", true },
        { "std::unique_ptr<QFontDialog> d(makeFontDialog()); d->exec();", true },
        { "class CPrompt : public QDialog {};\nclass CAsk final : public CPrompt {};\nCAsk ask(this); "
          "ask.exec();",
            true },
        { "class CDlgX : public QDialog {};\nint CDlgX::DoModal() { return exec(); }", true },
        { "return QDialog::exec();", true },
        { "class Worker : public QThread { void run() override { exec(); } };", false },
        { "QMenu menu; menu.exec(at);", false },
        { "QAction *chosen = m_menu->exec(QCursor::pos());", false },
        { "QEventLoop loop; loop.exec(QEventLoop::ExcludeUserInputEvents);", false },
        { "auto *drag = new QDrag(this); drag->exec(Qt::CopyAction);", false },
        { "QSqlQuery query(db); query.exec();", false },
        { "QProcess process; process.execute(tool);", false },
        { "if (dialog.result() == QDialog::Accepted) return QApplication::exec();", false },
        { "int n = pf::ui::execModal(&dialog);", false },
        { "// dialog.exec() and QMessageBox::warning( in a comment", false },
        { "log(\"dialog.exec() then QFileDialog::getOpenFileName(\");", false },
        { "log(R\"x(QMessageBox::information(\")x\"); int y = 1'000;", false },
        { "/* QMessageBox::information(\n */ int x;", false },
    };
    vrtest::TempDir dir;
    QDir().mkpath(dir.file(QStringLiteral("product")));
    for (const Row &row : rows) {
        QFile f(dir.file(QStringLiteral("product/Sample.cpp")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(row.code);
        f.close();
        EXPECT_EQ(bypasses(dir.path(), { QStringLiteral("product") }).size(), row.bypass ? 1 : 0) << row.code;
    }
    // The door's own files run the loops.
    QDir().mkpath(dir.file(QStringLiteral("platform/ui")));
    QFile door(dir.file(QStringLiteral("platform/ui/MessageBox.cpp")));
    ASSERT_TRUE(door.open(QIODevice::WriteOnly));
    door.write("QMessageBox box; box.exec();\n");
    door.close();
    EXPECT_TRUE(bypasses(dir.path(), { QStringLiteral("platform") }).isEmpty());
}
