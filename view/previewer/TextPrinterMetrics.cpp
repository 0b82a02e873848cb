/*
 * Keeps one measuring function for the whole process; measure() answers false until install()
 * supplies one, and then passes on that function's own answer.
 */
#include "view/previewer/TextPrinterMetrics.h"

namespace {

text_printer_metrics::Measure &installed()
{
    static text_printer_metrics::Measure m;
    return m;
}

} // namespace

namespace text_printer_metrics {

void install(Measure m)
{
    installed() = std::move(m);
}

bool measure(const QFont &font, int *charWidth, int *lineHeight)
{
    return installed() && installed()(font, charWidth, lineHeight);
}

} // namespace text_printer_metrics
