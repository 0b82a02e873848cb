/*
 * Makes two kinds of short text: a fixed name as system code page bytes, and a one-line
 * description of an object.
 */
#include "desktop/content/ContentText.h"

#include "desktop/content/ZR_Link.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "platform/core/CodePage.h"

#include <cstring>

int copyNameText(const QString &text, char *buffer, int size)
{
    const QByteArray bytes = pf::cp::toSystem(text);
    const int length = int(bytes.size());
    if (!buffer)
        return length;
    // The terminator needs its own byte: five bytes of text fit size 6, while size 5 answers -1
    // with the buffer untouched.
    if (size <= length)
        return -1;
    std::memcpy(buffer, bytes.constData(), size_t(length));
    buffer[length] = '\0';
    return length;
}

QString describeObject(const QString &verb, const CZRO_BaseObject *object)
{
    const QString shown = object->GetDisplayName();
    QString text = QStringLiteral("%1 \"%2\"").arg(verb, shown);
    // A comment hides the tooltip.
    if (!object->comment().isEmpty())
        text += QStringLiteral(" - ") + object->comment();
    else if (!object->GetTooltip().isEmpty() && object->GetTooltip() != shown)
        text += QStringLiteral(" - ") + CZR_Link::ReadablePath(object->GetTooltip());
    return text;
}
