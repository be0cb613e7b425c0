/*
 * Keeps GL programs by key and builds the standard ones from the GLSL sources below when they are
 * first asked for. getProgram() searches the map and falls back to buildStandard(), while
 * addProgram() puts in a caller's own program. The map owns one reference to each program, which
 * is given up on replacement or in purge(); callers get a plain pointer and must retain it to keep
 * it longer.
 */
#include "engine/render/ShaderCache.h"

#include "engine/base/Log.h"

namespace eng {

const char* const ShaderCache::kPositionTextureColorVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// The product is right for premultiplied textures only if the vertex colour is premultiplied too,
// which Sprite::updateColor() takes care of.
const char* const ShaderCache::kPositionTextureColorFragment = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

// The vertex colour is ignored, so a sprite's tint and opacity have no effect with this program.
const char* const ShaderCache::kPositionTextureFragment = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

// High precision is optional in GLSL ES fragment shaders, so it is requested only where the macro
// announces it, with medium precision as the fallback.
const char* const ShaderCache::kPositionTextureCopyFragment = R"(
#if defined(GL_ES) && defined(GL_FRAGMENT_PRECISION_HIGH)
precision highp float;
uniform highp sampler2D u_texture;
#elif defined(GL_ES)
precision mediump float;
uniform sampler2D u_texture;
#else
uniform sampler2D u_texture;
#endif
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

const char* const ShaderCache::kPositionColorVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const char* const ShaderCache::kPositionColorFragment = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)";

ShaderCache& ShaderCache::instance() {
    static ShaderCache cache;
    return cache;
}

ShaderCache::~ShaderCache() {
    // Process exit: the GL context may already be gone, so the programs are left to the OS.
    mPrograms.clear();
}

// An unknown key or a failed build gives null and stores nothing, so the next call with that key
// tries again.
GLProgram* ShaderCache::getProgram(const std::string& key) {
    auto found = mPrograms.find(key);
    if (found != mPrograms.end()) return found->second;
    return buildStandard(key);
}

GLProgram* ShaderCache::buildStandard(const std::string& key) {
    const char* vertex = nullptr;
    const char* fragment = nullptr;
    if (key == kPositionTextureColor) {
        vertex = kPositionTextureColorVertex;
        fragment = kPositionTextureColorFragment;
    } else if (key == kPositionTexture) {
        vertex = kPositionTextureColorVertex;
        fragment = kPositionTextureFragment;
    } else if (key == kPositionTextureCopy) {
        vertex = kPositionTextureColorVertex;
        fragment = kPositionTextureCopyFragment;
    } else if (key == kPositionColor) {
        vertex = kPositionColorVertex;
        fragment = kPositionColorFragment;
    } else {
        return nullptr;
    }
    // The new object's first reference passes to the map on success, so there is no retain; the
    // failure paths must release it.
    GLProgram* program = new GLProgram();
    if (!program->initWithSources(vertex, fragment)) {
        program->release();
        return nullptr;
    }
    // Attribute locations take effect only at linking, and uniform locations exist only after it,
    // so this order is fixed.
    program->bindStandardAttributes();
    if (!program->link()) {
        program->release();
        return nullptr;
    }
    program->updateUniforms();
    mPrograms[key] = program;
    return program;
}

void ShaderCache::addProgram(GLProgram* program, const std::string& key) {
    if (!program) return;
    // Retaining first keeps the program alive when it is added again under the key it already has.
    program->retain();
    auto found = mPrograms.find(key);
    if (found != mPrograms.end()) found->second->release();
    mPrograms[key] = program;
}

void ShaderCache::reloadDefaultShaders() {
    // Each program is rebuilt in place, so pointers held by sprites stay valid. A failure is
    // logged and the loop goes on.
    for (auto& [key, program] : mPrograms) {
        if (!program->reload()) LogError("ShaderCache: program '%s' did not rebuild", key.c_str());
    }
}

void ShaderCache::purge() {
    for (auto& entry : mPrograms) entry.second->release();
    mPrograms.clear();
}

}  // namespace eng
