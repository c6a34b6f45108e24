// The JPEG 2000 module (see Jpeg2000Decoder.h): decoding through OpenJPEG. It links Qt and OpenJPEG only.

#include "jpeg2000/Jpeg2000Decoder.h"

#include <openjpeg.h>

#include <QImage>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace jpeg2000;

namespace {

// The read side of an OpenJPEG stream over a byte array in memory.
struct MemorySource {
    // Borrowed, not owned: it must outlive the OpenJPEG stream that reads through it.
    const QByteArray* data;
    // The next byte to read, kept between 0 and the data's size by the three callbacks below.
    OPJ_OFF_T position = 0;
};

// Copies up to `bytes` from the current position; once nothing is left it returns (OPJ_SIZE_T)-1,
// which OpenJPEG takes as the end of the stream.
OPJ_SIZE_T readFrom(void* buffer, OPJ_SIZE_T bytes, void* user)
{
    auto* src = static_cast<MemorySource*>(user);
    const OPJ_OFF_T left = src->data->size() - src->position;
    if (left <= 0)
        return OPJ_SIZE_T(-1);
    const OPJ_SIZE_T n = std::min<OPJ_SIZE_T>(bytes, OPJ_SIZE_T(left));
    std::memcpy(buffer, src->data->constData() + src->position, n);
    src->position += OPJ_OFF_T(n);
    return n;
}

// Moves by `bytes` in either direction, never past either end, and returns the distance really
// moved: 10 bytes from 95 in a 100-byte array give 5.
OPJ_OFF_T skipIn(OPJ_OFF_T bytes, void* user)
{
    auto* src = static_cast<MemorySource*>(user);
    const OPJ_OFF_T target = std::clamp<OPJ_OFF_T>(src->position + bytes, 0, src->data->size());
    const OPJ_OFF_T moved = target - src->position;
    src->position = target;
    return moved;
}

// Absolute seek; an offset outside 0 … size fails and leaves the position as it was.
OPJ_BOOL seekIn(OPJ_OFF_T offset, void* user)
{
    auto* src = static_cast<MemorySource*>(user);
    if (offset < 0 || offset > src->data->size())
        return OPJ_FALSE;
    src->position = offset;
    return OPJ_TRUE;
}

// One component's sample at a picture position, reduced to 8 bits, sub-sampling honoured.
int sample(const opj_image_comp_t& c, int x, int y)
{
    // A component sub-sampled by dx holds one sample for every dx pixels: with dx 2, pixel 5 reads
    // sample 2, and the last sample stands in for any beyond the component's width.
    const int cx = std::min<int>(int(x / std::max<OPJ_UINT32>(1, c.dx)), int(c.w) - 1);
    const int cy = std::min<int>(int(y / std::max<OPJ_UINT32>(1, c.dy)), int(c.h) - 1);
    int v = c.data[size_t(cy) * c.w + size_t(cx)];
    // Signed samples are moved up by half their range, so −2048 … 2047 of 12 bits becomes 0 …
    // 4095.
    if (c.sgnd)
        v += 1 << (c.prec - 1);
    // Brought to 8 bits by shifting: a 12-bit 4095 gives 255, and a 1-bit 1 gives 128.
    if (c.prec > 8)
        v >>= (c.prec - 8);
    else if (c.prec < 8)
        v <<= (8 - c.prec);
    return std::clamp(v, 0, 255);
}

QImage decode(const QByteArray& data)
{
    if (!looksLikeJpeg2000(data))
        return {};
    // The JP2 signature selects the codec for the boxed file format; otherwise the bytes began
    // with the codestream markers.
    const bool jp2 = startsWith(data, kJp2Signature, sizeof kJp2Signature);
    std::unique_ptr<opj_codec_t, decltype(&opj_destroy_codec)> codec(opj_create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K),
                                                                     &opj_destroy_codec);
    if (!codec)
        return {};
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    if (!opj_setup_decoder(codec.get(), &params))
        return {};

    MemorySource source{&data};
    std::unique_ptr<opj_stream_t, decltype(&opj_stream_destroy)> stream(opj_stream_create(64 * 1024, OPJ_TRUE),
                                                                        &opj_stream_destroy);
    if (!stream)
        return {};
    // No free function is given: source lives in this stack frame, and the stream, declared after
    // it, is destroyed before it.
    opj_stream_set_user_data(stream.get(), &source, nullptr);
    opj_stream_set_user_data_length(stream.get(), OPJ_UINT64(data.size()));
    opj_stream_set_read_function(stream.get(), &readFrom);
    opj_stream_set_skip_function(stream.get(), &skipIn);
    opj_stream_set_seek_function(stream.get(), &seekIn);

    opj_image_t* raw = nullptr;
    if (!opj_read_header(stream.get(), codec.get(), &raw))
        return {};
    std::unique_ptr<opj_image_t, decltype(&opj_image_destroy)> image(raw, &opj_image_destroy);
    if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get()))
        return {};

    const int n = int(image->numcomps);
    if (n < 1 || !image->comps[0].data)
        return {};
    // Every component must have samples and a precision that the shifts in sample can take.
    for (int i = 0; i < n; ++i)
        if (!image->comps[i].data || image->comps[i].w == 0 || image->comps[i].h == 0 || image->comps[i].prec < 1
            || image->comps[i].prec > 31)
            return {};
    const int width = int(image->x1 - image->x0);
    const int height = int(image->y1 - image->y0);
    // A picture the size a user would upload; the upload limit keeps real ones far below this.
    if (width <= 0 || height <= 0 || qint64(width) * height > 100'000'000)
        return {};

    // One component is grey, two are grey and alpha, three are RGB, and four or more are RGBA;
    // components past the fourth are ignored.
    const bool colour = n >= 3;
    const bool alpha = n == 2 || n >= 4;
    QImage out(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int r = sample(image->comps[0], x, y);
            const int g = colour ? sample(image->comps[1], x, y) : r;
            const int b = colour ? sample(image->comps[2], x, y) : r;
            const int a = alpha ? sample(image->comps[colour ? 3 : 1], x, y) : 255;
            line[x] = qRgba(r, g, b, a);
        }
    }
    return out;
}

}  // namespace

// The entry point looked up by kDecodeJpeg2000Symbol; extern "C" keeps its symbol name unmangled
// so that this lookup finds it.
extern "C" Q_DECL_EXPORT void orvane_decode_jpeg2000(const QByteArray& data, QImage* out)
{
    *out = decode(data);
}
