// The authored data (resources/Content/*.json, resources/Layouts/*.json) as it was when the game
// was built, compiled into the binary: what a content file or a screen layout falls back to when
// the one on disk is missing or gives nothing, so a damaged install still plays the game it
// shipped instead of a match with no arena or a screen with no button. Any thread.
#pragma once

#include <optional>
#include <string_view>

class BuiltInResources {
public:
    // The built-in copy of the resource at `path` ("Content/Fields.json", "Layouts/TitleUI.json").
    static std::optional<std::string_view> Find(std::string_view path);
};
