// The Android side of every device kind, run in-process against a real JVM (started with -Xrs)
// with Java stand-ins of the SDK, plug-in, rating and vibrator classes: each call must reach the
// device class with its argument values (on the user-interface thread where the device wants it),
// and each listener event, fired from a Java thread of the SDK's, must reach its facade's callback
// on the main thread in a later frame.
#include <gtest/gtest.h>

#ifdef SNOWBALL_JVM_CLASSPATH

#include <jni.h>

#include <thread>

#include "ads/BannerAd.h"
#include "ads/InterstitialAd.h"
#include "ads/Loom.h"
#include "ads/VideoAd.h"
#include "analytics/TalkingDataManager.h"
#include "device/AppRater.h"
#include "device/GamePlugin.h"
#include "device/VibrationManager.h"
#include "engine/bridge/Device.h"
#include "engine/bridge/jni/AndroidDevice.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/ads/AdsFixture.h"

namespace {

// When error is set the pointers must not be used; SetUp checks it before touching them.
struct Jvm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jobject activity = nullptr;
    std::string error;
};

// One JVM per process, as JNI allows.
Jvm& TheJvm() {
    // Built on the first call and kept for the whole process. The env belongs to the thread that
    // makes that call, so the tests must use it from the same thread.
    static Jvm jvm = [] {
        Jvm j;
        std::string classpath = std::string("-Djava.class.path=") + SNOWBALL_JVM_CLASSPATH;
        // -Xrs keeps the JVM from taking over signals such as SIGINT and SIGTERM. The options
        // point into the classpath string, which must therefore live until JNI_CreateJavaVM
        // returns.
        JavaVMOption options[] = {{const_cast<char*>("-Xrs"), nullptr}, {classpath.data(), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        // Must match the number of entries in options.
        args.nOptions = 2;
        args.options = options;
        if (JNI_CreateJavaVM(&j.vm, reinterpret_cast<void**>(&j.env), &args) != JNI_OK) {
            j.error = "the JVM did not start";
            return j;
        }
        jclass cls = j.env->FindClass("android/app/Activity");
        jobject activity = j.env->NewObject(cls, j.env->GetMethodID(cls, "<init>", "()V"));
        // A global reference stays valid on other threads and across calls, which the local one
        // from NewObject does not promise.
        j.activity = j.env->NewGlobalRef(activity);
        return j;
    }();
    return jvm;
}

class AndroidBridge : public ads_test::AdsFixture {
protected:
    void SetUp() override {
        Jvm& jvm = TheJvm();
        ASSERT_TRUE(jvm.error.empty()) << jvm.error;
        env_ = jvm.env;
        std::string error;
        // The device classes must be installed before Start, so that the app's start-up already
        // goes through them.
        ASSERT_TRUE(engine::bridge::AndroidDevice::Install({jvm.vm, jvm.activity}, &error)) << error;
        Start(std::nullopt);
        // Empties the log of start-up calls, so each test sees only its own.
        TakeCalls();
    }
    // Runs before the fixture's members are destroyed, so an app that is still held outlives the
    // device classes here.
    void TearDown() override { engine::bridge::AndroidDevice::Shutdown(); }

    // Returns the calls logged since the last take, in order. Work posted to the UI thread is
    // waited for first; otherwise its calls could be absent now and turn up in the next take.
    std::vector<std::string> TakeCalls() {
        DrainUi();
        jclass log = env_->FindClass("org/snowball/standins/CallLog");
        auto array = static_cast<jobjectArray>(env_->CallStaticObjectMethod(log, env_->GetStaticMethodID(log, "take", "()[Ljava/lang/String;")));
        std::vector<std::string> out;
        for (jsize i = 0; i < env_->GetArrayLength(array); ++i) {
            auto s = static_cast<jstring>(env_->GetObjectArrayElement(array, i));
            const char* c = env_->GetStringUTFChars(s, nullptr);
            // Copies the characters, because the JVM's buffer is invalid once released.
            out.emplace_back(c);
            env_->ReleaseStringUTFChars(s, c);
            // Released inside the loop, so a long log does not pile up local references.
            env_->DeleteLocalRef(s);
        }
        env_->DeleteLocalRef(array);
        env_->DeleteLocalRef(log);
        return out;
    }
    void DrainUi() {
        jclass cls = env_->GetObjectClass(TheJvm().activity);
        env_->CallVoidMethod(TheJvm().activity, env_->GetMethodID(cls, "drainUiThread", "()V"));
        // A pending Java exception must be noticed before further JNI calls are made. The
        // assertion leaves this helper only, not its caller.
        ASSERT_FALSE(env_->ExceptionCheck());
        env_->DeleteLocalRef(cls);
    }
    // Fires a listener event from a Java thread of the stand-in SDK and waits for that thread.
    void Fire(const char* target, const char* event, int value = 0, const char* text = "") {
        jclass sdk = env_->FindClass("org/snowball/standins/Sdk");
        // The signature reads: two strings, an int and a string, returning nothing. It has to
        // match the Java method exactly or the lookup fails.
        jmethodID fire = env_->GetStaticMethodID(sdk, "fire", "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V");
        jstring t = env_->NewStringUTF(target), e = env_->NewStringUTF(event), x = env_->NewStringUTF(text);
        env_->CallStaticVoidMethod(sdk, fire, t, e, value, x);
        ASSERT_FALSE(env_->ExceptionCheck()) << target << "." << event;
        env_->DeleteLocalRef(t);
        env_->DeleteLocalRef(e);
        env_->DeleteLocalRef(x);
        env_->DeleteLocalRef(sdk);
    }
    void SetInterstitialReady(bool ready) {
        jclass cls = env_->FindClass("com/zanth/Interstitial");
        env_->SetStaticBooleanField(cls, env_->GetStaticFieldID(cls, "ready", "Z"), ready);
        env_->DeleteLocalRef(cls);
    }

    // A callback's record: its text and whether it ran on the main thread.
    std::function<void()> Note(std::string text) {
        // The text is captured by value, since callers pass temporaries. The thread is looked up
        // when the callback runs, not when it is made.
        return [this, text] { heard_.push_back(text + (std::this_thread::get_id() == main_ ? "@main" : "@other")); };
    }
    // The event reaches nothing on the SDK's thread, and its callback in the next frame.
    void ExpectRelayed(const char* target, const char* event, int value, const char* text, const std::string& heard) {
        // Clears earlier records so that the final comparison also catches a callback that runs
        // twice or a different one that runs as well.
        heard_.clear();
        Fire(target, event, value, text);
        // Fire has already waited for the Java thread, so an empty record shows the event is
        // queued and was not run there.
        EXPECT_TRUE(heard_.empty()) << event << " ran before a frame";
        app_->Frames(1);
        EXPECT_EQ(heard_, std::vector<std::string>{heard + "@main"}) << target << "." << event;
    }

    JNIEnv* env_ = nullptr;
    std::vector<std::string> heard_;
    // Taken while the fixture is constructed, on the thread that also runs the frames.
    std::thread::id main_ = std::this_thread::get_id();
};

TEST_F(AndroidBridge, VideoCallsAndEvents) {
    VideoAd ad(1001);
    // Creating the placement is enough to fetch the Java video and set its listener, in that order
    // on the UI thread; loading waits for LoadAd.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"ZanthVideoManager.getVideo(application,1001)@ui", "ZanthVideo.setListener(true)@ui"}));
    ad.LoadAd();
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"ZanthVideo.load()@ui"});
    ad.PlayAdVideo();
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"ZanthVideo.playVexo()@ui"});

    ad.SetStartCallback(Note("start"));
    ad.SetClickCallback(Note("click"));
    ad.SetCloseCallback(Note("close"));
    ad.SetCompletedCallback(Note("completed"));
    ad.SetPlayableCallback(Note("playable"));
    // The code is known only when the event arrives, so the note is built and run inside the
    // callback.
    ad.SetErrorCallback([this](int code) { Note("error(" + std::to_string(code) + ")")(); });
    ad.SetEndCallback([this](bool viewed, bool clicked) { Note("end(" + std::to_string(viewed) + "," + std::to_string(clicked) + ")")(); });
    ExpectRelayed("video", "onStart", 0, "", "start");
    // One integer carries both flags: 1 arrives as viewed but not clicked, and 2 on the next line
    // as clicked but not viewed.
    ExpectRelayed("video", "onEnd", 1, "", "end(1,0)");
    ExpectRelayed("video", "onEnd", 2, "", "end(0,1)");
    ExpectRelayed("video", "onError", 7, "", "error(7)");
    ExpectRelayed("video", "onClick", 0, "", "click");
    ExpectRelayed("video", "onClose", 0, "", "close");
    ExpectRelayed("video", "onCompleted", 0, "", "completed");
    // None of the events so far makes the ad playable; only the relayed onPlayable does, and after
    // its frame the flag is true.
    EXPECT_FALSE(ad.isAdPlayable());
    ExpectRelayed("video", "onPlayable", 0, "", "playable");
    EXPECT_TRUE(ad.isAdPlayable());
}

