/*
 * Builds one still scene of renderer samples out of pictures computed pixel by pixel, so it loads
 * no image files. The helpers turn a shading function into a premultiplied texture, and the scene
 * builder hands these textures to sprites, a batch, a nine-slice panel, a render texture and a
 * particle system. Positions are worked out once from the window size, so the director must know
 * that size before the call. The render texture is drawn and the particles are advanced while the
 * scene is being built, before it is returned.
 */
#include "RenderShowcase.h"

#include <cmath>
#include <vector>

#include "engine/render/LabelTTF.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

namespace host {

using eng::BlendFunc;
using eng::Color3B;
using eng::Color4B;
using eng::Color4F;
using eng::Director;
using eng::LabelTTF;
using eng::LayerColor;
using eng::Node;
using eng::ParticleSystem;
using eng::Point;
using eng::Premultiplied;
using eng::Rect;
using eng::RenderTexture;
using eng::Scale9Sprite;
using eng::Scene;
using eng::Size;
using eng::Sprite;
using eng::SpriteBatchNode;
using eng::SpriteFrame;
using eng::TextAlignment;
using eng::Texture2D;

namespace {

// Side of the generated pictures, in pixels.
constexpr int kPictureSide = 64;

// A premultiplied picture whose pixel (x, y from the top) is `shade(x, y)` (straight alpha).
template <class Shade>
Texture2D* MakePicture(int width, int height, Shade shade) {
    std::vector<uint8_t> pixels;
    // The cast comes first so that the product is worked out in size_t; a picture of 64 by 64
    // takes 16384 bytes.
    pixels.reserve(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // `shade` gives straight alpha, and the colour is multiplied here once, so shading
            // functions must not do it themselves.
            Color4B c = Premultiplied(shade(x, y));
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    auto* texture = new Texture2D();
    texture->initWithData(pixels.data(), width, height, true);
    // Callers do not own the result and must not release it; whatever uses the texture for longer
    // has to retain it.
    texture->autorelease();
    return texture;
}

// A disc fading to transparent at its rim, in `color`.
Texture2D* MakeDisc(Color3B color) {
    return MakePicture(kPictureSide, kPictureSide, [color](int x, int y) {
        // Maps the pixel's centre to the range -1 to 1: column 0 gives about -0.98 and column 63
        // about 0.98, so the disc is symmetric in the picture.
        float dx = (x + 0.5f) / kPictureSide * 2.0f - 1.0f;
        float dy = (y + 0.5f) / kPictureSide * 2.0f - 1.0f;
        float inside = 1.0f - std::sqrt(dx * dx + dy * dy);
        // The factor 3 keeps the disc solid out to two thirds of its radius and fades it from
        // there: at radius 0.9, 0.1 * 3 * 255 gives about 76. In the corners `inside` is negative,
        // and the clamp is needed because casting a negative float to uint8_t is undefined.
        auto alpha = static_cast<uint8_t>(std::fmax(0.0f, std::fmin(1.0f, inside * 3.0f)) * 255.0f);
        return Color4B(color, alpha);
    });
}

// An arrow-marked picture: a colour gradient with a white arrow pointing up, so flips and turns show.
Texture2D* MakeArrow() {
    return MakePicture(kPictureSide, kPictureSide, [](int x, int y) {
        bool shaft = x >= 28 && x < 36 && y >= 20;
        // Rows count from the top, so the tip is the single pixel at x = 32 in row 4, and the head
        // widens to 39 pixels by row 23.
        bool head = y >= 4 && y < 24 && std::abs(x - 32) <= (y - 4);
        if (shaft || head) return Color4B(255, 255, 255, 255);
        // With x and y at most 63, the red stays at or below 252 and the blue at or above 3, so
        // neither wraps.
        return Color4B(static_cast<uint8_t>(x * 4), 80, static_cast<uint8_t>(255 - y * 4), 255);
    });
}

void AddCaptionBar(Node* parent, float x, float y, float width, Color4B color) {
    LayerColor* bar = LayerColor::create(color, width, 6.0f);
    bar->setPosition(Point(x, y));
    parent->addChild(bar);
}

}  // namespace

Scene* CreateRenderShowcaseScene() {
    Scene* scene = Scene::create();
    const Size& win = Director::instance().getWinSize();
    // The orders -10 and -5 keep the ground and the panel behind the samples, which are added with
    // the default order.
    scene->addChild(LayerColor::create(Color4B(30, 40, 60, 255)), -10);
    // Left third: a darker panel behind the blend samples, half transparent.
    LayerColor* panel = LayerColor::create(Color4B(200, 200, 220, 96), win.width / 3.0f, win.height);
    scene->addChild(panel, -5);

    // Blend functions over a striped ground: premultiplied, additive, erase, multiply-like, brighten.
    const BlendFunc blends[] = {BlendFunc::alphaPremultiplied(),
                                {GL_ONE, GL_ONE},
                                {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA},
                                {GL_DST_COLOR, GL_ZERO},
                                {GL_DST_ALPHA, GL_ONE}};
    Texture2D* disc = MakeDisc(Color3B(255, 160, 40));
    // The sprites share one disc, so only the blend function tells them apart. At scale 1.4 each
    // is about 90 units wide but they stand 62 apart, so neighbours overlap and also blend with
    // one another.
    for (int i = 0; i < 5; ++i) {
        Sprite* sprite = Sprite::createWithTexture(disc);
        sprite->setBlendFunc(blends[i]);
        sprite->setScale(1.4f);
        sprite->setPosition(Point(70.0f + i * 62.0f, win.height - 90.0f));
        scene->addChild(sprite);
    }

    // Flips and rotation of one picture.
    Texture2D* arrow = MakeArrow();
    const struct {
        bool flipX, flipY;
        float rotation;
    } turns[] = {{false, false, 0.0f}, {false, true, 0.0f}, {false, false, 90.0f}, {true, false, -30.0f}};
    // The count must match the rows of `turns`.
    for (int i = 0; i < 4; ++i) {
        Sprite* sprite = Sprite::createWithTexture(arrow);
        sprite->setFlipX(turns[i].flipX);
        sprite->setFlipY(turns[i].flipY);
        sprite->setRotation(turns[i].rotation);
        sprite->setPosition(Point(80.0f + i * 80.0f, win.height - 210.0f));
        scene->addChild(sprite);
    }

    // A batch of small tinted discs in a ring.
    Texture2D* white = MakeDisc(Color3B(255, 255, 255));
    // The room for 64 covers the 24 dots, which are made from the same texture as the batch
    // because a batch draws from a single one.
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(white, 64);
    batch->setPosition(Point(win.width * 0.5f, win.height * 0.62f));
    scene->addChild(batch);
    constexpr int kRing = 24;
    for (int i = 0; i < kRing; ++i) {
        // The dots are 15 degrees apart. Their positions are relative to the batch, so dot 6, at
        // 90 degrees, sits 120 units straight above its centre.
        float angle = 6.2831853f * i / kRing;
        Sprite* dot = Sprite::createWithTexture(white);
        dot->setScale(0.45f);
        dot->setPosition(Point(std::cos(angle) * 120.0f, std::sin(angle) * 120.0f));
        // Cosine and sine run from -1 to 1, so the channels stay within 0 to 254. Dot 0 gets red
        // 254 and green 127.
        dot->setColor(Color3B(static_cast<uint8_t>(127 + 127 * std::cos(angle)),
                              static_cast<uint8_t>(127 + 127 * std::sin(angle)), 200));
        batch->addChild(dot);
    }

    // A nine-slice panel stretched wide and low.
    Texture2D* frame = MakePicture(24, 24, [](int x, int y) {
        // The border is 4 pixels wide, leaving the 16 by 16 middle that the slice's inner
        // rectangle names below; the two must change together.
        bool border = x < 4 || y < 4 || x >= 20 || y >= 20;
        return border ? Color4B(250, 220, 120, 255) : Color4B(60, 90, 150, 220);
    });
    Scale9Sprite* nine = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(frame, Rect(0, 0, 24, 24)), Rect(4, 4, 16, 16));
    // The corners keep their 4 pixels while the middle stretches from 16 by 16 to 352 by 82.
    nine->setPreferredSize(Size(360, 90));
    nine->setPosition(Point(win.width * 0.5f, 90.0f));
    scene->addChild(nine);

