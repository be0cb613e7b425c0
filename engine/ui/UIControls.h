// Picture widgets: the image view, the button (three state pictures and a title), the check box, the
// slider and the loading bar. Each picture comes from a file or an atlas frame and may be left out.
#pragma once

#include "engine/ui/Widget.h"

namespace eng {
class LabelTTF;
}

namespace eng::ui {

// A picture with the place it came from, as layouts and clones carry it.
struct PictureSource {
    std::string path;
    TextureResType type = TextureResType::Local;
};

class ImageView : public Widget {
public:
    static constexpr WidgetKind kKind = WidgetKind::ImageView;

    static ImageView* create();
    bool init() override;
    WidgetKind getKind() const override { return kKind; }
    std::string getDescription() const override { return "ImageView"; }

    // False (logged) when the picture cannot be found. Takes the picture's size unless a size is kept.
    bool loadTexture(const std::string& path, TextureResType type = TextureResType::Local);
    const PictureSource& getTextureSource() const { return mSource; }
    Sprite* getImageRenderer() const { return mRenderer; }

protected:
    void onSizeChanged() override;
    Size getContentNaturalSize() const override;
    std::vector<Node*> getRenderers() const override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    Sprite* mRenderer = nullptr;
    PictureSource mSource;
};

class Button : public Widget {
public:
    static constexpr WidgetKind kKind = WidgetKind::Button;
    // Font of titles given none.
    static constexpr float kDefaultTitleFontSize = 14.0f;

    static Button* create();
    bool init() override;
    WidgetKind getKind() const override { return kKind; }
    std::string getDescription() const override { return "Button"; }

    // Each false (logged) when its picture cannot be found; an empty path leaves that state without one.
    bool loadTextureNormal(const std::string& path, TextureResType type = TextureResType::Local);
    bool loadTexturePressed(const std::string& path, TextureResType type = TextureResType::Local);
    bool loadTextureDisabled(const std::string& path, TextureResType type = TextureResType::Local);
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::Local);
    const PictureSource& getNormalSource() const { return mNormalSource; }
    const PictureSource& getPressedSource() const { return mPressedSource; }
    const PictureSource& getDisabledSource() const { return mDisabledSource; }
    Sprite* getNormalRenderer() const { return mNormal; }
    Sprite* getPressedRenderer() const { return mPressed; }
    Sprite* getDisabledRenderer() const { return mDisabled; }
    // The state picture now shown, or null.
    Sprite* getShownRenderer() const;

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const std::string& name);
    const std::string& getTitleFontName() const;
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return mTitleColor; }
    LabelTTF* getTitleRenderer() const { return mTitle; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    Size getContentNaturalSize() const override;
    std::vector<Node*> getRenderers() const override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    bool loadState(Sprite* sprite, PictureSource& source, const std::string& path, TextureResType type);
    void show(Sprite* shown);

    Sprite* mNormal = nullptr;
    Sprite* mPressed = nullptr;
    Sprite* mDisabled = nullptr;
    PictureSource mNormalSource;
    PictureSource mPressedSource;
    PictureSource mDisabledSource;
    LabelTTF* mTitle = nullptr;
    Color3B mTitleColor;
};

// A widget drawn from a fixed set of optional pictures (the check box, the slider), indexed by the
// kind's Picture names. The look is chosen again whenever a picture or the press state changes.
class PictureSetWidget : public Widget {
public:
    bool init() override;

    // False (logged) when the picture cannot be found; an empty path leaves that picture out.
    bool loadPicture(int which, const std::string& path, TextureResType type = TextureResType::Local);
    const PictureSource& getPictureSource(int which) const { return mSources[which]; }
    Sprite* getPictureRenderer(int which) const { return mSprites[which]; }

protected:
    explicit PictureSetWidget(int count) : mSprites(count, nullptr), mSources(count) {}

    // Shows the pictures of the current state.
    virtual void updateLook() = 0;
    void onPressStateChangedToNormal() override { updateLook(); }
    void onPressStateChangedToPressed() override { updateLook(); }
    void onPressStateChangedToDisabled() override { updateLook(); }
    std::vector<Node*> getRenderers() const override;
    void copyPictures(const PictureSetWidget* model);

