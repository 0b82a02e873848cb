#include "platform/web/WebView.h"

namespace pf::web {

double WebView::zoomFactorForTextSize(int size)
{
    static const double factors[] = { 0.75, 0.9, 1.0, 1.25, 1.5 };
    return factors[qBound(0, size, 4)];
}

} // namespace pf::web
