// The custom shader sprite: an engine sprite that can draw through one of nine programs, most of which
// combine its picture with a mask texture on unit 1 sampled at second texture coordinates; the helpers
// that give a node's shader-sprite children a program, mask and mask coordinates at once; the program
// table; and the cache of live sprites that re-points them after a return to the foreground.
// Main thread only, inside the GL context.
#pragma once

#include "app/TSpriteProgramCache.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/TSingleton.h"
#include "engine/render/Sprite.h"

// One vertex of the extended quad: the engine vertex plus second texture coordinates at byte 24.
struct ccV3F_C4B_T2F_T2F {
    eng::Vertex3F vertices;
    eng::Color4B colors;
    eng::Tex2F texCoords;
    eng::Tex2F texCoords2;
};
static_assert(sizeof(ccV3F_C4B_T2F_T2F) == 32, "extended quad vertex is 32 bytes");
static_assert(offsetof(ccV3F_C4B_T2F_T2F, colors) == 12 && offsetof(ccV3F_C4B_T2F_T2F, texCoords) == 16 &&
                  offsetof(ccV3F_C4B_T2F_T2F, texCoords2) == 24,
              "extended quad vertex layout");

// Corners in the engine quad's order: top-left, bottom-left, top-right, bottom-right.
struct _ccV3F_C4B_T2F_T2F_Quad {
    ccV3F_C4B_T2F_T2F tl;
    ccV3F_C4B_T2F_T2F bl;
    ccV3F_C4B_T2F_T2F tr;
    ccV3F_C4B_T2F_T2F br;

    // Position, colour and texture coordinates of each corner of `quad`; the second coordinates stay.
    void Set(const eng::Quad& quad);
};
static_assert(sizeof(_ccV3F_C4B_T2F_T2F_Quad) == 128, "extended quad is four packed vertices");

class CCCustomSprite : public eng::Sprite {
public:
    // Programs of the table, the index that selects none, and the tag that keeps a child out of every
    // child helper.
    static constexpr int kShaderCount = 9;
    static constexpr int kShaderIndexNone = -1;
    static constexpr int kTagIgnoreShader = 65536;
    // Texture unit of the mask.
    static constexpr GLint kMaskTextureUnit = 1;

    // The second-coordinate attribute array is enabled (only during a draw with program 2 or above).
    static bool s_bVertexAttribTexCoords2;

    // Every form makes an initialised, autoreleased sprite registered with the cache (which must exist:
    // without it, unregistered and logged). An empty sprite; a picture file (null when it cannot be read);
    // a whole texture.
    static CCCustomSprite* create();
    static CCCustomSprite* create(const char* file);
    static CCCustomSprite* createWithTexture(eng::Texture2D* texture);
    // A sprite of the source's texture, texture rectangle (rotated flag, the source's content size as
    // untrimmed size), scales, flips, rotation, anchor and position; not its colour, opacity, shader
    // index, mask or tag. Null without a source.
    static CCCustomSprite* createClone(CCCustomSprite* source);

    CCCustomSprite() = default;
    // Leaves the cache's list.
    ~CCCustomSprite() override;
    void draw() override;

    // Nothing when `index` is the current one. Negative: the default program, index -1. Otherwise the
    // table's program, or the default program and -1 when it cannot be had.
    void setShaderIndex(int index);
    // setShaderIndex(index), the mask, then the second coordinates from the clip rectangle.
    void setShaderIndex(int index, eng::Texture2D* mask, const eng::Rect& clipRect, bool flag);
    int getShaderIndex() const { return mShaderIndex; }
    // Bound to unit 1 while drawing. Not retained: whoever made it keeps it alive while sprites use it.
    void setMaskTexture(eng::Texture2D* mask) { mMaskTexture = mask; }
    eng::Texture2D* getMaskTexture() const { return mMaskTexture; }
    // The program the sprite had right after initialisation (null = the engine's standard one).
    eng::GLProgram* getDefaultShaderProgram() const { return mDefaultProgram; }
    bool isRegistered() const { return mRegistered; }

