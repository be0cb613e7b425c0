// brivel-host's Java side: a Java VM with the stand-in classes (--jvm), or a recorder that answers the
// device's identity as the stand-ins do and every other call with its default; either way each call
// that reaches the Java side is printed once.
#pragma once

#include <memory>
#include <string>

#include "HostOptions.h"
#include "engine/jni/JavaRecorder.h"

namespace host {

class HostJava {
public:
    // Starts the VM or installs the recorder; false (with `error`) when the VM does not start.
    bool Begin(const HostOptions& options, const std::string& builtInClassPath, std::string& error);
    // Prints the calls made since the last time, as "frame N: java <Class>.<method>(<args>)".
    void PrintNewCalls(int frame);
    // The web view's page calls the game with `text`; false (with `error`) without a VM or a web view
    // with an open channel.
    bool WebCall(const std::string& text, std::string& error);
    // Changes an answer of the stand-ins; false without a VM.
    bool JavaSet(const std::string& key, const std::string& value, std::string& error);

private:
    std::unique_ptr<eng::jni::JavaRecorder> mRecorder;
    bool mVm = false;
};

}  // namespace host