TEST_F(AndroidBridge, InterstitialCallsAndEvents) {
    InterstitialAd ad(2002);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"new Interstitial(application,2002)@ui", "Interstitial.setInterstitialListener(true)@ui"}));
    ad.LoadAd();
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"Interstitial.load()@ui"});
    // Tried both ways, so that the answer is seen to follow the Java side.
    SetInterstitialReady(false);
    EXPECT_FALSE(ad.IsReadyToShow());
    SetInterstitialReady(true);
    EXPECT_TRUE(ad.IsReadyToShow());
    // The query returns a value, so it runs directly on the main thread rather than being posted.
    // Two entries show that the second answer was asked for again, not remembered.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Interstitial.isReadyToShow()@main", "Interstitial.isReadyToShow()@main"}));
    ad.ShowAd();
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"Interstitial.show()@ui"});

    ad.SetDismissedCallback(Note("dismissed"));
    ad.SetReceiveCallback(Note("receive"));
    ad.SetPresentCallback(Note("present"));
    ad.SetClickedCallback(Note("clicked"));
    ad.SetErrorCallback([this](int code) { Note("error(" + std::to_string(code) + ")")(); });
    ExpectRelayed("interstitial", "onDismissed", 0, "", "dismissed");
    ExpectRelayed("interstitial", "onReceive", 0, "", "receive");
    ExpectRelayed("interstitial", "onPresent", 0, "", "present");
    ExpectRelayed("interstitial", "onClicked", 0, "", "clicked");
    ExpectRelayed("interstitial", "onFail", 9, "", "error(9)");
}

