// The interface through which panels report to the controller that owns them: one command word (a
// released widget's name or a fixed word) and, for some kinds of report, a few values. Only the first
// operation must be answered; a controller ignores the kinds it does not override. No state.
#pragma once

class tItemParam;

class CUIDelegate {
public:
    virtual void callbackMenu(const char* command) = 0;
    virtual void callbackGlobalMenu(const char* command) {}
    virtual void callbackPlayerStatus(const char* command) {}
    // `tag`: the pressed item's tag.
    virtual void callbackScrollButtonList(const char* command, int tag) {}
    virtual void callbackScrollCardList(const char* command) {}
    virtual void callbackCharaCardSerial(const char* command, int first, int second) {}
    virtual void callbackGachaStart(const char* command, unsigned int first, unsigned int second,
                                    const tItemParam* item, unsigned int third) {}
    virtual void callbackGachaScratchStart(const char* command, unsigned int first, unsigned int second) {}

protected:
    // Panels never delete their delegate through this base.
    ~CUIDelegate() = default;
};
