#pragma once
#include <cstdint>

namespace pv::app {

/// This process's memory at one moment: the allocator's bytes in use (mallinfo2: small blocks
/// plus mapped ones) and the kernel's resident set, now and at its peak (/proc/self/status).
struct MemoryFigures {
    std::uint64_t inUse = 0;
    std::uint64_t resident = 0;
    std::uint64_t peakResident = 0;

    static MemoryFigures Now();

private:
    /// A "VmRSS:   1234 kB" field of /proc/self/status in bytes; 0 where it cannot be read.
    static std::uint64_t StatusField(const char* name);
};

} // namespace pv::app
