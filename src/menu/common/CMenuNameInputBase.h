// The base of the two name-entry screens (the first run's crew name, the user name): the caution under
// the box, hidden until an entry is empty or refused; an empty or blank entry puts the saved name back;
// OK sends the box's text as it stands through the request scene. Main thread only.
#pragma once

#include <string>

#include "menu/common/CMenuInputBase.h"

namespace eng {
class FiniteTimeAction;
}
namespace eng::ui {
class LabelBMFont;
}

class CMenuNameInputBase : public CMenuInputBase {
public:
    static constexpr int kNameMaxLength = 16;
    static constexpr const char* kSoundOK = "Sound/se/SE_OK.mp3";

    void InputTextIsSpaceOnly() override;
    void InputTextIsEmpty() override;
    void InputTextIsSafe() override;

    eng::ui::LabelBMFont* GetCaution() const { return mCaution; }

protected:
    CMenuNameInputBase() = default;

    // The dialog of `type`, then its caution, hidden (a missing one is logged under `tag`).
    bool InitializeName(nJsonType type, const char* tag);
    // The box's text and its keyboard for a name.
    void SetUpNameBox(const std::string& name);
    void ShowCaution(bool shown);
    // OK: the sound, the box's text as the name to send, then `scene` with the request's callbacks.
    void SendName(const char* scene, eng::FiniteTimeAction* success, eng::FiniteTimeAction* failed,
                  const char* successText);

private:
    eng::ui::LabelBMFont* mCaution = nullptr;
};
