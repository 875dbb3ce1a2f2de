// Base of the singleton settings assets: SettingsObject<T>::Instance() is the one T of the process,
// read on first use from the built-in resource "Settings/<T's type name>" (record JSON over T's
// defaults) or, when there is none, created with T's defaults; T::Init() then runs once. T derives
// from SettingsObject<T>, lists its fields (see engine/json/RecordJson.h) and uses IsInitialized
// to make its own initialisation run once. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/json/RecordJson.h"
#include "engine/prefs/Resources.h"

template <class T>
class SettingsObject {
public:
    static T& Instance() {
        if (!instance) {
            instance = Load();
            instance->Init();
        }
        return *instance;
    }
    static std::unique_ptr<T> Load() {
        if (auto loaded = LoadFromResources()) return loaded;
        return Create();
    }
    static bool Exists() { return engine::Resources::Exists(GetResourcesPath()); }
    // None when the resource is missing or is not T's record JSON (the latter logged).
    static std::unique_ptr<T> LoadFromResources() {
        const std::string path = GetResourcesPath();
        auto text = engine::Resources::LoadText(path);
        if (!text) return nullptr;
        auto loaded = Create();
        if (engine::RecordJson::Overwrite(*text, *loaded)) return loaded;
        engine::Log::Warning("Settings resource " + path + " is unreadable; using defaults");
        return nullptr;
    }
    static std::string GetResourcesPath() { return "Settings/" + std::string(engine::TypeName<T>()); }
    static std::unique_ptr<T> Create() { return std::make_unique<T>(); }

    bool IsInitialized = false;

protected:
    SettingsObject() = default;

private:
    static inline std::unique_ptr<T> instance;
};
