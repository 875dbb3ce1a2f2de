/*
 * Resolves a loose resource path to a stored name, then reads it through the reader currently in
 * force. Load relies on Find, which validates the path with Split, lists the folder and matches
 * names. One State, built on first use, owns the candidate readers and the version number that
 * reveals a switch between them.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/resources/FolderResources.h"

namespace engine {

namespace {
struct State {
    std::shared_ptr<const ResourceReader> installed;
    std::shared_ptr<const ResourceReader> sourceTree = std::make_shared<FolderResources>(SNOWBALL_RESOURCES_DIR);
    // The folder of $SNOWBALL_RESOURCES, made again when the variable changes.
    std::string envRoot;
    std::shared_ptr<const ResourceReader> fromEnv;
    // Compared by address only; the shared pointers above own the readers.
    const ResourceReader* last = nullptr;
    std::uint64_t version = 1;
};

State& Current() {
    static State state;
    return state;
}

// Splits "Lang/en" into its folder and its file name, rejecting what could leave the resources.
bool Split(std::string_view path, std::string_view& folder, std::string_view& file) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    const std::size_t slash = path.rfind('/');
    folder = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return true;
}

// Cuts at the last dot: "a.b.json" gives "a.b", while ".json" stays whole.
std::string_view Stem(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == 0 || dot == std::string_view::npos ? name : name.substr(0, dot);
}
}  // namespace

void Resources::Use(std::shared_ptr<const ResourceReader> reader) {
    Current().installed = std::move(reader);
    // Counted here too, since a new reader could reuse the freed address of the old one and look
    // unchanged to Reader().
    ++Current().version;
}

void Resources::SetRoot(std::filesystem::path root) {
    Use(root.empty() ? nullptr : std::make_shared<FolderResources>(std::move(root)));
}

// The reference lasts only while State keeps that reader, so fetch it again after Use or a change
// of environment.
const ResourceReader& Resources::Reader() {
    State& s = Current();
    const ResourceReader* reader = nullptr;
    if (const char* env = std::getenv("SNOWBALL_RESOURCES"); env && *env) {
        if (!s.fromEnv || s.envRoot != env) {
            s.envRoot = env;
            s.fromEnv = std::make_shared<FolderResources>(s.envRoot);
        }
        reader = s.fromEnv.get();
    } else {
        reader = s.installed ? s.installed.get() : s.sourceTree.get();
    }
    if (reader != s.last) {
        s.last = reader;
        ++s.version;
    }
    return *reader;
}

std::uint64_t Resources::Version() {
    // Selecting the reader first lets a changed environment variable count before the version is
    // returned.
    Reader();
    return Current().version;
}

std::optional<std::string> Resources::Find(std::string_view path) {
    std::string_view folder, file;
    if (!Split(path, folder, file)) return std::nullopt;
    std::vector<std::string> names = Reader().List(folder);
    // List promises no order; sorting makes "en.json" win over "en.txt" for "en" every time.
    std::sort(names.begin(), names.end());
    const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    if (std::find(names.begin(), names.end(), file) != names.end()) return prefix + std::string(file);
    // A name with an extension must match exactly, so "en.txt" never falls back to "en.json".
    if (Stem(file) != file) return std::nullopt;
    for (const std::string& name : names)
        if (Stem(name) == file) return prefix + name;
    return std::nullopt;
}

std::optional<std::string> Resources::Load(std::string_view path) {
    auto name = Find(path);
    return name ? Reader().Read(*name) : std::nullopt;
}

}  // namespace engine
