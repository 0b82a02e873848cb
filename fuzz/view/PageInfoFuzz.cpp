// Fuzz target for the page-information lists on snapshot JSON: any bytes
// read or give an empty snapshot; the lists are made and sorted by every
// column both ways; a password's value never shows.
#include "view/previewer/PageInfo.h"

#include <cstdint>
#include <cstdlib>

namespace {

template <class Row> void sortEveryWay(QList<Row> rows, int columns)
{
    for (int c = 0; c < columns; ++c) {
        for (bool down : { false, true })
            page_info::sortRows(&rows, page_info::SortState { c, down });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    pf::web::PageSnapshot snapshot;
    pf::web::readSnapshot(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), &snapshot);
    const page_info::General general = page_info::collectGeneral(snapshot);
    if (general.type.isEmpty())
        std::abort();
    sortEveryWay(general.meta, 2);
    sortEveryWay(page_info::collectLinks(snapshot), 4);
    sortEveryWay(page_info::collectForms(snapshot), 4);
    sortEveryWay(page_info::collectMedia(snapshot), 5);
    for (const pf::web::SnapshotForm &form : snapshot.forms) {
        const QList<page_info::FieldRow> fields = page_info::collectFields(form);
        for (int i = 0; i < fields.size() && i < form.fields.size(); ++i) {
            const pf::web::SnapshotField &f = form.fields.at(i);
            if (f.type.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0 && !f.value.isEmpty()
                && fields.at(i).value != QLatin1String(page_info::kMaskedValue))
                std::abort();
        }
        sortEveryWay(fields, 4);
    }
    return 0;
}
