// The card widget: a character card's art with its corner icons (element or bullet top left, line icon,
// rarity or element bottom right, the unusable cross in bullet mode), in a reduced list view or an
// enlarged detail view whose art loads on demand, with taps reported to a delegate and a long tap that
// opens the card detail scene. Owned by the widget tree it is added to. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Selectors.h"
#include "engine/ui/Widget.h"

class CCardDelegate;
class tCardParam;
class tRareParam;
class tUserCardOne;
namespace eng {
class Texture2D;
namespace ui {
class Button;
}
}  // namespace eng

// Line icons by tCardParam::LineIcon(); entry 0 means none.
extern const char* const gBulletLine[6];

class CCard : public eng::ui::Widget {
public:
    enum eLeftTopIcon : int { kLeftTopElement = 0, kLeftTopLine = 1, kLeftTopBullet = 2 };

    static const eng::Color3B kGray;
    static const eng::Color3B kWhite;
    static constexpr const char* kWidgetName = "CCardWidget";
    static constexpr const char* kLoadingPicture = "Card/cd0000.png";
    static constexpr const char* kCrossPicture = "Card/tm_cross.png";
    static constexpr float kIconSide = 54.0f;
    static constexpr float kRareWidth = 62.0f;
    static constexpr float kRareHeight = 39.0f;
    // The detail art's stand-in is the reduced art at this side (times mDetailsScale).
    static constexpr float kDetailsSide = 512.0f;
    static constexpr float kLongTapSeconds = 0.5f;
    // One blink every three seconds, for as long as the card lives.
    static constexpr float kBlinkSeconds = 3.0f;
    static constexpr unsigned kBlinkRepeats = 2147483647u;

    // Autoreleased; null when the card (or its id) has no master record.
    static CCard* create(tUserCardOne* userCard, bool isBullet, bool isAsync);
    static CCard* createFromCardId(const char* cardId, unsigned level, bool isNew, bool isBullet,
                                   bool isAsync);
    static CCard* createFromCardParam(const tCardParam* param, unsigned level, bool isNew, bool isBullet,
                                      bool isAsync);
    CCard() = default;
    ~CCard() override;

    bool init(tUserCardOne* userCard, bool isBullet, bool isAsync);
    bool initFromCardId(const char* cardId, unsigned level, bool isNew, bool isBullet, bool isAsync);
    bool initFromCardParam(const tCardParam* param, unsigned level, bool isNew, bool isBullet, bool isAsync);

    // The owned card's level and new flag when there is one (read each time), else the given ones.
    unsigned GetLevel() const;
    bool IsNew() const;
    unsigned GetMaxLevel() const;
    bool IsLevelMax() const;

    void SetCardPosition(const eng::Point& position);
    void SetReductionCardSize(const eng::Size& size);
    void SetDetailsScale(float scale) { mDetailsScale = scale; }
    // The levels the card detail shows for a card made from an id.
    void SetSkillLevel(unsigned level) { mSkillLevel = level; }
    void SetPassiveLevel(unsigned level) { mPassiveLevel = level; }
    // The detail view, once: later calls do nothing.
    void ChangeToDetails();
    void ToDetails();
    void ToReduction();
    // Drops the detail art's texture from the engine's cache.
    void ReleaseCache();
    // Asynchronous cards only: the loading picture, or the art loaded through the widget picture cache.
    void setLoadingTex(bool loading);
    void SetLeftTopIcon(int mode);
    void SetUse(bool usable);
    void SetColor(const eng::Color3B& color) { setColor(color); }
    void setColor(const eng::Color3B& color) override;
    void setOpacity(uint8_t opacity) override;
    void setTags(int card, int attr, int rare, int path);
    void setVisibles(bool card, bool icons, bool rare);
    void setTouchEnables(bool card, bool icons, bool rare);

    void setCardTouchEnables(bool on, eng::SEL_CallFuncO handler);
    void setAttrTouchEnables(bool on, eng::SEL_CallFuncO handler);
    void setRareTouchEnables(bool on, eng::SEL_CallFuncO handler);
    void setPathTouchEnables(bool on, eng::SEL_CallFuncO handler);
    // `receiver` (may be null: the card) gets the long tap of the art.
    void setCardLongTapEnable(bool on, eng::SEL_CallFuncO handler, eng::Ref* receiver = nullptr);
    void setAttrLongTapEnable(bool on, eng::SEL_CallFuncO handler);
    void setRareLongTapEnable(bool on, eng::SEL_CallFuncO handler);
    void setPathLongTapEnable(bool on, eng::SEL_CallFuncO handler);

    // Release handler: the delegate hears of it.
    void touchEvent(eng::Ref* sender);
    // Long-tap handler: the delegate may take it; otherwise the card detail scene opens.
    void longTapEvent(eng::Ref* sender);

    void SetDelegate(CCardDelegate* delegate) { mDelegate = delegate; }
    eng::ui::Button* GetCardButton() const { return mCardButton; }
    eng::ui::Button* GetAttrButton() const { return mAttrButton; }
    eng::ui::Button* GetPathButton() const { return mPathButton; }
    eng::ui::Button* GetCrossButton() const { return mCrossButton; }
    eng::ui::Button* GetRareButton() const { return mRareButton; }
    const std::string& GetTexPath() const { return mTexPath; }
    const std::string& GetLargeTexPath() const { return mLargeTexPath; }
    const tCardParam* GetParam() const { return mParam; }
    // The owned card it shows; null for a card made from an id.
    tUserCardOne* GetUserCard() const { return mUserCard; }
    float GetIconScale() const { return mIconScale; }
    bool IsDetailsShown() const { return mDetailsShown; }

private:
    void BuildButtons();
    eng::ui::Button* MakeIcon(const std::string& path, float width, float height);
    // Loads `path` as the button's normal and pressed picture, keeping its tint.
    static void LoadPicture(eng::ui::Button* button, const std::string& path);
    static void SetScales(eng::ui::Button* button, float width, float height);
    std::string ElementPath() const;
    std::string BulletPath() const;
    std::string RarePath() const;
    void ShowDetails();
    void ShowDetailsPlaceholder();
    void OnDetailsLoaded(eng::Ref* texture);
    void OnArtLoaded(eng::Ref* texture);
    static void SetTouch(eng::ui::Button* button, bool on, eng::Ref* target, eng::SEL_CallFuncO handler);
    static void SetLongTap(eng::ui::Button* button, bool on, eng::Ref* target, eng::SEL_CallFuncO handler);

    eng::ui::Button* mCardButton = nullptr;
    eng::ui::Button* mAttrButton = nullptr;
    eng::ui::Button* mPathButton = nullptr;
    eng::ui::Button* mCrossButton = nullptr;
    eng::ui::Button* mRareButton = nullptr;
    std::string mTexPath;
    std::string mLargeTexPath;
    int32_t mIsDetails = 0;
    float mIconScale = 1.0f;
    float mDetailsScale = 1.0f;
    const tCardParam* mParam = nullptr;
    tUserCardOne* mUserCard = nullptr;
    const tRareParam* mRareParam = nullptr;
    unsigned mLevel = 0;
    bool mIsNew = false;
    unsigned mSkillLevel = 1;
    unsigned mPassiveLevel = 1;
    bool mIsBullet = false;
    bool mIsAsync = false;
    CCardDelegate* mDelegate = nullptr;
    int mLeftTopIcon = kLeftTopElement;
    // The detail art is on the art button (not its stand-in).
    bool mDetailsShown = false;
    // A detail load is on its way; its completion finds the card alive (the callback holds it).
    bool mDetailsLoading = false;
};
