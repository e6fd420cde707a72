// The Java bridge against a real JVM: signatures, method lookups, every native-to-Java call of
// the platform operations and every Java-to-native entry, driven through the test's RaVavad.
#include <EGL/egl.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TestJvm.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/director/Director.h"
#include "engine/host/ApplicationFactory.h"
#include "engine/services/FileUtils.h"
#include "engine/services/MessageBox.h"
#include "engine/services/SettingsStore.h"
#include "morvane_ad.h"
#include "morvane_jni.h"
#include "morvane_jni_natives.h"
#include "morvane_platform.h"
#include "morvane_text.h"
#include "support/TestPaths.h"

namespace {

// These tallies sit outside the application object because createApplication hands that object
// over and the test keeps no pointer to it. They last as long as the process and nothing resets
// them, so the exact 0 and 1 expected in the Renderer test hold only while no other test starts
// the application.
struct AppCounts {
    int created = 0, launched = 0, background = 0, foreground = 0;
} g_app;

class CountingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        ++g_app.launched;
        return true;
    }
    void applicationDidEnterBackground() override { ++g_app.background; }
    void applicationWillEnterForeground() override { ++g_app.foreground; }
};

}  // namespace

namespace engine {
// Defined outside the unnamed namespaces so that it has external linkage and the native entry can
// link to it. Counting here, apart from the launch count, shows whether a second nativeInit asks
// for a second application.
std::unique_ptr<Application> createApplication() {
    ++g_app.created;
    return std::make_unique<CountingApp>();
}
}  // namespace engine

namespace {

// A Java string made from UTF-16 units here, independently of the bridge's own conversion.
jstring javaString(JNIEnv* env, std::u16string_view units) {
    // The length is in UTF-16 units, not characters: U+1F3B0 counts as two. The view needs no
    // terminating zero, and the caller must delete the returned local reference.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

// Every test drives the same Java bridge object in one JVM, so fields and state set by one test
// are still there for the next. Tests therefore put back what they change, and SetUp empties the
// list of recorded calls.
class Bridge : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use
        // jvm.bridge without checking it again.
        ASSERT_NE(jvm.bridge, nullptr) << "the JVM or the test classes are missing";
        // The first init keeps the bridge; a test that comes first in a run of its own does it.
        callVoid("init", "(Lorg/tarvolo/game/RaVavad;)V", jvm.bridge);
        // Two JNI references to one object may differ as pointers, so only IsSameObject can tell
        // that the bridge kept this object.
        ASSERT_TRUE(env->IsSameObject(zq_android_get_ravavad(), jvm.bridge));
        // Drops whatever earlier tests or init recorded, because tests compare the whole list of
        // calls and not just its end.
        takeCalls();
    }
    void TearDown() override {
        // The helpers clear and report exceptions from their own calls, so what is found here was
        // left by something else in the test. Most JNI functions must not be called while an
        // exception is pending.
        EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
    }

    // A native method called the way Java calls it, so the JVM resolves its symbol.
    template <typename... Args>
    void callVoid(const char* name, const char* sig, Args... args) {
        // The arguments go through C varargs and nothing checks them against sig, so callers must
        // pass the exact JNI types, such as jint{0} for "(I)V".
        env->CallVoidMethod(jvm.bridge, env->GetMethodID(jvm.bridgeClass, name, sig), args...);
        // The assertion ends only this helper. The test marks the failure and carries on with its
        // next line.
        ASSERT_FALSE(__zq_jni_clear_exception(env)) << name;
    }
    // The characters are copied into a std::wstring before the local reference is deleted, so the
    // result does not depend on the Java string.
    std::wstring callString(const char* name) {
        auto text = static_cast<jstring>(env->CallObjectMethod(
            jvm.bridge, env->GetMethodID(jvm.bridgeClass, name, "()Ljava/lang/String;")));
        EXPECT_FALSE(__zq_jni_clear_exception(env)) << name;
        std::wstring out = __zq_jni_get_string(env, text);
        env->DeleteLocalRef(text);
        return out;
    }

