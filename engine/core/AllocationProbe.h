// Where the counted allocations come from: with ALLOCATION_PROBE set in the environment, a program
// that counts allocations (engine/core/AllocationCounter.h) brackets the stretch it measures with an
// `AllocationProbe::Scope`; every allocation in it records its call stack (into storage taken
// before, so the probe itself allocates nothing), and at exit the distinct stacks are printed to
// stderr with their counts, symbolised by addr2line. Without the variable it does nothing. A tool
// for benchmarks and allocation tests, not for the game.
#pragma once

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AllocationCounter.h"

namespace engine::allocation {

class AllocationProbe {
public:
    static constexpr int kDepth = 20;

    static AllocationProbe& Instance() {
        // Never destroyed: the report runs at exit, after function-local statics are gone.
        static AllocationProbe* probe = new AllocationProbe;
        return *probe;
    }
    bool enabled() const { return enabled_; }

    // Probes the allocations made while it lives.
    struct Scope {
        Scope() {
            if (Instance().enabled()) engine::allocation::probe = &Record;
        }
        ~Scope() { engine::allocation::probe = nullptr; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

private:
    struct Stack {
        std::array<void*, kDepth> frames{};
        int depth = 0;
        long long count = 0;
        std::size_t bytes = 0;
    };

    AllocationProbe() : enabled_(std::getenv("ALLOCATION_PROBE") != nullptr) {
        if (!enabled_) return;
        stacks_.resize(kCapacity);
        void* warm[kDepth];
        backtrace(warm, kDepth);  // loads the unwinder now, not inside the first probe
        std::atexit([] { Instance().Report(); });
    }

    static void Record(std::size_t size) {
        AllocationProbe& self = Instance();
        void* frames[kDepth + 2];
        const int n = backtrace(frames, kDepth + 2) - 2;  // leave out the probe and the interposed malloc
        if (n <= 0) return;
        for (std::size_t i = 0; i < self.used_; ++i) {
            Stack& s = self.stacks_[i];
            if (s.depth == n && std::equal(frames + 2, frames + 2 + n, s.frames.begin())) {
                ++s.count;
                s.bytes += size;
                return;
            }
        }
        if (self.used_ == kCapacity) {
            ++self.dropped_;
            return;
        }
        Stack& s = self.stacks_[self.used_++];
        std::copy(frames + 2, frames + 2 + std::min(n, kDepth), s.frames.begin());
        s.depth = std::min(n, kDepth);
        s.count = 1;
        s.bytes = size;
    }

    void Report() {
        engine::allocation::probe = nullptr;
        std::vector<Stack> stacks(stacks_.begin(), stacks_.begin() + static_cast<long>(used_));
        std::sort(stacks.begin(), stacks.end(), [](const Stack& a, const Stack& b) { return a.count > b.count; });
        long long total = 0;
        std::map<void*, std::string> names;
        for (const Stack& s : stacks) {
            total += s.count;
            for (int i = 0; i < s.depth; ++i) names[s.frames[static_cast<std::size_t>(i)]];
        }
        Symbolise(names);
        std::fprintf(stderr, "allocation probe: %lld allocations from %zu call stacks (%lld not recorded)\n", total,
                     stacks.size(), dropped_);
        for (const Stack& s : stacks) {
            std::fprintf(stderr, "--- %lld allocations, %zu bytes\n", s.count, s.bytes);
            for (int i = 0; i < s.depth; ++i) {
                const std::string& name = names[s.frames[static_cast<std::size_t>(i)]];
                std::fprintf(stderr, "    %s\n", name.c_str());
                if (name.find("App::StepFrame") != std::string::npos) break;  // the bench's own frames lie above
            }
        }
    }

    // "function at file:line" for each return address, through one addr2line per object file.
    static void Symbolise(std::map<void*, std::string>& names) {
        std::map<std::string, std::vector<std::pair<void*, std::uintptr_t>>> byObject;
        for (auto& [address, name] : names) {
            Dl_info info{};
            if (!dladdr(address, &info) || !info.dli_fname) {
                name = "?";
                continue;
            }
            name = info.dli_fname;
            // A return address points after the call; one byte back lies inside it.
            byObject[info.dli_fname].push_back(
                {address, reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1});
        }
        for (const auto& [object, addresses] : byObject) {
            const std::string list = "/tmp/allocation-probe-" + std::to_string(getpid());
            if (FILE* out = std::fopen(list.c_str(), "w")) {
                for (const auto& a : addresses) std::fprintf(out, "0x%lx\n", static_cast<unsigned long>(a.second));
                std::fclose(out);
            }
            const std::string command = "addr2line -aCfipe '" + object + "' < " + list + " 2>/dev/null";
            if (FILE* pipe = popen(command.c_str(), "r")) {
                char buffer[2048];
                // Each answer opens with its address ("0x…: "); lines of the inlining chain follow it.
                std::size_t next = 0;
                std::string* chain = nullptr;
                while (std::fgets(buffer, sizeof buffer, pipe)) {
                    std::string line = buffer;
                    while (!line.empty() && line.back() == '\n') line.pop_back();
                    if (line.rfind("0x", 0) == 0) {
                        if (next == addresses.size()) break;
                        chain = &names[addresses[next++].first];
                        const std::size_t colon = line.find(": ");
                        *chain = colon == std::string::npos ? line : line.substr(colon + 2);
                    } else if (chain) {
                        *chain += "\n      " + line;
                    }
                }
                pclose(pipe);
            }
            std::remove(list.c_str());
        }
    }

    static constexpr std::size_t kCapacity = 4096;
    bool enabled_ = false;
    std::vector<Stack> stacks_;
    std::size_t used_ = 0;
    long long dropped_ = 0;
};

}  // namespace engine::allocation
