// The phone's device side through JNI: the ad network SDK's placements, the analytics plug-ins,
// the store-rating dialog and the vibrator service, called by the class and method names the
// device side has, with every user-interface-thread hop through the activity. Listener events
// arrive on the SDK's Java threads. Built when the JNI headers are found; jni.h stays inside.
#pragma once

#include <string>

namespace engine::bridge {

struct AndroidContext {
    void* javaVM = nullptr;    // JavaVM*
    void* activity = nullptr;  // jobject of the current activity (a global reference is taken)
};

class AndroidDevice {
public:
    // Registers the native side of the glue classes and installs the four device kinds. False,
    // with the reason, when the glue classes are missing; nothing is installed then.
    static bool Install(const AndroidContext& context, std::string* error = nullptr);
    // Forgets the activity and the handlers; the installed backends answer as the null ones after.
    static void Shutdown();
};

}  // namespace engine::bridge
