/*
 * Loads, simulates and draws particle emitters. A plist is parsed into settings by
 * initWithDictionary(), which also derives the emission rate and fetches the texture; update()
 * then gives birth to particles through addParticle(), ages and moves them, and may remove the
 * finished system from its parent. draw() turns the survivors into quads for a single batch. Each
 * particle gets its random values and per-second deltas at birth, so later changes to colours,
 * sizes or life affect only new particles. Birth and drawing share currentReference(), and the two
 * must measure from the same point.
 */
#include "engine/render/ParticleSystem.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/ResourceName.h"
#include "engine/render/Plist.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/RenderState.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
// More particles than this in one system are refused (a bad file must not ask for gigabytes).
constexpr unsigned kMaxParticles = 10000;
// Embedded pictures larger than this after inflating are refused.
constexpr size_t kMaxEmbeddedBytes = 16u << 20;

// Inflates gzip or zlib data; plain bytes are returned as they are.
bool Inflate(const std::vector<uint8_t>& in, std::vector<uint8_t>* out) {
    // The first bytes decide: 1f 8b opens a gzip stream, 78 a zlib stream with the usual 32K
    // window. A PNG starts with 89, so an uncompressed picture takes the pass-through path.
    bool compressed = in.size() > 2 && ((in[0] == 0x1f && in[1] == 0x8b) || (in[0] == 0x78));
    if (!compressed) {
        *out = in;
        return true;
    }
    // Zero initialisation leaves the allocator hooks null, which makes zlib use its default
    // allocator; inflateInit2 reads them.
    z_stream stream{};
    // 32 + 15: accept both the gzip and the zlib header.
    if (inflateInit2(&stream, 32 + 15) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    out->clear();
    uint8_t chunk[16384];
    int status = Z_OK;
    // Each round inflates at most 16384 bytes and appends what was really written, the chunk size
    // less avail_out. Truncated input ends the loop with an error status instead of spinning,
    // since zlib reports Z_BUF_ERROR when it can make no progress.
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof(chunk);
        status = inflate(&stream, Z_NO_FLUSH);
        out->insert(out->end(), chunk, chunk + (sizeof(chunk) - stream.avail_out));
        // Z_MEM_ERROR is borrowed as a stop marker for oversized output: it ends the loop and
        // fails the final test, even if the stream finished in this very round. The check follows
        // the append, so the buffer exceeds the limit by one chunk at most.
        if (out->size() > kMaxEmbeddedBytes) status = Z_MEM_ERROR;
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END;
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

// The shifts step the state through non-zero values only, and a zero state would stay zero for
// good, which is why setSeed() replaces a zero seed. The state is divided by 2^32 - 1 to reach
// 0..1, then stretched: a state near the middle gives about 0, the largest gives 1.
float ParticleRandom::minusOneToOne() {
    mState ^= mState << 13;
    mState ^= mState >> 17;
    mState ^= mState << 5;
    return static_cast<float>(mState) / 4294967295.0f * 2.0f - 1.0f;
}

ParticleSystem::~ParticleSystem() {
    if (mTexture) mTexture->release();
}

ParticleSystem* ParticleSystem::create(const std::string& plist) {
    auto* system = new ParticleSystem();
    // A failed load may have set some fields already, so the half-filled object is dropped and a
    // new one made. With room for 0 particles and mActive false, isFinished() holds from the
    // start, and auto-removal can take it out at its first update.
    if (!system->initWithFile(plist)) {
        // An unreadable file still gives a system, inactive and empty.
        system->release();
        system = new ParticleSystem();
        system->initWithTotalParticles(0);
        system->mActive = false;
    }
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned totalParticles) {
    auto* system = new ParticleSystem();
    system->initWithTotalParticles(totalParticles);
    system->autorelease();
    return system;
}

// Settings such as life, colours and emission rate are left alone; with the default rate of 0,
// update() emits nothing until a rate is set.
bool ParticleSystem::initWithTotalParticles(unsigned totalParticles) {
    if (!Node::init()) return false;
    setTotalParticles(totalParticles);
    mActive = true;
    mElapsed = 0.0f;
    mEmitCounter = 0.0f;
    setAnchorPoint(Point(0.5f, 0.5f));
    scheduleUpdate();
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plist) {
    PlistValue root;
    if (!PlistValue::load(plist, &root)) return false;
    if (!root.isDict()) {
        LogError("ParticleSystem: '%s' is not a dictionary", plist.c_str());
        return false;
    }
    size_t slash = plist.rfind('/');
    // The slash is kept so that a file name can be appended directly: "fx/fire.plist" gives "fx/",
    // and a path without a slash gives "".
    return initWithDictionary(root, slash == std::string::npos ? std::string() : plist.substr(0, slash + 1));
}

bool ParticleSystem::initWithDictionary(const PlistValue& d, const std::string& directory) {
    int maxParticles = d.getInt("maxParticles");
    // The sign is tested before the cast, because a negative count would turn into a huge unsigned
    // value. Refusing here reports a bad file, whereas setTotalParticles() would silently clamp
    // it.
    if (maxParticles <= 0 || static_cast<unsigned>(maxParticles) > kMaxParticles) {
        LogError("ParticleSystem: maxParticles %d outside 1..%u", maxParticles, kMaxParticles);
        return false;
    }
    if (!initWithTotalParticles(static_cast<unsigned>(maxParticles))) return false;
    mDuration = d.getFloat("duration", kDurationInfinity);
    mBlendFunc = {static_cast<GLenum>(d.getInt("blendFuncSource", GL_ONE)),
                  static_cast<GLenum>(d.getInt("blendFuncDestination", GL_ONE_MINUS_SRC_ALPHA))};
    mStartColor = Color4F(d.getFloat("startColorRed"), d.getFloat("startColorGreen"),
                          d.getFloat("startColorBlue"), d.getFloat("startColorAlpha"));
    mStartColorVariance =
        Color4F(d.getFloat("startColorVarianceRed"), d.getFloat("startColorVarianceGreen"),
                d.getFloat("startColorVarianceBlue"), d.getFloat("startColorVarianceAlpha"));
    mEndColor = Color4F(d.getFloat("finishColorRed"), d.getFloat("finishColorGreen"),
                        d.getFloat("finishColorBlue"), d.getFloat("finishColorAlpha"));
    mEndColorVariance =
        Color4F(d.getFloat("finishColorVarianceRed"), d.getFloat("finishColorVarianceGreen"),
                d.getFloat("finishColorVarianceBlue"), d.getFloat("finishColorVarianceAlpha"));
    mStartSize = d.getFloat("startParticleSize");
    mStartSizeVariance = d.getFloat("startParticleSizeVariance");
    mEndSize = d.getFloat("finishParticleSize");
    mEndSizeVariance = d.getFloat("finishParticleSizeVariance");
    mSourcePosition = Point(d.getFloat("sourcePositionx"), d.getFloat("sourcePositiony"));
    mPositionVariance = Point(d.getFloat("sourcePositionVariancex"), d.getFloat("sourcePositionVariancey"));
    mStartSpin = d.getFloat("rotationStart");
    mStartSpinVariance = d.getFloat("rotationStartVariance");
    mEndSpin = d.getFloat("rotationEnd");
    mEndSpinVariance = d.getFloat("rotationEndVariance");
    mAngle = d.getFloat("angle");
    mAngleVariance = d.getFloat("angleVariance");
    mLife = d.getFloat("particleLifespan");
    mLifeVariance = d.getFloat("particleLifespanVariance");
    int mode = d.getInt("emitterType", 0);
    if (mode != 0 && mode != 1) {
        LogError("ParticleSystem: unknown emitterType %d", mode);
        return false;
    }
    mEmitterMode = static_cast<EmitterMode>(mode);
    if (mEmitterMode == EmitterMode::Gravity) {
        mGravity = Point(d.getFloat("gravityx"), d.getFloat("gravityy"));
        mSpeed = d.getFloat("speed");
        mSpeedVariance = d.getFloat("speedVariance");
        mRadialAccel = d.getFloat("radialAcceleration");
        mRadialAccelVariance = d.getFloat("radialAccelVariance");
        mTangentialAccel = d.getFloat("tangentialAcceleration");
        mTangentialAccelVariance = d.getFloat("tangentialAccelVariance");
    } else {
        // The larger radius is read as the start and the smaller as the end, so with usual values
        // particles are drawn inwards over their life.
        mStartRadius = d.getFloat("maxRadius");
        mStartRadiusVariance = d.getFloat("maxRadiusVariance");
        mEndRadius = d.getFloat("minRadius");
        mEndRadiusVariance = d.getFloat("minRadiusVariance");
        mRotatePerSecond = d.getFloat("rotatePerSecond");
        mRotatePerSecondVariance = d.getFloat("rotatePerSecondVariance");
    }
    // This rate keeps the system about full: 100 particles living 2 seconds give 50 per second.
    // The test avoids dividing by a zero life, and a rate of 0 switches emission off in update().
    mEmissionRate = mLife > 0.0f ? static_cast<float>(mTotalParticles) / mLife : 0.0f;
    if (const PlistValue* type = d.find("positionType")) {
        int value = type->asInt();
        // A value outside 0..2 is ignored and the position type stays as it was, unlike an unknown
        // emitterType, which fails the load.
        if (value >= 0 && value <= 2) mPositionType = static_cast<PositionType>(value);
    }
    return readTexture(d, directory);
}

// Picture problems are not load failures: every path returns true, and the system keeps whatever
// texture it had, none for a new one.
bool ParticleSystem::readTexture(const PlistValue& d, const std::string& directory) {
    std::string name = d.getString("textureFileName");
    if (name.empty()) return true;  // draws untextured quads
    // A refused name draws as a missing picture does.
    if (!IsSafeResourceName(name, "ParticleSystem texture")) return true;
    const std::string path = directory + name;
    TextureCache& cache = TextureCache::instance();
    // The cache is asked first, under directory plus name, so an embedded picture is decoded once
    // and shared by later systems that use the same path.
    if (Texture2D* cached = cache.textureForKey(path)) {
        setTexture(cached);
        return true;
    }
    const PlistValue* embedded = d.find("textureImageData");
    if (!embedded) {
        if (Texture2D* texture = cache.addImage(path)) setTexture(texture);
        return true;
    }
    std::vector<uint8_t> base64;
    std::vector<uint8_t> png;
    // Base64 is undone before inflating, and Inflate() hands back data that was not compressed, so
    // both forms of textureImageData pass through this one line.
    if (!DecodeBase64(embedded->asString(), &base64) || !Inflate(base64, &png)) {
        LogError("ParticleSystem: embedded picture of '%s' does not decode", name.c_str());
        return true;
    }
    // The cache keeps the picture's bytes, so that it is decoded again after a context loss.
    if (Texture2D* texture = cache.addImageData(png, path)) setTexture(texture);
    return true;
}

void ParticleSystem::setTotalParticles(unsigned count) {
    mTotalParticles = std::min(count, kMaxParticles);
    // Lowering the limit drops the particles at the end of the vector at once. The reserve below
    // lets addParticle() fill up to the limit without reallocating.
    if (mParticles.size() > mTotalParticles) mParticles.resize(mTotalParticles);
    mParticles.reserve(mTotalParticles);
}

void ParticleSystem::setStartColor(const Color4F& color, const Color4F& variance) {
    mStartColor = color;
    mStartColorVariance = variance;
}

void ParticleSystem::setEndColor(const Color4F& color, const Color4F& variance) {
    mEndColor = color;
    mEndColorVariance = variance;
}

void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == mTexture) return;
    // The new texture is retained before the old one is released, so that releasing the old one
    // cannot take the new one with it. Null is accepted and leaves the system untextured.
    if (texture) texture->retain();
    if (mTexture) mTexture->release();
    mTexture = texture;
}

