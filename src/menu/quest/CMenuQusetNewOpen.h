// The notice that a new map is open (the map of the new map id); its OK goes back.
#pragma once

#include "engine/scene/Node.h"

class CAppModalUI2;

class CMenuQusetNewOpen : public eng::Node {
public:
    static constexpr int kDialogType = 14;
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";

    CMenuQusetNewOpen() = default;
    ~CMenuQusetNewOpen() override;
    // Without a map record for the new map id or without the dialog it leaves on its first frame.
    bool init() override;
    void update(float dt) override;
    virtual const char* GetClassName() const { return "CMenuQusetNewOpen"; }
    void callbackReleaseButton_OK(eng::Ref* sender);
    void Terminate();
    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    CAppModalUI2* mDialog = nullptr;
};
