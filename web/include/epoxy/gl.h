// The browser build's stand-in for the GL loader's header: in WebAssembly the GL entry points are
// WebGL 2's, linked directly, and the context is always OpenGL ES 3.0. Only the loader's queries
// the renderer uses are answered here.
#pragma once

#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
inline bool epoxy_has_gl_extension(const char*) { return false; }
