#include "tests/support/PhotoJpegs.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace testsupport::jpegs {

namespace {

// Colour waves of several lengths and a fine grain: every block carries AC coefficients, as in a photograph (a file of
// about 2.1 MB at 4000 x 3000 in 4:2:0, 3.3 MB at 4032 x 3024 in 4:4:4, at quality 85).
std::vector<JSAMPLE> detailedRow(int width, int y)
{
    const auto wave = [](int v, int period) {
        v %= 2 * period;
        return v < period ? v : 2 * period - v;
    };
    std::vector<JSAMPLE> row(size_t(width) * 3);
    unsigned grain = 2166136261u ^ unsigned(y);
    for (int x = 0; x < width; ++x) {
        grain = grain * 1103515245u + 12345u;
        const int noise = int((grain >> 16) % 8) - 4;
        const int base = wave(x + 2 * y, 97) * 100 / 97 + wave(3 * x + y, 39) * 60 / 39;
        row[size_t(x) * 3] = JSAMPLE(std::clamp(base + noise + 40, 0, 255));
        row[size_t(x) * 3 + 1] = JSAMPLE(std::clamp(wave(x * y / 256, 150) + noise + 30, 0, 255));
        row[size_t(x) * 3 + 2] = JSAMPLE(std::clamp(200 - base / 2 + noise, 0, 255));
    }
    return row;
}

// Writes the picture with the settings `prepare` makes after the defaults.
template <typename Prepare>
QByteArray write(int width, int height, Sampling sampling, Prepare prepare)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    const int luma = sampling == Sampling::S420 ? 2 : 1;
    info.comp_info[0].h_samp_factor = luma;
    info.comp_info[0].v_samp_factor = luma;
    prepare(info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        std::vector<JSAMPLE> row = detailedRow(width, int(info.next_scanline));
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

} // namespace

QByteArray photo(int width, int height, Sampling sampling, bool progressive)
{
    return write(width, height, sampling, [&](jpeg_compress_struct& info) {
        if (progressive)
            jpeg_simple_progression(&info);
    });
}

QByteArray progressiveOfScans(int width, int height, int scans)
{
    // Two DC scans; the rest, two per band (a first scan and its refinement), shared out over the components, the
    // luminance taking the odd pair.
    const int pairs = (scans - 2) / 2;
    std::vector<jpeg_scan_info> script;
    script.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 1});
    script.push_back({3, {0, 1, 2, 0}, 0, 0, 1, 0});
    for (int c = 0; c < 3; ++c) {
        const int bands = pairs / 3 + (c == 0 ? pairs % 3 : 0);
        std::vector<jpeg_scan_info> refinements;
        for (int b = 0; b < bands; ++b) {
            const int first = 1 + 63 * b / bands;
            const int last = 63 * (b + 1) / bands;
            script.push_back({1, {c, 0, 0, 0}, first, last, 0, 1});
            refinements.push_back({1, {c, 0, 0, 0}, first, last, 1, 0});
        }
        script.insert(script.end(), refinements.begin(), refinements.end());
    }
    return write(width, height, Sampling::S420, [&](jpeg_compress_struct& info) {
        info.scan_info = script.data();
        info.num_scans = int(script.size());
    });
}

} // namespace testsupport::jpegs
