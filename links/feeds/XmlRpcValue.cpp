/*
 * Keeps each text payload in a heap string with one owner and turns values into the XML of a
 * request. The factories, assignment and Clear all keep kind and payload in step: the kind says a
 * text is there only once the string exists, so the destructor can rely on it.
 */
#include "links/feeds/XmlRpcValue.h"

#include <cstring>

CXmlRpcValue &CXmlRpcValue::operator=(const CXmlRpcValue &source)
{
    // Clear would delete the very text that is about to be copied.
    if (&source == this)
        return *this;
    Clear();
    const pf::i32 kind = source.m_kind;
    switch (kind) {
    case kindBoolean:
    case kindInteger:
        m_payload.word = source.m_payload.word;
        break;
    case kindDouble:
        std::memcpy(&m_payload.real, &source.m_payload.real, sizeof(double));
        break;
    case kindString:
        // The target is empty until its own text exists.
        m_payload.text = new QString(source.m_payload.text ? *source.m_payload.text : QString());
        break;
    default:
        break;
    }
    m_kind = kind;
    return *this;
}

void CXmlRpcValue::Clear()
{
    // The kind alone tells whether the payload is a pointer; resetting both makes a second Clear
    // harmless.
    if (m_kind == kindString)
        delete m_payload.text;
    m_payload.word = 0;
    m_kind = kindEmpty;
}

CXmlRpcValue CXmlRpcValue::fromBoolean(pf::u32 word)
{
    CXmlRpcValue v;
    v.m_payload.word = word;
    v.m_kind = kindBoolean;
    return v;
}

CXmlRpcValue CXmlRpcValue::fromInteger(pf::i32 value)
{
    CXmlRpcValue v;
    v.m_payload.word = pf::u32(value);
    v.m_kind = kindInteger;
    return v;
}

CXmlRpcValue CXmlRpcValue::fromDouble(double value)
{
    CXmlRpcValue v;
    v.m_payload.real = value;
    v.m_kind = kindDouble;
    return v;
}

CXmlRpcValue CXmlRpcValue::fromString(const QString &text)
{
    CXmlRpcValue v;
    v.m_payload.text = new QString(text);
    v.m_kind = kindString;
    return v;
}

CXmlRpcValue CXmlRpcValue::fromKind(pf::i32 kind)
{
    if (kind >= kindEmpty && kind <= kindString)
        return kind == kindString ? fromString(QString()) : CXmlRpcValue();
    // An unknown code is kept with a zero payload, so 7 stays 7 and formats as an empty value
    // element.
    CXmlRpcValue v;
    v.m_kind = kind;
    return v;
}

QString FormatXmlRpcValue(const CXmlRpcValue &value)
{
    QString inner;
    switch (value.kind()) {
    case CXmlRpcValue::kindBoolean:
        inner
            = value.word() ? QStringLiteral("<boolean>1</boolean>") : QStringLiteral("<boolean>0</boolean>");
        break;
    case CXmlRpcValue::kindInteger:
        // The word is read as signed again: 0xFFFFFFFF gives -1.
        inner = QStringLiteral("<i4>%1</i4>").arg(pf::i32(value.word()));
        break;
    case CXmlRpcValue::kindDouble:
        inner = QStringLiteral("<double>%1</double>").arg(QString::asprintf("%f", value.real()));
        break;
    case CXmlRpcValue::kindString: {
        QString text = value.text() ? *value.text() : QString();
        // The ampersand goes first, or the ones brought in by the other two replacements would be
        // escaped again: a<b would end as a&amp;lt;b.
        text.replace(u'&', QLatin1StringView("&amp;"))
            .replace(u'<', QLatin1StringView("&lt;"))
            .replace(u'>', QLatin1StringView("&gt;"));
        inner = QStringLiteral("<string>%1</string>").arg(text);
        break;
    }
    default:
        break;
    }
    return QStringLiteral("<value>%1</value>").arg(inner);
}
