// A Java side without a VM, for tests and the host without --jvm: while alive it takes every typed call of
// JavaCall.h, records it, and answers what the test set (the type's default otherwise). Main thread.
// It must not be used together with a started VM's stand-ins: the recorder replaces the VM while alive.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/jni/JavaCall.h"

namespace eng::jni {

class JavaRecorder {
public:
    // Installs the recorder as the call handler.
    JavaRecorder();
    // Puts the previous handler back.
    ~JavaRecorder();
    JavaRecorder(const JavaRecorder&) = delete;
    JavaRecorder& operator=(const JavaRecorder&) = delete;

    // Answers `answer` for `method` of every class, or of `classPath` only (that wins).
    void setAnswer(const std::string& method, Answer answer);
    void setAnswer(const std::string& classPath, const std::string& method, Answer answer);
    // The next calls of `method` take these answers in order, before the set answer applies again.
    void queueAnswers(const std::string& method, std::vector<Answer> answers);
    // `method` behaves as missing: no record, the caller gets the default.
    void setMissing(const std::string& method);

    std::vector<StaticCall> getCalls() const;
    // Each call as "method(arg,arg)" (the Java stand-ins' format), optionally of one class only.
    std::vector<std::string> getCallTexts() const;
    std::vector<std::string> getCallTexts(const std::string& classPath) const;
    // Number of recorded calls of `method`.
    size_t countCalls(const std::string& method) const;
    // Forgets the recorded calls; answers stay.
    void clearCalls();

private:
    std::optional<Answer> onCall(const StaticCall& call);

    mutable std::mutex mMutex;
    std::vector<StaticCall> mCalls;
    std::map<std::string, Answer> mAnswers;
    std::map<std::string, std::deque<Answer>> mQueued;
    std::set<std::string> mMissing;
    CallHandler mPrevious;
};

}  // namespace eng::jni