TEST_F(AndroidBridge, BannerCallsAndEvents) {
    BannerAd ad(3003, AdPosition::Bottom);
    // Banner calls run on the main thread, unlike those of the other two ad kinds, and
    // AdPosition::Bottom reaches Java as 1.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"new BannerWrapper(activity,3003,1)@main", "BannerWrapper.setBannerListener(true)@main"}));
    ad.LoadAd();
    ad.Show();
    ad.HideAd();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"BannerWrapper.load()@main", "BannerWrapper.show()@main", "BannerWrapper.hide()@main"}));

    ad.SetLoadedCallback(Note("loaded"));
    ad.SetClickedCallback(Note("clicked"));
    // A banner error brings a message where the video and the interstitial bring a number.
    ad.SetErrorCallback([this](const std::string& m) { Note("error(" + m + ")")(); });
    ExpectRelayed("banner", "onLoaded", 0, "", "loaded");
    ExpectRelayed("banner", "onClick", 0, "", "clicked");
    ExpectRelayed("banner", "onError", 0, "no fill", "error(no fill)");
}

TEST_F(AndroidBridge, AnEventForAPlacementThatIsGoneReachesNothing) {
    {
        VideoAd ad(1002);
        ad.SetCloseCallback(Note("close"));
        // Waits until the listener is set on the UI thread, so the event below has a listener to
        // reach after the ad is gone.
        TakeCalls();
    }
    Fire("video", "onClose");
    // A relayed event needs one frame; the second leaves room for a late one.
    app_->Frames(2);
    EXPECT_TRUE(heard_.empty());
}

