#pragma once
// One parameter of the XML-RPC calls to the news-search service: a kind code
// and an 8-byte payload read by the kind (a 32-bit word for booleans and
// integers, a double, or a text the value owns alone). Copying gives the
// target a text of its own; Clear frees it. A kind outside 0 to 4 carries
// no payload.
//
// Errors: none; memory exhaustion throws std::bad_alloc after the target
// was cleared, leaving an empty value.

#include "platform/core/Types.h"

#include <QString>

class CXmlRpcValue
{
public:
    enum Kind : pf::i32 { kindEmpty = 0, kindBoolean = 1, kindInteger = 2, kindDouble = 3, kindString = 4 };

    CXmlRpcValue() = default;
    CXmlRpcValue(const CXmlRpcValue &other) { *this = other; }
    ~CXmlRpcValue() { Clear(); }

    CXmlRpcValue &operator=(const CXmlRpcValue &source);
    void Clear();

    static CXmlRpcValue fromBoolean(pf::u32 word);
    static CXmlRpcValue fromInteger(pf::i32 value);
    static CXmlRpcValue fromDouble(double value);
    static CXmlRpcValue fromString(const QString &text);
    // A value of any code, as records from elsewhere may hold.
    static CXmlRpcValue fromKind(pf::i32 kind);

    pf::i32 kind() const { return m_kind; }
    pf::u32 word() const { return m_payload.word; }
    double real() const { return m_payload.real; }
    // The owned text; null unless the kind is 4.
    const QString *text() const { return m_kind == kindString ? m_payload.text : nullptr; }

private:
    union Payload {
        pf::u32 word;
        double real;
        QString *text;
    } m_payload { 0 };
    pf::i32 m_kind = kindEmpty;
};

// The value as its "<value>" element of a request: boolean "1"/"0", "%d",
// "%f", or the text with <, & and > escaped; nothing inside for other kinds.
QString FormatXmlRpcValue(const CXmlRpcValue &value);
