#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* fileName) {
    // Lazy binding: only the functions called are resolved; local scope keeps its symbols from
    // resolving anyone else's.
    handle_ = dlopen(fileName, RTLD_LAZY | RTLD_LOCAL);
    if (!handle_) error_ = dlerror();
}

SharedLibrary::~SharedLibrary() {
    if (handle_) dlclose(handle_);
}

void* SharedLibrary::Find(const char* name) {
    if (!handle_) return nullptr;
    dlerror();
    void* found = dlsym(handle_, name);
    if (!found && error_.empty()) error_ = std::string("no ") + name + " in the library";
    return found;
}

}  // namespace engine
