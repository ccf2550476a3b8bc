/*
 * Keeps driver libraries mapped and limits how much freed memory stays resident; outside glibc the
 * two allocator functions do nothing.
 */
#include "engine/desktop/ProcessMemory.hpp"

#include <dlfcn.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <fstream>
#include <string>

namespace engine::desktop {

void PinGraphicsLibraries() {
    // Only the first call scans: call it once the context has loaded its libraries.
    static bool pinned = false;
    if (pinned) return;
    pinned = true;
    std::ifstream maps("/proc/self/maps");
    static const char* const kParts[] = {"_dri.so", "libEGL", "libGLES", "libGLX", "libgallium", "libglapi"};
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        for (const char* part : kParts)
            if (path.find(part) != std::string::npos) {
                // RTLD_NOLOAD matches only a library already loaded; RTLD_NODELETE then keeps it
                // mapped, so the handle can be dropped.
                dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                break;
            }
    }
}

void MapLargeBlocksApart() {
#ifdef __GLIBC__
    // The allocator's own starting threshold: set at all, it no longer rises.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void ReturnFreeHeap() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace engine::desktop
