// Picture widgets: loading state pictures, the press looks, the check box toggle, the slider's ball and
// the loading bar's shown part.
#include "engine/ui/UIControls.h"

#include <algorithm>

#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"

namespace eng::ui {

namespace {

constexpr int kPercentMax = 100;

// The offset decides the drawing order among one widget's own pictures: a higher one is drawn over
// a lower one.
Sprite* AddRenderer(Widget* owner, int offset) {
    Sprite* sprite = Sprite::create();
    owner->addRenderer(sprite, Widget::kRendererZOrder + offset);
    return sprite;
}

// Places `sprite` at the centre of `size`, stretched to it unless sizes follow the picture.
void FitRenderer(Sprite* sprite, const Size& size, bool stretch) {
    if (sprite == nullptr) return;
    sprite->setPosition(Point(size.width * 0.5f, size.height * 0.5f));
    const Size natural = sprite->getContentSize();
    // A sprite without a size would mean dividing by zero, so it stays at scale 1. Otherwise each
    // axis is stretched on its own: a 50x20 picture in a 100x60 widget gets scales 2 and 3.
    if (stretch && natural.width > 0.0f && natural.height > 0.0f) {
        sprite->setScale(size.width / natural.width, size.height / natural.height);
    } else {
        sprite->setScale(1.0f);
    }
}

bool Loaded(const Sprite* sprite) {
    return sprite != nullptr && sprite->getTexture() != nullptr;
}

// An empty path leaves the state without its own picture, which is no failure.
bool LoadStatePicture(Sprite* sprite, PictureSource& source, const std::string& path, TextureResType type) {
    // The source is stored before loading, so it holds the requested path even when the load
    // fails, and a clone repeats the same request.
    source = {path, type};
    if (path.empty()) {
        LoadSpritePicture(sprite, "", type);
        return true;
    }
    return LoadSpritePicture(sprite, path, type);
}

// A newly loaded picture takes the widget's colour, opacity and flips.
void MatchWidgetLook(Sprite* sprite, const Widget& widget) {
    sprite->setColor(widget.getColor());
    sprite->setOpacity(widget.getOpacity());
    sprite->setFlipX(widget.isFlipX());
    sprite->setFlipY(widget.isFlipY());
}

// The picture for the widget's press look; a look without its own picture shows the normal one.
Sprite* PressLookPicture(const Widget& widget, Sprite* normal, Sprite* pressed, Sprite* disabled) {
    // The disabled look is tested before the pressed one. A widget that is not bright but has no
    // disabled picture falls through and can still show its pressed picture.
    if (!widget.isBright() && Loaded(disabled)) return disabled;
    if (widget.isHighlighted() && Loaded(pressed)) return pressed;
    return normal;
}

}  // namespace

// --- ImageView ---

ImageView* ImageView::create() {
    return CreateInitialized<ImageView>();
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    // getContentNaturalSize and copySpecialProperties use the renderer without a null check, so it
    // must exist before either can run.
    mRenderer = AddRenderer(this, 0);
    ignoreContentAdaptWithSize(true);
    return true;
}

bool ImageView::loadTexture(const std::string& path, TextureResType type) {
    mSource = {path, type};
    const bool loaded = LoadSpritePicture(mRenderer, path, type);
    MatchWidgetLook(mRenderer, *this);
    // Runs after a failed load too, so the size is worked out again from whatever the sprite then
    // holds.
    adaptRendererSize();
    return loaded;
}

Size ImageView::getContentNaturalSize() const {
    return mRenderer->getContentSize();
}

void ImageView::onSizeChanged() {
    Widget::onSizeChanged();
    // While the widget follows its picture's size, the sprite keeps scale 1 and is only centred;
    // with a size of its own, the picture is stretched to fill it.
    FitRenderer(mRenderer, getSize(), !isIgnoreContentAdaptWithSize());
}

std::vector<Node*> ImageView::getRenderers() const {
    return {mRenderer};
}

Widget* ImageView::createCloneInstance() const {
    return ImageView::create();
}

// The model must be an ImageView, since the cast is unchecked. The picture is loaded first because
// loadTexture adapts the size; copySizing then applies the model's sizing on top.
void ImageView::copySpecialProperties(const Widget* model) {
    const auto* image = static_cast<const ImageView*>(model);
    loadTexture(image->mSource.path, image->mSource.type);
    mRenderer->setBlendFunc(image->mRenderer->getBlendFunc());
    copySizing(image);
    setColor(image->getColor());
    setOpacity(image->getOpacity());
}

// --- Button ---

Button* Button::create() {
    return CreateInitialized<Button>();
}

// The three state pictures share one place and differ only in visibility. The title gets the
// highest offset, so it is drawn over whichever of them is shown.
bool Button::init() {
    if (!Widget::init()) return false;
    mNormal = AddRenderer(this, 0);
    mPressed = AddRenderer(this, 1);
    mDisabled = AddRenderer(this, 2);
    mTitle = LabelTTF::create("", "", kDefaultTitleFontSize);
    addRenderer(mTitle, kRendererZOrder + 3);
    setTouchEnabled(true);
    ignoreContentAdaptWithSize(true);
    updatePressLook();
    return true;
}

// Shared path of the three state loaders. The look is chosen again after every load because show()
// falls back to the normal picture for a state without a texture: loading the pressed picture
// while the button is held must replace that fallback at once.
bool Button::loadState(Sprite* sprite, PictureSource& source, const std::string& path, TextureResType type) {
    const bool loaded = LoadStatePicture(sprite, source, path, type);
    MatchWidgetLook(sprite, *this);
    adaptRendererSize();
    updatePressLook();
    return loaded;
}

bool Button::loadTextureNormal(const std::string& path, TextureResType type) {
    return loadState(mNormal, mNormalSource, path, type);
}

bool Button::loadTexturePressed(const std::string& path, TextureResType type) {
    return loadState(mPressed, mPressedSource, path, type);
}

bool Button::loadTextureDisabled(const std::string& path, TextureResType type) {
    return loadState(mDisabled, mDisabledSource, path, type);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

Sprite* Button::getShownRenderer() const {
    // show() can leave the normal sprite visible without a texture, so visibility alone does not
    // prove that a picture is on screen. A button with only a title gives null.
    for (Sprite* sprite : {mNormal, mPressed, mDisabled}) {
        if (sprite->isVisible() && Loaded(sprite)) return sprite;
    }
    return nullptr;
}

void Button::show(Sprite* shown) {
    // A state without its own picture shows the normal one.
    if (!Loaded(shown)) shown = mNormal;
    // Exactly one of the three sprites is left visible, even if the normal one has no texture.
    for (Sprite* sprite : {mNormal, mPressed, mDisabled}) sprite->setVisible(sprite == shown);
}

void Button::onPressStateChangedToNormal() {
    show(mNormal);
}

void Button::onPressStateChangedToPressed() {
    show(mPressed);
}

void Button::onPressStateChangedToDisabled() {
    show(mDisabled);
}

// The normal picture alone sets the natural size, so a larger pressed or disabled picture does not
// resize the button. Without a normal picture, the button takes the size of its title.
Size Button::getContentNaturalSize() const {
    if (Loaded(mNormal)) return mNormal->getContentSize();
    return mTitle->getContentSize();
}

void Button::onSizeChanged() {
    Widget::onSizeChanged();
    for (Sprite* sprite : {mNormal, mPressed, mDisabled})
        FitRenderer(sprite, getSize(), !isIgnoreContentAdaptWithSize());
    mTitle->setPosition(Point(getSize().width * 0.5f, getSize().height * 0.5f));
}

void Button::setTitleText(const std::string& text) {
    mTitle->setString(text);
    // The text affects the button's size only when there is no normal picture, as in
    // getContentNaturalSize.
    if (!Loaded(mNormal)) adaptRendererSize();
}

const std::string& Button::getTitleText() const {
    return mTitle->getString();
}

void Button::setTitleFontSize(float size) {
    mTitle->setFontSize(size);
}

float Button::getTitleFontSize() const {
    return mTitle->getFontSize();
}

void Button::setTitleFontName(const std::string& name) {
    mTitle->setFontName(name);
}

const std::string& Button::getTitleFontName() const {
    return mTitle->getFontName();
}

void Button::setTitleColor(const Color3B& color) {
    // Kept beside the label so that getTitleColor and clones can read the title's colour, which is
    // separate from the widget's own.
    mTitleColor = color;
    mTitle->setColor(color);
}

std::vector<Node*> Button::getRenderers() const {
    // The title is not listed, so code that works through this list does not touch it.
    return {mNormal, mPressed, mDisabled};
}

Widget* Button::createCloneInstance() const {
    return Button::create();
}

// The model must be a Button. Font name and size are set before the text, so when setTitleText
// measures a button without a normal picture, the label already has its final font. copySizing
// follows the loads and the text, which adapt the size themselves.
void Button::copySpecialProperties(const Widget* model) {
    const auto* button = static_cast<const Button*>(model);
    loadTextureNormal(button->mNormalSource.path, button->mNormalSource.type);
    loadTexturePressed(button->mPressedSource.path, button->mPressedSource.type);
    loadTextureDisabled(button->mDisabledSource.path, button->mDisabledSource.type);
    setTitleFontName(button->getTitleFontName());
    setTitleFontSize(button->getTitleFontSize());
    setTitleColor(button->mTitleColor);
    setTitleText(button->getTitleText());
    copySizing(button);
    setColor(button->getColor());
    setOpacity(button->getOpacity());
}

// --- PictureSetWidget ---

bool PictureSetWidget::init() {
    if (!Widget::init()) return false;
    // The index serves both as the Picture value and as the drawing offset, so reordering a
    // Picture enum also changes what covers what. In the slider, the balls (2 to 4) lie over the
    // progress bar (1) and the bar (0).
    for (size_t i = 0; i < mSprites.size(); ++i) mSprites[i] = AddRenderer(this, static_cast<int>(i));
    setTouchEnabled(true);
    ignoreContentAdaptWithSize(true);
    updateLook();
    return true;
}

// `which` is not range-checked and must be one of the concrete kind's Picture values.
bool PictureSetWidget::loadPicture(int which, const std::string& path, TextureResType type) {
    const bool loaded = LoadStatePicture(mSprites[which], mSources[which], path, type);
    adaptRendererSize();
    updateLook();
    return loaded;
}

std::vector<Node*> PictureSetWidget::getRenderers() const {
    return std::vector<Node*>(mSprites.begin(), mSprites.end());
}

void PictureSetWidget::copyPictures(const PictureSetWidget* model) {
    // Goes through loadPicture instead of sharing sprites, so each widget owns its renderers.
    // Empty paths are copied as well and clear the matching picture.
    for (size_t i = 0; i < mSprites.size() && i < model->mSources.size(); ++i) {
        loadPicture(static_cast<int>(i), model->mSources[i].path, model->mSources[i].type);
    }
}

// --- CheckBox ---

CheckBox* CheckBox::create() {
    return CreateInitialized<CheckBox>();
}

void CheckBox::setSelectedState(bool selected) {
    mSelected = selected;
    updateLook();
}

// Box and cross are chosen separately. The box follows the press look, while the cross shows only
// when selected and changes only for the disabled look. A selected box held down thus shows
// kBoxSelected, if loaded, together with kCross.
void CheckBox::updateLook() {
    Sprite* box = PressLookPicture(*this, mSprites[kBox], mSprites[kBoxSelected], mSprites[kBoxDisabled]);
    Sprite* cross =
        !isBright() && Loaded(mSprites[kCrossDisabled]) ? mSprites[kCrossDisabled] : mSprites[kCross];
    for (Sprite* sprite : mSprites) sprite->setVisible(sprite == box || (mSelected && sprite == cross));
}

void CheckBox::onTouchEnded(const Point& world) {
    // The press state and the hit are read before the base class handles the end of the touch,
    // which may change them.
    const bool wasPressed = isPressed();
    const bool inside = hitTest(world) && isReachableAt(world);
    // The base handler or the listener may drop the last reference to this box, and members are
    // still read after both.
    retain();
    Widget::onTouchEnded(world);
    // Toggles only when the press was still on, the finger lifted over a reachable part of the box
    // and the touch was no long tap. The state changes before the listener is called, so the
    // listener reads the new value.
    if (wasPressed && inside && !isLongTapped()) {
        setSelectedState(!mSelected);
        if (mListener) {
            (mListener.target->*mListener.selector)(
                this, mSelected ? CheckBoxEventType::Selected : CheckBoxEventType::Unselected);
        }
    }
    release();
}

Size CheckBox::getContentNaturalSize() const {
    return mSprites[kBox]->getContentSize();
}

void CheckBox::onSizeChanged() {
    Widget::onSizeChanged();
    for (Sprite* sprite : mSprites) FitRenderer(sprite, getSize(), !isIgnoreContentAdaptWithSize());
}

Widget* CheckBox::createCloneInstance() const {
    return CheckBox::create();
}

void CheckBox::copySpecialProperties(const Widget* model) {
    const auto* box = static_cast<const CheckBox*>(model);
    copyPictures(box);
    mListener = box->mListener;
    // Goes through the setter to refresh the look; unlike a tap, this does not call the listener
    // copied just above.
    setSelectedState(box->mSelected);
    setColor(box->getColor());
    setOpacity(box->getOpacity());
}

// --- Slider ---

Slider* Slider::create() {
    return CreateInitialized<Slider>();
}

void Slider::setPercent(int percent) {
    mPercent = std::clamp(percent, 0, kPercentMax);
    updateLook();
}

Point Slider::getBallPosition() const {
    // The width is multiplied as a float before the division, so nothing is lost to whole-number
    // division: a 200 wide slider at 25 percent puts the ball at x = 50.
    return Point(getSize().width * static_cast<float>(mPercent) / kPercentMax, getSize().height * 0.5f);
}

void Slider::updateLook() {
    const Point ball = getBallPosition();
    Sprite* shown =
        PressLookPicture(*this, mSprites[kBallNormal], mSprites[kBallPressed], mSprites[kBallDisabled]);
    // Relies on the three ball values being consecutive in Picture. Hidden balls are moved as
    // well, so a change of look never shows one at an old place.
    for (int i = kBallNormal; i <= kBallDisabled; ++i) {
        mSprites[i]->setVisible(mSprites[i] == shown);
        mSprites[i]->setPosition(ball);
    }
    Sprite* progress = mSprites[kProgressBar];
    // Grows from its left end.
    progress->setAnchorPoint(Point(0.0f, 0.5f));
    progress->setPosition(Point(0.0f, getSize().height * 0.5f));
    const Size natural = progress->getContentSize();
    // Stretches the progress picture so that its right end meets the ball's centre. With the ball
    // at x = 50, a picture 100 wide gets scale 0.5; at 0 percent its width is zero. Without a
    // picture there is no width to divide by.
    if (natural.width > 0.0f) progress->setScaleX(ball.x / natural.width);
}

void Slider::slideTo(const Point& world) {
    const float width = getSize().width;
    // A slider without width has no position to turn into a percent, so the touch is ignored.
    if (width <= 0.0f) return;
    const Point local = convertToNodeSpace(world);
    // The fraction is cut off, not rounded: x = 199 on a 200 wide slider is 99.5 and gives 99, so
    // 100 needs the finger at or past the right end. A finger beyond either end is clamped.
    const int percent = std::clamp(static_cast<int>(local.x / width * kPercentMax), 0, kPercentMax);
    // Small moves within the same percent stop here, so the listener hears only real changes.
    if (percent == mPercent) return;
    setPercent(percent);
    if (mListener) (mListener.target->*mListener.selector)(this, SliderEventType::PercentChanged);
}

// A press anywhere on the slider moves the ball there at once, without waiting for a drag. The
// base class runs first because it decides whether the touch counts as a press. The extra
// reference covers handlers that let go of the slider.
bool Slider::onTouchBegan(const Point& world) {
    retain();
    const bool taken = Widget::onTouchBegan(world);
    if (isPressed()) slideTo(world);
    release();
    return taken;
}

void Slider::onTouchMoved(const Point& world) {
    retain();
    Widget::onTouchMoved(world);
    if (isPressed()) slideTo(world);
    release();
}

Size Slider::getContentNaturalSize() const {
    // Only the bar picture counts toward the natural size; the balls may stick out of the widget.
    return mSprites[kBar]->getContentSize();
}

void Slider::onSizeChanged() {
    Widget::onSizeChanged();
    FitRenderer(mSprites[kBar], getSize(), !isIgnoreContentAdaptWithSize());
    // The ball and the progress bar are placed from the widget's size, so they must be laid out
    // again. Only the bar itself goes through FitRenderer.
    updateLook();
}

Widget* Slider::createCloneInstance() const {
    return Slider::create();
}

void Slider::copySpecialProperties(const Widget* model) {
    const auto* slider = static_cast<const Slider*>(model);
    copyPictures(slider);
    copySizing(slider);
    mListener = slider->mListener;
    // Set after the pictures and the size. setPercent does not call the listener copied just
    // above.
    setPercent(slider->mPercent);
}

// --- LoadingBar ---

LoadingBar* LoadingBar::create() {
    return CreateInitialized<LoadingBar>();
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    mRenderer = AddRenderer(this, 0);
    ignoreContentAdaptWithSize(true);
    return true;
}

bool LoadingBar::loadTexture(const std::string& path, TextureResType type) {
    mSource = {path, type};
    const bool loaded = LoadSpritePicture(mRenderer, path, type);
    // The whole picture's rectangle must be read here, before updateBar cuts the sprite down.
    // Every later cut starts from this copy, so the bar can grow again after shrinking.
    mFullRect = mRenderer->getTextureRect();
    mFullRotated = mRenderer->isTextureRectRotated();
    mRenderer->setColor(getColor());
    mRenderer->setOpacity(getOpacity());
    adaptRendererSize();
    updateBar();
    return loaded;
}

void LoadingBar::setPercent(int percent) {
    mPercent = std::clamp(percent, 0, kPercentMax);
    updateBar();
}

void LoadingBar::setDirection(LoadingBarDirection direction) {
    mDirection = direction;
    updateBar();
}

void LoadingBar::updateBar() {
    // Without a picture there is nothing to cut. Percent and direction are already stored by then,
    // and loadTexture applies them through its own updateBar call.
    if (mRenderer->getTexture() == nullptr) return;
    // The shown part is cut from the picture itself, so the bar keeps its look at any percent. The
    // rectangle has the picture's upright size; a frame stored turned clockwise in its atlas runs from
    // its left edge downward in the texture, so a cut from the right moves the origin down, not across.
    const float shown = mFullRect.size.width * static_cast<float>(mPercent) / kPercentMax;
    Rect cut = mFullRect;
    cut.size.width = shown;
    if (mDirection == LoadingBarDirection::Right) {
        // With a 200 wide picture at 25 percent, 50 is shown and 150 skipped, so the cut starts
        // 150 further along and keeps the picture's right end.
        const float skipped = mFullRect.size.width - shown;
        if (mFullRotated) {
            cut.origin.y += skipped;
        } else {
            cut.origin.x += skipped;
        }
    }
    mRenderer->setTextureRect(cut, mFullRotated, cut.size);
    // The sprite is anchored at the side the bar starts from and placed on the same side of the
    // widget, so that end stays put while the other moves.
    const float left = mDirection == LoadingBarDirection::Left ? 0.0f : 1.0f;
    mRenderer->setAnchorPoint(Point(left, 0.5f));
    const Size natural = mFullRect.size;
    // The scale comes from the whole picture, not the cut, so the percent does not distort it. A
    // 200 wide picture in a 400 wide bar has scale 2, and its 50 wide cut at 25 percent covers
    // 100.
    const float sx = natural.width > 0.0f ? getSize().width / natural.width : 1.0f;
    const float sy = natural.height > 0.0f ? getSize().height / natural.height : 1.0f;
    mRenderer->setScale(sx, sy);
    mRenderer->setPosition(Point(getSize().width * left, getSize().height * 0.5f));
}

Size LoadingBar::getContentNaturalSize() const {
    // Gives the whole picture's size; the cut sprite's size would make the widget shrink along
    // with the percent.
    return mFullRect.size;
}

void LoadingBar::onSizeChanged() {
    Widget::onSizeChanged();
    updateBar();
}

std::vector<Node*> LoadingBar::getRenderers() const {
    return {mRenderer};
}

Widget* LoadingBar::createCloneInstance() const {
    return LoadingBar::create();
}

void LoadingBar::copySpecialProperties(const Widget* model) {
    const auto* bar = static_cast<const LoadingBar*>(model);
    loadTexture(bar->mSource.path, bar->mSource.type);
    copySizing(bar);
    // Assigned directly because setPercent on the next line redraws the bar with both values.
    mDirection = bar->mDirection;
    setPercent(bar->mPercent);
}

}  // namespace eng::ui