    // A render texture: filled, then a stroke erased through it, shown by a sprite.
    RenderTexture* canvas = RenderTexture::create(200, 120);
    // When no render texture can be made, this sample is left out and the rest of the scene is
    // still built.
    if (canvas) {
        Texture2D* stroke = MakeDisc(Color3B(255, 255, 255));
        canvas->beginWithClear(0.2f, 0.8f, 0.4f, 1.0f);
        for (int i = 0; i < 12; ++i) {
            Sprite* brush = Sprite::createWithTexture(stroke);
            brush->setScale(0.5f);
            // The source adds nothing and the canvas keeps only one minus the brush's alpha, so
            // the solid part of the disc leaves a transparent hole with a soft rim.
            brush->setBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
            brush->setPosition(Point(20.0f + i * 15.0f, 30.0f + 60.0f * std::fabs(std::sin(i * 0.5f))));
            // The brush belongs to no scene, so it is drawn by hand, and this must happen between
            // beginWithClear and end to land on the canvas.
            brush->visit();
        }
        canvas->end();
        Sprite* shown = Sprite::createWithTexture(canvas->getTexture());
        // A picture rendered by GL has its bottom row first, while the generated pictures start at
        // the top, so this one would show upside down without the flip.
        shown->setFlipY(true);
        shown->setPosition(Point(win.width - 150.0f, win.height - 110.0f));
        scene->addChild(shown);
    }
    // As wide as the canvas, and added even when the canvas could not be made.
    AddCaptionBar(scene, win.width - 250.0f, win.height - 180.0f, 200.0f, Color4B(255, 255, 255, 200));

