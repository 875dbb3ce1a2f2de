// Base of the singleton settings assets: SettingsObject<T>::Instance() is the one T of the process,
// read on first use (and again after the resources' reader changes) from the built-in resource
// "Settings/<T's type name>" (or T::ResourceName where T gives one, so a renamed class keeps its
// shipped file; that name with ".json" also reads; record JSON over T's defaults, member by
// member, see storage/SettingsCheck.h) or, when there is none, created with T's defaults;
// T::Init() then runs once. T derives from SettingsObject<T>, lists its fields (see
// engine/json/RecordJson.h) and uses IsInitialized to make its own initialisation run once. Main
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/json/RecordJson.h"
#include "engine/resources/Resources.h"
#include "storage/SettingsCheck.h"

template <class T>
class SettingsObject {
public:
    // Read again when the resources' reader has changed since (a test's own resources, a new data
    // set), so no caller has to reset it by hand.
    static T& Instance() {
        if (!instance || engine::Resources::Version() != loadedFrom) {
            instance = Load();
            loadedFrom = engine::Resources::Version();
            instance->Init();
        }
        return *instance;
    }
    static std::unique_ptr<T> Load() {
        if (auto loaded = LoadFromResources()) return loaded;
        return Create();
    }
    static bool Exists() { return engine::Resources::Exists(GetResourcesPath()); }
    // None when the resource is missing or is not a JSON object (the latter logged). Otherwise the
    // record over T's defaults, member by member (see SettingsCheck): each member that does not
    // read, breaks its limits or is unknown is logged and keeps its built-in value.
    static std::unique_ptr<T> LoadFromResources() {
        const std::string path = GetResourcesPath();
        auto text = engine::Resources::LoadText(path);
        if (!text) return nullptr;
        const auto parsed = engine::RecordJson::Parse(*text);
        if (!parsed || !parsed->is_object()) {
            engine::Log::Warning("Settings resource " + path + " is unreadable; using defaults");
            return nullptr;
        }
        auto loaded = Create();
        for (const SettingsProblem& problem : SettingsCheck::Apply(*text, *loaded))
            engine::Log::Warning("Settings resource " + path + ": " + problem.ToString());
        return loaded;
    }
    static std::string GetResourcesPath() {
        if constexpr (requires { T::ResourceName; })
            return "Settings/" + std::string(T::ResourceName);
        else
            return "Settings/" + std::string(engine::TypeName<T>());
    }
    static std::unique_ptr<T> Create() { return std::make_unique<T>(); }

    bool IsInitialized = false;

protected:
    SettingsObject() = default;

private:
    static inline std::unique_ptr<T> instance;
    static inline std::uint64_t loadedFrom = 0;  // the Resources::Version it was read from
};
