// In a browser the data folder is an IndexedDB mount (IDBFS): files live in memory and reach the
// database only when the file system is synchronised. Each durable change asks for that at once, so
// a write the game was told succeeded survives the tab being closed. The browser runs one
// synchronisation at a time: a request during one is folded into a single run after it, which then
// sees every change made meanwhile. One synchronisation writes all changed entries in one database
// transaction, and it starts after the rename, so the temporary file of a write never reaches it.
#include "engine/prefs/detail/PersistDirectory.h"

#include <emscripten/emscripten.h>

namespace engine::detail {

namespace {

// Module.snowballSaves: {busy, again, flushes, failures}; the page and its tests read it.
EM_JS(void, RequestIndexedDbSync, (), {
    var saves = Module.snowballSaves = Module.snowballSaves || {busy: false, again: false, flushes: 0, failures: 0};
    if (saves.busy) {
        saves.again = true;
        return;
    }
    saves.busy = true;
    var run = function() {
        FS.syncfs(false, function(error) {
            if (error) {
                saves.failures++;
                console.error("saves: cannot write to IndexedDB: " + error);
            } else {
                saves.flushes++;
            }
            if (saves.again) {
                saves.again = false;
                run();
            } else {
                saves.busy = false;
            }
        });
    };
    run();
});

}  // namespace

void PersistDirectory(const std::filesystem::path&) { RequestIndexedDbSync(); }

}  // namespace engine::detail
