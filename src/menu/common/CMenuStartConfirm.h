// What the quest start and the duel deck choice share around the start panel: the optional recording
// choice after "OK" before the request starts, the back key, and a given-up request, which shows the panel
// again and drops any recording. Terminate (also from the destructor) destroys both panels.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

#include <string>

class CUIQuestConfirm;
class CUIRecConfirm;

class CMenuStartConfirm : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    ~CMenuStartConfirm() override;
    void KeyBackClicked();
    void CallbackNetworkFailed();
    void Terminate();

    CUIQuestConfirm* GetPanel() const { return mPanel; }
    CUIRecConfirm* GetRecConfirm() const { return mRecConfirm; }

protected:
    // logName heads the log lines; started names what a request starts ("duel", "battle").
    CMenuStartConfirm(const char* logName, const char* started) : mLogName(logName), mStarted(started) {}

    // Hides the panel, then offers recording when the recorder can and the option is off; otherwise
    // (or when the choice cannot be shown) starts the request.
    void OfferRecordingThenStart();
    // The recording choice's close and battle words; false for any other word.
    bool HandleRecordingWord(const std::string& word);
    void ReleaseRecConfirm();
    virtual void StartRequest() = 0;

    CUIQuestConfirm* mPanel = nullptr;
    CUIRecConfirm* mRecConfirm = nullptr;

private:
    const char* mLogName;
    const char* mStarted;
};
