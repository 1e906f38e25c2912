#pragma once
// Eigen cuts a large matrix product or factorization into blocks sized by the
// processor's caches, and the blocks decide the order in which each sum is
// added up: left to itself, the same field solve gives other last bits on a
// processor with other caches, and in the page's WebAssembly core (which
// assumes sizes of its own). Every solve takes these sizes instead, whatever
// the processor: those of the machine the program's figures were first worked
// out on (48 KiB, 1 MiB and 384 MiB), so that its digits stay as they were.

#include <Eigen/Core>
#include <cstddef>

namespace tavro::resonator {

inline void FixEigenBlocking() {
    constexpr std::ptrdiff_t kL1 = 48 * 1024, kL2 = 1024 * 1024, kL3 = 384 * 1024 * 1024;
    if (Eigen::l1CacheSize() != kL1 || Eigen::l2CacheSize() != kL2 || Eigen::l3CacheSize() != kL3) {
        Eigen::setCpuCacheSizes(kL1, kL2, kL3);
    }
}

}  // namespace tavro::resonator
