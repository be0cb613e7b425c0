// Particle systems from the engine's particle plist files (emitter settings as the files hold them:
// gravity or radius mode, life, sizes, spins, colours with variances, blend function, texture by name or
// embedded): emission at a rate, simulation per frame, drawing as one batch of quads. Positions of
// particles follow the position type (free: world, relative: the parent, grouped: the system). Draws
// from its own seeded random generator, never the game's. Auto-removal takes it out of its parent once
// it has stopped and its last particle died.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

class PlistValue;

// The systems' random generator: a 32-bit xorshift, seeded per system.
class ParticleRandom {
public:
    explicit ParticleRandom(uint32_t seed = kDefaultSeed) { setSeed(seed); }
    static constexpr uint32_t kDefaultSeed = 0x2545F491u;
    void setSeed(uint32_t seed) { mState = seed ? seed : kDefaultSeed; }
    // Uniform in [-1, 1].
    float minusOneToOne();

private:
    uint32_t mState;
};

// Keys read from a particle file (all numbers unless noted): maxParticles, duration, particleLifespan(+
// Variance), emitterType (0 gravity, 1 radius), angle(+Variance), sourcePositionx/y,
// sourcePositionVariancex/y, positionType (0 free, 1 relative, 2 grouped), start/finishParticleSize
// (+Variance), rotationStart/End(+Variance), startColor/finishColor Red/Green/Blue/Alpha and their
// ...VarianceRed... forms, blendFuncSource/Destination (GL enums); gravity mode: gravityx/y, speed,
// radialAcceleration, radialAccelVariance, tangentialAcceleration, tangentialAccelVariance, speedVariance;
// radius mode: maxRadius, minRadius (+Variance), rotatePerSecond(+Variance); textureFileName (string,
// next to the file) and textureImageData (base64 of a PNG, optionally gzip- or zlib-compressed).
class ParticleSystem : public Node {
public:
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };
    enum class EmitterMode { Gravity = 0, Radius = 1 };
    // A duration that never ends.
    static constexpr float kDurationInfinity = -1.0f;

    struct Particle {
        Point position;
        Point startPosition;
        Color4F color;
        Color4F deltaColor;
        float size = 0.0f;
        float deltaSize = 0.0f;
        float rotation = 0.0f;
        float deltaRotation = 0.0f;
        float timeToLive = 0.0f;
        // Gravity mode.
        Point direction;
        float radialAccel = 0.0f;
        float tangentialAccel = 0.0f;
        // Radius mode.
        float angle = 0.0f;
        float degreesPerSecond = 0.0f;
        float radius = 0.0f;
        float deltaRadius = 0.0f;
    };

    ParticleSystem() = default;
    ~ParticleSystem() override;

    // A system from a particle plist; a file that cannot be read gives an inactive system with no
    // particles (logged), never null.
    static ParticleSystem* create(const std::string& plist);
    // An empty system of up to `totalParticles`, set up by its setters.
    static ParticleSystem* createWithTotalParticles(unsigned totalParticles);
    bool initWithFile(const std::string& plist);
    bool initWithDictionary(const PlistValue& dictionary, const std::string& directory);
    bool initWithTotalParticles(unsigned totalParticles);

    void update(float dt) override;
    void draw() override;

    // Stops emitting; living particles go on until they die.
    void stopSystem();
    // Starts afresh: elapsed time 0, every particle gone, emitting.
    void resetSystem();
    bool isActive() const { return mActive; }
    // Stopped and no particle left.
    bool isFinished() const { return !mActive && mParticles.empty(); }
    bool isFull() const { return mParticles.size() >= mTotalParticles; }
    size_t getParticleCount() const { return mParticles.size(); }
    const std::vector<Particle>& getParticles() const { return mParticles; }

    void setAutoRemoveOnFinish(bool on) { mAutoRemoveOnFinish = on; }
    bool isAutoRemoveOnFinish() const { return mAutoRemoveOnFinish; }
    void setPositionType(PositionType type) { mPositionType = type; }
    PositionType getPositionType() const { return mPositionType; }
    // Where particles are born, in the system's space.
    void setSourcePosition(const Point& position) { mSourcePosition = position; }
    const Point& getSourcePosition() const { return mSourcePosition; }
    void setPositionVariance(const Point& variance) { mPositionVariance = variance; }
    void setDuration(float seconds) { mDuration = seconds; }
    float getDuration() const { return mDuration; }
    float getElapsed() const { return mElapsed; }
    void setTotalParticles(unsigned count);
    unsigned getTotalParticles() const { return mTotalParticles; }
    // Particles per second (the file's rate is total / life).
    void setEmissionRate(float rate) { mEmissionRate = rate; }
    float getEmissionRate() const { return mEmissionRate; }
    void setLife(float life, float variance = 0.0f) { mLife = life, mLifeVariance = variance; }
    void setAngle(float degrees, float variance = 0.0f) { mAngle = degrees, mAngleVariance = variance; }
    void setSpeed(float speed, float variance = 0.0f) { mSpeed = speed, mSpeedVariance = variance; }
    void setGravity(const Point& gravity) { mGravity = gravity; }
    void setStartSize(float size, float variance = 0.0f) { mStartSize = size, mStartSizeVariance = variance; }
    // kStartSizeEqualToEndSize keeps the start size.
    void setEndSize(float size, float variance = 0.0f) { mEndSize = size, mEndSizeVariance = variance; }
    static constexpr float kStartSizeEqualToEndSize = -1.0f;
    void setStartColor(const Color4F& color, const Color4F& variance = Color4F(0, 0, 0, 0));
    void setEndColor(const Color4F& color, const Color4F& variance = Color4F(0, 0, 0, 0));
    void setEmitterMode(EmitterMode mode) { mEmitterMode = mode; }
    EmitterMode getEmitterMode() const { return mEmitterMode; }

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return mTexture; }
    void setBlendFunc(const BlendFunc& blend) { mBlendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return mBlendFunc; }
    // Seeds the system's own generator (each system starts from the same default seed).
    void setRandomSeed(uint32_t seed) { mRandom.setSeed(seed); }