    // Sets what the test's RaVavad answers for the getter called method. With null set, answer is
    // ignored and Java gets a real null, which is a different case from an empty string.
    void put(const char* method, std::u16string_view answer, bool null = false) {
        jstring key = env->NewStringUTF(method);
        jstring value = null ? nullptr : javaString(env, answer);
        env->CallVoidMethod(
            jvm.bridge,
            env->GetMethodID(jvm.bridgeClass, "put", "(Ljava/lang/String;Ljava/lang/String;)V"),
            key, value);
        EXPECT_FALSE(__zq_jni_clear_exception(env));
        env->DeleteLocalRef(key);
        if (value) env->DeleteLocalRef(value);
    }
    // The jvalue member that is filled in must fit sig: z for "Z", l for anything else. Other
    // primitive types would end up in SetObjectField, so they need a branch of their own before
    // use.
    void setField(jclass cls, jobject target, const char* name, const char* sig, jvalue value) {
        jfieldID field = env->GetFieldID(cls, name, sig);
        if (sig[0] == 'Z')
            env->SetBooleanField(target, field, value.z);
        else
            env->SetObjectField(target, field, value.l);
    }
    // Takes the class and object as parameters so that it also works for the ad SDK's object,
    // which keeps its own list. Reading empties the list on the Java side, so each call returns
    // only what was recorded since the last one.
    static std::vector<std::wstring> takeCallsOf(JNIEnv* env, jclass cls, jobject target) {
        auto array = static_cast<jobjectArray>(env->CallObjectMethod(
            target, env->GetMethodID(cls, "takeCalls", "()[Ljava/lang/String;")));
        std::vector<std::wstring> calls;
        // The exception check comes first because it must be cleared before GetArrayLength may be
        // called. A failure yields an empty list, which then shows up as a mismatch in the caller.
        if (__zq_jni_clear_exception(env) || !array) return calls;
        for (jsize i = 0; i < env->GetArrayLength(array); ++i) {
            auto line = static_cast<jstring>(env->GetObjectArrayElement(array, i));
            calls.push_back(__zq_jni_get_string(env, line));
            // Each element fetched is a new local reference. Deleting it within the loop keeps
            // their number constant however long the list is.
            env->DeleteLocalRef(line);
        }
        env->DeleteLocalRef(array);
        return calls;
    }
    std::vector<std::wstring> takeCalls() { return takeCallsOf(env, jvm.bridgeClass, jvm.bridge); }

    // Must stay declared before env, since members are initialized in declaration order and env is
    // read from it.
    Jvm& jvm = Jvm::get(true);
    JNIEnv* env = jvm.env;
};

TEST(Signature, BuiltFromTypedRecords) {
    // The last record is the return type and those before it are the parameters. So an int of
    // depth 1 followed by a String of depth 2 gives "([I)[[Ljava/lang/String;", and a single
    // record gives a method without parameters.
    const struct {
        std::vector<_JAVA_SIG> records;  // without the end record
        const char* expected;
    } cases[] = {
        {{{JSIG_VOID, 0, nullptr}}, "()V"},
        {{{JSIG_OBJECT, 0, "java.lang.String"}, {JSIG_BOOLEAN, 0, nullptr}},
         "(Ljava/lang/String;)Z"},
        {{{JSIG_OBJECT, 0, "java.lang.String"},
          {JSIG_OBJECT, 0, "java.lang.String"},
          {JSIG_VOID, 0, nullptr}},
         "(Ljava/lang/String;Ljava/lang/String;)V"},
        {{{JSIG_OBJECT, 0, "java.lang.String"}}, "()Ljava/lang/String;"},
        {{{JSIG_BYTE, 0, nullptr},
          {JSIG_CHAR, 0, nullptr},
          {JSIG_SHORT, 0, nullptr},
          {JSIG_INT, 0, nullptr},
          {JSIG_LONG, 0, nullptr},
          {JSIG_FLOAT, 0, nullptr},
          {JSIG_DOUBLE, 0, nullptr},
          {JSIG_VOID, 0, nullptr}},
         "(BCSIJFD)V"},
        {{{JSIG_INT, 1, nullptr}, {JSIG_OBJECT, 2, "java.lang.String"}},
         "([I)[[Ljava/lang/String;"},
        // Slashes are taken as they are.
        {{{JSIG_OBJECT, 0, "org/tarvolo/game/RaVavad"}}, "()Lorg/tarvolo/game/RaVavad;"},
        // Array depth is at most 15.
        {{{JSIG_INT, 40, nullptr}}, "()[[[[[[[[[[[[[[[I"},
        // No type 11, no object without its class: no signature.
        {{{11, 0, nullptr}}, ""},
        {{{JSIG_OBJECT, 0, nullptr}}, ""},
    };
    for (const auto& c : cases) {
        // jni_get_sig gets a bare pointer without a count, so the list must close with a JSIG_END
        // record. The table is const, hence the copy.
        std::vector<_JAVA_SIG> list = c.records;
        list.push_back({JSIG_END, 0, nullptr});
        EXPECT_STREQ(jni_get_sig(list.data()), c.expected);
    }
    // The record holds only a pointer to the class name, so the string must outlive the call. A
    // name of 2000 characters has to give an empty signature, not one cut short.
    const std::string huge(2000, 'a');
    const _JAVA_SIG tooLong[] = {{JSIG_OBJECT, 0, huge.c_str()}, {JSIG_END, 0, nullptr}};
    EXPECT_STREQ(jni_get_sig(tooLong), "") << "longer than the buffer";
}

