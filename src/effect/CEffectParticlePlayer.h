// A node that plays one effect and scripts it by frame number: particle systems ("particl/<name>.plist",
// the engine's systems with their own seeded generator) that follow a named part between two frames,
// part-visibility rules applied every frame, and loop rules that jump the effect back a number of times.
// It also exchanges the effect's images for pictures it loads and drops them again at its end.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "effect/CEffect.h"
#include "engine/render/ParticleSystem.h"

class CEffectParticlePlayer : public eng::Node {
public:
    // Z orders under the player: particles behind, the effect, particles in front.
    static constexpr int kZParticleBehind = 0;
    static constexpr int kZEffect = 10;
    static constexpr int kZParticleFront = 20;

    // The creation record; texts are copied.
    struct tEffectParam {
        const char* mName = nullptr;
        eng::Point mPosition;
        float mScale = 1.0f;
        const char* mSound = nullptr;
        // Retained by the player; run once when the effect ends.
        eng::FiniteTimeAction* mEndAction = nullptr;
        bool mLoop = false;
        bool mBlendSprites = false;
    };

    // One particle rule: from `mStartFrame` (inclusive) to `mEndFrame` (exclusive) the system follows the
    // part. Texts are copied.
    struct tParticleParam {
        // Null: the rule only plays its sound.
        const char* mParticle = nullptr;
        const char* mPart = nullptr;
        float mStartFrame = 0.0f;
        float mEndFrame = 0.0f;
        bool mBehind = false;
        // Played each time the rule's range is entered.
        const char* mSound = nullptr;
    };

    // A rule with its live system.
    struct tParticleOne {
        std::string mParticle;
        std::string mPart;
        float mStartFrame = 0.0f;
        float mEndFrame = 0.0f;
        bool mBehind = false;
        std::string mSound;
        bool mHasParticle = false;
        bool mHasSound = false;
        // Retained; null while none exists.
        eng::ParticleSystem* mSystem = nullptr;
        // Inside the range with the part shown since the last time it left it.
        bool mStarted = false;
    };

    // One visibility rule. Trap: the name texts are not copied; the caller's tables must outlive the
    // player.
    struct tSpriteShow {
        // Null-terminated, or null.
        const char* const* mNames = nullptr;
        // Null: no range.
        const char* mFirst = nullptr;
        const char* mEnd = nullptr;
        bool mShow = false;
    };

    // One loop rule: on reaching `mTrigger`, back to `mJump` (whole frame); `mCount` jumps (0: one,
    // negative: for ever).
    struct tLoopPlayParam {
        int mCount = 0;
        float mJump = 0.0f;
        float mTrigger = 0.0f;
    };

    // A new autoreleased player playing its effect, or null for a null record.
    static CEffectParticlePlayer* create(const tEffectParam* param);

    CEffectParticlePlayer() = default;
    // Terminates.
    ~CEffectParticlePlayer() override;

    void AddParticle(const tParticleParam& rule);
    // Appends `count` rules (nothing for a null array).
    void AddParticle(const tParticleParam* rules, int count);
    void AddSpriteShow(const tSpriteShow& rule);
    void AddLoopPlayParam(const tLoopPlayParam& rule);

    // Loads the picture through the texture cache, keeps it and puts it into the effect's image list at
    // `index` or in the place of the image `name`; false for a null file, a picture that does not load or
    // an entry the list lacks.
    bool ExchangeTexture(unsigned index, const char* file);
    bool ExchangeTexture(const char* name, const char* file);

    // Removes the effect through the effect manager and lets go of it.
    void RemoveEffect();
    // RemoveEffect; releases the end action; removes the live particle systems; empties the rules; and
    // drops the kept pictures from the texture cache.
    void Terminate();

    CEffect* GetEffect() const { return mEffect; }
    const std::vector<tParticleOne>& GetParticles() const { return mParticles; }
    size_t GetLoopRuleCount() const { return mLoops.size(); }

    void update(float dt) override;
    virtual const char* GetClassName() const { return "CEffectParticlePlayer"; }

private:
    bool Initialize(const tEffectParam& param);
    // The effect's end: lets go of the effect (the manager still removes it) and runs the end action once.
    void Finished();
    void UpdateLoops();
    void UpdateShows();
    void UpdateParticles();
    void Trace(tParticleOne& rule);
    static void DropSystem(tParticleOne& rule);
    eng::Texture2D* KeepTexture(const char* file);

    // Retained.
    CEffect* mEffect = nullptr;
    std::string mName;
    eng::Point mPosition;
    float mScale = 1.0f;
    std::string mSound;
    bool mHasSound = false;
    // Retained.
    eng::FiniteTimeAction* mEndAction = nullptr;
    bool mLoop = false;
    bool mBlendSprites = false;
    std::vector<tParticleOne> mParticles;
    std::vector<tSpriteShow> mShows;
    std::vector<tLoopPlayParam> mLoops;
    // Retained.
    std::vector<eng::Texture2D*> mTextures;
};
