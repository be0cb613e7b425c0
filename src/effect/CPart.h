// The ship-part widget: a part's small list picture, and its large pictures (trimmed, and untrimmed where
// the part has one) fitted into a box, loaded synchronously or asynchronously with the list picture as the
// placeholder; the large pictures' textures go back when the list view returns. A long tap opens the
// part's detail scene. Owned by the widget tree it is added to. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/Widget.h"

class tPartsParam;
namespace eng {
class Texture2D;
namespace ui {
class ImageView;
}
}  // namespace eng

class CPart : public eng::ui::Widget {
public:
    // Tags of the child pictures; a child's z order is minus its tag (the list picture on top).
    enum eTAG : int { kTagList = 1, kTagShave = 2, kTagNonShave = 3 };
    // 0 list view; 1 large view without a box; 2 large view fitted into the large box.
    enum eShowState : int32_t { kShowList = 0, kShowLarge = 1, kShowLargeFitted = 2 };

    struct tInitData {
        const char* mPartsId = nullptr;
        bool mIsAsync = false;
        eng::Size mListSize;
        eng::Size mLargeSize;
    };

    static constexpr const char* kWidgetName = "CPartWidget";
    static constexpr const char* kLoadingPicture = "parts/pt0000_load.png";
    // The list picture stands in for the large ones at this scale while they load.
    static constexpr float kPlaceholderScale = 4.0f;

    // Autoreleased; an unknown id gives a widget with empty paths.
    static CPart* create(const char* partsId);
    static CPart* create(const tInitData& data);
    CPart() = default;
    ~CPart() override;
    bool init(const char* partsId);
    bool init(const tInitData& data);

    void SetLoadingTex(bool loading);
    void ShowSize(const eng::Size& size);
    void ShowSmall();
    void ShowLarge(bool withNonShave);
    void ShowLarge(bool withNonShave, const eng::Size& size);
    // Shrinks the child picture of `tag` to fit `size`; never enlarges.
    void FittingScale(const eng::Size& size, int tag);
    void setOpacity(uint8_t opacity) override;
    // The owner's long-tap handler: opens the part's detail (nothing for an unknown part).
    void longTapEvent(eng::Ref* sender);

    const std::string& GetListTexPath() const { return mListTexPath; }
    const std::string& GetShaveTexPath() const { return mShaveTexPath; }
    const std::string& GetNonShaveTexPath() const { return mNonShaveTexPath; }
    int32_t GetShowState() const { return mShowState; }
    eng::ui::ImageView* GetListImage() const { return mListImage; }
    bool IsShaveLoaded() const { return mIsShaveLoaded; }
    bool IsNonShaveLoaded() const { return mIsNonShaveLoaded; }

private:
    void CreateSprite(const std::string& path, int tag);
    // Removes the child of `tag` and drops the picture from the engine's cache.
    void RemoveSprite(const std::string& path, int tag);
    void ShaveCreate(eng::Texture2D* texture, int tag);
    void setLoadingTexture(bool withNonShave);
    void CompleteLoadSmallTexture(eng::Ref* texture);
    void CompleteLoadShaveTexture(eng::Ref* texture);
    void CompleteLoadNonShaveTexture(eng::Ref* texture);
    void CompleteLarge(eng::Ref* texture, int tag);
    void BackToList();
    void HideListWhenLoaded();

    std::string mListTexPath;
    std::string mShaveTexPath;
    std::string mNonShaveTexPath;
    int32_t mShowState = kShowList;
    eng::Size mListSize;
    eng::Size mLargeSize;
    bool mIsShaveLoaded = false;
    bool mIsNonShaveLoaded = false;
    const tPartsParam* mParam = nullptr;
    bool mIsAsync = false;
    // The list picture was asked for last (not the loading picture).
    bool mIsListWanted = false;
    eng::ui::ImageView* mListImage = nullptr;
};