TEST(Signature, FromVariableArguments) {
    // The first argument counts records, not arguments: each record is three values, namely type,
    // array depth and class name. A count of 2 is thus followed by six values.
    EXPECT_STREQ(jni_get_sig_args(1, JSIG_VOID, 0, nullptr), "()V");
    EXPECT_STREQ(jni_get_sig_args(2, JSIG_OBJECT, 0, "java.lang.String", JSIG_BOOLEAN, 0, nullptr),
                 "(Ljava/lang/String;)Z");
    // Twelve records fit; a thirteenth would run past the list, so none is built.
    EXPECT_STREQ(jni_get_sig_args(12, 5, 0, nullptr, 5, 0, nullptr, 5, 0, nullptr, 5, 0, nullptr, 5,
                                  0, nullptr, 5, 0, nullptr, 5, 0, nullptr, 5, 0, nullptr, 5, 0,
                                  nullptr, 5, 0, nullptr, 5, 0, nullptr, 10, 0, nullptr),
                 "(IIIIIIIIIII)V");
    EXPECT_STREQ(
        jni_get_sig_args(13, 5, 0, nullptr, 5, 0, nullptr, 5, 0, nullptr, 5, 0, nullptr, 5, 0,
                         nullptr, 5, 0, nullptr, 5, 0, nullptr, 5, 0, nullptr, 5, 0, nullptr, 5, 0,
                         nullptr, 5, 0, nullptr, 5, 0, nullptr, 10, 0, nullptr),
        "");
    // A record of type 0 inside the list is no type, not an early end.
    EXPECT_STREQ(jni_get_sig_args(2, 0, 0, nullptr, 10, 0, nullptr), "");
}

