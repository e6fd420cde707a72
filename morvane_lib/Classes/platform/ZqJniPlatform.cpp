// The bridge object's methods, called through JNI.
#include "ZqJniPlatform.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "morvane_jni.h"

namespace {

// Runs platform operations as synchronous Java calls whose signatures are derived from the number
// of texts passed. The public methods go through callBridge to the stored bridge object, or
// through callInterstitial to the SDK's shared object, and both end in callWithTexts, which does
// the lookup, text conversion, call and exception check. A failure comes back as a zero jvalue,
// which the callers turn into false, an empty text or no value. Until the bridge is stored there
// is no environment, so calls do nothing.
constexpr const char* kString = "java.lang.String";

_JAVA_SIG stringRecord() {
    return {JSIG_OBJECT, 0, kString};
}

// Local references made for one call, deleted when it ends.
class LocalRefs {
public:
    explicit LocalRefs(JNIEnv* env) : env_(env) {}
    ~LocalRefs() {
        for (jobject ref : refs_) env_->DeleteLocalRef(ref);
    }
    // A copy would delete the same references a second time.
    LocalRefs(const LocalRefs&) = delete;
    LocalRefs& operator=(const LocalRefs&) = delete;
    // Hands the reference straight back, so it can wrap the call that creates it; null is passed
    // on but not recorded.
    jobject keep(jobject ref) {
        if (ref) refs_.push_back(ref);
        return ref;
    }

private:
    JNIEnv* env_;
    std::vector<jobject> refs_;
};

// target.name(texts...) with the given result; a null text pointer passes null. The result of
// an object method is a local reference the caller deletes; a failed call gives a zero value.
jvalue callWithTexts(JNIEnv* env, jobject target, const char* name, _JAVA_SIG result,
                     std::initializer_list<const std::wstring*> texts) {
    jvalue out{};
    if (!env || !target) return out;
    // One String record per text, then the result and the end mark: two texts with a boolean
    // result give (Ljava/lang/String;Ljava/lang/String;)Z.
    std::vector<_JAVA_SIG> records(texts.size(), stringRecord());
    records.push_back(result);
    records.push_back({JSIG_END, 0, nullptr});
    const jmethodID method =
        jni_get_methodID(env, target, name, false, jni_get_sig(records.data()));
    // Checked before any Java string is made, so a missing method leaves nothing to delete.
    if (!method) return out;

    LocalRefs refs(env);
    std::vector<jvalue> args;
    for (const std::wstring* text : texts) {
        jvalue arg{};
        // A null pointer still fills its argument slot, because the signature already counts it.
        arg.l = text ? refs.keep(__zq_jni_new_string(env, *text)) : nullptr;
        args.push_back(arg);
    }
    // Only void, boolean and object results are told apart. Another primitive result needs its own
    // case, since the default reads the result as an object reference.
    switch (result.type) {
        case JSIG_VOID:
            env->CallVoidMethodA(target, method, args.data());
            break;
        case JSIG_BOOLEAN:
            out.z = env->CallBooleanMethodA(target, method, args.data());
            break;
        default:
            out.l = env->CallObjectMethodA(target, method, args.data());
            break;
    }
    // Must come right after the call: most JNI functions may not be used while an exception is
    // pending, and the result of a call that threw has no meaning.
    if (__zq_jni_clear_exception(env)) {
        if (result.type == JSIG_OBJECT && out.l) env->DeleteLocalRef(out.l);
        out = jvalue{};
    }
    return out;
}

jvalue callBridge(const char* name, _JAVA_SIG result,
                  std::initializer_list<const std::wstring*> texts = {}) {
    return callWithTexts(__zq_android_env(), zq_android_get_ravavad(), name, result, texts);
}

// Takes over the local reference and deletes it once the text is copied. Null becomes nullopt, so
// callers can tell it from an empty Java string.
std::optional<std::wstring> takeString(JNIEnv* env, jobject text) {
    if (!text) return std::nullopt;
    std::wstring out = __zq_jni_get_string(env, static_cast<jstring>(text));
    env->DeleteLocalRef(text);
    return out;
}

std::optional<std::wstring> callBridgeForText(const char* name,
                                              std::initializer_list<const std::wstring*> texts) {
    return takeString(__zq_android_env(), callBridge(name, stringRecord(), texts).l);
}

// sdk.name(location) on the interstitial network's main object; nothing without the SDK.
jvalue callInterstitial(const char* name, _JAVA_SIG result, const std::wstring* location) {
    JNIEnv* env = __zq_android_env();
    if (!env) return jvalue{};
    std::string className = ZqJniPlatform::kInterstitialSdk;
    // FindClass wants slashes, while the signature records below keep the dotted name because
    // jni_get_sig converts it.
    std::replace(className.begin(), className.end(), '.', '/');
    jclass sdkClass = env->FindClass(className.c_str());
    if (!sdkClass) {
        // The app was built without the SDK: no ads from it, and nothing to report.
        env->ExceptionClear();
        return jvalue{};
    }
    LocalRefs refs(env);
    // The class reference is released on every later return path, as is the shared object's once
    // it is kept.
    refs.keep(sdkClass);
    const _JAVA_SIG self[] = {{JSIG_OBJECT, 0, ZqJniPlatform::kInterstitialSdk},
                              {JSIG_END, 0, nullptr}};
    // The jclass overload searches this class itself; the jobject overload would search
    // java.lang.Class instead. The signature is ()Lcom/chartboost/sdk/Chartboost; for a static
    // getter without arguments.
    const jmethodID shared =
        jni_get_methodID(env, sdkClass, "sharedChartboost", true, jni_get_sig(self));
    if (!shared) return jvalue{};
    jobject sdk = refs.keep(env->CallStaticObjectMethod(sdkClass, shared));
    if (__zq_jni_clear_exception(env) || !sdk) return jvalue{};
    // No location means a method without parameters, such as showMoreApps with ()V. Passing
    // {nullptr} would instead look for a method taking one String.
    if (location) return callWithTexts(env, sdk, name, result, {location});
    return callWithTexts(env, sdk, name, result, {});
}

constexpr _JAVA_SIG kVoid = {JSIG_VOID, 0, nullptr};
constexpr _JAVA_SIG kBoolean = {JSIG_BOOLEAN, 0, nullptr};

}  // namespace

