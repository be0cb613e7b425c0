// The engine's standard programs under fixed keys (position-texture-colour for sprites, position-colour
// for colour layers), their GLSL ES 1.00 sources for programs that reuse a stage, programs added under
// keys of one's own, and the reload of them all after a context loss.
#pragma once

#include <map>
#include <string>

#include "engine/render/GLProgram.h"

namespace eng {

class ShaderCache {
public:
    static constexpr const char* kPositionTextureColor = "ShaderPositionTextureColor";
    static constexpr const char* kPositionColor = "ShaderPositionColor";
    // The texel alone: what the position-texture-colour program draws for white opaque vertices.
    static constexpr const char* kPositionTexture = "ShaderPositionTexture";
    // The texel alone at full precision, for copying a texture onto the screen texel for pixel: Mesa's
    // software renderer takes its fast row path only for such a program (lower precisions fetch in half
    // floats, which that path does not do).
    static constexpr const char* kPositionTextureCopy = "ShaderPositionTextureCopy";

    // Vertex stage of the position-texture-colour program: a_position, a_color, a_texCoord in;
    // v_fragmentColor, v_texCoord out; u_MVPMatrix.
    static const char* const kPositionTextureColorVertex;
    // Fragment stage: v_fragmentColor x the texel of u_texture at v_texCoord.
    static const char* const kPositionTextureColorFragment;
    static const char* const kPositionTextureFragment;
    static const char* const kPositionTextureCopyFragment;
    static const char* const kPositionColorVertex;
    static const char* const kPositionColorFragment;

    static ShaderCache& instance();

    // The program under `key` (built on first use for the standard keys), or null.
    GLProgram* getProgram(const std::string& key);
    // Keeps `program` under `key` (retained), replacing an earlier one.
    void addProgram(GLProgram* program, const std::string& key);
    // After a context loss: every kept program rebuilds itself from its sources.
    void reloadDefaultShaders();
    // Releases every kept program (tests, shutdown).
    void purge();

private:
    ShaderCache() = default;
    ~ShaderCache();
    GLProgram* buildStandard(const std::string& key);

    std::map<std::string, GLProgram*> mPrograms;
};

}  // namespace eng
