#pragma once
// The program's small XML reader and writer. A document is one text plus an
// index of element positions in it, walked with a three-level cursor (parent,
// current element, current child) and edited in place while the index is
// kept right. Not a validating parser: it finds elements, their ends,
// attributes and text, skips comments, processing instructions, CDATA
// sections and document type declarations, and reports the first structural
// error in words.
//
// Errors: operations return false or an empty text; the last parse error is
// errorText(). Nothing throws.
// Memory: the index holds at most one record per three characters of the
// text, so a hostile text costs memory in proportion to its length only; the
// parser keeps its own stack, so nesting depth costs no call stack.
// Threading: one object, one thread.

#include <QString>

#include <vector>

class CXmlDocument
{
public:
    CXmlDocument();

    // Replaces the document and parses it; true when it holds an element.
    // The cursor is reset. An empty text fails without parsing and leaves
    // the error text as it was. Only the first top-level element is parsed.
    bool SetDoc(const QString &text);
    // The whole document text.
    const QString &GetDoc() const { return m_doc; }
    // An element was found by the last parse, or added since.
    bool IsWellFormed() const;
    // Text of the last parse error.
    const QString &errorText() const { return m_error; }

    // The next element at the cursor's level after the current one (the first
    // when there is none) whose tag matches `name` (any for an empty name)
    // becomes current; the child is cleared. On failure the cursor stays.
    bool FindElement(const QString &name = QString());
    // Under the current element (found first with FindElement() when there is
    // none), the next child after the current child that matches becomes the
    // current child.
    bool FindChildElement(const QString &name = QString());
    // parent = current, current = child, child = none.
    bool IntoElement();
    // child = current, current = parent, parent = the parent's parent.
    bool OutOfElement();

    // Record numbers of the cursor (0 = none), for the record-taking reads.
    int parentElement() const { return m_parent; }
    int currentElement() const { return m_current; }
    int currentChild() const { return m_child; }

    QString GetTagName(int element) const;
    QString GetTagName() const { return GetTagName(m_current); }
    QString GetChildTagName() const { return GetTagName(m_child); }
    // The value of a quoted attribute, unescaped; empty when missing.
    QString GetAttribute(int element, const QString &name) const;
    // The element's text: empty for an element with children or an empty
    // element; the raw text of a leading CDATA section; else the content
    // between the tags, unescaped.
    QString GetData(int element) const;
    QString GetData() const { return GetData(m_current); }
    QString GetChildData() const { return GetData(m_child); }
    // GetData with character references ("&#169;", "&#xA9;") decoded too, in
    // the same pass, so "&amp;#169;" stays the text "&#169;".
    QString GetText(int element) const;
    QString GetText() const { return GetText(m_current); }

    // Sets or adds an attribute (value escaped, quotes included).
    bool SetAttribute(int element, const QString &name, const QString &value);
    // Adds an element with `text` (escaped; none makes an empty element) at
    // the cursor's level, or under the current element with `asChild`;
    // after the current one, or before it with `insertBefore`. The new
    // element becomes current (or the current child).
    bool AddElement(const QString &name, const QString &text = QString(), bool insertBefore = false,
        bool asChild = false);

    // "<", "&" and ">" as entities; with `quotes` also the apostrophe and the
    // double quotation mark. Characters XML 1.0 forbids (most controls, lone
    // surrogates, U+FFFE/U+FFFF) are left out.
    static QString EncodeText(const QString &text, bool quotes);
    // The five entities back to characters; every other "&" stays.
    static QString DecodeText(QStringView text);
    // The five entities and character references back to characters.
    static QString DecodeTextAndReferences(QStringView text);
    static bool isXmlChar(char32_t c);

private:
    struct Element
    {
        qsizetype startLeft = 0; // "<" of the start tag
        qsizetype startRight = 0; // ">" of the start tag
        qsizetype endLeft = 0; // "<" of the end tag, or "/" of "/>"
        qsizetype endRight = 0; // ">" of the end tag, or the start tag's ">"
        int parent = 0;
        int firstChild = 0;
        int nextSibling = 0;
    };
    struct Token
    {
        qsizetype start = 0; // first character (inside the quotes when quoted)
        qsizetype end = 0; // one past the last character
        qsizetype next = 0; // where the following token search starts
        bool quoted = false;
        bool found = false;
    };

    Token token(qsizetype pos) const;
    bool tokenIs(const Token &t, QChar c) const;
    bool tokenMatches(const Token &t, const QString &name) const;
    QStringView tokenText(const Token &t) const;
    Token attributeValue(const Element &e, const QString &name) const;
    bool skipNode(qsizetype bang, qsizetype *after) const;
    bool parse();
    bool fail(const QString &message);
    int newElement(int parent);
    void link(int parent, int lastChild, int element);
    bool isElement(int element) const;
    QString elementText(int element, bool references) const;
    static QString decode(QStringView text, bool references);
    static qsizetype decodeReference(QStringView text, qsizetype at, QString *out);
    void shiftPositions(qsizetype from, qsizetype delta);
    qsizetype emptyTagSlashes(int element) const;
    int lastChildOf(int parent) const;
    int previousSiblingOf(int element) const;

    QString m_doc;
    QString m_error;
    std::vector<Element> m_elements; // [0] stands for the document itself
    int m_parent = 0;
    int m_current = 0;
    int m_child = 0;
    bool m_valid = false;
};