TEST_F(Bridge, MethodLookupsByClassNameOrObject) {
    // A copy: the next build reuses the buffer.
    const std::string getter = jni_get_sig_args(1, JSIG_OBJECT, 0, "java.lang.String");
    // Points into getter, which must stay alive and unchanged for all the lookups below.
    const char* sig = getter.c_str();
    // This id is the yardstick: looking the method up by dotted class name, by an object of the
    // class, or from typed records must give the same one.
    const jmethodID byClass = jni_get_methodID(env, jvm.bridgeClass, "getAppID", false, sig);
    EXPECT_NE(byClass, nullptr);
    EXPECT_EQ(jni_get_methodID(env, "org.tarvolo.game.RaVavad", "getAppID", false, sig), byClass);
    EXPECT_EQ(jni_get_methodID(env, jvm.bridge, "getAppID", false, sig), byClass);
    EXPECT_EQ(jni_get_methodID_args(env, jvm.bridge, "getAppID", false, 1, JSIG_OBJECT, 0,
                                    "java.lang.String"),
              byClass);
    // The flag after the method name selects static methods. JNI keeps the two kinds apart, which
    // is why getAppID, an instance method, is not found below when the flag is true.
    EXPECT_NE(jni_get_methodID_args(env, "com.chartboost.sdk.Chartboost", "sharedChartboost", true,
                                    1, JSIG_OBJECT, 0, "com.chartboost.sdk.Chartboost"),
              nullptr);
    // What is not there is null, and leaves no exception behind for the next call.
    EXPECT_EQ(jni_get_methodID(env, jvm.bridgeClass, "getAppID", true, sig), nullptr);
    EXPECT_EQ(jni_get_methodID_args(env, jvm.bridgeClass, "noSuchMethod", false, 1, JSIG_VOID, 0,
                                    nullptr),
              nullptr);
    // Here the class lookup itself fails, an earlier step than a missing method, and it too must
    // end in null with no exception pending.
    EXPECT_EQ(jni_get_methodID(env, "org.tarvolo.game.NoSuchClass", "x", false, "()V"), nullptr);
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(Bridge, EveryFactIsItsGetterAndTextsKeepChineseAndEmoji) {
    const struct {
        std::wstring (*op)();
        const char* method;
    } facts[] = {
        {zq_platform_get_app_id, "getAppID"},
        {zq_platform_get_device_id, "getDeviceID"},
        {zq_platform_get_app_version, "getAppVersionName"},
        {zq_platform_get_app_title, "getAppTitle"},
        {zq_platform_get_os_type, "getAndroidOSType"},
        {zq_platform_get_os_version, "getAndroidOSVersion"},
        {zq_platform_get_device_model, "getAndroidModelType"},
        {zq_platform_get_exe_file, "getExeFile"},
        {zq_platform_get_localeweekday, "getLocaleWeekDay"},
        {zq_platform_get_lang, "getLanguage"},
        {zq_platform_get_country, "getCountry"},
        {zq_platform_get_timezone_minute, "getTimezoneInMinute"},
        {zq_platform_get_localedate, "getLocaleDate"},
        {zq_platform_get_localetime, "getLocaleTime"},
        {zq_platform_get_device_manufacturer, "getManufacturer"},
    };
    for (const auto& f : facts) {
        // Chinese, an emoji beyond U+FFFF (a surrogate pair in Java) and the method's name.
        std::u16string answer = u"\u5854\u6C83\u6D1B \U0001F3B0 ";
        // Adding the method's name makes each answer different, so a fact wired to the wrong
        // getter fails the comparison. The names are ASCII, so widening char by char is enough.
        for (const char* c = f.method; *c; ++c) answer += static_cast<char16_t>(*c);
        put(f.method, answer);
        const std::wstring expected =
            L"\u5854\u6C83\u6D1B \U0001F3B0 " + std::wstring(f.method, f.method + strlen(f.method));
        EXPECT_EQ(f.op(), expected) << f.method;
        // Exactly one entry is expected: the fact asks Java once, and asks the getter of that
        // name.
        EXPECT_EQ(takeCalls(), std::vector<std::wstring>{zq_utf8_to_wchar(f.method)});

        // A getter that answers null, or throws, is an empty text.
        put(f.method, u"", true);
        EXPECT_EQ(f.op(), L"") << f.method;
        put(f.method, u"!throw");
        EXPECT_EQ(f.op(), L"") << f.method;
        EXPECT_FALSE(env->ExceptionCheck());
        // Drops the calls made for the null and the throwing answers, which would otherwise spoil
        // the next fact's one-entry comparison.
        takeCalls();
    }
}

TEST_F(Bridge, DialogsAndShareCarryEveryTextToJava) {
    zq_platform_confirm_ad(L"\u65B0\u6E38\u620F \U0001F3B0", L"Try it",
                           L"https://example.org/a?b=1", L"Yes", L"No");
    zq_platform_rate(L"Tarvolo", L"https://example.org/store");
    const std::wstring saved = L"/sdcard/Pictures/share.png";
    __zq_platform_do_share(L"Check out Tarvolo", &saved);
    __zq_platform_do_share(L"Check out Tarvolo", nullptr);
    // The Java side records the method's name and then each text followed by its code points in
    // hex. The emoji must appear as the single value 1F3B0, not as two surrogates. The share text
    // arrives twice, as two arguments, and a missing picture path arrives as Java null, not as an
    // empty string.
    const std::vector<std::wstring> expected = {
        L"showAd|\u65B0\u6E38\u620F \U0001F3B0 [65B0 6E38 620F 20 1F3B0]|Try it [54 72 79 20 69 74]"
        L"|https://example.org/a?b=1 [68 74 74 70 73 3A 2F 2F 65 78 61 6D 70 6C 65 2E 6F 72 67 2F "
        L"61 3F 62 3D 31]|Yes [59 65 73]|No [4E 6F]",
        L"showRate|Tarvolo [54 61 72 76 6F 6C 6F]|https://example.org/store [68 74 74 70 73 3A 2F "
        L"2F 65 78 61 6D 70 6C 65 2E 6F 72 67 2F 73 74 6F 72 65]",
        L"doShare|Check out Tarvolo [43 68 65 63 6B 20 6F 75 74 20 54 61 72 76 6F 6C 6F]|Check out "
        L"Tarvolo [43 68 65 63 6B 20 6F 75 74 20 54 61 72 76 6F 6C 6F]|/sdcard/Pictures/share.png "
        L"[2F 73 64 63 61 72 64 2F 50 69 63 74 75 72 65 73 2F 73 68 61 72 65 2E 70 6E 67]",
        L"doShare|Check out Tarvolo [43 68 65 63 6B 20 6F 75 74 20 54 61 72 76 6F 6C 6F]|Check out "
        L"Tarvolo [43 68 65 63 6B 20 6F 75 74 20 54 61 72 76 6F 6C 6F]|null",
    };
    EXPECT_EQ(takeCalls(), expected);
}

TEST_F(Bridge, SdCardPathMayBeNull) {
    // Starts as true so that the false expected below proves the call wrote to it.
    bool ok = true;
    EXPECT_EQ(zq_platform_getSDCardPath(L"share.png", &ok), L"");
    EXPECT_FALSE(ok);
    jstring dir = env->NewStringUTF("/sdcard/Pictures");
    setField(jvm.bridgeClass, jvm.bridge, "sdCardPath", "Ljava/lang/String;", jvalue{.l = dir});
    env->DeleteLocalRef(dir);
    EXPECT_EQ(zq_platform_getSDCardPath(L"share.png", &ok), L"/sdcard/Pictures/share.png");
    EXPECT_TRUE(ok);
    // Back to null, because the bridge object is shared and the first expectation of this test
    // relies on the field being null.
    setField(jvm.bridgeClass, jvm.bridge, "sdCardPath", "Ljava/lang/String;", jvalue{.l = nullptr});
    // One call to Java for each of the two path requests; setting the field directly records
    // nothing.
    EXPECT_EQ(takeCalls().size(), 2u);
}

TEST_F(Bridge, AdNetworksAnswerThroughTheBridgeAndTheirSdk) {
    EXPECT_FALSE(zq_platform_show_admob());
    EXPECT_FALSE(zq_platform_show_inmobi());
    setField(jvm.bridgeClass, jvm.bridge, "admobShows", "Z", jvalue{.z = JNI_TRUE});
    setField(jvm.bridgeClass, jvm.bridge, "inmobiShows", "Z", jvalue{.z = JNI_TRUE});
    EXPECT_TRUE(zq_platform_show_admob());
    EXPECT_TRUE(zq_platform_show_inmobi());
    // The flags live on the shared Java object, so they are put back to the false that the test
    // started from.
    setField(jvm.bridgeClass, jvm.bridge, "admobShows", "Z", jvalue{.z = JNI_FALSE});
    setField(jvm.bridgeClass, jvm.bridge, "inmobiShows", "Z", jvalue{.z = JNI_FALSE});
    EXPECT_EQ(takeCalls(), (std::vector<std::wstring>{L"showAdmobAdReal", L"showInmobiAd",
                                                      L"showAdmobAdReal", L"showInmobiAd"}));

    jobject sdk = env->CallStaticObjectMethod(
        jvm.sdkClass, env->GetStaticMethodID(jvm.sdkClass, "sharedChartboost",
                                             "()Lcom/chartboost/sdk/Chartboost;"));
    ASSERT_FALSE(__zq_jni_clear_exception(env));
    jstring location = env->NewStringUTF("BBBB");
    // Fills the cache on the Java object directly, so that the native query below reads a state
    // the native code did not set. This method records nothing, which is why the expected list
    // starts with the first query.
    env->CallVoidMethod(sdk, env->GetMethodID(jvm.sdkClass, "cache", "(Ljava/lang/String;)V"),
                        location);
    ASSERT_FALSE(__zq_jni_clear_exception(env));
    env->DeleteLocalRef(location);
    EXPECT_FALSE(zq_platform_interstitial_has_cached(L"AAAA"));
    EXPECT_TRUE(zq_platform_interstitial_has_cached(L"BBBB"));
    zq_platform_interstitial_show(L"BBBB");
    zq_platform_interstitial_cache(L"AAAA");
    zq_platform_interstitial_show_more_apps();
    EXPECT_FALSE(zq_platform_interstitial_has_cached(L"BBBB")) << "showing used the ad up";
    // The native calls must land on this same SDK object, in this order. The last entry comes from
    // the query after the ad was shown.
    EXPECT_EQ(
        takeCallsOf(env, jvm.sdkClass, sdk),
        (std::vector<std::wstring>{L"hasCachedInterstitial AAAA", L"hasCachedInterstitial BBBB",
                                   L"showInterstitial BBBB", L"cacheInterstitial AAAA",
                                   L"showMoreApps", L"hasCachedInterstitial BBBB"}));
    env->DeleteLocalRef(sdk);
}

TEST_F(Bridge, GenericCallsByName) {
    __zq_platform_call_ravavad_void("showBanner");
    // A method the bridge does not have is logged and skipped.
    __zq_platform_call_ravavad_void("noSuchMethod");
    jobject self = __zq_platform_call_ravavad_object("self", "org.tarvolo.game.RaVavad");
    EXPECT_TRUE(env->IsSameObject(self, jvm.bridge));
    env->DeleteLocalRef(self);
    // A JNI lookup matches the return type as well. The signature asked for is
    // "()Ljava/lang/String;" while self returns a RaVavad, so nothing is called and "self" appears
    // only once in the list below.
    EXPECT_EQ(__zq_platform_call_ravavad_object("self", "java.lang.String"), nullptr)
        << "the wrong result class is no method";
    EXPECT_EQ(takeCalls(), (std::vector<std::wstring>{L"showBanner", L"self"}));
}

TEST_F(Bridge, PauseAndResumeTheDirector) {
    engine::Director* director = engine::Director::getInstance();
    callVoid("pauseGame", "()V");
    EXPECT_TRUE(director->isPaused());
    // Besides being tested, this leaves the shared director running for the tests that follow.
    callVoid("resumeGame", "()V");
    EXPECT_FALSE(director->isPaused());
}

TEST_F(Bridge, NeverRateSurvivesARestartOfTheSettings) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "settings.txt";
    engine::SettingsStore& store = engine::SettingsStore::instance();
    ASSERT_TRUE(store.open(file));
    put("getAppID", u"org.tarvolo.other");
    callVoid("neverRate", "()V");
    // The app id is the Java side's.
    ASSERT_TRUE(store.open(file));
    // The key is "rate_never" with the app id joined on directly. Since the store was opened again
    // from the file, finding the key shows that neverRate wrote it to disk and did not only keep
    // it in memory.
    EXPECT_TRUE(store.getBool("rate_never" + std::string("org.tarvolo.other")));
    EXPECT_FALSE(store.getBool("rate_neverorg.tarvolo.game"));
}

