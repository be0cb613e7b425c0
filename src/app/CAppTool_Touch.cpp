// The touch half of CAppTool: the single- and multi-touch modes of the engine's touch dispatcher.
#include "app/CAppTool.h"
#include "engine/input/TouchDispatcher.h"

namespace {

int gSingleTouchValue = eng::TouchDispatcher::kModeSingleTouch;

}  // namespace

void CAppTool::MultiTouch(bool on) {
    eng::TouchDispatcher::instance().setTouchMode(on ? eng::TouchDispatcher::kModeMultiTouch
                                                     : gSingleTouchValue);
}

bool CAppTool::MultiTouch() {
    return eng::TouchDispatcher::instance().isMultiTouch();
}

int CAppTool::SingleTouchMode() {
    return MultiTouch() ? eng::TouchDispatcher::kModeMultiTouch : gSingleTouchValue;
}

void CAppTool::SingleTouchModeOnce(bool flag) {
    gSingleTouchValue =
        flag ? eng::TouchDispatcher::kModeSingleTouchOnce : eng::TouchDispatcher::kModeSingleTouch;
}
