#include "platform/core/Adler32.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

constexpr quint32 kAdlerBase = 65521;
// The most bytes summed before both sums are taken modulo the base again: with a and b below the base, the second sum
// of 5552 bytes of 0xFF still fits in 32 bits (zlib's NMAX).
constexpr qsizetype kAdlerRun = 5552;

#if defined(__SSE2__)
quint32 lanesSum(__m128i v)
{
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    return quint32(_mm_cvtsi128_si32(v));
}
#endif

} // namespace

quint32 adler32(quint32 adler, const char* data, qsizetype n)
{
    quint32 a = adler & 0xFFFF;
    quint32 b = adler >> 16;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    while (n > 0) {
        qsizetype run = qMin(n, kAdlerRun);
        n -= run;
#if defined(__SSE2__)
        // Over 16k bytes x[0..16k) from (a, b): a gains the sum of the bytes; b gains 16k times a, and each byte
        // times the number of bytes from it to the end (16 for the first of a block down to 1 for its last, plus
        // 16 for every block after its own).
        if (const qsizetype blocks = run / 16) {
            const __m128i zero = _mm_setzero_si128();
            const __m128i firstHalf = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
            const __m128i secondHalf = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
            __m128i sums = zero;      // of the bytes of the blocks so far
            __m128i earlier = zero;   // of `sums` as it stood before each block
            __m128i weighted = zero;  // of the bytes times their place from the end of their block
            for (qsizetype k = 0; k < blocks; ++k, p += 16) {
                const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                earlier = _mm_add_epi32(earlier, sums);
                sums = _mm_add_epi32(sums, _mm_sad_epu8(x, zero));
                weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(x, zero), firstHalf));
                weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(x, zero), secondHalf));
            }
            b += a * quint32(blocks * 16) + 16 * lanesSum(earlier) + lanesSum(weighted);
            a += lanesSum(sums);
            run -= blocks * 16;
        }
#endif
        for (; run > 0; --run) {
            a += *p++;
            b += a;
        }
        a %= kAdlerBase;
        b %= kAdlerBase;
    }
    return (b << 16) | a;
}

} // namespace platform
