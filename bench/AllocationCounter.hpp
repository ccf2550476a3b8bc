// Counts every heap allocation of the benchmark program, so a benchmark can show that steady frames allocate
// nothing. Include it in exactly one file of a program: it replaces the global allocator.
#pragma once

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <string>

namespace bench {

inline std::atomic<long> allocationCount{0};

// Allocations made since the program started; take the difference around the frames of interest.
inline long AllocationCount() {
    return allocationCount.load(std::memory_order_relaxed);
}

// Call stacks of allocations, kept while recording is on, to find what still allocates. Fixed storage:
// recording must not allocate itself.
class AllocationSites {
  public:
    static constexpr int Depth = 28;
    static constexpr int Capacity = 4096;

    static AllocationSites& Instance() {
        static AllocationSites sites;
        return sites;
    }
    void Start() {
        void* warm[4];
        backtrace(warm, 4);  // the unwinder loads on first use, and allocates doing so
        _recording.store(true);
    }
    void Stop() { Stop(true); }
    // Ends a stretch of recording; `keep` false drops what it recorded (a frame that is not of interest).
    void Stop(bool keep) {
        _recording.store(false);
        for (int i = 0; i < _pendingCount && keep; ++i)
            Add(_stacks, _count, Capacity, _pending[i], _pending[i].hits);
        _pendingCount = 0;
    }
    void Record() {
        thread_local bool inside = false;
        if (!_recording.load(std::memory_order_relaxed) || inside) return;
        inside = true;
        Stack stack;
        stack.depth = backtrace(stack.frames, Depth);
        Add(_pending, _pendingCount, PendingCapacity, stack, 1);
        inside = false;
    }
    // The `top` most frequent stacks, symbolised with addr2line (the program needs debug information for
    // file and line). Recording is off by now, so this may allocate.
    void Print(int top) {
        Stop();
        std::sort(_stacks, _stacks + _count, [](const Stack& a, const Stack& b) { return a.hits > b.hits; });
        const int shown = std::min(top, _count);
        // One addr2line run per module for every frame shown.
        std::map<std::string, std::map<unsigned long, std::string>> names;
        auto locate = [](void* frame, std::string& module, unsigned long& offset) {
            Dl_info info;
            if (!dladdr(frame, &info) || !info.dli_fname) return false;
            module = info.dli_fname;
            offset =
                static_cast<unsigned long>(static_cast<char*>(frame) - static_cast<char*>(info.dli_fbase)) -
                1;
            return true;
        };
        std::string module;
        unsigned long offset = 0;
        for (int i = 0; i < shown; ++i)
            for (int f = 1; f < _stacks[i].depth; ++f)
                if (locate(_stacks[i].frames[f], module, offset)) names[module][offset];
        for (auto& [path, offsets] : names) {
            const std::string list = std::filesystem::temp_directory_path() / "hb_alloc_sites.txt";
            {
                std::ofstream out(list);
                for (const auto& entry : offsets)
                    out << std::hex << "0x" << entry.first << "\n";
            }
            const std::string command = "addr2line -a -C -f -p -i -e '" + path + "' < '" + list + "'";
            FILE* pipe = popen(command.c_str(), "r");
            if (!pipe) continue;
            std::string text;
            char buffer[4096];
            while (std::fgets(buffer, sizeof buffer, pipe))
                text += buffer;
            pclose(pipe);
            std::filesystem::remove(list);
            // Each address's lines start with "0x<address>: ".
            auto it = offsets.end();
            std::size_t at = 0;
            while (at < text.size()) {
                const std::size_t eol = std::min(text.find('\n', at), text.size());
                std::string line = text.substr(at, eol - at);
                at = eol + 1;
                if (line.rfind("0x", 0) == 0 && line.find(": ") != std::string::npos) {
                    it = offsets.find(std::stoul(line.substr(2), nullptr, 16));
                    line = line.substr(line.find(": ") + 2);
                }
                if (it != offsets.end()) it->second += "    " + line + "\n";
            }
        }
        for (int i = 0; i < shown; ++i) {
            std::printf("--- %ld allocations:\n", _stacks[i].hits);
            for (int f = 1; f < _stacks[i].depth; ++f)
                if (locate(_stacks[i].frames[f], module, offset))
                    std::printf("%s", names[module][offset].c_str());
        }
    }

  private:
    static constexpr int PendingCapacity = 1024;
    struct Stack {
        void* frames[Depth];
        int depth = 0;
        long hits = 0;
    };
    static void Add(Stack* stacks, int& count, int capacity, const Stack& stack, long hits) {
        for (int i = 0; i < count; ++i) {
            if (stacks[i].depth == stack.depth &&
                std::memcmp(stacks[i].frames, stack.frames, sizeof(void*) * std::size_t(stack.depth)) == 0) {
                stacks[i].hits += hits;
                return;
            }
        }
        if (count < capacity) {
            stacks[count] = stack;
            stacks[count++].hits = hits;
        }
    }
    std::atomic<bool> _recording{false};
    Stack _stacks[Capacity];
    int _count = 0;
    Stack _pending[PendingCapacity];  // since the last Start, until Stop keeps or drops them
    int _pendingCount = 0;
};

}  // namespace bench

// free() here pairs with the malloc() of these replacements, not with a new-expression.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    bench::AllocationSites::Instance().Record();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    bench::AllocationSites::Instance().Record();
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
// The non-throwing forms too, so every delete meets an allocation of these replacements.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    bench::AllocationSites::Instance().Record();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    bench::AllocationSites::Instance().Record();
    const std::size_t a = static_cast<std::size_t>(align);
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t& tag) noexcept {
    return operator new(size, align, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

#pragma GCC diagnostic pop
