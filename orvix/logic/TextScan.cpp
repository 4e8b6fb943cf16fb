#include "TextScan.h"

#include <atomic>
#include <cstring>
#include <initializer_list>

#if defined(__i386__) || defined(__x86_64__)
#define TEXT_SCAN_X86 1
#include <immintrin.h>
#endif

namespace {

constexpr size_t kGroup = 64;

// Whether the key stands at one of the sifted places of the group at p.
bool HoldsKey(const char* p, uint64_t candidates, const TextKey& key) {
    for (; candidates; candidates &= candidates - 1)
        if (std::memcmp(p + __builtin_ctzll(candidates), key.text, key.length) == 0) return true;
    return false;
}

void PortableMasks(const char* p, const TextKey& key, uint64_t& lineEnds, uint64_t& candidates) {
    lineEnds = 0;
    candidates = 0;
    for (size_t i = 0; i < kGroup; ++i) {
        if (p[i] == '\n') lineEnds |= uint64_t{1} << i;
        if (p[i + key.firstAt] == key.first && p[i + key.secondAt] == key.second) candidates |= uint64_t{1} << i;
    }
}

// The portable scanner has no run of its own: it looks at every group through its masks.
size_t NoRun(const char*, size_t group, size_t, const TextKey&, int, int&, int64_t&, size_t&) { return group; }

#if TEXT_SCAN_X86

__attribute__((target("sse2"))) __m128i Load16(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

__attribute__((target("sse2"))) uint64_t Mask(const __m128i (&parts)[4]) {
    uint64_t mask = 0;
    for (int i = 0; i < 4; ++i)
        mask |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(parts[i]))) << (16 * i);
    return mask;
}

__attribute__((target("sse2"))) void Sse2Masks(const char* p, const TextKey& key, uint64_t& lineEnds,
                                                 uint64_t& candidates) {
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i first = _mm_set1_epi8(key.first);
    const __m128i second = _mm_set1_epi8(key.second);
    __m128i ends[4], sifted[4];
    for (int i = 0; i < 4; ++i) {
        ends[i] = _mm_cmpeq_epi8(Load16(p + 16 * i), newline);
        sifted[i] = _mm_and_si128(_mm_cmpeq_epi8(Load16(p + 16 * i + key.firstAt), first),
                                  _mm_cmpeq_epi8(Load16(p + 16 * i + key.secondAt), second));
    }
    lineEnds = Mask(ends);
    candidates = Mask(sifted);
}

// A key of up to 16 characters, as a vector, and the mask of its characters' lanes.
struct ShortKey {
    __m128i text;
    int lanes;
};

__attribute__((target("sse2"))) ShortKey MakeShortKey(const TextKey& key) {
    char padded[16] = {};
    std::memcpy(padded, key.text, key.length < 16 ? key.length : 16);
    return ShortKey{_mm_loadu_si128(reinterpret_cast<const __m128i*>(padded)),
                    key.length < 16 ? (1 << key.length) - 1 : 0xFFFF};
}

// Whether a sifted place of the group at p may hold the key: it does, for a key of
// up to 16 characters; a longer one is left to the caller. Compares in registers,
// without a call, so that a run's vectors stay in registers.
__attribute__((target("sse2"), always_inline)) inline bool MayHoldKey(const char* p, uint64_t candidates,
                                                                       size_t length, const ShortKey& key) {
    if (length > 16) return true;
    for (; candidates; candidates &= candidates - 1) {
        const __m128i at = Load16(p + __builtin_ctzll(candidates));
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(at, key.text)) & key.lanes) == key.lanes) return true;
    }
    return false;
}

// Line ends are counted per byte lane (a lane takes at most 4 a group) and summed
// before a lane can overflow.
__attribute__((target("sse2"))) int64_t Sum(__m128i counts) {
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    return _mm_cvtsi128_si32(_mm_add_epi64(sums, _mm_unpackhi_epi64(sums, sums)));
}

__attribute__((target("sse2"))) size_t Sse2Run(const char* base, size_t group, size_t last, const TextKey& key,
                                                  int limit, int& quiet, int64_t& lineEnds, size_t& lastEndGroup) {
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i first = _mm_set1_epi8(key.first);
    const __m128i second = _mm_set1_epi8(key.second);
    const ShortKey shortKey = MakeShortKey(key);
    // Locals, not the references: the loop then keeps them in registers.
    const size_t firstAt = key.firstAt, secondAt = key.secondAt;
    int groupsQuiet = quiet;
    size_t lastEnd = lastEndGroup;
    int64_t total = 0;
    __m128i counts = _mm_setzero_si128();
    int counted = 0;
    for (; group <= last; group += kGroup) {
        const char* p = base + group;
        __m128i ends[4], sifted[4];
        for (int i = 0; i < 4; ++i) {
            ends[i] = _mm_cmpeq_epi8(Load16(p + 16 * i), newline);
            sifted[i] = _mm_and_si128(_mm_cmpeq_epi8(Load16(p + 16 * i + firstAt), first),
                                      _mm_cmpeq_epi8(Load16(p + 16 * i + secondAt), second));
        }
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(sifted[0], sifted[1]), _mm_or_si128(sifted[2], sifted[3]))) &&
            MayHoldKey(p, Mask(sifted), key.length, shortKey))
            break;
        if (!_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(ends[0], ends[1]), _mm_or_si128(ends[2], ends[3])))) {
            if (++groupsQuiet >= limit) break;
            continue;
        }
        groupsQuiet = 0;
        lastEnd = group;
        counts = _mm_sub_epi8(counts, _mm_add_epi8(_mm_add_epi8(ends[0], ends[1]), _mm_add_epi8(ends[2], ends[3])));
        if (++counted == 63) {
            total += Sum(counts);
            counts = _mm_setzero_si128();
            counted = 0;
        }
    }
    quiet = groupsQuiet;
    lastEndGroup = lastEnd;
    lineEnds += total + Sum(counts);
    return group;
}

