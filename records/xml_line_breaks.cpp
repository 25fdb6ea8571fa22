#include "records/xml_line_breaks.h"

#include <emmintrin.h>

namespace trasel::records {
namespace {

std::size_t CountByteByByte(const char* from, const char* to)
{
    std::size_t breaks = 0;
    for (const char* at = from; at != to; ++at)
        breaks += *at == '\n' || (*at == '\r' && (at + 1 == to || at[1] != '\n'));
    return breaks;
}

}  // namespace

// A document is read line by line for its observations' lines: counting a
// byte at a time would cost as much as expat's own walk over it. The line
// feeds are counted sixteen bytes at a time instead; a stretch that holds a
// carriage return at all is counted again a byte at a time.
std::size_t CountXmlLineBreaks(const char* from, const char* to)
{
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    __m128i returns = _mm_setzero_si128();
    std::size_t breaks = 0;
    const char* at = from;
    while (to - at >= 16) {
        // Each byte lane counts its line feeds, at most 255 before they are added up.
        __m128i feeds = _mm_setzero_si128();
        for (int round = 0; round < 255 && to - at >= 16; ++round, at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            feeds = _mm_sub_epi8(feeds, _mm_cmpeq_epi8(bytes, lineFeed));
            returns = _mm_or_si128(returns, _mm_cmpeq_epi8(bytes, carriageReturn));
        }
        const __m128i sums = _mm_sad_epu8(feeds, _mm_setzero_si128());
        breaks += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                  static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    }
    bool anyReturn = _mm_movemask_epi8(returns) != 0;
    for (; at != to; ++at) {
        breaks += *at == '\n';
        anyReturn = anyReturn || *at == '\r';
    }
    return anyReturn ? CountByteByByte(from, to) : breaks;
}

}  // namespace trasel::records