TEST_F(Bridge, AdIdentifiersComeFromTheConfigurationCallBack) {
    // The first request runs the game's configuration call-back, which unscrambles them.
    EXPECT_EQ(callString("getAdmobID"), zq_utf8_to_wchar(TARVOLO_TEST_ANDROID_AD_ID));
    EXPECT_EQ(callString("getAdmobSign"), zq_utf8_to_wchar(TARVOLO_TEST_ANDROID_AD_SIGN));
    // Empties the record of messages so that the exact comparison at the end sees only the one
    // raised below.
    engine::MessageBox::clearShown();

    // Without them the Java side is told what the game forgot.
    const std::string sign = zq_ad_state().admobSign;
    // An empty text counts as not set. The state is shared by the whole process, so the saved
    // value is put back right after the call.
    zq_ad_state().admobSign.clear();
    EXPECT_EQ(callString("getAdmobSign"), L"");
    zq_ad_state().admobSign = sign;
    const engine::MessageBox::Message expected{"call zq_set_android_admob() first",
                                               "call zq_set_android_admob() first"};
    EXPECT_EQ(engine::MessageBox::shown(), std::vector<engine::MessageBox::Message>{expected});
}

TEST_F(Bridge, CachedMarksTheInterstitialLocation) {
    // Both flags are process-wide and may already be set. From a cleared start, 0 must mark only
    // the second location, and 7 then marks the first.
    zq_ad_state().cachedFirst = zq_ad_state().cachedSecond = false;
    callVoid("cached", "(I)V", jint{0});
    EXPECT_FALSE(zq_ad_state().cachedFirst);
    EXPECT_TRUE(zq_ad_state().cachedSecond);
    callVoid("cached", "(I)V", jint{7});
    EXPECT_TRUE(zq_ad_state().cachedFirst);
}

