/*
 * Collects the text runs the tokenizer reports during one Parse call into a string, which is
 * cleared first so the object can be used again.
 */
#include "desktop/helpers/HtmlToText.h"

CHtmlToText::CHtmlToText()
{
    m_reader.setDecodeEntities(true);
    m_reader.setEventMask(CHtmlTokenizer::AllEvents);
    m_reader.setUserValue(0);
}

QString CHtmlToText::GetText(const QString &html)
{
    m_output.clear();
    m_reader.setSink(this);
    m_reader.Parse(html);
    m_reader.setSink(nullptr);
    if (!m_output.isEmpty()) {
        // Done on the joined text, so an entity split between two runs is still found.
        m_output.replace(QLatin1String("&lsquo;"), QLatin1String("'"));
        m_output.replace(QLatin1String("&rsquo;"), QLatin1String("'"));
        m_output.replace(QLatin1String("&ldquo;"), QLatin1String("\""));
        m_output.replace(QLatin1String("&rdquo;"), QLatin1String("\""));
    }
    return m_output;
}

void CHtmlToText::Characters(const QString &text, quintptr, bool &stop)
{
    m_output += text;
    stop = false;
}
