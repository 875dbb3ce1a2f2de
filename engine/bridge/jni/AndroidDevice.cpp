/*
 * Drives Java ad, plug-in, rating and vibrator classes through JNI and carries their callbacks
 * back to C++. Install caches the JVM, the activity and class references, registers two native
 * methods and installs the four backends; Shutdown clears the handlers and the activity. Calls out
 * find most methods by reflection, and many are posted to the UI thread as a Runnable. Callbacks
 * arrive through a proxy object with a numeric handle, which ProxyInvoke looks up in a shared,
 * locked table. A placement therefore registers its handler first, makes the proxy second, and
 * unregisters before it drops its Java references.
 */
#include "engine/bridge/jni/AndroidDevice.h"

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>

#include "engine/bridge/Device.h"
#include "engine/bridge/NullDevice.h"
#include "engine/core/Log.h"

namespace engine::bridge {
namespace {

// ---- The JVM, the activity and the classes, taken once at Install -----------------------------

struct Java {
    JavaVM* vm = nullptr;
    // Global reference; null after Shutdown, which turns RunOnUiThread into a no-op.
    jobject activity = nullptr;
    // Global references, because a local one ends with the native call that made it. Shutdown
    // keeps them, so method ids cached from these classes stay valid.
    jclass context = nullptr, activityClass = nullptr, runnable = nullptr, string = nullptr, integer = nullptr, longArray = nullptr;
    // The classes of the primitives int and long: in a lookup they match a parameter declared int,
    // where Integer would not.
    jclass intType = nullptr, longType = nullptr;
    jclass proxy = nullptr;
    jmethodID proxyCreate = nullptr;
};
Java& J() {
    static Java java;
    return java;
}

// A JNIEnv belongs to one thread, so it is asked for anew here and handed to tasks, not stored. A
// thread the JVM does not know is attached first; the result is null when there is no JVM or
// attaching fails.
JNIEnv* Env() {
    JNIEnv* env = nullptr;
    if (!J().vm) return nullptr;
    if (J().vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    if (J().vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    return env;
}

// Logs and clears a pending Java exception; true when there was one.
bool Failed(JNIEnv* env, const char* what) {
    // JNI permits few calls while an exception is pending, so this check belongs after a call that
    // can throw and before the next ordinary one.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    Log::Error(std::string("device call failed: ") + what);
    return true;
}

// Null for a missing class, with the exception cleared and nothing logged, so the caller decides
// whether that is an error. The global reference may be kept and used on other threads, unlike the
// local one that FindClass gives.
jclass GlobalClass(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    if (!local) {
        env->ExceptionClear();
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

// FindClass cannot name a primitive, so int.class is read from the static field TYPE of its box,
// Integer.
jclass PrimitiveType(JNIEnv* env, const char* box) {
    jclass boxed = env->FindClass(box);
    jfieldID type = env->GetStaticFieldID(boxed, "TYPE", "Ljava/lang/Class;");
    jobject cls = env->GetStaticObjectField(boxed, type);
    auto global = static_cast<jclass>(env->NewGlobalRef(cls));
    env->DeleteLocalRef(cls);
    env->DeleteLocalRef(boxed);
    return global;
}

// The method (or, for "<init>", the constructor) that takes exactly these parameter types, found
// the way the device side declares it, whatever it returns.
jmethodID Lookup(JNIEnv* env, jclass cls, const char* name, std::initializer_list<jclass> params) {
    // Reflection sees public methods, inherited ones included; {longType} picks vibrate(long) and
    // {longArray, intType} the pattern form of the same name. Static and instance methods are not
    // told apart, so the caller has to use the matching Call function. A null result means there
    // is no such method, which has been logged.
    jclass classClass = env->FindClass("java/lang/Class");
    jobjectArray types = env->NewObjectArray(static_cast<jsize>(params.size()), classClass, nullptr);
    jsize i = 0;
    for (jclass p : params) env->SetObjectArrayElement(types, i++, p);
    const bool constructor = std::string(name) == "<init>";
    jobject reflected;
    if (constructor) {
        jmethodID getConstructor = env->GetMethodID(classClass, "getConstructor", "([Ljava/lang/Class;)Ljava/lang/reflect/Constructor;");
        reflected = env->CallObjectMethod(cls, getConstructor, types);
    } else {
        jmethodID getMethod = env->GetMethodID(classClass, "getMethod", "(Ljava/lang/String;[Ljava/lang/Class;)Ljava/lang/reflect/Method;");
        jstring jname = env->NewStringUTF(name);
        reflected = env->CallObjectMethod(cls, getMethod, jname, types);
        env->DeleteLocalRef(jname);
    }
    env->DeleteLocalRef(types);
    env->DeleteLocalRef(classClass);
    if (Failed(env, name) || !reflected) return nullptr;
    jmethodID id = env->FromReflectedMethod(reflected);
    env->DeleteLocalRef(reflected);
    return id;
}

// Owns the Java copy of a string for one scope. On an attached native thread no return to Java
// frees local references, so they would pile up without the deletion.
struct LocalString {
    LocalString(JNIEnv* e, const std::string& s) : env(e), value(e->NewStringUTF(s.c_str())) {}
    ~LocalString() { env->DeleteLocalRef(value); }
    JNIEnv* env;
    jstring value;
};

// The object has to be a Java string, as the cast is not checked; null gives an empty string, and
// the borrowed characters are copied before they are handed back.
std::string ToString(JNIEnv* env, jobject s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(static_cast<jstring>(s), nullptr);
    std::string out(chars ? chars : "");
    if (chars) env->ReleaseStringUTFChars(static_cast<jstring>(s), chars);
    return out;
}

// ---- Native handlers behind NativeProxy: listeners and UI-thread tasks --------------------------

using Handler = std::function<void(JNIEnv*, const std::string& method, jobjectArray args)>;

// The table that links a Java proxy's number to its C++ handler. The mutex guards the map, as Java
// may call from other threads than the one that registers.
struct Handlers {
    std::mutex mutex;
    std::map<jlong, std::shared_ptr<Handler>> byHandle;
    // Starts at 1, so the 0 of a placement's unset handle_ matches no handler.
    std::atomic<jlong> next{1};
};
Handlers& H() {
    static Handlers h;
    return h;
}

jlong Register(Handler handler) {
    const jlong id = H().next++;
    std::lock_guard lock(H().mutex);
    H().byHandle[id] = std::make_shared<Handler>(std::move(handler));
    return id;
}
// Later calls find nothing, but one that has already taken the handler in ProxyInvoke still runs
// to its end.
void Unregister(jlong id) {
    std::lock_guard lock(H().mutex);
    H().byHandle.erase(id);
}

// The entry from Java for each proxy call, on whatever thread Java made it. An unknown handle is
// ignored, which is how calls to a placement that has gone are dropped.
void JNICALL ProxyInvoke(JNIEnv* env, jclass, jlong handle, jstring method, jobjectArray args) {
    std::shared_ptr<Handler> handler;
    {
        // The lock covers just the lookup: a handler may unregister itself, which would deadlock
        // if this mutex were still held, and the copied pointer keeps the handler alive after its
        // entry is erased.
        std::lock_guard lock(H().mutex);
        if (auto it = H().byHandle.find(handle); it != H().byHandle.end()) handler = it->second;
    }
    if (handler) (*handler)(env, ToString(env, method), args);
}

// A new Java object implementing `iface` whose calls reach `handle`'s handler (a global reference).
jobject NewProxy(JNIEnv* env, jclass iface, jlong handle) {
    // The caller owns the returned reference and deletes it; null when creation threw.
    jobject local = env->CallStaticObjectMethod(J().proxy, J().proxyCreate, iface, handle);
    if (Failed(env, "NativeProxy.create") || !local) return nullptr;
    jobject global = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    return global;
}

// Runs `task` once on the device's user-interface thread, through the activity.
void RunOnUiThread(std::function<void(JNIEnv*)> task) {
    JNIEnv* env = Env();
    if (!env || !J().activity) return;
    auto shared = std::make_shared<std::function<void(JNIEnv*)>>(std::move(task));
    // The handler must know its own id to unregister, but the id exists only once the handler is
    // registered; the shared box is filled in between, before Java has a proxy to call.
    auto handle = std::make_shared<jlong>(0);
    *handle = Register([shared, handle](JNIEnv* e, const std::string& method, jobjectArray) {
        // Other method names leave the task waiting, so it runs only for the Runnable's own call.
        if (method != "run") return;
        (*shared)(e);
        // Erases the handler while it runs; ProxyInvoke's copy keeps it alive until this returns.
        Unregister(*handle);
    });
    jobject runnable = NewProxy(env, J().runnable, *handle);
    if (!runnable) return;
    static jmethodID runOnUiThread = Lookup(env, J().activityClass, "runOnUiThread", {J().runnable});
    env->CallVoidMethod(J().activity, runOnUiThread, runnable);
    Failed(env, "runOnUiThread");
    env->DeleteGlobalRef(runnable);
}

jobject ApplicationContext(JNIEnv* env) {
    static jmethodID get = Lookup(env, J().activityClass, "getApplicationContext", {});
    return env->CallObjectMethod(J().activity, get);
}

void CallVoid(JNIEnv* env, jobject target, const char* name, std::initializer_list<jclass> params = {}) {
    // A Java object that could not be made, or is not there yet, turns the call into a no-op.
    if (!target) return;
    jclass cls = env->GetObjectClass(target);
    if (jmethodID m = Lookup(env, cls, name, params)) {
        env->CallVoidMethod(target, m);
        Failed(env, name);
    }
    env->DeleteLocalRef(cls);
}

int IntOf(JNIEnv* env, jobject boxed) {
    jclass cls = env->GetObjectClass(boxed);
    jmethodID intValue = env->GetMethodID(cls, "intValue", "()I");
    const int v = env->CallIntMethod(boxed, intValue);
    env->DeleteLocalRef(cls);
    return v;
}

// Asks for a boolean or an int by exact signature, return type included, unlike Lookup. A missing
// method is logged and answers false or 0.
template <class R>
R Answer(JNIEnv* env, jobject target, const char* name, const char* signature) {
    jclass cls = env->GetObjectClass(target);
    jmethodID m = env->GetMethodID(cls, name, signature);
    env->DeleteLocalRef(cls);
    if (!m) {
        Failed(env, name);
        return R{};
    }
    R r{};
    if constexpr (std::is_same_v<R, bool>)
        r = env->CallBooleanMethod(target, m) == JNI_TRUE;
    else
        r = env->CallIntMethod(target, m);
    Failed(env, name);
    return r;
}

jobject Arg(JNIEnv* env, jobjectArray args, int i) { return args ? env->GetObjectArrayElement(args, i) : nullptr; }

// ---- Placements ----------------------------------------------------------------------------------

// A Java object made on the UI thread and used there; released when the placement goes (one
// made after that is not kept).
class JavaRef {
public:
    void Set(JNIEnv* env, jobject local) {
        std::lock_guard lock(mutex_);
        // After Release a late result is not stored, as no one would be left to delete its global
        // reference.
        if (!released_ && local) ref_ = env->NewGlobalRef(local);
    }
    jobject Get() {
        std::lock_guard lock(mutex_);
        return ref_;
    }
    void Release(JNIEnv* env) {
        std::lock_guard lock(mutex_);
        if (ref_ && env) env->DeleteGlobalRef(ref_);
        ref_ = nullptr;
        released_ = true;
    }

private:
    std::mutex mutex_;
    jobject ref_ = nullptr;
    bool released_ = false;
};

// A global reference for a task on the UI thread, which may run after its placement has gone.
jobject ForTask(JNIEnv* env, jobject ref) { return ref ? env->NewGlobalRef(ref) : nullptr; }

class AndroidVideo final : public VideoPlacement {
public:
    AndroidVideo(int code, std::shared_ptr<VideoListener> listener) {
        JNIEnv* env = Env();
        // The handler holds the listener and not the placement, so an event under way while the
        // placement is destroyed touches nothing of it. Events run on the thread Java calls from.
        handle_ = Register([listener](JNIEnv* e, const std::string& m, jobjectArray args) {
            if (m == "onStart") listener->onStart();
            else if (m == "onEnd") {
                jobject result = Arg(e, args, 0);
                const bool viewed = result && Answer<bool>(e, result, "isSuccessfulView", "()Z");
                const bool clicked = result && Answer<bool>(e, result, "isCallToActionClicked", "()Z");
                listener->onEnd(viewed, clicked);
            } else if (m == "onError") {
                jobject error = Arg(e, args, 0);
                listener->onError(error ? Answer<int>(e, error, "getErrorCode", "()I") : 0);
            } else if (m == "onPlayable") listener->onPlayable();
            else if (m == "onClick") listener->onClick();
            else if (m == "onClose") listener->onClose();
            else if (m == "onCompleted") listener->onCompleted();
        });
        proxy_ = NewProxy(env, ListenerClass(env), handle_);
        // The task gets a reference of its own and deletes it on each of its ways out, since the
        // destructor may delete proxy_ before the task runs.
        jobject proxy = ForTask(env, proxy_);
        auto video = video_;
        RunOnUiThread([code, proxy, video](JNIEnv* e) {
            jclass manager = e->FindClass("com/zanthapps/vexo/video/ZanthVideoManager");
            if (Failed(e, "ZanthVideoManager") || !manager) {
                if (proxy) e->DeleteGlobalRef(proxy);
                return;
            }
            jmethodID getVideo = Lookup(e, manager, "getVideo", {J().context, J().intType});
            jobject context = ApplicationContext(e);
            jobject made = getVideo ? e->CallStaticObjectMethod(manager, getVideo, context, static_cast<jint>(code)) : nullptr;
            // Failed() is asked first, so that a pending exception is cleared even when nothing
            // was made.
            if (!Failed(e, "getVideo") && made) {
                video->Set(e, made);
                jclass cls = e->GetObjectClass(made);
                if (jmethodID setListener = Lookup(e, cls, "setListener", {ListenerClass(e)})) e->CallVoidMethod(made, setListener, proxy);
                Failed(e, "setListener");
                e->DeleteLocalRef(cls);
            }
            e->DeleteLocalRef(context);
            e->DeleteLocalRef(made);
            e->DeleteLocalRef(manager);
            if (proxy) e->DeleteGlobalRef(proxy);
        });
    }
    ~AndroidVideo() override {
        // Comes first, so no new event reaches the listener while the references go.
        Unregister(handle_);
        JNIEnv* env = Env();
        // Marks the holder as released too: a creation task still queued then stores nothing in
        // it.
        video_->Release(env);
        if (env && proxy_) env->DeleteGlobalRef(proxy_);
    }
    void load() override {
        // The object is fetched inside the task, not here: creation was queued earlier for the
        // same thread, so by then it has had its turn.
        RunOnUiThread([video = video_](JNIEnv* e) { CallVoid(e, video->Get(), "load"); });
    }
    void play() override {
        RunOnUiThread([video = video_](JNIEnv* e) { CallVoid(e, video->Get(), "playVexo"); });
    }

    static jclass ListenerClass(JNIEnv* env) {
        static jclass cls = GlobalClass(env, "com/zanthapps/vexo/video/ZanthVideoListener");
        return cls;
    }

private:
    jlong handle_ = 0;
    jobject proxy_ = nullptr;
    std::shared_ptr<JavaRef> video_ = std::make_shared<JavaRef>();
};

class AndroidInterstitial final : public InterstitialPlacement {
public:
    AndroidInterstitial(int code, std::shared_ptr<InterstitialListener> listener) {
        JNIEnv* env = Env();
        handle_ = Register([listener](JNIEnv* e, const std::string& m, jobjectArray args) {
            if (m == "onDismissed") listener->onDismissed();
            else if (m == "onReceive") listener->onReceive();
            else if (m == "onPresent") listener->onPresent();
            else if (m == "onClicked") listener->onClicked();
            else if (m == "onFail") {
                jobject code = Arg(e, args, 0);
                // The proxy's arguments are objects, so the int arrives boxed; without one the
                // reported code is 0.
                listener->onFail(code ? IntOf(e, code) : 0);
            }
        });
        static jclass listenerClass = GlobalClass(env, "com/zanth/InterstitialListener");
        proxy_ = NewProxy(env, listenerClass, handle_);
        jobject proxy = ForTask(env, proxy_);
        auto ad = ad_;
        RunOnUiThread([code, proxy, ad](JNIEnv* e) {
            jclass cls = e->FindClass("com/zanth/Interstitial");
            if (Failed(e, "com.zanth.Interstitial") || !cls) {
                if (proxy) e->DeleteGlobalRef(proxy);
                return;
            }
            jobject context = ApplicationContext(e);
            jmethodID make = Lookup(e, cls, "<init>", {J().context, J().intType});
            jobject made = make ? e->NewObject(cls, make, context, static_cast<jint>(code)) : nullptr;
            if (!Failed(e, "new Interstitial") && made) {
                ad->Set(e, made);
                if (jmethodID set = Lookup(e, cls, "setInterstitialListener", {listenerClass})) e->CallVoidMethod(made, set, proxy);
                Failed(e, "setInterstitialListener");
            }
            e->DeleteLocalRef(made);
            e->DeleteLocalRef(context);
            e->DeleteLocalRef(cls);
            if (proxy) e->DeleteGlobalRef(proxy);
        });
    }
    ~AndroidInterstitial() override {
        Unregister(handle_);
        JNIEnv* env = Env();
        // Before Release, which gives up the reference that destroy is called through.
        if (env) CallVoid(env, ad_->Get(), "destroy");
        ad_->Release(env);
        if (env && proxy_) env->DeleteGlobalRef(proxy_);
    }
    void load() override {
        RunOnUiThread([ad = ad_](JNIEnv* e) { CallVoid(e, ad->Get(), "load"); });
    }
    void show() override {
        RunOnUiThread([ad = ad_](JNIEnv* e) { CallVoid(e, ad->Get(), "show"); });
    }
    bool isReadyToShow() override {
        JNIEnv* env = Env();
        jobject ad = ad_->Get();
        // Asked on the calling thread, as the answer is needed at once; false as long as the
        // creation task has not stored the object.
        return env && ad && Answer<bool>(env, ad, "isReadyToShow", "()Z");
    }

private:
    jlong handle_ = 0;
    jobject proxy_ = nullptr;
    std::shared_ptr<JavaRef> ad_ = std::make_shared<JavaRef>();
};

class AndroidBanner final : public BannerPlacement {
public:
    AndroidBanner(int code, BannerPosition position, std::shared_ptr<BannerListener> listener) {
        JNIEnv* env = Env();
        handle_ = Register([listener](JNIEnv* e, const std::string& m, jobjectArray args) {
            if (m == "onLoaded") listener->onLoaded();
            else if (m == "onClick") listener->onClick();
            else if (m == "onError") {
                jobject message = Arg(e, args, 0);
                listener->onError(ToString(e, message));
            }
        });
        static jclass listenerClass = GlobalClass(env, "com/zanth/BannerListener");
        proxy_ = NewProxy(env, listenerClass, handle_);
        // Unlike the other two placements, the banner is made right here on the calling thread, so
        // its holder is a plain member and its calls are not queued.
        jclass cls = env->FindClass("com/zanth/BannerWrapper");
        if (Failed(env, "com.zanth.BannerWrapper") || !cls) return;
        jmethodID make = Lookup(env, cls, "<init>", {J().activityClass, J().intType, J().intType});
        // The position goes over as its enum number, so the numbering of BannerPosition is part of
        // the contract with the Java class.
        jobject made = make ? env->NewObject(cls, make, J().activity, static_cast<jint>(code), static_cast<jint>(position)) : nullptr;
        if (!Failed(env, "new BannerWrapper") && made) {
            banner_.Set(env, made);
            if (jmethodID set = Lookup(env, cls, "setBannerListener", {listenerClass})) env->CallVoidMethod(made, set, proxy_);
            Failed(env, "setBannerListener");
        }
        env->DeleteLocalRef(made);
        env->DeleteLocalRef(cls);
    }
    ~AndroidBanner() override {
        Unregister(handle_);
        JNIEnv* env = Env();
        if (env) CallVoid(env, banner_.Get(), "destroy");
        banner_.Release(env);
        if (env && proxy_) env->DeleteGlobalRef(proxy_);
    }
    void load() override { Call("load"); }
    void show() override { Call("show"); }
    void hide() override { Call("hide"); }

private:
    void Call(const char* name) {
        if (JNIEnv* env = Env()) CallVoid(env, banner_.Get(), name);
    }
    jlong handle_ = 0;
    jobject proxy_ = nullptr;
    JavaRef banner_;
};

class AndroidAdNetwork final : public AdNetwork {
public:
    std::unique_ptr<VideoPlacement> CreateVideo(int code, std::shared_ptr<VideoListener> l) override {
        return std::make_unique<AndroidVideo>(code, std::move(l));
    }
    std::unique_ptr<InterstitialPlacement> CreateInterstitial(int code, std::shared_ptr<InterstitialListener> l) override {
        return std::make_unique<AndroidInterstitial>(code, std::move(l));
    }
    std::unique_ptr<BannerPlacement> CreateBanner(int code, BannerPosition p, std::shared_ptr<BannerListener> l) override {
        return std::make_unique<AndroidBanner>(code, p, std::move(l));
    }
};

// ---- Analytics plug-ins, rating dialog, vibrator ---------------------------------------------

std::string SlashName(const std::string& dotted) {
    // FindClass wants slashes: com.grade.Grade becomes com/grade/Grade.
    std::string s = dotted;
    for (char& c : s)
        if (c == '.') c = '/';
    return s;
}

// The event analytics and install-tracking services have no device classes of their own here;
// the plug-in classes are called by name.
class AndroidAnalytics final : public NullAnalytics {
public:
    bool hasPlugin(const std::string& className) override { return Plugin(className) != nullptr; }
    void pluginInit(const std::string& className) override {
        JNIEnv* env = Env();
        jclass cls = Plugin(className);
        if (!env || !cls) return;
        if (jmethodID m = Lookup(env, cls, "init", {J().activityClass})) env->CallStaticVoidMethod(cls, m, J().activity);
        Failed(env, "plugin init");
    }
    void pluginLogEvent(const std::string& className, const std::string& name, const std::optional<std::string>& json) override {
        JNIEnv* env = Env();
        jclass cls = Plugin(className);
        if (!env || !cls) return;
        LocalString jname(env, name);
        // Absent JSON is passed on as a Java null, which differs from an empty string.
        jstring jjson = json ? env->NewStringUTF(json->c_str()) : nullptr;
        if (jmethodID m = Lookup(env, cls, "logEvent", {J().string, J().string})) env->CallStaticVoidMethod(cls, m, jname.value, jjson);
        Failed(env, "plugin logEvent");
        if (jjson) env->DeleteLocalRef(jjson);
    }
    void pluginSetUserProperty(const std::string& className, const std::string& value, const std::string& property) override {
        JNIEnv* env = Env();
        jclass cls = Plugin(className);
        if (!env || !cls) return;
        LocalString jvalue(env, value), jproperty(env, property);
        // Value first, then property: both are strings, so Lookup would not notice a swap.
        if (jmethodID m = Lookup(env, cls, "setUserProperty", {J().string, J().string}))
            env->CallStaticVoidMethod(cls, m, jvalue.value, jproperty.value);
        Failed(env, "plugin setUserProperty");
    }

private:
    // The plug-in's class, looked up once; none when the device has no such class.
    jclass Plugin(const std::string& className) {
        std::lock_guard lock(mutex_);
        auto it = classes_.find(className);
        if (it == classes_.end()) {
            JNIEnv* env = Env();
            // A missing class is stored as null, so it is not searched for again on each event.
            it = classes_.emplace(className, env ? GlobalClass(env, SlashName(className).c_str()) : nullptr).first;
        }
        return it->second;
    }
    std::mutex mutex_;
    std::map<std::string, jclass> classes_;
};

// Process-wide and not a member, because SendMessage is called from Java with no dialog object to
// reach. Reads and writes hold RatingReportMutex.
RatingDialog::ReportHandler& RatingReport() {
    static RatingDialog::ReportHandler handler;
    return handler;
}
std::mutex& RatingReportMutex() {
    static std::mutex m;
    return m;
}

class AndroidRatingDialog final : public RatingDialog {
public:
    void setFirstShowTime(int time) override {
        RunOnUiThread([time](JNIEnv* e) {
            jclass grade = e->FindClass("com/grade/Grade");
            if (Failed(e, "com.grade.Grade") || !grade) return;
            jclass integer = J().integer;
            jmethodID valueOf = e->GetStaticMethodID(integer, "valueOf", "(I)Ljava/lang/Integer;");
            // The method is looked up with Integer, not int, and types are matched exactly, so the
            // time has to be boxed.
            jobject boxed = e->CallStaticObjectMethod(integer, valueOf, static_cast<jint>(time));
            if (jmethodID m = Lookup(e, grade, "setFirstShowTime", {integer})) e->CallStaticVoidMethod(grade, m, boxed);
            Failed(e, "setFirstShowTime");
            e->DeleteLocalRef(boxed);
            e->DeleteLocalRef(grade);
        });
    }
    void showRatingDialogUntilPermit() override {
        RunOnUiThread([](JNIEnv* e) {
            jclass grade = e->FindClass("com/grade/Grade");
            if (Failed(e, "com.grade.Grade") || !grade) return;
            if (jmethodID m = Lookup(e, grade, "showRatingDialogUntilPermit", {J().activityClass})) e->CallStaticVoidMethod(grade, m, J().activity);
            Failed(e, "showRatingDialogUntilPermit");
            e->DeleteLocalRef(grade);
        });
    }
    void SetReportHandler(ReportHandler handler) override {
        std::lock_guard lock(RatingReportMutex());
        RatingReport() = std::move(handler);
    }
};

void JNICALL SendMessage(JNIEnv* env, jclass, jstring objectName, jstring method, jstring message) {
    const std::string object = ToString(env, objectName), call = ToString(env, method);
    // One receiver and one method are known; a message to another is logged and dropped.
    if (object != "__gamePluginObject__" || call != "reportComment") {
        Log::Warning("device message to " + object + "." + call + " has no receiver");
        return;
    }
    // Copied under the lock and called outside it, so the handler may itself set a new handler
    // without deadlock.
    RatingDialog::ReportHandler handler;
    {
        std::lock_guard lock(RatingReportMutex());
        handler = RatingReport();
    }
    if (handler) handler(ToString(env, message));
}

// The vibrator service, obtained once from the activity.
class AndroidVibrator final : public Vibrator {
public:
    AndroidVibrator() {
        JNIEnv* env = Env();
        jmethodID get = Lookup(env, J().activityClass, "getSystemService", {J().string});
        LocalString name(env, "vibrator");
        jobject service = get ? env->CallObjectMethod(J().activity, get, name.value) : nullptr;
        // Without a service vibrator_ stays null and the calls below do nothing.
        if (!Failed(env, "getSystemService") && service) vibrator_ = env->NewGlobalRef(service);
        env->DeleteLocalRef(service);
    }
    void vibrate(std::int64_t ms) override {
        Call("vibrate", {J().longType}, [ms](JNIEnv* e, jobject v, jmethodID m) { e->CallVoidMethod(v, m, static_cast<jlong>(ms)); });
    }
    void vibrate(const std::vector<std::int64_t>& pattern, int repeat) override {
        Call("vibrate", {J().longArray, J().intType}, [&](JNIEnv* e, jobject v, jmethodID m) {
            jlongArray array = e->NewLongArray(static_cast<jsize>(pattern.size()));
            // Copied because jlong and std::int64_t need not be the same type, and
            // SetLongArrayRegion wants a pointer to jlong.
            std::vector<jlong> values(pattern.begin(), pattern.end());
            e->SetLongArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
            e->CallVoidMethod(v, m, array, static_cast<jint>(repeat));
            e->DeleteLocalRef(array);
        });
    }
    void vibrate() override {
        Call("vibrate", {}, [](JNIEnv* e, jobject v, jmethodID m) { e->CallVoidMethod(v, m); });
    }
    void cancel() override {
        Call("cancel", {}, [](JNIEnv* e, jobject v, jmethodID m) { e->CallVoidMethod(v, m); });
    }

private:
    // Looks the method up anew on each call and hands its id to the given function, which supplies
    // the arguments and runs before this returns; a missing service or method means no call.
    template <class F>
    void Call(const char* name, std::initializer_list<jclass> params, F&& call) {
        JNIEnv* env = Env();
        if (!env || !vibrator_) return;
        jclass cls = env->GetObjectClass(vibrator_);
        if (jmethodID m = Lookup(env, cls, name, params)) call(env, vibrator_, m);
        Failed(env, name);
        env->DeleteLocalRef(cls);
    }
    jobject vibrator_ = nullptr;
};

}  // namespace

bool AndroidDevice::Install(const AndroidContext& context, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        Log::Error("Android device side not installed: " + why);
        return false;
    };
    Java& j = J();
    j.vm = static_cast<JavaVM*>(context.javaVM);
    JNIEnv* env = Env();
    if (!env) return fail("no JNI environment");
    j.proxy = GlobalClass(env, "org/snowball/bridge/NativeProxy");
    jclass bridge = GlobalClass(env, "org/snowball/bridge/NativeBridge");
    if (!j.proxy || !bridge) return fail("the glue classes org.snowball.bridge.* are missing");
    // The signatures have to match the native declarations in the Java classes exactly, or
    // registration fails: J is the long handle, followed by the method name and the argument
    // array.
    const JNINativeMethod proxyNatives[] = {
        {const_cast<char*>("invoke0"), const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)V"), reinterpret_cast<void*>(&ProxyInvoke)}};
    const JNINativeMethod bridgeNatives[] = {{const_cast<char*>("sendMessage"),
                                              const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                                              reinterpret_cast<void*>(&SendMessage)}};
    // Done before any proxy is made, since a call to an unregistered invoke0 would throw in Java.
    if (env->RegisterNatives(j.proxy, proxyNatives, 1) != 0 || env->RegisterNatives(bridge, bridgeNatives, 1) != 0) {
        env->ExceptionClear();
        return fail("could not register the native methods");
    }
    env->DeleteGlobalRef(bridge);
    j.proxyCreate = env->GetStaticMethodID(j.proxy, "create", "(Ljava/lang/Class;J)Ljava/lang/Object;");
    // The caller's reference may be a local one, so a global one is taken to outlast this call.
    j.activity = env->NewGlobalRef(static_cast<jobject>(context.activity));
    j.context = GlobalClass(env, "android/content/Context");
    j.activityClass = GlobalClass(env, "android/app/Activity");
    j.runnable = GlobalClass(env, "java/lang/Runnable");
    j.string = GlobalClass(env, "java/lang/String");
    j.integer = GlobalClass(env, "java/lang/Integer");
    j.longArray = GlobalClass(env, "[J");
    j.intType = PrimitiveType(env, "java/lang/Integer");
    j.longType = PrimitiveType(env, "java/lang/Long");
    // The last check before the first Device::Install, so a failed Install leaves the backends as
    // they were.
    if (!j.proxyCreate || !j.context || !j.activityClass) return fail("the platform classes are missing");

    // After the cached classes and the activity are set, because AndroidVibrator's constructor
    // uses them right away.
    Device::Install(std::make_unique<AndroidAdNetwork>());
    Device::Install(std::make_unique<AndroidAnalytics>());
    Device::Install(std::make_unique<AndroidRatingDialog>());
    Device::Install(std::make_unique<AndroidVibrator>());
    return true;
}

void AndroidDevice::Shutdown() {
    // Goes first, while the activity and the handler table are still in place for what the
    // backends do as they go.
    Device::Reset();
    {
        std::lock_guard lock(H().mutex);
        // UI-thread tasks that are still queued find no handler from now on and are not run.
        H().byHandle.clear();
    }
    {
        std::lock_guard lock(RatingReportMutex());
        RatingReport() = nullptr;
    }
    // The JVM pointer stays, so Env() still works for objects that are released later.
    if (JNIEnv* env = Env(); env && J().activity) env->DeleteGlobalRef(J().activity);
    J().activity = nullptr;
}

}  // namespace engine::bridge
