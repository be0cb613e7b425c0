#include "menu/etc/CMenuToAppliPromotion.h"

#include "bridge/CJavaAccessor.h"
#include "engine/jni/JavaCall.h"

bool CMenuToAppliPromotion::init() {
    if (!eng::Node::init()) return false;
    Begin(static_cast<State>(&CMenuToAppliPromotion::ToAppliPromotionState));
    return true;
}

void CMenuToAppliPromotion::ToAppliPromotionState() {
    // A Java side without the method answers nothing and the hand-off goes on.
    eng::jni::CallStaticVoid(CJavaAccessor::kActivityClass, kJavaMethod, kJavaSignature);
    PopState();
}