__attribute__((target("avx2"))) __m256i Load32(const char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// A lane takes at most 2 line ends a group here.
__attribute__((target("avx2"))) int64_t Sum(__m256i counts) {
    const __m256i sums = _mm256_sad_epu8(counts, _mm256_setzero_si256());
    const __m128i halves = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    return _mm_cvtsi128_si32(_mm_add_epi64(halves, _mm_unpackhi_epi64(halves, halves)));
}

// As Sse2Run, 32 bytes at a time.
__attribute__((target("avx2"))) size_t Avx2Run(const char* base, size_t group, size_t last, const TextKey& key,
                                                  int limit, int& quiet, int64_t& lineEnds, size_t& lastEndGroup) {
    const __m256i newline = _mm256_set1_epi8('\n');
    const __m256i first = _mm256_set1_epi8(key.first);
    const __m256i second = _mm256_set1_epi8(key.second);
    const ShortKey shortKey = MakeShortKey(key);
    // Locals, not the references: the loop then keeps them in registers.
    const size_t firstAt = key.firstAt, secondAt = key.secondAt;
    int groupsQuiet = quiet;
    size_t lastEnd = lastEndGroup;
    int64_t total = 0;
    __m256i counts = _mm256_setzero_si256();
    int counted = 0;
    for (; group <= last; group += kGroup) {
        const char* p = base + group;
        const __m256i low = _mm256_cmpeq_epi8(Load32(p), newline);
        const __m256i high = _mm256_cmpeq_epi8(Load32(p + 32), newline);
        const __m256i siftedLow = _mm256_and_si256(_mm256_cmpeq_epi8(Load32(p + firstAt), first),
                                                   _mm256_cmpeq_epi8(Load32(p + secondAt), second));
        const __m256i siftedHigh = _mm256_and_si256(_mm256_cmpeq_epi8(Load32(p + 32 + firstAt), first),
                                                    _mm256_cmpeq_epi8(Load32(p + 32 + secondAt), second));
        if (_mm256_movemask_epi8(_mm256_or_si256(siftedLow, siftedHigh)) &&
            MayHoldKey(p,
                       static_cast<uint32_t>(_mm256_movemask_epi8(siftedLow)) |
                           static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(siftedHigh))) << 32,
                       key.length, shortKey))
            break;
        if (!_mm256_movemask_epi8(_mm256_or_si256(low, high))) {
            if (++groupsQuiet >= limit) break;
            continue;
        }
        groupsQuiet = 0;
        lastEnd = group;
        counts = _mm256_sub_epi8(counts, _mm256_add_epi8(low, high));
        if (++counted == 127) {
            total += Sum(counts);
            counts = _mm256_setzero_si256();
            counted = 0;
        }
    }
    quiet = groupsQuiet;
    lastEndGroup = lastEnd;
    lineEnds += total + Sum(counts);
    return group;
}

#endif

// A run passes over groups as a skim does, but may stop at a group that does not
// hold the key after all; it keeps its loop free of calls, so that its vectors
// stay in registers.
using TextRunFn = TextSkimFn;

// Runs, and passes over the groups where the sifted places do not hold the key.
template <TextRunFn Run, TextMasksFn Masks>
size_t Skim(const char* base, size_t group, size_t last, const TextKey& key, int limit, int& quiet,
            int64_t& lineEnds, size_t& lastEndGroup) {
    for (;; group += kGroup) {
        group = Run(base, group, last, key, limit, quiet, lineEnds, lastEndGroup);
        if (group > last || quiet >= limit) return group;
        uint64_t ends = 0, candidates = 0;
        Masks(base + group, key, ends, candidates);
        if (HoldsKey(base + group, candidates, key)) return group;
        if (!ends) {
            if (++quiet >= limit) return group;
            continue;
        }
        quiet = 0;
        lastEndGroup = group;
        for (; ends; ends &= ends - 1) ++lineEnds;
    }
}

const TextScanner kPortable{PortableMasks, Skim<NoRun, PortableMasks>};
#if TEXT_SCAN_X86
const TextScanner kSse2{Sse2Masks, Skim<Sse2Run, Sse2Masks>};
const TextScanner kAvx2{Sse2Masks, Skim<Avx2Run, Sse2Masks>};
#endif

const TextScanner* Scanner(TextScan scan) {
#if TEXT_SCAN_X86
    if (scan == TextScan::Avx2) return __builtin_cpu_supports("avx2") ? &kAvx2 : nullptr;
    if (scan == TextScan::Sse2) return __builtin_cpu_supports("sse2") ? &kSse2 : nullptr;
#else
    if (scan != TextScan::Portable) return nullptr;
#endif
    return &kPortable;
}

std::atomic<const TextScanner*> g_chosen{nullptr};

}  // namespace

const TextScanner& CurrentTextScanner() {
    if (const TextScanner* chosen = g_chosen.load()) return *chosen;
    static const TextScanner* const widest = [] {
        for (TextScan scan : {TextScan::Avx2, TextScan::Sse2})
            if (const TextScanner* scanner = Scanner(scan)) return scanner;
        return &kPortable;
    }();
    return *widest;
}

bool UseTextScan(TextScan scan) {
    const TextScanner* scanner = Scanner(scan);
    if (scanner) g_chosen.store(scanner);
    return scanner != nullptr;
}
