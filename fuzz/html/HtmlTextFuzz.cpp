// Fuzz target for outside text read by the common controls: the HTML
// tokenizer walk (with entities, comments and tags), HTML to plain text and
// the date parser.
// Built with clang's -fsanitize=fuzzer,address,undefined.

#include "desktop/helpers/HtmlToText.h"
#include "desktop/text/DateTimeParser.h"
#include "desktop/text/HtmlTokenizer.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Checks that every report lies within the walked text.
class Sink : public IHtmlReaderEvents
{
public:
    qsizetype limit = 0;
    void Characters(const QString &text, quintptr, bool &stop) override
    {
        stop = false;
        if (text.isEmpty() || text.size() > limit)
            std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    Sink sink;
    sink.limit = text.size();
    CHtmlTokenizer tokenizer;
    tokenizer.setSink(&sink);
    const qsizetype reached = tokenizer.Parse(text);
    if (reached < 0 || reached > text.size())
        std::abort();

    CHtmlToText toText;
    if (toText.GetText(text).size() > text.size())
        std::abort();

    CDateTimeParser parser;
    parser.Parse(text.left(200));
    return 0;
}
