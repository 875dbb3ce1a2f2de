// How much the storage classes log: messages marked verbose are written only at Vorbose. Main thread.
#pragma once

#include <string_view>

#include "engine/core/Log.h"

enum class LogLevel { Vorbose = 0, Info = 1 };

class StorageLogLevel {
public:
    static inline ::LogLevel LogLevel = ::LogLevel::Info;

    static void Verbose(std::string_view line) {
        if (LogLevel == ::LogLevel::Vorbose) engine::Log::Info(line);
    }
};
