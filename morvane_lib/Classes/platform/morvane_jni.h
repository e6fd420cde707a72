// The Java bridge: how native code reaches the app's Java side.
//
// The Java side hands its bridge object (class RaVavad) over through the native `init` before
// anything else (morvane_jni_natives.h); from then on the VM and a global reference to that
// object live for the process and every platform operation is a method call on it
// (ZqJniPlatform). The helpers here build JNI method signatures from typed argument records
// and look methods up.
//
// A signature is built from a list of _JAVA_SIG records, the arguments first and the result
// last, ended by a record of type 0: (Ljava/lang/String;)Z is {9, 0, "java.lang.String"},
// {1, 0, nullptr}, {0}. The text lives in one static buffer that the next build reuses, so
// build signatures on the main thread only and use each before building the next.
//
// Texts cross as UTF-16 (NewString / GetStringChars): JNI's "UTF" calls speak a modified UTF-8
// that writes characters beyond U+FFFF as two three-byte halves, which no UTF-8 decoder reads
// back, so emoji would not survive the trip.
#pragma once

#include <jni.h>

#include <cstdarg>
#include <string>

// One argument or result of a Java method.
struct _JAVA_SIG {
    int type;               // index into "NZBCSIJFDLV" (JSIG_*); 0 ends a list
    int depth;              // array dimensions (at most 15), 0 for none
    const char* className;  // for objects: dotted, e.g. "java.lang.String"
};

enum {
    JSIG_END = 0,
    JSIG_BOOLEAN,
    JSIG_BYTE,
    JSIG_CHAR,
    JSIG_SHORT,
    JSIG_INT,
    JSIG_LONG,
    JSIG_FLOAT,
    JSIG_DOUBLE,
    JSIG_OBJECT,
    JSIG_VOID,
};

// The signature of a list of records. A record with an unknown type, or an object record
// without a class name, makes the whole signature empty (no method has it).
const char* jni_get_sig(const _JAVA_SIG* list);
// `n` records given as variable arguments, each three words (int type, int depth, const char*
// class name); at most 12, more give an empty signature.
const char* jni_get_sig_va_list(int n, va_list args);
const char* jni_get_sig_args(int n, ...);

// A static method id when isStatic is set, else an instance method id; null (logged, the Java
// exception cleared) when the class has no such method. The class may be given by its name
// (dotted or with slashes) or as an object of that class.
jmethodID jni_get_methodID(JNIEnv* env, jclass cls, const char* name, bool isStatic,
                           const char* sig);
jmethodID jni_get_methodID(JNIEnv* env, const char* className, const char* name, bool isStatic,
                           const char* sig);
jmethodID jni_get_methodID(JNIEnv* env, jobject object, const char* name, bool isStatic,
                           const char* sig);
// The same with the signature built from `n` records given as variable arguments.
jmethodID jni_get_methodID_args(JNIEnv* env, jclass cls, const char* name, bool isStatic, int n,
                                ...);
jmethodID jni_get_methodID_args(JNIEnv* env, const char* className, const char* name, bool isStatic,
                                int n, ...);
jmethodID jni_get_methodID_args(JNIEnv* env, jobject object, const char* name, bool isStatic, int n,
                                ...);

// The VM and the bridge object; null until `init`.
JavaVM* zq_android_get_javaVM();
jobject zq_android_get_ravavad();
// What `init` does: keeps the caller's VM and a new global reference to `bridge`. Later calls
// are ignored: the first bridge lives for the process.
void __zq_android_set_ravavad(JNIEnv* env, jobject bridge);
// The current thread's environment (JNI 1.4), attaching the thread if it is not yet; null
// before `init`.
JNIEnv* __zq_android_env();

// Texts in and out of Java; a null Java string reads as an empty text.
jstring __zq_jni_new_string(JNIEnv* env, const std::wstring& text);
std::wstring __zq_jni_get_string(JNIEnv* env, jstring text);
// True (after describing and clearing it) when the last call left a Java exception.
bool __zq_jni_clear_exception(JNIEnv* env);

// bridge.name() returning an object of class `className` (dotted); a new local reference, or
// null (also when the call failed).
jobject __zq_platform_call_ravavad_object(const std::string& name, const std::string& className);
