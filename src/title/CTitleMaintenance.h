// The maintenance notice: a topmost dialog with a fixed title and text whose one button is dimmed and
// has no handler, and whose close button is off. It offers no way out: it stays until the app is
// closed.
#pragma once

#include "engine/scene/Layer.h"

class CAppModalUI2;

extern const char* const gMaintenancetTitle;
extern const char* const gMaintenancetInformation;

class CTitleMaintenance : public eng::Layer {
public:
    static constexpr int kDialogType = 10;

    CTitleMaintenance() = default;
    ~CTitleMaintenance() override;
    // False when the dialog cannot be made.
    bool init() override;
    void Terminate();
    const char* GetClassName() const { return "CTitleMaintenance"; }
    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    CAppModalUI2* mDialog = nullptr;
};
