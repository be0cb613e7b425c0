// The layout panel's background colour and picture.
#include "engine/ui/UIPanel.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"

namespace eng::ui {

// Keeps a widget's background as up to two nodes, a colour fill and a picture sprite one z-order
// above it, each created when first needed and removed when the colour kind is None or the picture
// path is empty. The colour setters store their value and then run updateColorRenderer, which
// brings the fill in line with the stored fields. A size change resizes the fill and rescales the
// picture, and setBackGroundImage ends with that same step. Cloning goes through the setters too,
// so the copy builds its own nodes.
Panel* Panel::create() {
    return CreateInitialized<Panel>();
}

bool Panel::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Point());
    return true;
}

void Panel::setBackGroundColorType(BackgroundColorType type) {
    mColorType = type;
    updateColorRenderer();
}

void Panel::setBackGroundColor(const Color3B& color) {
    mBackColor = color;
    updateColorRenderer();
}

void Panel::setBackGroundColorOpacity(uint8_t opacity) {
    mBackOpacity = opacity;
    updateColorRenderer();
}

void Panel::updateColorRenderer() {
    // A colour or opacity set while the kind is None stays in its field and shows once the kind
    // changes.
    if (mColorType == BackgroundColorType::None) {
        if (mColorRenderer != nullptr) {
            removeChild(mColorRenderer);
            mColorRenderer = nullptr;
        }
        return;
    }
    if (mColorRenderer == nullptr) {
        mColorRenderer =
            LayerColor::create(Color4B(mBackColor, mBackOpacity), getSize().width, getSize().height);
        addRenderer(mColorRenderer, kRendererZOrder);
    }
    mColorRenderer->setContentSize(getSize());
    mColorRenderer->setColor(mBackColor);
    mColorRenderer->setOpacity(mBackOpacity);
}

bool Panel::setBackGroundImage(const std::string& path, TextureResType type) {
    mBackImageFile = path;
    mBackImageType = type;
    if (path.empty()) {
        if (mBackImage != nullptr) {
            removeChild(mBackImage);
            mBackImage = nullptr;
        }
        return true;
    }
    if (mBackImage == nullptr) {
        mBackImage = Sprite::create();
        addRenderer(mBackImage, kRendererZOrder + 1);
        mBackImage->setColor(getColor());
        mBackImage->setOpacity(getOpacity());
    }
    const bool loaded = LoadSpritePicture(mBackImage, path, type);
    // Another picture can have another natural size, so scale and position are worked out again
    // even though the panel's size is the same.
    onSizeChanged();
    return loaded;
}

void Panel::onSizeChanged() {
    Widget::onSizeChanged();
    if (mColorRenderer != nullptr) mColorRenderer->setContentSize(getSize());
    if (mBackImage != nullptr) {
        const Size natural = mBackImage->getContentSize();
        mBackImage->setPosition(Point(getSize().width * 0.5f, getSize().height * 0.5f));
        if (natural.width > 0.0f && natural.height > 0.0f) {
            // Each axis is scaled on its own: a 50 by 20 picture in a 200 by 100 panel gets scales
            // 4 and 5. The check above keeps an empty picture from causing a division by zero.
            mBackImage->setScale(getSize().width / natural.width, getSize().height / natural.height);
        }
    }
}

std::vector<Node*> Panel::getRenderers() const {
    return {mBackImage};
}

Widget* Panel::createCloneInstance() const {
    return Panel::create();
}

void Panel::copySpecialProperties(const Widget* model) {
    const auto* panel = static_cast<const Panel*>(model);
    if (!panel->mBackImageFile.empty()) setBackGroundImage(panel->mBackImageFile, panel->mBackImageType);
    // Colour and opacity are written directly so that the one setter call below updates the fill
    // with all three values.
    mBackColor = panel->mBackColor;
    mBackOpacity = panel->mBackOpacity;
    setBackGroundColorType(panel->mColorType);
}

}  // namespace eng::ui
