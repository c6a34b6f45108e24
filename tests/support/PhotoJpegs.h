#pragma once
// JPEG photographs as cameras and editors write them, made with libjpeg: a detailed picture of any size, baseline
// or progressive, with the colour sampling of a camera (4:2:0) or of an editor at its best (4:4:4), and
// progressive files of as many scans as an encoder may choose.

#include <QByteArray>

namespace testsupport::jpegs {

enum class Sampling { S420, S444 };

// A picture with detail in every block, in libjpeg's standard scans when
// progressive (ten for a colour picture).
QByteArray photo(int width, int height, Sampling sampling, bool progressive);

// A progressive colour picture (4:2:0) of exactly `scans` scans (an even number from 8 to 2 + 3 x 63 x 2): the DC
// coefficients in a first scan and a refinement, then the AC coefficients of each component cut into bands, each
// band sent at half precision and refined, as an encoder that sends many small scans writes it.
QByteArray progressiveOfScans(int width, int height, int scans);

} // namespace testsupport::jpegs
