#pragma once
// JPEG files written byte by byte, as a hostile client would write them: headers that claim any size, progressive
// pictures of any number of scans, scans with no data. Every picture is grey (all coefficients 0), with one
// quantisation table, one DC table of the single code "0" and one AC table of the 15 end-of-band runs; sampling is
// 1 × 1 for every component.

#include <QByteArray>

namespace testsupport::jpegs {

// Start marker, tables and a progressive frame header claiming the size, then the first (DC) scan of all the
// components without any data, and the end marker: the smallest file that makes a decoder hold the whole picture.
QByteArray progressiveClaim(int width, int height, int components);

// A sequential frame of several components whose first scan carries one of them: the decoder must hold every
// component until the last scan (no data follows either).
QByteArray oneScanPerComponent(int width, int height, int components);

// A complete progressive picture: the DC scan of all components, then `scans` - 1 scans of the first component's
// AC coefficients, each with its end-of-band runs (a valid picture, no warning), or, when `withData` is false,
// headers of scans without any data.
QByteArray manyScans(int width, int height, int components, int scans, bool withData = true);

// As manyScans, each first AC scan of the first component followed by 13 refinements of one bit each: the scans
// that cost a decoder most, as it goes through every coefficient of every block of a refinement.
QByteArray refinementScans(int width, int height, int components, int scans);

// A complete sequential picture of all components in one scan.
QByteArray baseline(int width, int height, int components);

} // namespace testsupport::jpegs
