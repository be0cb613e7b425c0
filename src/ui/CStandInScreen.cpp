#include "ui/CStandInScreen.h"

#include <cstdio>
#include <set>

#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

namespace {

// A function-local static is built on first use, so recording works even during the start-up of
// other static objects.
std::vector<CStandInScreen::tCall>& Calls() {
    static std::vector<CStandInScreen::tCall> calls;
    return calls;
}

std::set<std::string>& Failing() {
    static std::set<std::string> failing;
    return failing;
}

}  // namespace

CStandInScreen::~CStandInScreen() {
    if (mData) mData->release();
}

void CStandInScreen::KeepData(const eng::Ref* data) {
    // Held, never changed: the stand-in only reads it back.
    mData = const_cast<eng::Ref*>(data);
    if (mData) mData->retain();
}

// Returns the live log, so later records and ClearCalls change what the caller sees.
const std::vector<CStandInScreen::tCall>& CStandInScreen::GetCalls() {
    return Calls();
}

void CStandInScreen::ClearCalls() {
    Calls().clear();
}

std::vector<std::string> CStandInScreen::GetOperations(const char* className) {
    std::vector<std::string> operations;
    for (const tCall& call : Calls()) {
        if (call.mClass == className) operations.push_back(call.mOperation);
    }
    return operations;
}

void CStandInScreen::SetFailing(const char* className, bool failing) {
    if (failing) {
        Failing().insert(className);
    } else {
        Failing().erase(className);
    }
}

bool CStandInScreen::IsFailing(const char* className) {
    return Failing().count(className) != 0;
}

void CStandInScreen::RecordCall(const char* className, const char* operation, const void* object,
                                const std::string& argument) {
    std::vector<tCall>& calls = Calls();
    // At 1000 entries the oldest is dropped before the new one goes in, so the log never exceeds
    // kMaxCalls.
    if (calls.size() >= kMaxCalls) calls.erase(calls.begin());
    calls.push_back(tCall{className, operation, object, argument});
}

void CStandInScreen::Record(const char* operation, const void* object, const std::string& argument) const {
    RecordCall(mClassName, operation, object, argument);
}

bool CStandInScreen::InitStandIn(const char* operation, const void* object, const std::string& argument) {
    // Recorded before the failure check, so a making that is refused still shows in the log.
    Record(operation, object, argument);
    if (IsFailing(mClassName)) {
        eng::LogError("%s: made to fail", mClassName);
        return false;
    }
    if (!eng::Node::init()) return false;
    char file[128];
    std::snprintf(file, sizeof file, kLayoutFormat, mClassName);
    eng::ui::Widget* tree = CAppTool::pWidget(file, CAppTool::kResolutionCenter);
    if (!tree) {
        eng::LogError("%s: no placeholder layout %s", mClassName, file);
        // A missing layout still counts as success: the scene gets a working node, only without a
        // layer.
        return true;
    }
    mLayer = eng::ui::TouchGroup::create();
    if (!mLayer) return true;
    mLayer->addWidget(tree);
    CAppUIUtil::SetText(mLayer, kClassLabel, mClassName);
    addChild(mLayer);
    return true;
}
