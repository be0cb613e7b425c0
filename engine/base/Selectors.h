// Member-function callbacks on Ref objects, as the scheduler, call-function actions and the notification
// centre take them. A member of a class derived from Ref converts with the helpers below, e.g.
// eng::ScheduleSelector(&CMyLayer::Tick) or eng::CallFuncNSelector(&CMyLayer::OnDone).
#pragma once

namespace eng {

class Ref;
class Node;

using SEL_SCHEDULE = void (Ref::*)(float dt);
using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node* node);
using SEL_CallFuncND = void (Ref::*)(Node* node, void* data);
using SEL_CallFuncO = void (Ref::*)(Ref* object);

template <class T>
SEL_SCHEDULE ScheduleSelector(void (T::*member)(float)) {
    return static_cast<SEL_SCHEDULE>(member);
}
template <class T>
SEL_CallFunc CallFuncSelector(void (T::*member)()) {
    return static_cast<SEL_CallFunc>(member);
}
template <class T>
SEL_CallFuncN CallFuncNSelector(void (T::*member)(Node*)) {
    return static_cast<SEL_CallFuncN>(member);
}
template <class T>
SEL_CallFuncND CallFuncNDSelector(void (T::*member)(Node*, void*)) {
    return static_cast<SEL_CallFuncND>(member);
}
template <class T>
SEL_CallFuncO CallFuncOSelector(void (T::*member)(Ref*)) {
    return static_cast<SEL_CallFuncO>(member);
}

}  // namespace eng
