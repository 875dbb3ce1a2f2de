// A shared library opened while the program runs (dlopen) rather than at its start: for the parts a
// run may never use (the sound mixer, the HTTP client), so a run without them neither maps them and
// the dozens of codecs and protocols they pull in, nor resolves their symbols. Desktop only; the
// browser build links those parts in. Any thread, but open each library once (see OpenOnce below).
#pragma once

#include <string>

namespace engine {

class SharedLibrary {
public:
    // Opens the library by its file name as the dynamic linker finds it ("libcurl.so.4").
    explicit SharedLibrary(const char* fileName);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Points fn at the library's function of that name; on a miss fn is null and error() says so.
    template <class Fn>
    void Bind(Fn*& fn, const char* name) {
        fn = reinterpret_cast<Fn*>(Find(name));
    }

    // Empty while the library and every bound function were found.
    const std::string& error() const { return error_; }
    bool ok() const { return error_.empty(); }

private:
    void* Find(const char* name);

    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace engine
