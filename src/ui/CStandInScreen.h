// The placeholder that each screen controller not built yet stands on: a node that shows its class
// name on its own placeholder layout ("UI/standin_<class>.json"), records every operation the scenes
// and other screens call on it (one log for all stand-ins, in call order) and can be told to fail its
// making, so that scenes can be driven and checked before their screens exist. Main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace eng::ui {
class TouchGroup;
}

class CStandInScreen : public eng::Node {
public:
    // Calls kept at most; the oldest go first, so a long session stays bounded.
    static constexpr size_t kMaxCalls = 1000;
    static constexpr const char* kLayoutFormat = "UI/standin_%s.json";
    // The label of the layout that carries the class name.
    static constexpr const char* kClassLabel = "text_class";

    // One call a stand-in saw: the class, the operation, the object handed in (data or scene parameter;
    // null when none or not an object) and a short text of any other argument.
    struct tCall {
        std::string mClass;
        std::string mOperation;
        const void* mObject = nullptr;
        std::string mArgument;
    };

    static const std::vector<tCall>& GetCalls();
    static void ClearCalls();
    // The calls of one class, operation names only, oldest first.
    static std::vector<std::string> GetOperations(const char* className);
    // While set, the making of that class (its init or create) fails.
    static void SetFailing(const char* className, bool failing);
    static bool IsFailing(const char* className);
    // Records a call of a class that is no node of its own (the menu frame's helpers).
    static void RecordCall(const char* className, const char* operation, const void* object = nullptr,
                           const std::string& argument = std::string());

    ~CStandInScreen() override;

    const char* GetClassName() const { return mClassName; }
    // The data object the stand-in was made from (held while it lives); null when none.
    const eng::Ref* GetKeptData() const { return mData; }
    // The layer holding the placeholder layout; null when the layout could not be read.
    eng::ui::TouchGroup* GetLayer() const { return mLayer; }

protected:
    explicit CStandInScreen(const char* className) : mClassName(className) {}

    // The making: records `operation`, fails when asked to, else builds the placeholder. A missing
    // layout is logged and leaves the node without one.
    bool InitStandIn(const char* operation = "init", const void* object = nullptr,
                     const std::string& argument = std::string());
    void Record(const char* operation, const void* object = nullptr,
                const std::string& argument = std::string()) const;

    // The create of a stand-in made from its data (may be null) or from a plain argument: constructed,
    // InitStandIn("create", ...), the data held, autoreleased; null on a requested failure.
    template <class T>
    static T* CreateStandIn(const eng::Ref* data, const std::string& argument = std::string()) {
        T* screen = new T();
        if (!screen->InitStandIn("create", data, argument)) {
            screen->release();
            return nullptr;
        }
        screen->KeepData(data);
        screen->autorelease();
        return screen;
    }

private:
    void KeepData(const eng::Ref* data);

    const char* mClassName;
    eng::ui::TouchGroup* mLayer = nullptr;
    eng::Ref* mData = nullptr;
};
