// JNI signatures, method lookups, the stored VM and bridge object, and texts across the bridge.
#include "morvane_jni.h"

#include <algorithm>

#include "engine/services/Log.h"

namespace {

// Builds method signatures, resolves method ids, and keeps the VM and bridge object that platform
// calls start from. The variadic forms collect their records into a list, jni_get_sig writes it as
// text into a shared buffer, and the lookup overloads meet in lookUp, which logs a failure and
// clears the Java exception. __zq_android_set_ravavad has to succeed before __zq_android_env can
// return an environment. The text helpers convert between wide strings holding one code point per
// element and Java's UTF-16 units.
constexpr const char* kTag = "JNI";
// Indexed by the JSIG_ values, so the order must match that enum; N only fills the place of
// JSIG_END.
constexpr char kTypeLetters[] = "NZBCSIJFDLV";
constexpr int kMaxRecords = 12;
constexpr int kMaxDepth = 15;

// Reused by every build, as the header says. A fixed array rather than a string, so that a
// pointer kept past the next build reads another signature, never freed memory.
char g_signature[1024];

JavaVM* g_vm = nullptr;
// Doubles as the mark that initialisation is done: while it is null, __zq_android_set_ravavad
// still accepts a bridge.
jobject g_bridge = nullptr;

std::string slashed(const char* className) {
    std::string name = className;
    std::replace(name.begin(), name.end(), '.', '/');
    return name;
}

jmethodID lookUp(JNIEnv* env, jclass cls, const char* name, bool isStatic, const char* sig) {
    // A null class may come from a failed FindClass, whose exception is still pending and has to
    // be cleared before further JNI work.
    if (!cls || !sig || !*sig) {
        __zq_jni_clear_exception(env);
        engine::logWrite(engine::LogPriority::Error, kTag,
                         std::string("no class or signature for ") + name);
        return nullptr;
    }
    jmethodID method =
        isStatic ? env->GetStaticMethodID(cls, name, sig) : env->GetMethodID(cls, name, sig);
    if (!method) {
        // A failed lookup leaves NoSuchMethodError pending, which would otherwise upset the
        // caller's next JNI call.
        __zq_jni_clear_exception(env);
        engine::logWrite(engine::LogPriority::Error, kTag, std::string("no method ") + name + sig);
    }
    return method;
}

jclass findClass(JNIEnv* env, const char* className) {
    return env->FindClass(slashed(className).c_str());
}

}  // namespace

const char* jni_get_sig(const _JAVA_SIG* list) {
    std::string sig;
    int n = 0;
    while (list[n].type != JSIG_END) ++n;
    // With {JSIG_INT, 1} and {JSIG_VOID, 0} the first pass writes "([I" and the last ")V". A lone
    // result is both first and last, giving "()V". An empty list gives an empty text, which lookUp
    // rejects.
    for (int i = 0; i < n; ++i) {
        const _JAVA_SIG& record = list[i];
        if (record.type < 0 || record.type > JSIG_VOID ||
            (record.type == JSIG_OBJECT && !record.className)) {
            sig.clear();
            break;
        }
        if (i == 0) sig += '(';
        if (i == n - 1) sig += ')';
        // Array brackets come before the type letter, and after the closing parenthesis for the
        // result. A negative depth counts as 0.
        sig.append(static_cast<size_t>(std::clamp(record.depth, 0, kMaxDepth)), '[');
        sig += kTypeLetters[record.type];
        if (record.type == JSIG_OBJECT) sig += slashed(record.className) + ';';
    }
    // Using >= keeps one byte for the terminator, so the longest signature is 1023 characters.
    if (sig.size() >= sizeof(g_signature)) {
        engine::logWrite(engine::LogPriority::Error, kTag, "a signature longer than its buffer");
        sig.clear();
    }
    std::copy(sig.begin(), sig.end(), g_signature);
    g_signature[sig.size()] = '\0';
    return g_signature;
}

const char* jni_get_sig_va_list(int n, va_list args) {
    if (n < 0 || n > kMaxRecords) {
        engine::logWrite(engine::LogPriority::Error, kTag,
                         "a signature of " + std::to_string(n) + " records");
        g_signature[0] = '\0';
        return g_signature;
    }
    // Zero filled with one spare element, so the record after the last one read is already the
    // JSIG_END that jni_get_sig looks for.
    _JAVA_SIG list[kMaxRecords + 1] = {};
    for (int i = 0; i < n; ++i) {
        list[i].type = va_arg(args, int);
        list[i].depth = va_arg(args, int);
        list[i].className = va_arg(args, const char*);
        // A record of type 0 inside the list would end it early; it is no type at all.
        if (list[i].type == JSIG_END) list[i].type = -1;
    }
    return jni_get_sig(list);
}

const char* jni_get_sig_args(int n, ...) {
    va_list args;
    va_start(args, n);
    const char* sig = jni_get_sig_va_list(n, args);
    va_end(args);
    return sig;
}

