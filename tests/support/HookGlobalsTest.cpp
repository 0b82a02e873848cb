// The process-wide hook accessors that gave way to services handed in do
// not come back: no source of the product, its tests, benches or fuzzers
// calls or defines one (a comment may still name it).

#include "tests/support/GTestQt.h"
#include "tests/support/SourceLines.h"

#include <QRegularExpression>

namespace {

// The retired accessors, each followed by its call's parenthesis (the
// namespace's verb hooks also under their namespace's name).
const QRegularExpression &retiredAccessor()
{
    // The lookbehind rejects a name that follows a word character, a dot, `>` or a colon, so
    // `m_nodeSheetHooks(` and `object.feedSeams(` pass, while `feedSeams ()` is caught through the
    // optional blanks before the parenthesis. The verb hooks need their own branch: in
    // `pf::shell::verbHooks()` the name follows a colon, so the match has to start at `pf`.
    static const QRegularExpression re(QStringLiteral(
        R"((?<![\w.>:])(?:feedChoiceSeams|nodeSheetHooks|SetNodeSheetHooks|feedServices|SetFolderReplaceAsker|SetExportFileAsker|SetLinkViewFactory|SetLinkItemObjectFactory|SetLinkRootMenuFactory|SetTreeProgressFactory|linkClipboard|archiveUiHooks|feedSeams|viewerPrompts|unwiredDesktopServices|contentServices)\s*\(|(?<![\w.>:])(?:pf::)?(?:shell::)?(?:verbHooks|setVerbHooks)\s*\()"));
    return re;
}

// "file:line: text" of each line that uses one, outside comments.
QStringList retiredUses(const QString &root, const QStringList &folders)
{
    QStringList found;
    for (const QString &folder : folders)
        vrtest::forEachSource(root + u'/' + folder, QStringLiteral("/support/HookGlobalsTest.cpp"),
            [&](const QString &path, const QStringList &lines) {
                for (int i = 0; i < lines.size(); ++i) {
                    // Only the text before the first `//` is searched, so `    //
                    // feedChoiceSeams() is gone` shrinks to four blanks and gives no hit.
                    const QString code = lines[i].section(QLatin1String("//"), 0, 0);
                    // A line counts once however many names it holds. The path loses the root and
                    // its slash: with root `/t`, `/t/src/Sample.cpp` is reported as
                    // `src/Sample.cpp`. The source text is filled in last, so a `%1` inside it is
                    // not taken for a placeholder.
                    if (code.contains(retiredAccessor()))
                        found << QStringLiteral("%1:%2: %3")
                                     .arg(path.mid(root.size() + 1))
                                     .arg(i + 1)
                                     .arg(lines[i].trimmed());
                }
            });
    return found;
}

} // namespace

TEST(HookGlobals, NoRetiredAccessorIsUsedAnywhere)
{
    // The build passes the folders as one string parted by blanks. An empty part, as two blanks in
    // a row would give, must go: it would make the scan start at the root itself.
    QStringList folders = QString::fromLatin1(VR_PRODUCT_FOLDERS).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    folders << QStringLiteral("tests") << QStringLiteral("bench") << QStringLiteral("fuzz");
    // Guards against a pass that proves nothing: with an empty or wrongly split list the product's
    // folders would not be searched and no hit could appear.
    ASSERT_TRUE(folders.contains(QStringLiteral("links"))) << folders.join(u' ').toStdString();
    const QStringList found = retiredUses(vrtest::sourceDir(), folders);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(HookGlobals, ACallOrDefinitionIsFoundAndOtherNamesAreNot)
{
    struct Row
    {
        const char *code;
        bool found;
    };
    // The rows marked false are near misses: a member reached by a dot, a longer name, another
    // capital letter, a comment.
    const Row rows[] = {
        { "    feedChoiceSeams().addHeadline = {};", true },
        { "const NodeSheetHooks &hooks = nodeSheetHooks();", true },
        { "void SetNodeSheetHooks(NodeSheetHooks hooks);", true },
        { "ArchiveUiHooks &archiveUiHooks()", true },
        { "    feedSeams ().update = f;", true },
        { "FeedServices &feedServices();", true },
        { "    SetFolderReplaceAsker({});", true },
        { "    SetTreeProgressFactory(&dialogs);", true },
        { "    LinkClipboard &clipboard = linkClipboard();", true },
        { "    : m_services(services ? services : &unwiredDesktopServices())", true },
        { "    contentServices().linkManager = links;", true },
        { "ContentServices &contentServices()", true },
        { "    const VerbHooks &hooks = verbHooks();", true },
        { "    shell::setVerbHooks(hooks);", true },
        { "    const auto &execute = pf::shell::verbHooks().execute;", true },
        { "    linkLibrary().feedServices->update.Stop();", false },
        { "    LinkFeedChoices().addHeadline(title, link);", false },
        { "    library.feedChoices.onAddHeadline = {};", false },
        { "    m_nodeSheetHooks(owner);", false },
        { "    object.feedSeams(x);", false },
        { "    CZRO_LinkManager links(vrtest::unpromptedServices());", false },
        { "    manager->setContentServices(&content);", false },
        { "    return m->ownContentServices();", false },
        { "    // feedChoiceSeams() is gone", false },
        { "    folder->setVerbHandler(&verbs);", false },
    };
    vrtest::TempDir dir;
    // QFile::open creates the file but not its folder.
    QDir().mkpath(dir.file(QStringLiteral("src")));
    for (const Row &r : rows) {
        QFile f(dir.file(QStringLiteral("src/Sample.cpp")));
        // One file is rewritten for each row, so the count below belongs to that row alone.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(r.code);
        // Closing flushes the buffered text to disk before the scan reads the file.
        f.close();
        EXPECT_EQ(retiredUses(dir.path(), { QStringLiteral("src") }).size(), r.found ? 1 : 0) << r.code;
    }
}
