#include "engine/jni/JniHelper.h"

#include <atomic>
#include <mutex>
#include <set>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

namespace eng::jni {
namespace {

constexpr const char* kTag = "jni";
// The JNI version the engine asks for; 1.4 is what the library-load entry answers.
constexpr jint kJniVersion = JNI_VERSION_1_4;
constexpr char16_t kReplacementCharacter = 0xFFFD;

std::atomic<JavaVM*> gJavaVM{nullptr};

// Missing classes and methods are normal (the caller's default applies), so each is reported once only:
// some are polled every frame.
void LogMissingOnce(const std::string& what) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> lock(mutex);
    if (reported.insert(what).second)
        LogTagged(LogLevel::Warning, kTag, "%s is missing; its default is used", what.c_str());
}

std::string DescribeThrowable(JNIEnv* env, jthrowable error) {
    std::string text = "an exception";
    jclass errorClass = env->GetObjectClass(error);
    jmethodID toString =
        errorClass ? env->GetMethodID(errorClass, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto described = static_cast<jstring>(env->CallObjectMethod(error, toString));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (described) {
            text = ToUtf8(env, described);
        }
        if (described) env->DeleteLocalRef(described);
    } else {
        env->ExceptionClear();
    }
    if (errorClass) env->DeleteLocalRef(errorClass);
    return text;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

void SetJavaVM(JavaVM* vm) {
    gJavaVM.store(vm);
}

JavaVM* GetJavaVM() {
    return gJavaVM.load();
}

JNIEnv* GetEnv() {
    JavaVM* vm = gJavaVM.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint state = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) {
        LogTagged(LogLevel::Error, kTag, "the VM refuses JNI version 0x%x (%d)", kJniVersion, state);
        return nullptr;
    }
    if (!MainThreadQueue::instance().isMainThread()) {
        LogTagged(LogLevel::Error, kTag,
                  "a thread other than the main thread asked for the Java side; refused");
        return nullptr;
    }
    JavaVMAttachArgs args{kJniVersion, const_cast<char*>("main"), nullptr};
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        LogTagged(LogLevel::Error, kTag, "attaching the main thread to the Java VM failed");
        return nullptr;
    }
    return env;
}

bool GetStaticMethodInfo(StaticMethodInfo& info, const char* classPath, const char* method,
                         const char* signature) {
    info = StaticMethodInfo{};
    if (!classPath || !method || !signature) return false;
    JNIEnv* env = GetEnv();
    if (!env) return false;
    // A call that left its exception behind would make every following JNI call undefined.
    CheckAndClearException(env, "an earlier call");
    jclass classRef = env->FindClass(classPath);
    if (!classRef) {
        env->ExceptionClear();
        LogMissingOnce(std::string("class ") + classPath);
        return false;
    }
    jmethodID methodId = env->GetStaticMethodID(classRef, method, signature);
    if (!methodId) {
        env->ExceptionClear();
        env->DeleteLocalRef(classRef);
        LogMissingOnce(std::string("static method ") + classPath + "." + method + signature);
        return false;
    }
    info.env = env;
    info.classRef = classRef;
    info.methodId = methodId;
    return true;
}

void ReleaseStaticMethodInfo(StaticMethodInfo& info) {
    if (info.env && info.classRef) info.env->DeleteLocalRef(info.classRef);
    info = StaticMethodInfo{};
}

bool CheckAndClearException(JNIEnv* env, const char* context) {
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable error = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = error ? DescribeThrowable(env, error) : std::string("an exception");
    if (error) env->DeleteLocalRef(error);
    LogTagged(LogLevel::Error, kTag, "%s threw %s; cleared, the default is used",
              context ? context : "a call", text.c_str());
    return true;
}

jstring NewJavaString(JNIEnv* env, std::string_view text) {
    if (!env) return nullptr;
    std::u16string wide;
    if (!Utf8ToUtf16(text, wide)) {
        LogTagged(LogLevel::Error, kTag, "a text of %zu bytes is not valid UTF-8; no Java string made",
                  text.size());
        return nullptr;
    }
    jstring result =
        env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
    if (!result) CheckAndClearException(env, "NewString");
    return result;
}

std::string ToUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    jsize length = env->GetStringLength(text);
    std::u16string wide(static_cast<size_t>(length), u'\0');
    if (length > 0) env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(wide.data()));
    if (CheckAndClearException(env, "GetStringRegion")) return {};
    return Utf16ToUtf8(wide);
}

bool Utf8ToUtf16(std::string_view text, std::u16string& out) {
    out.clear();
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        char32_t code = 0;
        size_t extra = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            extra = 1;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            extra = 2;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            extra = 3;
            minimum = 0x10000;
        } else {
            return false;
        }
        if (i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
        i += extra + 1;
    }
    return true;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            char32_t low = text[++i];
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, kReplacementCharacter);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace eng::jni
