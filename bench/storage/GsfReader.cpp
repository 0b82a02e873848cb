// glib and libgsf first: Qt's keyword macros must not meet glib's headers.
#include <glib-object.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include "bench/storage/GsfReader.h"

#include "bench/storage/CompoundScan.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <mutex>
#include <new>
#include <pthread.h>

namespace bench {

using namespace pf;
using pf::storage::StorageNode;

namespace {

// libgsf reports damage it works around ("This OLE2 file is invalid") through
// g_log. While we read, such a report makes the whole file damaged: a half
// trusted tree would be written back as if it were whole.
thread_local int t_gsfComplaints = 0;
thread_local bool t_collecting = false;

void onGsfLog(const gchar *domain, GLogLevelFlags level, const gchar *message, gpointer)
{
    if (t_collecting)
        ++t_gsfComplaints;
    const bool severe = level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING);
    if (severe)
        qWarning("libgsf (%s): %s", domain ? domain : "", message ? message : "");
    else
        qDebug("libgsf (%s): %s", domain ? domain : "", message ? message : "");
}

void initGsf()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gsf_init();
        const auto levels = GLogLevelFlags(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION);
        g_log_set_handler("libgsf:msole", levels, onGsfLog, nullptr);
        g_log_set_handler("libgsf", levels, onGsfLog, nullptr);
    });
}

template <typename T> struct GObjectPtr
{
    explicit GObjectPtr(T *p = nullptr)
        : ptr(p)
    {
    }
    ~GObjectPtr()
    {
        if (ptr)
            g_object_unref(ptr);
    }
    GObjectPtr(const GObjectPtr &) = delete;
    GObjectPtr &operator=(const GObjectPtr &) = delete;
    T *ptr;
};

// Per directory link libgsf and our walk take a few hundred bytes of stack;
// a kilobyte per link leaves room.
constexpr size_t kBaseStack = size_t(4) << 20;
constexpr size_t kStackPerLink = 1024;

// Runs work on a thread of its own with the given stack; false when no such
// thread could be made.
bool runWithStack(size_t stackBytes, const std::function<void()> &work)
{
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0)
        return false;
    bool ok = pthread_attr_setstacksize(&attr, stackBytes) == 0;
    pthread_t thread;
    auto body = [](void *arg) -> void * {
        (*static_cast<const std::function<void()> *>(arg))();
        return nullptr;
    };
    ok = ok && pthread_create(&thread, &attr, body, const_cast<std::function<void()> *>(&work)) == 0;
    pthread_attr_destroy(&attr);
    if (ok)
        pthread_join(thread, nullptr);
    return ok;
}

size_t stackFor(size_t links)
{
    const size_t maxLinks = (std::numeric_limits<size_t>::max() - kBaseStack) / kStackPerLink;
    return kBaseStack + std::min(links, maxLinks) * kStackPerLink;
}

QDateTime toQDateTime(GDateTime *t)
{
    if (!t)
        return {};
    const qint64 ms = qint64(g_date_time_to_unix(t)) * 1000 + g_date_time_get_microsecond(t) / 1000;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

struct Reader
{
    qint64 budget; // stream bytes the image can hold at most
    const char *problem = nullptr;

    bool fill(GsfInfile *in, StorageNode *node)
    {
        const int count = gsf_infile_num_children(in);
        for (int i = 0; i < count; ++i) {
            const char *name = gsf_infile_name_by_index(in, i);
            GObjectPtr<GsfInput> child(gsf_infile_child_by_index(in, i));
            if (!name || !child.ptr)
                return fail("element without a name or content");
            auto n = std::make_unique<StorageNode>();
            n->name = QString::fromUtf8(name);
            n->modified = toQDateTime(gsf_input_get_modtime(child.ptr));
            GsfInfile *childFile = GSF_INFILE(child.ptr);
            n->isStorage = gsf_infile_num_children(childFile) >= 0;
            if (n->isStorage) {
                u8 clsid[16] = {};
                if (GSF_IS_INFILE_MSOLE(child.ptr)
                    && gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(child.ptr), clsid))
                    n->clsid = Guid::fromBytes(clsid);
                if (!fill(childFile, n.get()))
                    return false;
            } else if (!readData(child.ptr, &n->data)) {
                return false;
            }
            if (!node->insert(std::move(n)))
                return fail("two elements of one name");
        }
        return true;
    }

    bool readData(GsfInput *input, QByteArray *data)
    {
        const gsf_off_t size = gsf_input_size(input);
        if (size < 0 || size > budget)
            return fail("stream larger than the file");
        budget -= size;
        data->resize(qsizetype(size));
        constexpr gsf_off_t chunk = 1 << 20;
        for (gsf_off_t done = 0; done < size;) {
            const gsf_off_t n = std::min(chunk, size - done);
            if (!gsf_input_read(input, size_t(n), reinterpret_cast<guint8 *>(data->data() + done)))
                return fail("stream cannot be read");
            done += n;
        }
        return true;
    }

    bool fail(const char *what)
    {
        problem = what;
        return false;
    }
};

} // namespace

HResult readCompoundImageWithGsf(const QByteArray &image, std::unique_ptr<StorageNode> *root)
{
    root->reset();
    const CompoundScan scan = scanCompoundImage(image);
    if (failed(scan.result)) {
        qDebug("compound file refused: %s", scan.problem);
        return scan.result;
    }
    initGsf();

    HResult result = S_OK;
    std::unique_ptr<StorageNode> tree;
    const bool ran = runWithStack(stackFor(scan.depth), [&] {
        t_gsfComplaints = 0;
        t_collecting = true;
        try {
            GObjectPtr<GsfInput> source(gsf_input_memory_new(
                reinterpret_cast<const guint8 *>(image.constData()), image.size(), FALSE));
            GError *err = nullptr;
            GObjectPtr<GsfInfile> ole(source.ptr ? gsf_infile_msole_new(source.ptr, &err) : nullptr);
            if (!ole.ptr) {
                qDebug("compound file cannot be parsed: %s", err ? err->message : "no details");
                if (err)
                    g_error_free(err);
                result = STG_E_DOCFILECORRUPT;
            } else {
                tree = std::make_unique<StorageNode>();
                tree->isStorage = true;
                tree->modified = toQDateTime(gsf_input_get_modtime(GSF_INPUT(ole.ptr)));
                u8 clsid[16] = {};
                if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(ole.ptr), clsid))
                    tree->clsid = Guid::fromBytes(clsid);
                Reader reader { image.size() };
                if (!reader.fill(ole.ptr, tree.get())) {
                    qDebug("compound file damaged: %s", reader.problem);
                    result = STG_E_DOCFILECORRUPT;
                } else if (t_gsfComplaints > 0) {
                    result = STG_E_DOCFILECORRUPT;
                }
            }
        } catch (const std::bad_alloc &) {
            result = STG_E_INSUFFICIENTMEMORY;
        } catch (...) {
            qWarning("reading a compound file failed unexpectedly");
            result = STG_E_UNKNOWN;
        }
        t_collecting = false;
        if (failed(result))
            tree.reset();
    });
    if (!ran) {
        qWarning("no thread for reading a compound file");
        return STG_E_INSUFFICIENTMEMORY;
    }
    if (succeeded(result))
        *root = std::move(tree);
    return result;
}

} // namespace bench