// The renderer's entries need a GL context, as the app's surface has one.
class Renderer : public Bridge {
protected:
    // Runs once before the first Renderer test and leaves the context current on this thread,
    // where the native entries are then called directly.
    static void SetUpTestSuite() {
        // Mesa's display without a window system, unless the environment chose another.
        setenv("EGL_PLATFORM", "surfaceless", 0);
        EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        ASSERT_TRUE(eglInitialize(display, nullptr, nullptr));
        const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                        EGL_OPENGL_ES2_BIT, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        // eglChooseConfig can succeed and still match nothing, so the count has to be checked too.
        ASSERT_TRUE(eglChooseConfig(display, configAttribs, &config, 1, &count) && count > 0);
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
        // The same 1280 by 768 that the test passes to nativeInit, so the real surface and the
        // size the engine is told agree.
        const EGLint surfaceAttribs[] = {EGL_WIDTH, 1280, EGL_HEIGHT, 768, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttribs);
        ASSERT_TRUE(eglMakeCurrent(display, surface, surface, context));
    }

    // The arguments are already packed in a va_list, which calls for the V form of the JNI
    // function. Floats are promoted to double on the way, and JNI expects that for F.
    void callStatic(const char* name, const char* sig, ...) {
        va_list args;
        va_start(args, sig);
        env->CallStaticVoidMethodV(jvm.rendererClass,
                                   env->GetStaticMethodID(jvm.rendererClass, name, sig), args);
        va_end(args);
        ASSERT_FALSE(__zq_jni_clear_exception(env)) << name;
    }
};

