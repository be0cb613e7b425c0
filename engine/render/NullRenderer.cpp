/*
 * Stands in for a GL back-end by doing bookkeeping only: it hands out names, remembers which
 * textures, programs and framebuffers are live, and counts draw calls and switches in mStats. One
 * counter serves textures, shaders, programs and framebuffers, so a name is not reused, and 0 is
 * left to mean failure. Later calls check against what earlier ones recorded: a program must be
 * created before it links or has uniform locations, and a framebuffer needs a live texture.
 */
#include "engine/render/NullRenderer.h"

#include "engine/base/Log.h"

namespace eng {

GLuint NullRenderer::createTexture() {
    GLuint name = mNextName++;
    // Shaders and programs take names from the same counter, so slots can be skipped: if texture 1
    // is followed by shader 2, texture 3 grows the vector to 4 and slot 2 stays false.
    if (mTextures.size() <= name) mTextures.resize(name + 1);
    mTextures[name] = true;
    ++mLiveTextures;
    return name;
}

bool NullRenderer::isTexture(GLuint name) const {
    return name < mTextures.size() && mTextures[name];
}

void NullRenderer::deleteTexture(GLuint name) {
    // Deleting 0 or a dead name changes nothing, which keeps mLiveTextures from being decremented
    // twice for one texture.
    if (!isTexture(name)) return;
    mTextures[name] = false;
    --mLiveTextures;
}

GLuint NullRenderer::compileShader(GLenum, const std::string& source, std::string* log) {
    // Nothing can be compiled here; only an empty source is certainly wrong.
    if (source.empty()) {
        if (log) *log = "empty shader source";
        return 0;
    }
    return mNextName++;
}

GLuint NullRenderer::createProgram(GLuint vertexShader, GLuint fragmentShader) {
    if (vertexShader == 0 || fragmentShader == 0) return 0;
    GLuint name = mNextName++;
    mPrograms.insert(name);
    return name;
}

bool NullRenderer::linkProgram(GLuint program, std::string* log) {
    if (mPrograms.count(program)) return true;
    if (log) *log = "no such program";
    return false;
}

void NullRenderer::deleteProgram(GLuint program) {
    mPrograms.erase(program);
    for (auto it = mUniforms.begin(); it != mUniforms.end();) {
        it = it->first.first == program ? mUniforms.erase(it) : std::next(it);
    }
}

GLint NullRenderer::getUniformLocation(GLuint program, const std::string& name) {
    if (!mPrograms.count(program) || name.empty()) return -1;
    // Every name is taken to be declared: the sources are not read here.
    auto key = std::make_pair(program, name);
    auto found = mUniforms.find(key);
    if (found != mUniforms.end()) return found->second;
    // The location is the map's size before insertion, so the first one is 0; storing it makes
    // repeated queries agree.
    GLint location = static_cast<GLint>(mUniforms.size());
    mUniforms.emplace(key, location);
    return location;
}

void NullRenderer::useProgram(GLuint) {
    ++mStats.programSwitches;
}

void NullRenderer::drawArrays(GLenum, GLint, GLsizei count) {
    ++mStats.drawCalls;
    mStats.verticesDrawn += static_cast<uint64_t>(count);
}

void NullRenderer::drawElements(GLenum, GLsizei count, const GLushort*) {
    ++mStats.drawCalls;
    mStats.verticesDrawn += static_cast<uint64_t>(count);
}

GLuint NullRenderer::createFramebuffer(GLuint texture) {
    if (!isTexture(texture)) return 0;
    GLuint name = mNextName++;
    mFramebuffers.insert(name);
    return name;
}

void NullRenderer::deleteFramebuffer(GLuint framebuffer) {
    mFramebuffers.erase(framebuffer);
    if (mFramebuffer == framebuffer) mFramebuffer = 0;
}

bool NullRenderer::readPixels(int x, int y, int width, int height, std::vector<uint8_t>* out) {
    // Nothing was drawn: any answer would be made up, and counts taken from it silently wrong.
    LogError(
        "Renderer: read-back of (%d, %d, %d, %d) under the null renderer, which draws no pixels (use gles2)",
        x, y, width, height);
    out->clear();
    return false;
}

bool NullRenderer::recreateContext() {
    // mNextName is deliberately not reset here: names from before the loss stay dead instead of
    // matching new objects.
    mTextures.clear();
    mLiveTextures = 0;
    mPrograms.clear();
    mFramebuffers.clear();
    mUniforms.clear();
    mFramebuffer = 0;
    bumpContextGeneration();
    return true;
}

}  // namespace eng