    // Labels in the system font, Japanese included.
    LabelTTF* title = LabelTTF::create("brivel renderer: gles2", "", 28.0f);
    title->setPosition(Point(win.width * 0.5f, win.height - 30.0f));
    scene->addChild(title);
    LabelTTF* notice = LabelTTF::create("お知らせ\nあと3ターン", "", 25.0f, Size(), TextAlignment::Center);
    notice->setColor(Color3B(255, 230, 120));
    // Places the text on the nine-slice panel, so it must come after the panel has its own
    // position.
    notice->setPosition(nine->getPosition());
    scene->addChild(notice);

    // A fountain of additive sparks, advanced a second so the picture shows them in flight.
    ParticleSystem* sparks = ParticleSystem::createWithTotalParticles(150);
    sparks->setTexture(MakeDisc(Color3B(255, 255, 255)));
    sparks->setBlendFunc(BlendFunc{GL_SRC_ALPHA, GL_ONE});
    sparks->setLife(1.6f, 0.4f);
    // At 90 sparks a second living 1.6 seconds on average, about 144 are alive at once, just under
    // the limit of 150.
    sparks->setEmissionRate(90.0f);
    sparks->setAngle(90.0f, 25.0f);
    sparks->setSpeed(260.0f, 40.0f);
    // The pull downward turns a spark launched straight up at speed 260 after about 0.87 seconds.
    sparks->setGravity(Point(0.0f, -300.0f));
    sparks->setStartSize(26.0f, 8.0f);
    sparks->setEndSize(6.0f);
    // The second colour is the spread around the first, so green varies by 0.2 around 0.7 while
    // red stays fixed.
    sparks->setStartColor(Color4F(1.0f, 0.7f, 0.2f, 1.0f), Color4F(0.0f, 0.2f, 0.2f, 0.0f));
    sparks->setEndColor(Color4F(1.0f, 0.1f, 0.4f, 0.0f));
    sparks->setPosition(Point(win.width - 150.0f, 120.0f));
    scene->addChild(sparks);
    constexpr int kWarmUpSteps = 60;
    // Runs after all the settings, since sparks take them at birth. Small steps spread the births
    // over the second; the shortest life is 1.2 seconds, so none has died yet.
    for (int i = 0; i < kWarmUpSteps; ++i) sparks->update(1.0f / 60.0f);
    return scene;
}

}  // namespace host