ZqJniPlatform& ZqJniPlatform::instance() {
    static ZqJniPlatform platform;
    return platform;
}

// The names are matched as text at run time, so renaming a Java getter without changing it here
// shows up only as a logged lookup failure. The getters are all called without arguments and with
// a String result, including the time zone offset.
const char* ZqJniPlatform::methodFor(ZqPlatformFact fact) {
    switch (fact) {
        case ZqPlatformFact::AppId:
            return "getAppID";
        case ZqPlatformFact::DeviceId:
            return "getDeviceID";
        case ZqPlatformFact::AppVersion:
            return "getAppVersionName";
        case ZqPlatformFact::AppTitle:
            return "getAppTitle";
        case ZqPlatformFact::OsType:
            return "getAndroidOSType";
        case ZqPlatformFact::OsVersion:
            return "getAndroidOSVersion";
        case ZqPlatformFact::DeviceModel:
            return "getAndroidModelType";
        case ZqPlatformFact::ExeFile:
            return "getExeFile";
        case ZqPlatformFact::LocaleWeekday:
            return "getLocaleWeekDay";
        case ZqPlatformFact::Lang:
            return "getLanguage";
        case ZqPlatformFact::Country:
            return "getCountry";
        case ZqPlatformFact::TimezoneMinute:
            return "getTimezoneInMinute";
        case ZqPlatformFact::LocaleDate:
            return "getLocaleDate";
        case ZqPlatformFact::LocaleTime:
            return "getLocaleTime";
        case ZqPlatformFact::DeviceManufacturer:
            return "getManufacturer";
    }
    return "";
}

std::wstring ZqJniPlatform::fact(ZqPlatformFact fact) {
    // A getter that answers null reads as an empty text.
    return callBridgeForText(methodFor(fact), {}).value_or(std::wstring());
}

void ZqJniPlatform::confirmAd(const std::wstring& title, const std::wstring& text,
                              const std::wstring& url, const std::wstring& yes,
                              const std::wstring& no) {
    callBridge("showAd", kVoid, {&title, &text, &url, &yes, &no});
}

void ZqJniPlatform::rate(const std::wstring& name, const std::wstring& url) {
    callBridge("showRate", kVoid, {&name, &url});
}

// No value means that Java answered null or the call failed; an empty string from Java stays an
// empty path.
std::optional<std::wstring> ZqJniPlatform::sdCardPath(const std::wstring& name) {
    return callBridgeForText("getSDCardPath", {&name});
}

// The Java method takes three strings, and the message fills the first two. Without an image the
// third is a Java null, not an empty string.
void ZqJniPlatform::doShare(const std::wstring& message, const std::wstring* imagePath) {
    callBridge("doShare", kVoid, {&message, &message, imagePath});
}

// A failed call leaves z at zero, so it reads as not shown.
bool ZqJniPlatform::showAdmob() {
    return callBridge("showAdmobAdReal", kBoolean).z == JNI_TRUE;
}

bool ZqJniPlatform::showInmobi() {
    return callBridge("showInmobiAd", kBoolean).z == JNI_TRUE;
}

bool ZqJniPlatform::interstitialHasCached(const std::wstring& location) {
    return callInterstitial("hasCachedInterstitial", kBoolean, &location).z == JNI_TRUE;
}

void ZqJniPlatform::interstitialShow(const std::wstring& location) {
    callInterstitial("showInterstitial", kVoid, &location);
}

void ZqJniPlatform::interstitialCache(const std::wstring& location) {
    callInterstitial("cacheInterstitial", kVoid, &location);
}

void ZqJniPlatform::interstitialShowMoreApps() {
    callInterstitial("showMoreApps", kVoid, nullptr);
}

// The name must be that of an instance method on the bridge with the signature ()V.
void ZqJniPlatform::callVoid(const std::string& name) {
    callBridge(name.c_str(), kVoid);
}

// The class name becomes part of the signature, so it must be the method's declared return type,
// not a subclass or interface of the object returned. The caller owns the local reference.
jobject __zq_platform_call_ravavad_object(const std::string& name, const std::string& className) {
    return callBridge(name.c_str(), {JSIG_OBJECT, 0, className.c_str()}).l;
}