TEST_F(AndroidBridge, APlacementGoneBeforeItsUiThreadWorkRanLeavesThatWorkHarmless) {
    // Repeated to give the destructors many chances to overtake the UI thread. TakeCalls stays
    // outside the loop, as draining inside it would remove that overlap.
    for (int i = 0; i < 20; ++i) {
        VideoAd video(4000 + i);
        InterstitialAd interstitial(5000 + i);
        video.LoadAd();
    }  // gone at once; their creation and loads run on the UI thread afterwards
    const std::vector<std::string> calls = TakeCalls();
    // The posted work still runs to its end for each of the twenty videos, though their owners are
    // gone.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ZanthVideo.setListener(true)@ui"), 20);
    Fire("video", "onClose");  // the last video's listener: its handler is gone
    app_->Frames(2);
    EXPECT_TRUE(heard_.empty());
}

TEST_F(AndroidBridge, AnalyticsPluginsAreCalledByClassName) {
    // Start() ran the analytics start-up: both plug-ins were found and initialised with the activity.
    app_.reset();
    analytics_->events.clear();
    Start(std::nullopt);
    std::vector<std::string> calls = TakeCalls();
    // Both plug-ins are initialised before the first event, and an event without parameters passes
    // null.
    const std::vector<std::string> start = {"FirebasePlugin.init(activity)@main", "FacebookPlugin.init(activity)@main",
                                            "FirebasePlugin.logEvent(EnterGame,null)@main", "FacebookPlugin.logEvent(EnterGame,null)@main"};
    EXPECT_EQ(calls, start);
    TalkingDataManager::Instance()->trackEvent("DUInterstitial_Show", TalkingDataManager::Parameters{{"position", "Roulette"}});
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{R"(FirebasePlugin.logEvent(DUInterstitial_Show,{"position": "Roulette"})@main)",
                                                     R"(FacebookPlugin.logEvent(DUInterstitial_Show,{"position": "Roulette"})@main)"}));
    engine::Prefs::SetString("userLabel", "B");
    TalkingDataManager::Instance()->UpdateUserLabel();
    // The value comes before the property's name in this call, and only the Firebase plug-in
    // receives it.
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"FirebasePlugin.setUserProperty(B,UserABTag)@main"});
    EXPECT_FALSE(engine::bridge::Device::analytics().hasPlugin("cn.tessaly.plugin.MissingPlugin"));
}

TEST_F(AndroidBridge, RatingDialogCallsAndTheAnswerComesBackToThePluginObject) {
    AppRater::SetFirstShowTime(0);
    AppRater::ShowRatingDialog();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Grade.setFirstShowTime(0)@ui", "Grade.showRatingDialogUntilPermit(activity)@ui"}));
    // Replaces the Java-backed analytics after start-up, so the event caused by the answer lands
    // in the record.
    engine::bridge::Device::Install(std::make_unique<ads_test::RecordingAnalytics>(analytics_));  // to read the event
    Fire("rating", "answer", 0, "rate");
    // The answer has been given on the Java side but waits for the next frame.
    EXPECT_TRUE(analytics_->events.empty());
    app_->Frames(1);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"commentClick_rate"});
}

TEST_F(AndroidBridge, VibratorCallsWithTheirDurationsAndPatterns) {
    auto manager = VibrationManager::Create();
    manager->Init();
    manager->Vibrate(VibrationType::ImpactHeavy);
    manager->Vibrate(VibrationType::NotificationFailure);
    manager->Vibrate(VibrationType::DefaultVibrate);
    AndroidHapticFeedback::Cancel();
    // The heavy impact is one pulse of 40 ms. In the failure pattern the numbers alternate between
    // pause and pulse, beginning with a pause of 0: 15 on, 50 off, 15 on, 50 off, 20 on. The -1
    // means it is not repeated.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Vibrator.vibrate(40)@main", "Vibrator.vibrate([0, 15, 50, 15, 50, 20],-1)@main",
                                                     "Vibrator.vibrate()@main", "Vibrator.cancel()@main"}));
}

}  // namespace

#else

// Keeps the suite visible as skipped in a build where the class path is not defined.
TEST(AndroidBridge, NeedsAJdk) { GTEST_SKIP() << "built without a JDK with JNI headers"; }

#endif
