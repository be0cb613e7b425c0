// The ship construction editor's screen layer ("constract"): preloads the editor's layouts, builds the
// edit view, the two tool tabs and the parts palette, routes the palette's drag of a new part into the
// placement area, keeps the figures of the deck as loaded, and on finishing saves the layout through
// "constractsave_t" or goes back to the deck selection. It writes the player's ship deck only when saving.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/ui/TouchGroup.h"

class CConstractEdit;
class CConstractLeftTab;
class CConstractRightTab;
class CConstractSlideMenu;
class CTextureLoader;
class tShipPartsSet;

class CConstractRoot : public eng::ui::TouchGroup {
public:
    // The re-entry parameter that leaves the editor as it is.
    class CReInitParam : public eng::Ref {
    public:
        // Autoreleased.
        static CReInitParam* create() { return eng::MakeAutoreleased<CReInitParam>(); }
    };

    static constexpr int kElementIconCount = 11;
    // Element icon frames by element 0 to 10, ending with a null.
    static const char* const gShipElementIconNames[kElementIconCount + 1];
    static constexpr float kScaleMinValue = 0.5f;
    static constexpr float kScakeMaxValue = 1.0f;
    static constexpr const char* kPartsAtlas = "UI/pack_parts.plist";
    static constexpr const char* kSaveScene = "constractsave_t";
    static constexpr const char* kDeckSelectScene = "constract_deckselect";
    enum nPhase : int { kPhaseNone = 0, kPhaseJson = 1, kPhasePartsTex = 2, kPhaseBuilt = 3 };

    CConstractRoot() = default;
    ~CConstractRoot() override;
    bool init() override;
    void update(float dt) override;
    const char* GetClassName() const { return "CConstractRoot"; }
    void ReInitialize(eng::Ref* param);
    void Terminate();

    void AsyncLoadShipTex_Json();
    void CallbackFinishLoadTex_Json();
    void AsyncLoadShipTex_PartsTex();
    void CallbackFinishLoadTex_PartsTex();
    void InitializeLeftTab();
    void InitializeSlideMenu();
    void InitializeEdit();
    void LoadShipData();
    void SaveShipData();

    void CallbackPratsPush(eng::Ref* button);
    void CallbackMenuMove(eng::Ref* button);
    void CallbackMenuCancel(eng::Ref* button);

    void PartsFocus(bool focused);
    void PushFix();
    void PushErase();
    void PushReset();
    void PushEnd(bool save);
    void AddZoomLevel();
    void SlideOpen();
    const tShipPartsSet& CreateWork(bool force);
    uint32_t GetCurrentHp();
    uint32_t GetCurrentDef();
    int32_t GetCurrentElement() const;
    bool IsCaution() const;
    void CallbackFinishFade_Save();
    void CallbackFinishFade_NoSave();

    bool IsChanged() const { return mIsChanged; }
    int32_t GetDeckNo() const { return mDeckNo; }
    int GetPhase() const { return mPhase; }
    uint32_t GetLoadedHp() const { return mLoadedHp; }
    uint32_t GetLoadedDef() const { return mLoadedDef; }
    int32_t GetLoadedElement() const { return mLoadedElement; }
    bool IsPalletDrag() const { return mIsPalletDrag; }
    CConstractEdit* GetEdit() const { return mEdit; }
    CConstractLeftTab* GetLeftTab() const { return mLeftTab; }
    CConstractRightTab* GetRightTab() const { return mRightTab; }
    CConstractSlideMenu* GetSlideMenu() const { return mSlideMenu; }

private:
    void RemoveLoader();

    bool mIsChanged = false;
    CConstractEdit* mEdit = nullptr;
    CConstractLeftTab* mLeftTab = nullptr;
    CConstractRightTab* mRightTab = nullptr;
    CConstractSlideMenu* mSlideMenu = nullptr;
    bool mIsPalletDrag = false;
    int mDragIndex = -1;
    uint32_t mLoadedHp = 0;
    uint32_t mLoadedDef = 0;
    int32_t mLoadedElement = 0;
    int mPhase = kPhaseNone;
    CTextureLoader* mLoader = nullptr;
    int32_t mDeckNo = -1;
};