    // Second coordinates of the corners from a normalised rectangle: left/top at its origin, right/bottom
    // at its origin plus its size (a negative size reverses them).
    void setTextureCoords2f(const eng::Rect& normalised);
    // Second coordinates from calcSpriteMaskRect for this sprite.
    void setTextureCoords2fFromClipRect(const eng::Rect& clipRect, bool flag);
    void setTextureCoords2fFromClipRect(const eng::Rect& clipRect, const eng::Rect& subRect, bool flag);
    const _ccV3F_C4B_T2F_T2F_Quad& getExtendedQuad() const { return mExtQuad; }

    // Where the sprite's bounding box lies in the clip rectangle (both in the parent's space), as the
    // normalised rectangle of setTextureCoords2f: u from the clip's left; v down from the clip's top, or
    // with `flag` up from its bottom. A sub-rectangle maps the result into that part of the mask. A clip
    // of no width or height (or no sprite) gives the zero rectangle, logged.
    static eng::Rect calcSpriteMaskRect(const eng::Rect& clipRect, const eng::Node* sprite, bool flag);
    static eng::Rect calcSpriteMaskRect(const eng::Rect& clipRect, const eng::Rect& subRect,
                                        const eng::Node* sprite, bool flag);

    // The table's program for `index` (0 to 8), built on first use; null outside the table or when the
    // entry failed to build (it then stays failed for the rest of the run).
    static eng::GLProgram* getCustomShaderProgram(int index);
    // Around a rebuild of the table: off the custom program (keeping the index), then onto the rebuilt one.
    void preResetShaderIndex();
    void resetShaderIndex();
    // After a return to the foreground (or a new GL context): every registered sprite leaves its program,
    // each built entry is built again, and the sprites take the new programs. Nothing without the cache.
    static void resetShader();
    // Releases every built program and clears the failed marks: the table as at process start. For tests
    // and a restarted host only.
    static void purgeShaderTable();
    // Makes the cache once and registers its foreground callback. The start-up calls it once.
    static void createShaderCache();

    // Helpers over the direct children of `node` that are custom sprites with a tag other than 65536.
    // Colour, and opacity = alpha x 255 (alpha held within 0 to 1).
    static void setColorChild(eng::Node* node, const eng::Color3B& color, float alpha);
    // Shader index, mask and second coordinates from the clip rectangle (mapped into a sub-rectangle).
    static void setShaderChild(eng::Node* node, int index, eng::Texture2D* mask, const eng::Rect& clipRect,
                               bool flag);
    static void setShaderChild(eng::Node* node, int index, eng::Texture2D* mask, const eng::Rect& clipRect,
                               const eng::Rect& subRect, bool flag);
    // As setShaderChild, each child taking its own tag as shader index.
    static void setShaderChildByTag(eng::Node* node, eng::Texture2D* mask, const eng::Rect& clipRect,
                                    bool flag);
    static void setShaderChildByTag(eng::Node* node, eng::Texture2D* mask, const eng::Rect& clipRect,
                                    const eng::Rect& subRect, bool flag);
    // Shader index, and the mask cleared.
    static void setShaderChild(eng::Node* node, int index);

private:
    // Remembers the default program once initialised and joins the cache.
    void Setup();

    _ccV3F_C4B_T2F_T2F_Quad mExtQuad{};
    eng::Texture2D* mMaskTexture = nullptr;
    eng::GLProgram* mDefaultProgram = nullptr;
    int mShaderIndex = kShaderIndexNone;
    bool mRegistered = true;
};

// Sources of one program of the table; replace them only before the entry is first built.
struct tCustomShaderSource {
    const char* pVertexSource;
    const char* pFragmentSource;
};
// The nine programs' GLSL ES 1.00 sources (0 and 1 on the engine's standard vertex stage).
extern tCustomShaderSource gShaderSet[CCCustomSprite::kShaderCount];

// The list of live custom sprites, so that a return to the foreground can re-point them; it does not own
// them. Made by CCCustomSprite::createShaderCache, lives for the run.
class CCCustomSpriteCache : public TSpriteProgramCache<CCCustomSpriteCache, CCCustomSprite> {
public:
    static constexpr const char* kName = "CCCustomSpriteCache";
    // Room reserved for registered sprites when the cache is made.
    static constexpr size_t kReserveSprites = 64;

    static void RebuildPrograms() { CCCustomSprite::resetShader(); }
    static void PurgePrograms() { CCCustomSprite::purgeShaderTable(); }

private:
    friend class TSpriteProgramCache<CCCustomSpriteCache, CCCustomSprite>;
    CCCustomSpriteCache() = default;
};