// Also called by update() when the duration runs out. Clearing the emit counter discards the
// fraction of a particle still owed.
void ParticleSystem::stopSystem() {
    mActive = false;
    mElapsed = mDuration;
    mEmitCounter = 0.0f;
}

// The random generator is not reseeded, so a second run continues its sequence; call
// setRandomSeed() as well to repeat a run exactly.
void ParticleSystem::resetSystem() {
    mActive = true;
    mElapsed = 0.0f;
    mEmitCounter = 0.0f;
    mParticles.clear();
}

// Free uses the node's origin in world space, Relative its position in the parent, and Grouped the
// zero point. addParticle() stores this value at birth and draw() compares it with the current one
// to see how far the system has moved since.
Point ParticleSystem::currentReference() const {
    switch (mPositionType) {
        case PositionType::Free:
            return convertToWorldSpace(Point());
        case PositionType::Relative:
            return getPosition();
        case PositionType::Grouped:
            break;
    }
    return Point();
}

// All draws come from one generator state, so adding, removing or reordering a draw changes every
// later particle for a given seed.
void ParticleSystem::addParticle() {
    ParticleRandom& r = mRandom;
    Particle p;
    p.timeToLive = std::max(0.0f, mLife + mLifeVariance * r.minusOneToOne());
    p.position = Point(mSourcePosition.x + mPositionVariance.x * r.minusOneToOne(),
                       mSourcePosition.y + mPositionVariance.y * r.minusOneToOne());
    auto channel = [&](float base, float variance) { return Clamp01(base + variance * r.minusOneToOne()); };
    Color4F start(
        channel(mStartColor.r, mStartColorVariance.r), channel(mStartColor.g, mStartColorVariance.g),
        channel(mStartColor.b, mStartColorVariance.b), channel(mStartColor.a, mStartColorVariance.a));
    Color4F end(channel(mEndColor.r, mEndColorVariance.r), channel(mEndColor.g, mEndColorVariance.g),
                channel(mEndColor.b, mEndColorVariance.b), channel(mEndColor.a, mEndColorVariance.a));
    p.color = start;
    // Deltas are per second, spread over this particle's own life: size 10 growing to 30 over 2
    // seconds gives a deltaSize of 10. A particle with no life divides by 1 instead of 0; it dies
    // in the ageing loop of the update that emitted it.
    float life = p.timeToLive > 0.0f ? p.timeToLive : 1.0f;
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                           (end.a - start.a) / life);
    p.size = std::max(0.0f, mStartSize + mStartSizeVariance * r.minusOneToOne());
    // The sentinel is compared exactly and checked before any variance is applied; otherwise it
    // would be taken as a negative size and clamped to 0, and the particle would shrink away.
    if (mEndSize == kStartSizeEqualToEndSize) {
        p.deltaSize = 0.0f;
    } else {
        float endSize = std::max(0.0f, mEndSize + mEndSizeVariance * r.minusOneToOne());
        p.deltaSize = (endSize - p.size) / life;
    }
    float startSpin = mStartSpin + mStartSpinVariance * r.minusOneToOne();
    float endSpin = mEndSpin + mEndSpinVariance * r.minusOneToOne();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;
    p.startPosition = currentReference();
    // The angle goes to radians here for cos and sin, while the spin above stays in degrees until
    // draw().
    float angle = (mAngle + mAngleVariance * r.minusOneToOne()) * kDegreesToRadians;
    if (mEmitterMode == EmitterMode::Gravity) {
        float speed = mSpeed + mSpeedVariance * r.minusOneToOne();
        p.direction = Point(std::cos(angle) * speed, std::sin(angle) * speed);
        p.radialAccel = mRadialAccel + mRadialAccelVariance * r.minusOneToOne();
        p.tangentialAccel = mTangentialAccel + mTangentialAccelVariance * r.minusOneToOne();
    } else {
        float startRadius = mStartRadius + mStartRadiusVariance * r.minusOneToOne();
        float endRadius = mEndRadius + mEndRadiusVariance * r.minusOneToOne();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = angle;
        // Holds radians per second in spite of the field's name, so update() can add it to the
        // angle, which is in radians too. A setting of 90 is stored as about 1.57.
        p.degreesPerSecond =
            (mRotatePerSecond + mRotatePerSecondVariance * r.minusOneToOne()) * kDegreesToRadians;
    }
    mParticles.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (mActive && mEmissionRate > 0.0f) {
        float interval = 1.0f / mEmissionRate;
        // Time is not saved up while the system is full, so a freed slot does not set off a burst
        // of overdue particles.
        if (mParticles.size() < mTotalParticles) mEmitCounter += dt;
        // The remainder carries over to the next frame. At 50 per second the interval is 0.02, so
        // a dt of 0.05 from an empty counter emits two particles and keeps 0.01. The size test
        // also stops a long frame from exceeding the limit.
        while (mParticles.size() < mTotalParticles && mEmitCounter > interval) {
            addParticle();
            mEmitCounter -= interval;
        }
        mElapsed += dt;
        // Stopping only ends emission; the loop below still ages the living particles, including
        // those born in this call.
        if (mDuration != kDurationInfinity && mElapsed > mDuration) stopSystem();
    }
    for (size_t i = 0; i < mParticles.size();) {
        Particle& p = mParticles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // The last particle fills the gap, which makes removal cheap but changes the order.
            // The index stays put because the moved particle has not been aged yet.
            mParticles[i] = mParticles.back();
            mParticles.pop_back();
            continue;
        }
        if (mEmitterMode == EmitterMode::Gravity) {
            // A particle exactly at the origin has no outward direction, so it gets a zero vector
            // rather than normalising a zero length. The tangent is the radial vector turned a
            // quarter counter-clockwise: (1, 0) becomes (0, 1).
            Point radial = p.position == Point() ? Point() : p.position.normalized();
            Point tangential(-radial.y, radial.x);
            Point acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + mGravity;
            // Velocity changes before position, so this frame's acceleration already counts in
            // this frame's move.
            p.direction += acceleration * dt;
            p.position += p.direction * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The position is computed afresh from angle and radius, so the source position and
            // its variance chosen at birth have no effect in this mode. Angle 0 with radius 10
            // lies at (-10, 0).
            p.position = Point(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color = Color4F(Clamp01(p.color.r + p.deltaColor.r * dt), Clamp01(p.color.g + p.deltaColor.g * dt),
                          Clamp01(p.color.b + p.deltaColor.b * dt), Clamp01(p.color.a + p.deltaColor.a * dt));
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    // Tested after the ageing loop, so removal happens in the same update in which the last
    // particle dies. A system without a parent is left alone.
    if (mAutoRemoveOnFinish && isFinished() && getParent()) {
        // Kept alive to the end of the frame: this update is still on the stack.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw() {
    if (mParticles.empty()) return;
    // The quad buffer is a member so that its memory is reused from frame to frame.
    mQuads.resize(mParticles.size());
    Point reference = currentReference();
    // An untextured system counts as premultiplied, so its colours are multiplied by alpha below.
    bool premultiplied = !mTexture || mTexture->hasPremultipliedAlpha();
    // A world (free) or parent (relative) birth point, brought back into the system's own space.
    AffineTransform toLocal = AffineTransform::identity();
    if (mPositionType == PositionType::Free) toLocal = worldToNodeTransform();
    if (mPositionType == PositionType::Relative) toLocal = parentToNodeTransform();
    Point localReference = toLocal.apply(reference);
    for (size_t i = 0; i < mParticles.size(); ++i) {
        const Particle& p = mParticles[i];
        Point at = p.position;
        // Undoes the system's movement since birth. If a free particle was born with the system at
        // world x 100 and the unrotated, unscaled system is now at 130, the shift is -30 and the
        // particle stays where it was on screen. Grouped particles skip this and move along with
        // the system.
        if (mPositionType != PositionType::Grouped) at += toLocal.apply(p.startPosition) - localReference;
        float half = p.size / 2.0f;
        Quad& quad = mQuads[i];
        Point corners[4] = {{-half, half}, {-half, -half}, {half, half}, {half, -half}};
        // The sign is flipped so that positive rotation turns clockwise with y pointing up, which
        // the corner layout assumes.
        float radians = -p.rotation * kDegreesToRadians;
        float c = std::cos(radians);
        float s = std::sin(radians);
        // Corners, vertex pointers and texture coordinates share one order: top left, bottom left,
        // top right, bottom right. Change all three together. V runs downwards, so the top corners
        // have v 0.
        QuadVertex* vertices[4] = {&quad.tl, &quad.bl, &quad.tr, &quad.br};
        const Tex2F uv[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        float alpha = p.color.a;
        // Premultiplied textures need colour already scaled by alpha: full red at alpha 0.5
        // becomes 127, with alpha 127 as well. For other textures the colour stays at 255 and only
        // alpha carries the fade.
        float scale = premultiplied ? alpha : 1.0f;
        Color4B color(static_cast<uint8_t>(p.color.r * scale * 255.0f),
                      static_cast<uint8_t>(p.color.g * scale * 255.0f),
                      static_cast<uint8_t>(p.color.b * scale * 255.0f), static_cast<uint8_t>(alpha * 255.0f));
        for (int k = 0; k < 4; ++k) {
            Point corner = corners[k];
            vertices[k]->vertices = {at.x + corner.x * c - corner.y * s, at.y + corner.x * s + corner.y * c,
                                     0.0f};
            vertices[k]->texCoords = uv[k];
            vertices[k]->colors = color;
        }
    }
    QuadDrawer::drawQuads(mQuads.data(), mQuads.size(), mTexture, mBlendFunc, nullptr,
                          RenderState::instance().getModelViewProjection());
}

}  // namespace eng
