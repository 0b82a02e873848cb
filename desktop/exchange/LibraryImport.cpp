// The import of library files: books, chapters and pages become the import
// template's tree for the wizard, then cabinets, drawers and sections of the
// template's own cabinet manager for the merge.

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/exchange/ExchangeLogging.h"
#include "desktop/exchange/ImportTemplate.h"
#include "desktop/exchange/LibraryFile.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/file/XmlDocument.h"
#include "desktop/objects/DesktopServices.h"
#include "platform/core/IUserPrompts.h"

#include <QStringDecoder>

namespace {

const QString kBlank = QStringLiteral("about:blank");

// UTF-16 after FF FE; else UTF-8, and Latin-1 for bytes that are no UTF-8
// (files other programs declare ISO-8859-1).
QString contentText(QByteArray bytes)
{
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    if (bytes.startsWith("\xFF\xFE"))
        return QString::fromUtf16(
            reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

int readColour(const CXmlDocument &doc, int element, const char *name)
{
    const QString text = doc.GetAttribute(element, QString::fromLatin1(name));
    if (text.isEmpty())
        return -1;
    bool ok = false;
    const uint value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16)
                                                                                 : text.toUInt(&ok, 16);
    return ok ? int(value & 0xFFFFFF) : -1;
}

void readObjectAttributes(
    CZRO_BaseObject *object, const CXmlDocument &doc, int element, const QString &defaultName)
{
    QString name = doc.GetAttribute(element, QStringLiteral("name"));
    if (name.isEmpty())
        name = defaultName;
    object->SetName(name, true);
    const auto uid = CGuid::ParseKey(doc.GetAttribute(element, QStringLiteral("object_uid")));
    CGuid objectUid = uid ? *uid : CGuid();
    if (objectUid == CGuid())
        objectUid.Init(1);
    object->setObjectGuid(objectUid);
    const QString caption = doc.GetAttribute(element, QStringLiteral("caption"));
    object->SetCaption(caption.isEmpty() ? object->GetName() : caption);
    object->SetTooltip(doc.GetAttribute(element, QStringLiteral("tooltip")));
    static constexpr struct
    {
        const char *name;
        int setting;
    } colours[]
        = { { "clr_bg", 2 }, { "clr_bgsel", 4 }, { "clr_fg", 1 }, { "clr_fgsel", 3 }, { "clr_flyby", 5 } };
    for (const auto &c : colours)
        object->SetDisplaySetting(c.setting, readColour(doc, element, c.name));
    const auto image = CGuid::ParseKey(doc.GetAttribute(element, QStringLiteral("image_uid")));
    object->SetIconGuid(image ? *image : CGuid());
}

struct PageLink
{
    QString url, script, frames;
};

// The LINK of the PAGE at the document's current child.
PageLink readLink(CXmlDocument &doc)
{
    PageLink link;
    doc.IntoElement(); // PAGE current
    if (doc.FindChildElement(QStringLiteral("LINK"))) {
        doc.IntoElement();
        for (const char *name : { "PAGEURL", "SCRIPT", "FRAMES" }) {
            if (doc.FindChildElement(QString::fromLatin1(name))) {
                const QString text = doc.GetChildData();
                if (name[0] == 'P')
                    link.url = text;
                else if (name[0] == 'S')
                    link.script = text;
                else
                    link.frames = text;
            }
            // Each child is looked for from the start again.
            doc.OutOfElement();
            doc.IntoElement();
        }
        doc.OutOfElement();
    }
    doc.OutOfElement();
    if (link.url.isEmpty())
        link.url = kBlank;
    return link;
}

// Walks a copy of the library's books, their chapters and the chapters'
// pages (so the document's own reading position stays): `object` hears each,
// `page` each page with the copy's cursor on it.
template <typename Object, typename Page>
void walkLibraryCopy(const CXmlDocument &library, Object &&object, Page &&page)
{
    CXmlDocument doc;
    doc.SetDoc(library.GetDoc());
    doc.FindElement(QStringLiteral("LIBRARY"));
    while (doc.FindChildElement(QStringLiteral("BOOK"))) {
        object();
        doc.IntoElement();
        while (doc.FindChildElement(QStringLiteral("CHAPTER"))) {
            object();
            doc.IntoElement();
            while (doc.FindChildElement(QStringLiteral("PAGE"))) {
                object();
                page(doc);
            }
            doc.OutOfElement();
        }
        doc.OutOfElement();
    }
}

bool loadDocument(CLibraryFile &codec, const QString &path, CProgressSink *progress, CXmlDocument *doc)
{
    if (codec.Load(path, progress, false) != 0) {
        qCInfo(lcExchange) << "library file not loaded:" << codec.lastError();
        return false;
    }
    doc->SetDoc(contentText(codec.content()));
    return true;
}

} // namespace

int CImportTemplate::LoadLibraryFile(CLibraryFile &codec, CProgressSink *progress)
{
    CXmlDocument doc;
    if (!loadDocument(codec, exportPath, progress, &doc))
        return ExchangeResult::Failed;
    passwordProtection = codec.protectedFlag;
    password = codec.protectedFlag ? codec.password : QString();
    if (!m_root)
        ensureRoot();
    m_root->DeleteChildren();
    if (doc.FindElement(QStringLiteral("LIBRARY"))) {
        int done = 0;
        const auto step = [progress, &done] {
            if (progress)
                progress->SetPos(++done);
        };
        if (progress) {
            int total = 0;
            walkLibraryCopy(
                doc, [&total] { ++total; }, [](CXmlDocument &) {});
            progress->SetRange(0, total);
            progress->SetAction(QStringLiteral("Reading Library Objects"));
            progress->SetStepText(QStringLiteral("Created %d objects from %1").arg(total), 10);
        }
        while (doc.FindChildElement(QStringLiteral("BOOK"))) {
            CExpImpNode *book = m_root->AddChild();
            book->ReadXmlAttributes(doc, doc.currentChild(), QStringLiteral("Cabinet"));
            book->kind = CExpImpNode::Cabinet;
            step();
            doc.IntoElement();
            while (doc.FindChildElement(QStringLiteral("CHAPTER"))) {
                CExpImpNode *chapter = book->AddChild();
                chapter->ReadXmlAttributes(doc, doc.currentChild(), QStringLiteral("Drawer"));
                chapter->kind = CExpImpNode::Drawer;
                step();
                doc.IntoElement();
                while (doc.FindChildElement(QStringLiteral("PAGE"))) {
                    CExpImpNode *page = chapter->AddChild();
                    page->ReadXmlAttributes(doc, doc.currentChild(), QStringLiteral("Folder"));
                    page->kind = CExpImpNode::Section;
                    page->linkKind = 1;
                    page->path = readLink(doc).url;
                    step();
                }
                doc.OutOfElement();
            }
            doc.OutOfElement();
        }
        if (progress)
            progress->SetStepText(QString(), 0);
    }
    MatchWithDesktop(progress);
    loadedFile = exportPath;
    return ExchangeResult::Done;
}

int CImportTemplate::ImportLibraryFile(
    const DesktopServices &services, CLibraryFile &codec, CProgressSink *progress)
{
    pf::IUserPrompts &ui = services.prompts();
    if (!m_root || m_root->CountNodes(CExpImpNode::Section, true) == 0)
        return ExchangeResult::NothingChosen;
    if (passwordProtection && !password.isEmpty()) {
        codec.password = password;
        codec.protectedFlag = 1;
    }
    CXmlDocument doc;
    if (!loadDocument(codec, exportPath, progress, &doc))
        return ExchangeResult::Failed;
    if (!doc.FindElement(QStringLiteral("LIBRARY")))
        return ExchangeResult::Done;

    // A foreign file's scripts would run as the sections' link scripts: the
    // user decides once for all of them.
    int scripted = 0;
    walkLibraryCopy(
        doc, [] {}, [&scripted](CXmlDocument &page) { scripted += readLink(page).script.isEmpty() ? 0 : 1; });
    bool keepScripts = false;
    if (scripted > 0)
        keepScripts = ui.askYesNo(
            { .text = QStringLiteral("%1 sections of the library file \"%2\" carry scripts that "
                                     "run when their pages open.\nImport these scripts?")
                          .arg(scripted)
                          .arg(exportPath),
                .style = pf::ui::MB_DEFBUTTON2 });

    CZRO_BaseObject *old = m_cabinets;
    CZRO_BaseObject::deleteOwned(old);
    m_cabinets = newImportCabinets(services);
    int b = 0;
    while (doc.FindChildElement(QStringLiteral("BOOK"))) {
        CExpImpNode *bookNode = m_root->childAt(b++);
        auto *cabinet = new CZRO_Cabinet(m_cabinets);
        readObjectAttributes(cabinet, doc, doc.currentChild(), QStringLiteral("Cabinet"));
        if (bookNode)
            cabinet->setObjectGuid(bookNode->objectUid);
        doc.IntoElement();
        int c = 0;
        while (doc.FindChildElement(QStringLiteral("CHAPTER"))) {
            CExpImpNode *chapterNode = bookNode ? bookNode->childAt(c++) : nullptr;
            auto *drawer = new CZRO_Drawer(cabinet);
            readObjectAttributes(drawer, doc, doc.currentChild(), QStringLiteral("Drawer"));
            if (chapterNode)
                drawer->setObjectGuid(chapterNode->objectUid);
            doc.IntoElement();
            int p = 0;
            while (doc.FindChildElement(QStringLiteral("PAGE"))) {
                CExpImpNode *pageNode = chapterNode ? chapterNode->childAt(p++) : nullptr;
                auto *section = new CZRO_Section(drawer);
                readObjectAttributes(section, doc, doc.currentChild(), QStringLiteral("Folder"));
                if (pageNode)
                    section->setObjectGuid(pageNode->objectUid);
                const PageLink link = readLink(doc);
                section->SetWebLink(
                    link.url, keepScripts ? link.script : QString(), link.frames, CGuid(), true);
            }
            doc.OutOfElement();
        }
        doc.OutOfElement();
    }
    return ExchangeResult::Done;
}
