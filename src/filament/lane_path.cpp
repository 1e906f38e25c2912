/*
 * Settles which lane-summing loop can run here. Build macros decide which paths exist at all; on
 * x86-64 the processor's and operating system's answers then decide between them. Both the search
 * for the fastest path and the lookup of a loop go through the same availability test, so neither
 * yields a vector loop that test rejects, and the portable loop is the fallback.
 */
#include "filament/lane_path.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include <cstdint>

namespace tavro::filament {
namespace {

#if defined(__x86_64__)
// What the processor says of itself (CPUID) and what the operating system
// saves of the vector state (the XCR0 register, read by XGETBV).
struct X86Features {
    bool avx2 = false;
    bool avx512f = false;
};

X86Features ReadX86Features() {
    X86Features features;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
        return features;
    }
    constexpr unsigned kOsXsave = 1u << 27;  // XGETBV may be used
    constexpr unsigned kAvx = 1u << 28;
    // This test must come before XGETBV, which raises an invalid-opcode fault unless the operating
    // system has enabled XSAVE.
    if ((ecx & kOsXsave) == 0 || (ecx & kAvx) == 0) {
        return features;
    }
    uint32_t xcr0Low = 0, xcr0High = 0;
    asm volatile("xgetbv" : "=a"(xcr0Low), "=d"(xcr0High) : "c"(0));
    // Saved state: 1 the SSE registers, 2 the upper halves of the 256-bit
    // registers, 5 the mask registers, 6 the upper halves of the first 16
    // 512-bit registers, 7 the upper 16 512-bit registers.
    constexpr uint32_t kYmmState = (1u << 1) | (1u << 2);
    constexpr uint32_t kZmmState = kYmmState | (1u << 5) | (1u << 6) | (1u << 7);
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) {
        return features;
    }
    constexpr unsigned kAvx2 = 1u << 5;
    constexpr unsigned kAvx512F = 1u << 16;
    features.avx2 = (xcr0Low & kYmmState) == kYmmState && (ebx & kAvx2) != 0;
    // Builds on avx2, so AVX-512 is never reported without it. An xcr0Low of 0x07 passes the
    // 256-bit mask 0x06 but not the 512-bit mask 0xE6: avx2 can be true while avx512f stays false.
    features.avx512f = features.avx2 && (xcr0Low & kZmmState) == kZmmState && (ebx & kAvx512F) != 0;
    return features;
}

const X86Features& Features() {
    // Read once, on first use; C++ makes this initialisation safe when several threads arrive
    // together.
    static const X86Features features = ReadX86Features();
    return features;
}
#endif

}  // namespace

std::string_view LanePathName(LanePath path) {
    switch (path) {
        case LanePath::kAvx2:
            return "avx2";
        case LanePath::kAvx512:
            return "avx512";
        case LanePath::kSimd128:
            return "simd128";
        case LanePath::kPortable:
            break;
    }
    return "portable";
}

std::optional<LanePath> ParseLanePath(std::string_view text) {
    // Comparing with LanePathName keeps the two spellings in step. The match is exact: "AVX2" or
    // an empty text gives nothing.
    for (const LanePath path : {LanePath::kAvx512, LanePath::kAvx2, LanePath::kPortable}) {
        if (text == LanePathName(path)) {
            return path;
        }
    }
    return std::nullopt;
}

bool LanePathAvailable(LanePath path) {
    switch (path) {
        case LanePath::kPortable:
            return true;
        case LanePath::kSimd128:
#if defined(__wasm_simd128__)
            return true;
#else
            return false;
#endif
        case LanePath::kAvx2:
#if defined(__x86_64__)
            return Features().avx2;
#else
            return false;
#endif
        case LanePath::kAvx512:
#if defined(__x86_64__)
            return Features().avx512f;
#else
            return false;
#endif
    }
    return false;
}

LanePath FastestLanePath() {
    // Order is preference, the first available path winning. The x86 and WebAssembly paths never
    // compete, as no build has both.
    for (const LanePath path : {LanePath::kSimd128, LanePath::kAvx512, LanePath::kAvx2}) {
        if (LanePathAvailable(path)) {
            return path;
        }
    }
    return LanePath::kPortable;
}

LaneSumFunction LaneSumFor(LanePath path) {
    // Comes first so that the switch sees only paths that run here; its cases sit under the same
    // macros as the availability test.
    if (!LanePathAvailable(path)) {
        return &SumLanesPortable;
    }
    switch (path) {
#if defined(__x86_64__)
        case LanePath::kAvx2:
            return &SumLanesAvx2;
        case LanePath::kAvx512:
            return &SumLanesAvx512;
#endif
#if defined(__wasm_simd128__)
        case LanePath::kSimd128:
            return &SumLanesSimd128;
#endif
        default:
            break;
    }
    return &SumLanesPortable;
}

}  // namespace tavro::filament