struct Recorder : engine::TouchDelegate {
    std::vector<std::string> seen;
    // The comma operator records the touch first and then returns true, which claims it.
    bool ccTouchBegan(engine::Touch* t) override { return note("began", t), true; }
    void ccTouchMoved(engine::Touch* t) override { note("moved", t); }
    void ccTouchEnded(engine::Touch* t) override { note("ended", t); }
    void ccTouchCancelled(engine::Touch* t) override { note("cancelled", t); }
    void note(const char* what, engine::Touch* t) {
        // Coordinates are cut to whole numbers so that the texts compare exactly.
        seen.push_back(std::string(what) + " " + std::to_string(t->getID()) + " " +
                       std::to_string(static_cast<int>(t->getLocation().x)) + "," +
                       std::to_string(static_cast<int>(t->getLocation().y)));
    }
};

TEST_F(Renderer, CreatesTheApplicationOnceAndForwardsFramesTouchesPauseAndResume) {
    ASSERT_NE(jvm.rendererClass, nullptr);
    // Both entries are called before nativeInit on purpose: without an application they must do
    // nothing, and must not be made up for later.
    callStatic("nativeTouch", "(IIFF)V", kTouchBegan, 1, 10.f, 10.f);
    callStatic("nativeOnPause", "()V");
    EXPECT_EQ(g_app.background, 0) << "nothing runs before the surface exists";

    testing_support::TempDir data;
    const std::string writable = data.path().string() + "/";
    engine::FileUtils& files = engine::FileUtils::instance();
    // Paths belong to the process-wide FileUtils, and the temporary directory is gone after this
    // test, so the old writable path is kept and restored below.
    const std::string previousWritable = files.writablePath();
    jstring resources = env->NewStringUTF("/opt/tarvolo/resources/");
    jstring saves = env->NewStringUTF(writable.c_str());
    callStatic("nativeSetPaths", "(Ljava/lang/String;Ljava/lang/String;)V", resources, saves);
    env->DeleteLocalRef(resources);
    env->DeleteLocalRef(saves);
    EXPECT_EQ(files.writablePath(), writable);
    EXPECT_EQ(files.searchPaths().front(), "/opt/tarvolo/resources/");
    files.clearSearchPaths();
    files.setWritablePath(previousWritable);

    callStatic("nativeInit", "(II)V", 1280, 768);
    // A repeated init must reuse the running application, so both counts stay at 1.
    callStatic("nativeInit", "(II)V", 1280, 768);
    EXPECT_EQ(g_app.created, 1);
    EXPECT_EQ(g_app.launched, 1);
    engine::Director* director = engine::Director::getInstance();
    ASSERT_NE(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getFrameSize().width, 1280);

    // Other tests may have used the shared director already, so the check is on the difference:
    // one frame for each nativeRender.
    const uint64_t frames = director->getTotalFrames();
    callStatic("nativeRender", "()V");
    callStatic("nativeRender", "()V");
    EXPECT_EQ(director->getTotalFrames(), frames + 2);

    // Surface pixels have y down; design points y up (the app set no design size: 1 to 1).
    Recorder recorder;
    director->getTouchDispatcher().addTargetedDelegate(&recorder, 0, true);
    // With a surface 768 high, y 68 becomes 768 - 68 = 700, and y 768 for touch 8 becomes 0.
    callStatic("nativeTouch", "(IIFF)V", kTouchBegan, 7, 100.f, 68.f);
    callStatic("nativeTouch", "(IIFF)V", kTouchMoved, 7, 110.f, 68.f);
    callStatic("nativeTouch", "(IIFF)V", kTouchEnded, 7, 120.f, 68.f);
    callStatic("nativeTouch", "(IIFF)V", kTouchBegan, 8, 0.f, 768.f);
    // The position given with a cancel is not the one reported. Surface 0,0 would be 0,768 in
    // points, but the recorder sees 0,0, where touch 8 began.
    callStatic("nativeTouch", "(IIFF)V", kTouchCancelled, 8, 0.f, 0.f);
    // The recorder lives on the stack, so it must be taken off the dispatcher before the test
    // returns.
    director->getTouchDispatcher().removeDelegate(&recorder);
    EXPECT_EQ(recorder.seen,
              (std::vector<std::string>{"began 7 100,700", "moved 7 110,700", "ended 7 120,700",
                                        "began 8 0,0", "cancelled 8 0,0"}));

    // Now that the application exists, each entry reaches it once. A background count of 1 also
    // shows that the early pause was dropped and not queued.
    callStatic("nativeOnPause", "()V");
    callStatic("nativeOnResume", "()V");
    EXPECT_EQ(g_app.background, 1);
    EXPECT_EQ(g_app.foreground, 1);
}

}  // namespace
