/*
 * Calls static Java methods by class, name and JNI signature, and checks the arguments and the
 * expected result against that signature before anything runs. The public functions differ only in
 * the result kind they pass to Call, which hands the call to the installed handler or, when there
 * is none, to the Java VM. Failures are not thrown to the caller: a refused call, a Java exception
 * or an unusable answer becomes the default of the result kind. The handler is shared by all
 * threads and guarded by a mutex. Separate helpers turn arguments and calls into text for records.
 */
#include "engine/jni/JavaCall.h"

#include <charconv>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/jni/JniHelper.h"

namespace eng::jni {
namespace {

constexpr const char* kTag = "jni";
constexpr std::string_view kStringType = "Ljava/lang/String;";

// The result kinds a call can ask for. Double is accepted as a parameter but not as a result.
enum class Result { Void, Boolean, Int, Long, String };

// Kept inside functions so that the mutex and the handler are built on first use, even when
// another file's static initialiser gets here first.
std::mutex& HandlerMutex() {
    static std::mutex mutex;
    return mutex;
}
CallHandler& Handler() {
    static CallHandler handler;
    return handler;
}

// Parameter kinds and result of a JNI signature; false for anything beyond the shapes the game uses.
bool ParseSignature(std::string_view signature, std::vector<Arg::Kind>& params, Result& result) {
    // Example: "(ILjava/lang/String;)Z" gives Int at 1, String at 2, skips 18 characters to the
    // ")" at 20, and takes "Z" as a Boolean result. On false the outputs may be half filled and
    // must not be used.
    params.clear();
    if (signature.empty() || signature[0] != '(') return false;
    size_t i = 1;
    while (i < signature.size() && signature[i] != ')') {
        switch (signature[i]) {
            case 'Z':
                params.push_back(Arg::Kind::Boolean);
                ++i;
                break;
            case 'I':
                params.push_back(Arg::Kind::Int);
                ++i;
                break;
            case 'J':
                params.push_back(Arg::Kind::Long);
                ++i;
                break;
            case 'D':
                params.push_back(Arg::Kind::Double);
                ++i;
                break;
            case 'L':
                // substr stops at the end of the text, so a cut-off type name simply compares
                // unequal. Other classes are refused here.
                if (signature.substr(i, kStringType.size()) != kStringType) return false;
                params.push_back(Arg::Kind::String);
                i += kStringType.size();
                break;
            default:
                return false;
        }
    }
    // The closing parenthesis was never found.
    if (i >= signature.size()) return false;
    // The whole rest must be one known type, so extra characters after it are refused as well.
    std::string_view tail = signature.substr(i + 1);
    if (tail == "V") {
        result = Result::Void;
    } else if (tail == "Z") {
        result = Result::Boolean;
    } else if (tail == "I") {
        result = Result::Int;
    } else if (tail == "J") {
        result = Result::Long;
    } else if (tail == kStringType) {
        result = Result::String;
    } else {
        return false;
    }
    return true;
}

// The alternative chosen here must match the type that the public function for this kind takes out
// with std::get, or that std::get throws.
Answer DefaultAnswer(Result result) {
    switch (result) {
        case Result::Void:
            return std::monostate{};
        case Result::Boolean:
            return false;
        case Result::Int:
            return int32_t{0};
        case Result::Long:
            return int64_t{0};
        case Result::String:
            return std::string();
    }
    return std::monostate{};
}

// The match is exact: an int32_t answer does not fit a Long call. Void accepts anything because
// Call throws the answer away.
bool AnswerFits(const Answer& answer, Result result) {
    switch (result) {
        case Result::Void:
            return true;
        case Result::Boolean:
            return std::holds_alternative<bool>(answer);
        case Result::Int:
            return std::holds_alternative<int32_t>(answer);
        case Result::Long:
            return std::holds_alternative<int64_t>(answer);
        case Result::String:
            return std::holds_alternative<std::string>(answer);
    }
    return false;
}

std::string Context(const char* classPath, const char* method, const char* signature) {
    return std::string(classPath) + "." + method + signature;
}

Answer CallThroughVM(Result result, const char* classPath, const char* method, const char* signature,
                     std::initializer_list<Arg> args) {
    StaticMethodInfo info;
    // Once this has succeeded, the paths below run on to the matching release at the end; a return
    // added in between would skip it.
    if (!GetStaticMethodInfo(info, classPath, method, signature)) return DefaultAnswer(result);
    JNIEnv* env = info.env;
    std::vector<jvalue> values(args.size());
    // Holds the local references until the call is over. They are deleted by hand because a native
    // thread that stays attached would otherwise pile them up.
    std::vector<jstring> texts;
    bool made = true;
    size_t index = 0;
    for (const Arg& arg : args) {
        jvalue& value = values[index++];
        switch (arg.getKind()) {
            case Arg::Kind::Boolean:
                value.z = arg.getBool() ? JNI_TRUE : JNI_FALSE;
                break;
            case Arg::Kind::Int:
                value.i = arg.getInt();
                break;
            case Arg::Kind::Long:
                value.j = arg.getLong();
                break;
            case Arg::Kind::Double:
                value.d = arg.getDouble();
                break;
            case Arg::Kind::String: {
                jstring text = NewJavaString(env, arg.getText());
                // A null here means the string could not be made. The loop then stops and the Java
                // method is not called at all, rather than being called with a null text.
                if (!text) made = false;
                texts.push_back(text);
                value.l = text;
                break;
            }
        }
        if (!made) break;
    }
    Answer answer = DefaultAnswer(result);
    if (made) {
        // The variants ending in A take their arguments as an array of jvalue, which suits a count
        // known only at run time.
        const jvalue* data = values.data();
        switch (result) {
            case Result::Void:
                env->CallStaticVoidMethodA(info.classRef, info.methodId, data);
                break;
            case Result::Boolean: {
                jboolean value = env->CallStaticBooleanMethodA(info.classRef, info.methodId, data);
                answer = value != JNI_FALSE;
                break;
            }
            case Result::Int:
                answer = int32_t{env->CallStaticIntMethodA(info.classRef, info.methodId, data)};
                break;
            case Result::Long:
                answer = int64_t{env->CallStaticLongMethodA(info.classRef, info.methodId, data)};
                break;
            case Result::String: {
                auto text =
                    static_cast<jstring>(env->CallStaticObjectMethodA(info.classRef, info.methodId, data));
                // With an exception pending, the returned object means nothing and most JNI
                // functions may not be called, so the text is converted only without one.
                // DeleteLocalRef is allowed in either case.
                if (!env->ExceptionCheck()) answer = ToUtf8(env, text);
                if (text) env->DeleteLocalRef(text);
                break;
            }
        }
        // The exception is cleared so that it cannot disturb the thread's next JNI call. Whatever
        // value the failed call returned is replaced by the default.
        if (CheckAndClearException(env, Context(classPath, method, signature).c_str()))
            answer = DefaultAnswer(result);
    } else {
        LogTagged(LogLevel::Error, kTag, "%s not called: a text argument could not be made",
                  Context(classPath, method, signature).c_str());
    }
    for (jstring text : texts) {
        if (text) env->DeleteLocalRef(text);
    }
    ReleaseStaticMethodInfo(info);
    return answer;
}

Answer Call(Result result, const char* classPath, const char* method, const char* signature,
            std::initializer_list<Arg> args) {
    if (!classPath || !method || !signature) {
        LogTagged(LogLevel::Error, kTag, "static call without class, method or signature");
        return DefaultAnswer(result);
    }
    std::vector<Arg::Kind> params;
    Result declared = Result::Void;
    // The VM does not check the types in a jvalue array, so a mismatch has to be stopped here. The
    // test applies to handler calls too, so a wrong signature also shows up without a VM.
    if (!ParseSignature(signature, params, declared) || declared != result || params.size() != args.size()) {
        LogTagged(LogLevel::Error, kTag, "%s: the signature does not fit the call; not called",
                  Context(classPath, method, signature).c_str());
        return DefaultAnswer(result);
    }
    size_t index = 0;
    for (const Arg& arg : args) {
        // The index has already moved on when the message is logged, so arguments are counted from
        // 1 there: a mismatch at params[2] is reported as argument 3.
        if (arg.getKind() != params[index++]) {
            LogTagged(LogLevel::Error, kTag, "%s: argument %zu does not fit the signature; not called",
                      Context(classPath, method, signature).c_str(), index);
            return DefaultAnswer(result);
        }
    }

    // The handler is copied under the lock and run outside it, so it may make calls or replace the
    // handler itself without a deadlock. A call that already took its copy can still run the old
    // handler after a replacement.
    CallHandler handler;
    {
        std::lock_guard<std::mutex> lock(HandlerMutex());
        handler = Handler();
    }
    if (!handler) return CallThroughVM(result, classPath, method, signature, args);

    // Refuses unmakeable texts before the handler sees them, as the VM route does when a Java
    // string cannot be made.
    for (const Arg& arg : args) {
        if (!arg.isMakeable()) {
            LogTagged(LogLevel::Error, kTag, "%s not called: a text argument could not be made",
                      Context(classPath, method, signature).c_str());
            return DefaultAnswer(result);
        }
    }
    StaticCall call{classPath, method, signature, std::vector<Arg>(args)};
    std::optional<Answer> answer = handler(call);
    // No answer from the handler is not an error: the default is returned and nothing is logged.
    if (!answer) return DefaultAnswer(result);
    if (!AnswerFits(*answer, result)) {
        LogTagged(LogLevel::Error, kTag, "%s: the handler's answer does not fit the result; default used",
                  Context(classPath, method, signature).c_str());
        return DefaultAnswer(result);
    }
    return result == Result::Void ? Answer{} : *answer;
}

}  // namespace

// Only texts can fail: a null one, or one that does not convert from UTF-8 to UTF-16. The
// converted text is a by-product and is dropped.
bool Arg::isMakeable() const {
    if (mKind != Kind::String) return true;
    if (mNullText) return false;
    std::u16string wide;
    return Utf8ToUtf16(mText, wide);
}

std::string Arg::toRecordText() const {
    switch (mKind) {
        case Kind::Boolean:
            return mBool ? "true" : "false";
        case Kind::Int:
            return std::to_string(mInt);
        case Kind::Long:
            return std::to_string(mLong);
        case Kind::Double: {
            // Java's Double.toString for ordinary values: the shortest form, always with a fraction.
            char buffer[64];
            auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), mDouble);
            std::string text(buffer, error == std::errc() ? end : buffer);
            // 3.0 is printed as "3" and becomes "3.0", while "0.5" already has its point. The
            // letters in the set keep exponents such as "1e+30" and the words "inf" and "nan" from
            // gaining a fraction.
            if (text.find_first_of(".eni") == std::string::npos) text += ".0";
            return text;
        }
        case Kind::String: {
            // A null text is written without quotes, which tells it apart from the text "null".
            if (mNullText) return "null";
            std::string text = "\"";
            // Quotes and backslashes get a backslash and a newline becomes \n, so the record keeps
            // to one line for such texts; other bytes are copied unchanged.
            for (char c : mText) {
                if (c == '\\' || c == '"') {
                    text += '\\';
                    text += c;
                } else if (c == '\n') {
                    text += "\\n";
                } else {
                    text += c;
                }
            }
            return text + "\"";
        }
    }
    return {};
}