private:
    void addParticle();
    bool readTexture(const PlistValue& dictionary, const std::string& directory);
    // The point particles of this system are measured from, per position type.
    Point currentReference() const;

    std::vector<Particle> mParticles;
    std::vector<Quad> mQuads;
    ParticleRandom mRandom;
    unsigned mTotalParticles = 0;
    float mEmissionRate = 0.0f;
    float mEmitCounter = 0.0f;
    float mElapsed = 0.0f;
    float mDuration = kDurationInfinity;
    bool mActive = true;
    bool mAutoRemoveOnFinish = false;
    PositionType mPositionType = PositionType::Free;
    EmitterMode mEmitterMode = EmitterMode::Gravity;

    Point mSourcePosition;
    Point mPositionVariance;
    float mLife = 0.0f, mLifeVariance = 0.0f;
    float mAngle = 0.0f, mAngleVariance = 0.0f;
    float mStartSize = 0.0f, mStartSizeVariance = 0.0f;
    float mEndSize = 0.0f, mEndSizeVariance = 0.0f;
    float mStartSpin = 0.0f, mStartSpinVariance = 0.0f;
    float mEndSpin = 0.0f, mEndSpinVariance = 0.0f;
    Color4F mStartColor, mStartColorVariance{0, 0, 0, 0};
    Color4F mEndColor, mEndColorVariance{0, 0, 0, 0};
    // Gravity mode.
    Point mGravity;
    float mSpeed = 0.0f, mSpeedVariance = 0.0f;
    float mRadialAccel = 0.0f, mRadialAccelVariance = 0.0f;
    float mTangentialAccel = 0.0f, mTangentialAccelVariance = 0.0f;
    // Radius mode.
    float mStartRadius = 0.0f, mStartRadiusVariance = 0.0f;
    float mEndRadius = 0.0f, mEndRadiusVariance = 0.0f;
    float mRotatePerSecond = 0.0f, mRotatePerSecondVariance = 0.0f;

    Texture2D* mTexture = nullptr;
    BlendFunc mBlendFunc = BlendFunc::alphaPremultiplied();
};

}  // namespace eng
