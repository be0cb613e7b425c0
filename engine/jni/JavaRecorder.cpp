#include "engine/jni/JavaRecorder.h"

namespace eng::jni {
namespace {

// The default of a signature's result, so that a method nobody configured is present and answers it.
Answer DefaultFor(const std::string& signature) {
    if (signature.empty()) return std::monostate{};
    switch (signature.back()) {
        case 'Z':
            return false;
        case 'I':
            return int32_t{0};
        case 'J':
            return int64_t{0};
        case ';':
            return std::string();
        default:
            return std::monostate{};
    }
}

std::string ClassKey(const std::string& classPath, const std::string& method) {
    return classPath + "#" + method;
}

}  // namespace

JavaRecorder::JavaRecorder() {
    mPrevious = SetCallHandler([this](const StaticCall& call) { return onCall(call); });
}

JavaRecorder::~JavaRecorder() {
    SetCallHandler(std::move(mPrevious));
}

void JavaRecorder::setAnswer(const std::string& method, Answer answer) {
    std::lock_guard<std::mutex> lock(mMutex);
    mAnswers[method] = std::move(answer);
}

void JavaRecorder::setAnswer(const std::string& classPath, const std::string& method, Answer answer) {
    std::lock_guard<std::mutex> lock(mMutex);
    mAnswers[ClassKey(classPath, method)] = std::move(answer);
}

void JavaRecorder::queueAnswers(const std::string& method, std::vector<Answer> answers) {
    std::lock_guard<std::mutex> lock(mMutex);
    auto& queue = mQueued[method];
    for (Answer& answer : answers) queue.push_back(std::move(answer));
}

void JavaRecorder::setMissing(const std::string& method) {
    std::lock_guard<std::mutex> lock(mMutex);
    mMissing.insert(method);
}

std::vector<StaticCall> JavaRecorder::getCalls() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mCalls;
}

std::vector<std::string> JavaRecorder::getCallTexts() const {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> texts;
    for (const StaticCall& call : mCalls) texts.push_back(call.toRecordText());
    return texts;
}

std::vector<std::string> JavaRecorder::getCallTexts(const std::string& classPath) const {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> texts;
    for (const StaticCall& call : mCalls) {
        if (call.classPath == classPath) texts.push_back(call.toRecordText());
    }
    return texts;
}

size_t JavaRecorder::countCalls(const std::string& method) const {
    std::lock_guard<std::mutex> lock(mMutex);
    size_t count = 0;
    for (const StaticCall& call : mCalls) count += call.method == method ? 1 : 0;
    return count;
}

void JavaRecorder::clearCalls() {
    std::lock_guard<std::mutex> lock(mMutex);
    mCalls.clear();
}

std::optional<Answer> JavaRecorder::onCall(const StaticCall& call) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mMissing.count(call.method)) return std::nullopt;
    mCalls.push_back(call);
    auto queued = mQueued.find(call.method);
    if (queued != mQueued.end() && !queued->second.empty()) {
        Answer answer = std::move(queued->second.front());
        queued->second.pop_front();
        return answer;
    }
    auto byClass = mAnswers.find(ClassKey(call.classPath, call.method));
    if (byClass != mAnswers.end()) return byClass->second;
    auto byMethod = mAnswers.find(call.method);
    if (byMethod != mAnswers.end()) return byMethod->second;
    return DefaultFor(call.signature);
}

}  // namespace eng::jni
