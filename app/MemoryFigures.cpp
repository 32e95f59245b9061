/*
 * Takes a snapshot of the process's memory in bytes, from the allocator's counters and the
 * kernel's status file.
 */
#include "app/MemoryFigures.h"

#include <malloc.h>

#include <fstream>
#include <sstream>
#include <string>

namespace pv::app {

MemoryFigures MemoryFigures::Now() {
    const struct mallinfo2 info = mallinfo2();
    return {
        .inUse = info.uordblks + info.hblkhd, .resident = StatusField("VmRSS:"), .peakResident = StatusField("VmHWM:")};
}

std::uint64_t MemoryFigures::StatusField(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with(name)) continue;
        std::istringstream fields(line.substr(std::string(name).size()));
        // Extraction skips the padding and stops before the unit, so "VmRSS:   1234 kB" gives 1234
        // and returns 1263616.
        std::uint64_t kilobytes = 0;
        fields >> kilobytes;
        return kilobytes * 1024;
    }
    return 0;
}

} // namespace pv::app
