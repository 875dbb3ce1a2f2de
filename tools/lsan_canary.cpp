// Leaks ten blocks of its own and twenty through SDL on purpose, after starting and stopping SDL's
// sound and controller subsystems as the game does. The sanitizer test run expects the leak checker
// to report all thirty, and nothing more, with the project's suppression file in force: a
// suppression that hides the game's own leaks (one naming the sanitizers' interceptors, or SDL's
// whole library) makes it report fewer, and one that misses what SDL's drivers leave behind makes it
// report more.
#include <SDL.h>

#include <cstdio>

namespace {
void* volatile sink;
}

int main() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER) != 0) std::printf("SDL: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER);
    for (int i = 0; i < 10; ++i) sink = new int[16];
    for (int i = 0; i < 20; ++i) sink = SDL_malloc(64);
    sink = nullptr;
    std::puts("thirty blocks leaked");
    return 0;
}
