// The base of the text-entry pages (user name, first-run name, friend search): the dialog kinds their
// scenes make them with and the re-entry they share.
// A stand-in until the text-entry pages are built: it records what the scenes call on it
// (CStandInScreen).
#pragma once

#include <cstdint>

#include "ui/CStandInScreen.h"

class CMenuInputBase : public CStandInScreen {
public:
    // The dialog layout of the page.
    enum nJsonType : int32_t {
        kJsonUserName = 0,
        kJsonFirstName = 1,
        kJsonSearchId = 2,
    };

    bool init() override { return InitStandIn(); }
    virtual void ReInitialize() { Record("ReInitialize"); }

protected:
    explicit CMenuInputBase(const char* className) : CStandInScreen(className) {}
};