jmethodID jni_get_methodID(JNIEnv* env, jclass cls, const char* name, bool isStatic,
                           const char* sig) {
    return lookUp(env, cls, name, isStatic, sig);
}

jmethodID jni_get_methodID(JNIEnv* env, const char* className, const char* name, bool isStatic,
                           const char* sig) {
    jclass cls = findClass(env, className);
    jmethodID method = lookUp(env, cls, name, isStatic, sig);
    // Only the class reference made here is deleted; the overload taking a jclass leaves the
    // caller's alone. A method id is not a reference and stays usable while its class is loaded.
    if (cls) env->DeleteLocalRef(cls);
    return method;
}

jmethodID jni_get_methodID(JNIEnv* env, jobject object, const char* name, bool isStatic,
                           const char* sig) {
    jclass cls = object ? env->GetObjectClass(object) : nullptr;
    jmethodID method = lookUp(env, cls, name, isStatic, sig);
    if (cls) env->DeleteLocalRef(cls);
    return method;
}

jmethodID jni_get_methodID_args(JNIEnv* env, jclass cls, const char* name, bool isStatic, int n,
                                ...) {
    va_list args;
    va_start(args, n);
    const char* sig = jni_get_sig_va_list(n, args);
    // Ending the list before the lookup is fine, because sig points into the static buffer and not
    // into the arguments.
    va_end(args);
    return jni_get_methodID(env, cls, name, isStatic, sig);
}

jmethodID jni_get_methodID_args(JNIEnv* env, const char* className, const char* name, bool isStatic,
                                int n, ...) {
    va_list args;
    va_start(args, n);
    const char* sig = jni_get_sig_va_list(n, args);
    va_end(args);
    return jni_get_methodID(env, className, name, isStatic, sig);
}

jmethodID jni_get_methodID_args(JNIEnv* env, jobject object, const char* name, bool isStatic, int n,
                                ...) {
    va_list args;
    va_start(args, n);
    const char* sig = jni_get_sig_va_list(n, args);
    va_end(args);
    return jni_get_methodID(env, object, name, isStatic, sig);
}

JavaVM* zq_android_get_javaVM() {
    return g_vm;
}

jobject zq_android_get_ravavad() {
    return g_bridge;
}

void __zq_android_set_ravavad(JNIEnv* env, jobject bridge) {
    if (g_bridge || !bridge) return;
    // On failure g_bridge stays null, so a later call can try again.
    if (env->GetJavaVM(&g_vm) != JNI_OK) {
        g_vm = nullptr;
        return;
    }
    // The reference passed to a native method is valid only during that call; the global one can
    // be used later and from other threads.
    g_bridge = env->NewGlobalRef(bridge);
}

JNIEnv* __zq_android_env() {
    if (!g_vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint status = g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    // Only a detached thread is attached. Other errors, such as an unsupported JNI version, give
    // null.
    if (status == JNI_EDETACHED) {
#ifdef __ANDROID__
        if (g_vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
#else
        if (g_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
            return nullptr;
        }
#endif
    } else if (status != JNI_OK) {
        return nullptr;
    }
    return env;
}

jstring __zq_jni_new_string(JNIEnv* env, const std::wstring& text) {
    std::u16string units;
    units.reserve(text.size());
    for (wchar_t w : text) {
        auto u = static_cast<uint32_t>(w);
        // Values beyond Unicode and lone surrogates cannot be encoded, so each becomes U+FFFD.
        if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) u = 0xFFFD;
        if (u >= 0x10000) {
            // U+1F600 leaves 0xF600: its upper bits 0x3D give 0xD83D and its lower ten bits 0x200
            // give 0xDE00.
            u -= 0x10000;
            units += static_cast<char16_t>(0xD800 + (u >> 10));
            units += static_cast<char16_t>(0xDC00 + (u & 0x3FF));
        } else {
            units += static_cast<char16_t>(u);
        }
    }
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

std::wstring __zq_jni_get_string(JNIEnv* env, jstring text) {
    if (!text) return {};
    // Counts UTF-16 units, not characters, so it is an upper bound for the size of the result.
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units) {
        __zq_jni_clear_exception(env);
        return {};
    }
    std::wstring out;
    out.reserve(static_cast<size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        const uint32_t u = units[i];
        // The bound on i + 1 keeps a high half at the very end from reading past the array.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // The reverse of the split above: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra step of i then skips the low half.
            out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out += L'\xFFFD';  // half of a pair without its other half
        } else {
            out += static_cast<wchar_t>(u);
        }
    }
    // Pairs with GetStringChars; an early return added inside the loop would leave the characters
    // held.
    env->ReleaseStringChars(text, units);
    return out;
}

bool __zq_jni_clear_exception(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    // Describing prints the stack trace and needs the exception still pending, so it comes before
    // the explicit clear.
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}
