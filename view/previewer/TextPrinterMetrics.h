#pragma once
// The default printer's character cell for a font, which the widget layer
// measures (the printer support is a widget module); without it the text
// metrics use the screen's.
// Threading: the UI thread only.

#include <QFont>

#include <functional>

namespace text_printer_metrics {

using Measure = std::function<bool(const QFont &font, int *charWidth, int *lineHeight)>;
void install(Measure measure);
bool measure(const QFont &font, int *charWidth, int *lineHeight);

} // namespace text_printer_metrics
