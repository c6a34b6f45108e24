/*
 * Encodes a picture as JPEG 2000 through OpenJPEG by copying it pixel by pixel into three 8-bit
 * unsigned sRGB components. A JP2 or raw J2K codec then compresses them with the default, lossless
 * parameters straight into a file. Every OpenJPEG object created is destroyed before returning,
 * and a failure at any step yields false.
 */
#include "tests/support/Jpeg2000Writer.h"

#include <openjpeg.h>

#include <QByteArray>

namespace testsupport {

bool writeJpeg2000(const QImage& picture, const QString& path, bool codestreamOnly)
{
    // RGB32 gives every pixel three 0–255 channels whatever the source format, matching the 8-bit
    // precision of the components.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    opj_image_cmptparm_t parts[3]{};
    for (auto& p : parts) {
        p.dx = p.dy = 1;
        p.w = OPJ_UINT32(rgb.width());
        p.h = OPJ_UINT32(rgb.height());
        p.prec = 8;
        p.sgnd = 0;
    }
    opj_image_t* image = opj_image_create(3, parts, OPJ_CLRSPC_SRGB);
    if (!image)
        return false;
    image->x0 = image->y0 = 0;
    image->x1 = OPJ_UINT32(rgb.width());
    image->y1 = OPJ_UINT32(rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y);
            // Components are row-major: in a picture 4 wide, pixel (1, 2) goes to index 2·4+1 = 9.
            const size_t i = size_t(y) * rgb.width() + x;
            image->comps[0].data[i] = qRed(c);
            image->comps[1].data[i] = qGreen(c);
            image->comps[2].data[i] = qBlue(c);
        }
    opj_cparameters_t params;
    opj_set_default_encoder_parameters(&params);  // lossless by default
    params.tcp_mct = 1;
    params.numresolution = 3;  // small test pictures: fewer levels than the default six
    opj_codec_t* codec = opj_create_compress(codestreamOnly ? OPJ_CODEC_J2K : OPJ_CODEC_JP2);
    const QByteArray file = path.toLocal8Bit();
    bool ok = codec && opj_setup_encoder(codec, &params, image);
    opj_stream_t* stream = ok ? opj_stream_create_default_file_stream(file.constData(), OPJ_FALSE) : nullptr;
    // The chain stops at the first failing step, so a stream is only created and written once the
    // encoder accepted the image.
    ok = stream && opj_start_compress(codec, image, stream) && opj_encode(codec, stream) && opj_end_compress(codec, stream);
    if (stream)
        opj_stream_destroy(stream);
    if (codec)
        opj_destroy_codec(codec);
    opj_image_destroy(image);
    return ok;
}

}  // namespace testsupport
