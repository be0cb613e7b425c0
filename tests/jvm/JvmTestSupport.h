// Starts the one Java VM of the JVM test program with the stand-in classes, and reads their records.
#pragma once

#include <string>
#include <vector>

namespace jvm_tests {

constexpr const char* kActivity = "jp/co/vantel/sp/rulk/brivel/brivel";
constexpr const char* kLobiRec = "com/kayac/lobi/libnakamap/rec/LobiRec";
constexpr const char* kLobiCore = "com/kayac/lobi/sdk/LobiCore";

// Starts the VM on first use (the calling thread becomes the main thread); false when the stand-ins
// were not built (no JDK) or the VM does not start.
bool StartVM();
// Resets the records, answers and state of every stand-in class.
void ResetStandIns();
// The calls a stand-in class recorded since the last reset, one "method(args)" each.
std::vector<std::string> GetCalls(const char* classPath);

}  // namespace jvm_tests
