// JPEG pictures straight from libjpeg-turbo into the image the viewer keeps.
//
// A 24-megapixel picture is 96 MB of pixels: the first writes into freshly
// allocated memory cost about as much as the decoding itself, one page
// fault at a time. A helper from the shared thread pool touches the rows
// just ahead of the decoder, so the faults run beside the decoding instead
// of within it; when the pool has no thread free the decoder goes alone.
// Rows are owned by one thread at a time: the helper claims batches from the
// frontier, the decoder takes everything below where it writes and waits for
// the helper's batch in progress, so no row is written by both.

#include "view/previewer/ImageDecoder.h"

#include <QFile>
#include <QSemaphore>
#include <QThreadPool>

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <thread>

#include <jpeglib.h>

namespace {

constexpr int kRowBatch = 16;
constexpr qsizetype kPageBytes = 4096;

struct ErrorExit
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorExit *>(info->err)->jump, 1);
}

void silent(j_common_ptr, int) { }

struct RowGate
{
    std::atomic<int> frontier { 0 }; // the first row nobody has claimed
    std::atomic<int> touched { 0 }; // rows below it are the helper's and done
    int height = 0;
};

void touchRows(uchar *bits, qsizetype stride, RowGate *gate)
{
    int row = gate->frontier.load(std::memory_order_acquire);
    while (row < gate->height) {
        const int end = std::min(row + kRowBatch, gate->height);
        if (!gate->frontier.compare_exchange_weak(row, end, std::memory_order_acq_rel))
            continue;
        uchar *from = bits + stride * row;
        uchar *to = bits + stride * end;
        for (uchar *p = from; p < to; p += kPageBytes)
            *p = 0;
        gate->touched.store(end, std::memory_order_release);
        row = end;
    }
}

// Takes rows [row, end) for the decoder once the helper is out of them.
void claimRows(RowGate *gate, int end)
{
    int frontier = gate->frontier.load(std::memory_order_acquire);
    while (
        frontier < end && !gate->frontier.compare_exchange_weak(frontier, end, std::memory_order_acq_rel)) { }
    const int helperRows = std::min(frontier, end);
    while (gate->touched.load(std::memory_order_acquire) < helperRows)
        std::this_thread::yield();
}

// The libjpeg calls, apart from anything with a destructor: an error
// returns here through the jump.
bool readHeader(jpeg_decompress_struct *info, ErrorExit *error, const uchar *data, qsizetype size)
{
    if (setjmp(error->jump))
        return false;
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK)
        return false;
    // CMYK and the like are left to the general reader.
    if (info->jpeg_color_space != JCS_YCbCr && info->jpeg_color_space != JCS_RGB
        && info->jpeg_color_space != JCS_GRAYSCALE)
        return false;
    info->out_color_space = JCS_EXT_BGRX;
    return true;
}

bool startDecoding(jpeg_decompress_struct *info, ErrorExit *error)
{
    if (setjmp(error->jump))
        return false;
    return jpeg_start_decompress(info) && info->output_components == 4;
}

bool decodeRows(jpeg_decompress_struct *info, ErrorExit *error, uchar *bits, qsizetype stride, RowGate *gate)
{
    if (setjmp(error->jump))
        return false;
    JSAMPROW rows[kRowBatch];
    while (info->output_scanline < info->output_height) {
        const int first = int(info->output_scanline);
        const int count = std::min(kRowBatch, int(info->output_height) - first);
        claimRows(gate, first + count);
        for (int i = 0; i < count; ++i)
            rows[i] = bits + stride * (first + i);
        if (jpeg_read_scanlines(info, rows, JDIMENSION(count)) == 0)
            return false;
    }
    jpeg_finish_decompress(info);
    return true;
}

} // namespace

namespace image_decoder {

QImage decodeJpeg(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QImage();
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    jpeg_decompress_struct info;
    ErrorExit error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = onError;
    error.manager.emit_message = silent;
    jpeg_create_decompress(&info);
    QImage image;
    if (readHeader(&info, &error, data, bytes.size())
        && qint64(info.image_width) * info.image_height <= kMaxPixels && startDecoding(&info, &error)) {
        image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
        if (!image.isNull()) {
            RowGate gate;
            gate.height = image.height();
            uchar *bits = image.bits();
            const qsizetype stride = image.bytesPerLine();
            QSemaphore helperDone;
            const bool helped = QThreadPool::globalInstance()->tryStart([&] {
                touchRows(bits, stride, &gate);
                helperDone.release();
            });
            // Without a helper no row is the helper's: the decoder never waits.
            if (!helped)
                gate.touched.store(gate.height, std::memory_order_release);
            const bool ok = decodeRows(&info, &error, bits, stride, &gate);
            gate.frontier.store(gate.height, std::memory_order_release);
            // The helper works on this frame's image and gate: it ends first.
            if (helped)
                helperDone.acquire();
            if (!ok)
                image = QImage();
        }
    }
    jpeg_destroy_decompress(&info);
    return image;
}

QImage decodeJpegFile(const QString &path)
{
    // Mapped, not read: the pixels are the only copy the picture makes.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0 || file.size() > qint64(512) * 1024 * 1024)
        return QImage();
    const uchar *data = file.map(0, file.size());
    if (!data)
        return QImage();
    return decodeJpeg(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(file.size())));
}

} // namespace image_decoder
