// The blend-shader sprite of colour-blend animations: an engine sprite that can draw through one of the
// four blend programs (per-vertex mix, multiply, add or subtract, then an overall alpha), the process-wide
// table of those programs, the cache of registered sprites that re-points them after a return to the
// foreground, and SSSpriteBridge, a holder of one such sprite outside a player.
// Main thread only, inside the GL context.
#pragma once

#include "app/TSpriteProgramCache.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/TSingleton.h"
#include "engine/render/Sprite.h"

// The blend draw points its attributes into the engine quad at these offsets (stride 24).
static_assert(sizeof(eng::QuadVertex) == 24 && offsetof(eng::QuadVertex, colors) == 12 &&
                  offsetof(eng::QuadVertex, texCoords) == 16,
              "engine quad vertex layout");

// One entry of the blend program table.
struct tSSShaderEntry {
    // Retained; null until built, and null again for good once the entry failed.
    eng::GLProgram* pProgram;
    bool bFailed;
    // GLSL ES 1.00 text of the fragment stage; replace it only before the entry is first built.
    const char* pFragmentSource;
};

class SSSprite : public eng::Sprite {
public:
    // Entries of the blend program table, and the index that selects none.
    static constexpr int kShaderCount = 4;
    static constexpr int kShaderIndexNone = -1;
    // Values of `u_selector`: above 3 behaves as add, below 0 as mix.
    static constexpr int kColorBlendMix = 0;
    static constexpr int kColorBlendMultiply = 1;
    static constexpr int kColorBlendAdd = 2;
    static constexpr int kColorBlendSubtract = 3;

    // Uniform locations of the program built last; every entry shares one fragment text, so they agree.
    static GLint ssSelectorLocation;
    static GLint ssAlphaLocation;

    // An empty sprite, registered with the cache (which must exist: without it, unregistered and logged).
    static SSSprite* create();
    // A sprite of the whole texture, not registered: a return to the foreground leaves it alone.
    static SSSprite* createWithTexture(eng::Texture2D* texture);

    SSSprite() = default;
    // Leaves the cache's list.
    ~SSSprite() override;
    void draw() override;
    // The engine's opacity (which rewrites the quad's colours), then `u_alpha` = opacity / 255.
    void setOpacity(uint8_t opacity) override;
    // Multiplies all four values by the director's content scale factor.
    void setVertexRect(const eng::Rect& rect) override;

    // Switches the blend program of the shader index on or off; nothing when already in that state. When
    // the program cannot be had the sprite stays on its default program.
    void changeShaderProgram(bool enable);
    bool isCustomShaderProgramEnabled() const { return mCustomEnabled; }
    // The blend operation sent as `u_selector`.
    void setColorBlendFunc(int type) { mColorBlendType = type; }
    int getColorBlendFunc() const { return mColorBlendType; }
    // The table entry changeShaderProgram(true) asks for; takes effect at the next enabling.
    void setShaderIndex(int index) { mShaderIndex = index; }
    int getShaderIndex() const { return mShaderIndex; }
    // Opacity / 255, sent as `u_alpha`.
    float getAlpha() const { return mAlpha; }
    // The sprite's own quad, which the player edits in place (a vertex colour's alpha is the blend rate).
    eng::Quad& getAttributeRef() { return mQuad; }
    // The program the sprite had right after initialisation (null = the engine's standard one).
    eng::GLProgram* getDefaultShaderProgram() const { return mDefaultProgram; }
    bool isRegistered() const { return mRegistered; }

    // The table's program for `index` (0 to 3), built on first use; null outside the table or when the
    // entry failed (it then stays failed for the rest of the run).
    static eng::GLProgram* getCustomShaderProgram(int index);
    // Around a rebuild of the table: off the blend program, then onto the rebuilt one.
    void preResetShader();
    void resetShader();
    // After a return to the foreground (or a new GL context): every registered sprite leaves its
    // program, each built entry is built again, and the sprites take the new programs. Nothing
    // without the cache.
    static void resetShaderST();
    // Releases every built program and clears the failed marks: the table as at process start. For
    // tests and a restarted host only.
    static void purgeShaderTable();

private:
    // Remembers the default program once initialised, and joins the cache when asked.
    void Setup(bool regist);

    eng::GLProgram* mDefaultProgram = nullptr;
    bool mCustomEnabled = false;
    float mAlpha = 1.0f;
    int mColorBlendType = kColorBlendMix;
    int mShaderIndex = 0;
    bool mRegistered = false;
};

// The blend program table (four entries, one fragment text), for SSSprite and the tests.
extern tSSShaderEntry gSSShaderTable[SSSprite::kShaderCount];

// The list of registered blend sprites, so that a return to the foreground can re-point them; it does
// not own them. Made by SSPlayer::createShaderCache, lives for the run.
class CCCustomSSSpriteCache : public TSpriteProgramCache<CCCustomSSSpriteCache, SSSprite> {
public:
    static constexpr const char* kName = "CCCustomSSSpriteCache";
    // Room reserved for registered sprites when the cache is made.
    static constexpr size_t kReserveSprites = 128;

    static void RebuildPrograms() { SSSprite::resetShaderST(); }
    static void PurgePrograms() { SSSprite::purgeShaderTable(); }

private:
    friend class TSpriteProgramCache<CCCustomSSSpriteCache, SSSprite>;
    CCCustomSSSpriteCache() = default;
};

// A holder of one unregistered blend sprite for code outside a player. The sprite is not retained: the
// node tree it is added to keeps it alive, and it must not be used after that tree let it go.
class SSSpriteBridge {
public:
    // Makes the sprite with SSSprite::createWithTexture and keeps it.
    void initWithTexture(eng::Texture2D* texture);
    SSSprite* pSprite() const { return mSprite; }
    // Sets the sprite's shader index, then its changeShaderProgram(enable). Nothing without a sprite.
    void changeShaderProgram(bool enable, int index);
    // Nothing without a sprite.
    void setColorBlendFunc(int type);

private:
    SSSprite* mSprite = nullptr;
};
