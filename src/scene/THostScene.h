// The host scene shape: a scene whose one child is the screen controller it made on entry (kept as a
// plain pointer, or not kept), with re-entry and the back key forwarded to the controller where the
// scene's key asks for it, and the ways a controller is made (plain, or from init data taken out of
// the scene parameter by a checked cast). A scene that cannot run without its parameter refuses it.
#pragma once

#include <type_traits>

#include "app/CSceneBase.h"

// What a host scene shares whatever it hosts: the refusal of a missing or wrong parameter. The scene
// manager ignores Initialize's result, so a refusing scene would stay on screen, empty: it logs the
// refusal and pops itself on its next frame (again whenever it is shown again while still refused).
class CHostSceneBase : public CSceneBase {
public:
    bool IsRefused() const { return mRefused; }
    // Whether the controller was made and added (kept or not).
    bool IsHosting() const { return mHosting; }
    // The controller the scene keeps a pointer to; null when it keeps none or none was made.
    virtual eng::Node* GetKeptController() const { return nullptr; }
    void ReInitialize(eng::Ref* param) override;

    // Logged with the scene's key; the pop follows on the next frame.
    void Refuse(const char* why);

protected:
    void SetHosting(bool hosting) { mHosting = hosting; }

private:
    void PopRefused(float dt);

    bool mRefused = false;
    bool mHosting = false;
};

// Whether a host scene keeps the pointer to its controller (a scene that does not cannot forward).
enum class eKeep : bool { kNotKept = false, kKept = true };

// The plain form: new, the controller's own init(); a failed init destroys it.
template <class C>
struct tPlainController {
    static C* Make(CHostSceneBase& scene, eng::Ref* param) {
        C* controller = new C();
        if (!controller->init()) {
            controller->release();
            return nullptr;
        }
        controller->autorelease();
        return controller;
    }
};

// Init data: the parameter when it is a Data, else null, handed to C::create (which accepts null).
template <class C, class Data>
struct tControllerWithData {
    static C* Make(CHostSceneBase& scene, eng::Ref* param) { return C::create(dynamic_cast<Data*>(param)); }
};

// Init data the screen cannot start without: a parameter that is not a Data is refused.
template <class C, class Data>
struct tControllerNeedingData {
    static C* Make(CHostSceneBase& scene, eng::Ref* param) {
        Data* data = dynamic_cast<Data*>(param);
        if (!data) {
            scene.Refuse(param ? "a parameter of the wrong class" : "no parameter");
            return nullptr;
        }
        return C::create(data);
    }
};

namespace host_scene {

template <class>
struct tOperationArgument {
    using type = void;
};
template <class R, class K>
struct tOperationArgument<R (K::*)()> {
    using type = void;
};
template <class R, class K, class A>
struct tOperationArgument<R (K::*)(A)> {
    using type = A;
};

// Calls a forwarded operation: one taking nothing, or one taking the scene parameter (an engine object
// pointer; an operation of another argument needs a scene class of its own).
template <auto kOperation, class C>
void Forward(C* controller, eng::Ref* param) {
    using Operation = decltype(kOperation);
    using Argument = typename tOperationArgument<Operation>::type;
    if (!controller) return;
    if constexpr (std::is_void_v<Argument>) {
        (controller->*kOperation)();
    } else {
        static_assert(std::is_pointer_v<Argument> && std::is_convertible_v<eng::Ref*, Argument>,
                      "a forwarded operation takes nothing or the scene parameter");
        (controller->*kOperation)(param);
    }
}

}  // namespace host_scene

// A scene hosting controller C made by Maker. kReEntry and kBack name the controller's operations that
// re-entry and the back key reach (nullptr: the base's empty ones). The child is added at z-order 0.
template <class C, class Maker = tPlainController<C>, eKeep kKeep = eKeep::kKept, auto kReEntry = nullptr,
          auto kBack = nullptr>
class THostScene : public CHostSceneBase {
    static constexpr bool kForwardsReEntry = !std::is_null_pointer_v<decltype(kReEntry)>;
    static constexpr bool kForwardsBack = !std::is_null_pointer_v<decltype(kBack)>;
    static_assert(kKeep == eKeep::kKept || (!kForwardsReEntry && !kForwardsBack),
                  "a scene that does not keep its controller cannot forward to it");

public:
    using Controller = C;

    bool Initialize(eng::Ref* param) override {
        C* controller = Maker::Make(*this, param);
        if (controller) addChild(controller, 0);
        SetHosting(controller != nullptr);
        if constexpr (kKeep == eKeep::kKept) mController = controller;
        return !IsRefused();
    }
    void ReInitialize(eng::Ref* param) override {
        CHostSceneBase::ReInitialize(param);
        if constexpr (kForwardsReEntry) host_scene::Forward<kReEntry>(mController, param);
    }
    void KeyBackClicked() override {
        if constexpr (kForwardsBack) host_scene::Forward<kBack>(mController, nullptr);
    }

    // The kept controller; null when the scene keeps none or it could not be made.
    C* GetController() const { return mController; }
    eng::Node* GetKeptController() const override { return mController; }

protected:
    C* mController = nullptr;
};