// Gives, for example, play(3,"a",true). Class and signature are left out, so methods of the same
// name in two classes read alike.
std::string StaticCall::toRecordText() const {
    std::string text = method + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) text += ",";
        text += args[i].toRecordText();
    }
    return text + ")";
}

// Returns the previous handler so that a caller can put it back later. Setting an empty handler
// sends calls to the VM again.
CallHandler SetCallHandler(CallHandler handler) {
    std::lock_guard<std::mutex> lock(HandlerMutex());
    CallHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

void CallStaticVoid(const char* classPath, const char* method, const char* signature,
                    std::initializer_list<Arg> args) {
    Call(Result::Void, classPath, method, signature, args);
}

bool CallStaticBoolean(const char* classPath, const char* method, const char* signature,
                       std::initializer_list<Arg> args) {
    // std::get cannot miss here, since Call returns either the default or an answer of the
    // requested kind. A false may therefore be a real answer or a failed call; the log tells which
    // for failures reported there.
    return std::get<bool>(Call(Result::Boolean, classPath, method, signature, args));
}

int32_t CallStaticInt(const char* classPath, const char* method, const char* signature,
                      std::initializer_list<Arg> args) {
    return std::get<int32_t>(Call(Result::Int, classPath, method, signature, args));
}

int64_t CallStaticLong(const char* classPath, const char* method, const char* signature,
                       std::initializer_list<Arg> args) {
    return std::get<int64_t>(Call(Result::Long, classPath, method, signature, args));
}

std::string CallStaticString(const char* classPath, const char* method, const char* signature,
                             std::initializer_list<Arg> args) {
    // An empty string stands for both an empty answer and a failed call.
    return std::get<std::string>(Call(Result::String, classPath, method, signature, args));
}

}  // namespace eng::jni
