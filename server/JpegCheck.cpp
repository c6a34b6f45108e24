#include "server/JpegCheck.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace server {

namespace {

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back to the decoder below.
// Only plain C data lives between setjmp and the jump.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void onFatalError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings (a truncated stream, corrupt data that libjpeg papers over) are counted, not printed.
void onMessage(j_common_ptr info, int level)
{
    if (level < 0)
        ++info->err->num_warnings;
}

bool decode(const unsigned char* data, unsigned long size, JSAMPLE* row, JDIMENSION rowBytes)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = &onFatalError;
    errors.pub.emit_message = &onMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    bool ok = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && info.image_width > 0 && info.image_height > 0
              && info.image_width <= JDIMENSION(kMaxJpegSide) && info.image_height <= JDIMENSION(kMaxJpegSide);
    if (ok) {
        info.scale_num = 1;
        info.scale_denom = 8;
        jpeg_start_decompress(&info);
        ok = info.output_width * JDIMENSION(info.output_components) <= rowBytes;
        while (ok && info.output_scanline < info.output_height) {
            JSAMPROW rows[1] = {row};
            if (jpeg_read_scanlines(&info, rows, 1) != 1)
                ok = false;
        }
        if (ok)
            jpeg_finish_decompress(&info);
        ok = ok && errors.pub.num_warnings == 0;
    }
    jpeg_destroy_decompress(&info);
    return ok;
}

} // namespace

bool isDecodableJpeg(const QByteArray& bytes)
{
    if (bytes.size() < 4)
        return false;
    // One output row at an eighth of the largest width, up to four samples a pixel (CMYK).
    std::vector<JSAMPLE> row((kMaxJpegSide / 8 + 8) * 4);
    return decode(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()),
                  row.data(), JDIMENSION(row.size()));
}

} // namespace server
