// Fuzz target for the XML document: parse any text, walk every element,
// read data and attributes, then edit and check that the edited text parses
// again. Built with clang's -fsanitize=fuzzer,address,undefined.

#include "desktop/file/XmlDocument.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void walk(CXmlDocument &doc, int depth)
{
    while (doc.FindElement()) {
        const int e = doc.currentElement();
        (void)doc.GetTagName();
        (void)doc.GetData();
        (void)doc.GetAttribute(e, QStringLiteral("a"));
        while (doc.FindChildElement())
            (void)doc.GetChildData();
        if (depth < 64 && doc.IntoElement()) {
            walk(doc, depth + 1);
            doc.OutOfElement();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    CXmlDocument doc;
    const bool parsed = doc.SetDoc(text);
    if (parsed != doc.IsWellFormed())
        std::abort();
    walk(doc, 0);
    if (!parsed)
        return 0;

    // Edits under the top-level element, steered by the input's bytes.
    CXmlDocument edit;
    edit.SetDoc(text);
    edit.FindElement();
    for (std::size_t i = 0; i < size && i < 32; ++i) {
        switch (data[i] % 6) {
        case 0:
            edit.FindChildElement();
            break;
        case 1:
            if (edit.parentElement() || edit.currentChild())
                edit.IntoElement();
            break;
        case 2:
            if (edit.parentElement())
                edit.OutOfElement();
            break;
        case 3:
            edit.SetAttribute(edit.currentElement(), QStringLiteral("n"), QStringLiteral("<\"'&>"));
            break;
        case 4:
            edit.AddElement(QStringLiteral("k"), QStringLiteral("<&>"), data[i] & 8, true);
            break;
        default:
            edit.AddElement(QStringLiteral("k"), QString(), data[i] & 8, true);
            break;
        }
    }
    CXmlDocument again;
    if (!again.SetDoc(edit.GetDoc()))
        std::abort();
    return 0;
}