    std::vector<Sprite*> mSprites;
    std::vector<PictureSource> mSources;
};

enum class CheckBoxEventType { Selected = 0, Unselected = 1 };
using SEL_SelectedStateEvent = void (Ref::*)(Ref* sender, CheckBoxEventType type);
template <class T>
SEL_SelectedStateEvent CheckBoxEventSelector(void (T::*member)(Ref*, CheckBoxEventType)) {
    return static_cast<SEL_SelectedStateEvent>(member);
}

class CheckBox : public PictureSetWidget {
public:
    static constexpr WidgetKind kKind = WidgetKind::CheckBox;
    enum Picture { kBox = 0, kBoxSelected, kCross, kBoxDisabled, kCrossDisabled, kPictureCount };

    CheckBox() : PictureSetWidget(kPictureCount) {}
    static CheckBox* create();
    WidgetKind getKind() const override { return kKind; }
    std::string getDescription() const override { return "CheckBox"; }

    // Setting the state fires no event; a tap toggles it and fires the selected-state listener.
    void setSelectedState(bool selected);
    bool getSelectedState() const { return mSelected; }
    void addEventListenerCheckBox(Ref* target, SEL_SelectedStateEvent selector) {
        mListener = {target, selector};
    }

    void onTouchEnded(const Point& world) override;

protected:
    void updateLook() override;
    void onSizeChanged() override;
    Size getContentNaturalSize() const override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    bool mSelected = false;
    Listener<SEL_SelectedStateEvent> mListener;
};

enum class SliderEventType { PercentChanged = 0 };
using SEL_SlidPercentChangedEvent = void (Ref::*)(Ref* sender, SliderEventType type);
template <class T>
SEL_SlidPercentChangedEvent SliderEventSelector(void (T::*member)(Ref*, SliderEventType)) {
    return static_cast<SEL_SlidPercentChangedEvent>(member);
}

class Slider : public PictureSetWidget {
public:
    static constexpr WidgetKind kKind = WidgetKind::Slider;
    enum Picture { kBar = 0, kProgressBar, kBallNormal, kBallPressed, kBallDisabled, kPictureCount };

    Slider() : PictureSetWidget(kPictureCount) {}
    static Slider* create();
    WidgetKind getKind() const override { return kKind; }
    std::string getDescription() const override { return "Slider"; }

    // Whole percent, clamped to 0..100; setting fires no event.
    void setPercent(int percent);
    int getPercent() const { return mPercent; }
    // The ball's centre in the slider's space.
    Point getBallPosition() const;
    void addEventListenerSlider(Ref* target, SEL_SlidPercentChangedEvent selector) {
        mListener = {target, selector};
    }

    bool onTouchBegan(const Point& world) override;
    void onTouchMoved(const Point& world) override;

protected:
    // Places the ball and the progress bar.
    void updateLook() override;
    void onSizeChanged() override;
    Size getContentNaturalSize() const override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    void slideTo(const Point& world);

    int mPercent = 0;
    Listener<SEL_SlidPercentChangedEvent> mListener;
};

enum class LoadingBarDirection { Left = 0, Right = 1 };

class LoadingBar : public Widget {
public:
    static constexpr WidgetKind kKind = WidgetKind::LoadingBar;

    static LoadingBar* create();
    bool init() override;
    WidgetKind getKind() const override { return kKind; }
    std::string getDescription() const override { return "LoadingBar"; }

    bool loadTexture(const std::string& path, TextureResType type = TextureResType::Local);
    const PictureSource& getTextureSource() const { return mSource; }
    Sprite* getBarRenderer() const { return mRenderer; }
    // Whole percent, clamped to 0..100: the shown part of the bar from its start side.
    void setPercent(int percent);
    int getPercent() const { return mPercent; }
    void setDirection(LoadingBarDirection direction);
    LoadingBarDirection getDirection() const { return mDirection; }

protected:
    void onSizeChanged() override;
    Size getContentNaturalSize() const override;
    std::vector<Node*> getRenderers() const override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    void updateBar();

    Sprite* mRenderer = nullptr;
    PictureSource mSource;
    Rect mFullRect;
    bool mFullRotated = false;
    int mPercent = 100;
    LoadingBarDirection mDirection = LoadingBarDirection::Left;
};

}  // namespace eng::ui
