// The layout panel: a widget with an optional solid background colour (with its own opacity) and an
// optional background picture stretched over its size. Panels are anchored bottom-left.
#pragma once

#include "engine/ui/Widget.h"

namespace eng {
class LayerColor;
}

namespace eng::ui {

// Background colour kinds as layouts give them.
enum class BackgroundColorType { None = 0, Solid = 1 };

class Panel : public Widget {
public:
    static constexpr WidgetKind kKind = WidgetKind::Panel;

    static Panel* create();
    bool init() override;
    WidgetKind getKind() const override { return kKind; }
    std::string getDescription() const override { return "Panel"; }

    void setBackGroundColorType(BackgroundColorType type);
    BackgroundColorType getBackGroundColorType() const { return mColorType; }
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return mBackColor; }
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const { return mBackOpacity; }
    // False (logged) when the picture cannot be found; an empty path removes the picture.
    bool setBackGroundImage(const std::string& path, TextureResType type = TextureResType::Local);
    const std::string& getBackGroundImageFile() const { return mBackImageFile; }
    TextureResType getBackGroundImageType() const { return mBackImageType; }
    // The background picture's sprite, or null.
    Sprite* getBackGroundImage() const { return mBackImage; }
    // The colour fill, or null while the colour kind is none.
    LayerColor* getColorRenderer() const { return mColorRenderer; }

protected:
    void onSizeChanged() override;
    std::vector<Node*> getRenderers() const override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    void updateColorRenderer();

    BackgroundColorType mColorType = BackgroundColorType::None;
    Color3B mBackColor;
    uint8_t mBackOpacity = 255;
    std::string mBackImageFile;
    TextureResType mBackImageType = TextureResType::Local;
    Sprite* mBackImage = nullptr;
    LayerColor* mColorRenderer = nullptr;
};

}  // namespace eng::ui
