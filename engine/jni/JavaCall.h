// Typed calls of static Java methods with the game's calling convention: looked up on every call,
// the default (nothing, false, 0, "") when the VM, class or method is missing, when a text cannot be made
// a Java string, or when the method throws (the exception is logged and cleared); local references are
// deleted. A test may put a call handler in place of the VM (JavaRecorder.h does).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng::jni {

// One argument of a static call, made implicitly from bool, int32_t, int64_t, double or a UTF-8 text.
class Arg {
public:
    enum class Kind { Boolean, Int, Long, Double, String };

    Arg(bool value) : mKind(Kind::Boolean), mBool(value) {}
    Arg(int32_t value) : mKind(Kind::Int), mInt(value) {}
    Arg(int64_t value) : mKind(Kind::Long), mLong(value) {}
    Arg(double value) : mKind(Kind::Double), mDouble(value) {}
    // A null pointer is a text that cannot be made: the method is then not called.
    Arg(const char* text) : mKind(Kind::String), mText(text ? text : ""), mNullText(text == nullptr) {}
    Arg(const std::string& text) : mKind(Kind::String), mText(text) {}
    Arg(std::string_view text) : mKind(Kind::String), mText(text) {}

    Kind getKind() const { return mKind; }
    bool getBool() const { return mBool; }
    int32_t getInt() const { return mInt; }
    int64_t getLong() const { return mLong; }
    double getDouble() const { return mDouble; }
    const std::string& getText() const { return mText; }
    // False for a null text or a text that is not valid UTF-8.
    bool isMakeable() const;
    // As the Java stand-ins record it: true, 42, 7, 1.5, "text" (with \\, \" and \n escaped).
    std::string toRecordText() const;

private:
    Kind mKind;
    bool mBool = false;
    int32_t mInt = 0;
    int64_t mLong = 0;
    double mDouble = 0.0;
    std::string mText;
    bool mNullText = false;
};

// One call as a call handler sees it.
struct StaticCall {
    std::string classPath;
    std::string method;
    std::string signature;
    std::vector<Arg> args;

    // "method(arg,arg)", the record format of the Java stand-ins.
    std::string toRecordText() const;
};

// A handler's answer; its type must fit the signature's result (monostate for void).
using Answer = std::variant<std::monostate, bool, int32_t, int64_t, std::string>;
// Stands in for the VM: nullopt means the method is missing (the caller gets the default).
using CallHandler = std::function<std::optional<Answer>(const StaticCall& call)>;

// Routes every typed call to `handler` instead of the VM (an empty one restores the VM); returns the
// previous handler. Main thread.
CallHandler SetCallHandler(CallHandler handler);

// The typed calls. The signature is the JNI one the Java side declares; its parameters (Z, I, J, D and
// Ljava/lang/String; only) must match `args` and its result the call, otherwise nothing is called
// and an error is logged. Main thread.
void CallStaticVoid(const char* classPath, const char* method, const char* signature,
                    std::initializer_list<Arg> args = {});
bool CallStaticBoolean(const char* classPath, const char* method, const char* signature,
                       std::initializer_list<Arg> args = {});
int32_t CallStaticInt(const char* classPath, const char* method, const char* signature,
                      std::initializer_list<Arg> args = {});
int64_t CallStaticLong(const char* classPath, const char* method, const char* signature,
                       std::initializer_list<Arg> args = {});
// A null Java string gives "".
std::string CallStaticString(const char* classPath, const char* method, const char* signature,
                             std::initializer_list<Arg> args = {});

}  // namespace eng::jni
