// Leaks ten blocks on purpose. The sanitizer test run expects the leak checker to report all ten
// with the project's suppression file in force: a suppression that hides the game's own leaks
// (one naming the sanitizers' interceptors, say) makes that test fail.
#include <cstdio>

namespace {
void* volatile sink;
}

int main() {
    for (int i = 0; i < 10; ++i) sink = new int[16];
    sink = nullptr;
    std::puts("ten blocks leaked");
    return 0;
}
