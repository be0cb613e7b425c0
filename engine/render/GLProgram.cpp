/*
 * Turns a pair of shader sources into a linked GL program and sets its uniforms. The order is
 * compile, bind attribute names, link, look up uniforms, then use; a binding made after linking
 * has no effect until the next link. Sources and bindings are kept, so reload() can replay the
 * same steps in a new context. The context generation stored at compile time tells whether the GL
 * names still mean anything. Switching programs goes through the state cache, while uniform values
 * go straight to the renderer.
 */
#include "engine/render/GLProgram.h"

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/RenderState.h"

namespace eng {

GLProgram::~GLProgram() {
    dropGLObjects();
}

// The returned program is compiled but not linked: the caller still binds attributes, links and
// updates the uniforms.
GLProgram* GLProgram::createWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    return MakeInitialized<GLProgram>(
        [&](GLProgram* program) { return program->initWithSources(vertexSource, fragmentSource); });
}

bool GLProgram::initWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    // Also lets an object be initialised again: the former program is released before its names
    // are overwritten.
    dropGLObjects();
    mVertexSource = vertexSource;
    mFragmentSource = fragmentSource;
    // Bindings belong to one pair of sources, so they have to be made after this call, not before.
    mAttributes.clear();
    mLinked = false;
    mUniformsUpdated = false;
    return compile();
}

bool GLProgram::compile() {
    Renderer* renderer = Renderer::get();
    // Recorded before any GL object is made, so dropGLObjects() can later tell whether the names
    // belong to the living context.
    mGeneration = Renderer::getContextGeneration();
    mLog.clear();
    mVertexShader = renderer->compileShader(GL_VERTEX_SHADER, mVertexSource, &mLog);
    if (mVertexShader == 0) {
        LogError("GLProgram: vertex shader does not compile: %s", mLog.c_str());
        return false;
    }
    mFragmentShader = renderer->compileShader(GL_FRAGMENT_SHADER, mFragmentSource, &mLog);
    if (mFragmentShader == 0) {
        LogError("GLProgram: fragment shader does not compile: %s", mLog.c_str());
        // The vertex shader did compile, so it is released here; otherwise a half-built pair would
        // stay behind.
        renderer->deleteShader(mVertexShader);
        mVertexShader = 0;
        return false;
    }
    mProgram = renderer->createProgram(mVertexShader, mFragmentShader);
    // The list is empty after initWithSources() and filled during reload(), where this replay
    // gives the new program the same indices before it is linked.
    for (const auto& [name, index] : mAttributes) renderer->bindAttribLocation(mProgram, index, name);
    return mProgram != 0;
}

// Each name has one entry and the last index wins: binding "a_color" to 1 and then to 4 leaves a
// single entry with 4, which is also what reload() replays.
void GLProgram::bindAttribLocation(const std::string& name, GLuint index) {
    for (auto& attribute : mAttributes) {
        if (attribute.first == name) {
            attribute.second = index;
            if (mProgram) Renderer::get()->bindAttribLocation(mProgram, index, name);
            return;
        }
    }
    mAttributes.emplace_back(name, index);
    if (mProgram) Renderer::get()->bindAttribLocation(mProgram, index, name);
}

void GLProgram::bindStandardAttributes() {
    bindAttribLocation(kAttributeNamePosition, kVertexAttribPosition);
    bindAttribLocation(kAttributeNameColor, kVertexAttribColor);
    bindAttribLocation(kAttributeNameTexCoord, kVertexAttribTexCoords);
}

bool GLProgram::link() {
    if (mProgram == 0) {
        LogError("GLProgram: link without compiled shaders");
        return false;
    }
    Renderer* renderer = Renderer::get();
    mLog.clear();
    mLinked = renderer->linkProgram(mProgram, &mLog);
    // The shaders are no longer needed once linked (or once linking failed).
    renderer->deleteShader(mVertexShader);
    // GL only marks an attached shader for deletion, so the program keeps working and the shaders
    // go when it does.
    renderer->deleteShader(mFragmentShader);
    mVertexShader = mFragmentShader = 0;
    if (!mLinked) LogError("GLProgram: link failed: %s", mLog.c_str());
    return mLinked;
}

void GLProgram::updateUniforms() {
    Renderer* renderer = Renderer::get();
    mUniformMVPMatrix = renderer->getUniformLocation(mProgram, kUniformNameMVPMatrix);
    mUniformSampler = renderer->getUniformLocation(mProgram, kUniformNameSampler);
    mUniformsUpdated = true;
    if (mUniformSampler >= 0) {
        // A uniform is written to the program in use, so this one has to be current first. It
        // stays in use afterwards.
        use();
        renderer->uniform1i(mUniformSampler, 0);
    }
}

void GLProgram::use() {
    GLStateCache::instance().useProgram(mProgram);
}

void GLProgram::setUniformsForBuiltins() {
    setUniformsForBuiltins(RenderState::instance().getModelViewProjection());
}

void GLProgram::setUniformsForBuiltins(const Mat4& modelViewProjection) {
    // The location is -1 until updateUniforms() finds the matrix, and the call then does nothing.
    // The program must already be in use, or the matrix lands in another one.
    if (mUniformMVPMatrix >= 0) Renderer::get()->uniformMatrix4fv(mUniformMVPMatrix, modelViewProjection.m);
}

GLint GLProgram::getUniformLocation(const std::string& name) const {
    return mProgram ? Renderer::get()->getUniformLocation(mProgram, name) : -1;
}

void GLProgram::setUniformLocationWith1i(GLint location, GLint value) {
    // Location -1 means the program has no such active uniform, so it is skipped here and in the
    // setters below. They all write to the program in use, which need not be this one.
    if (location >= 0) Renderer::get()->uniform1i(location, value);
}

void GLProgram::setUniformLocationWith1f(GLint location, GLfloat value) {
    if (location >= 0) Renderer::get()->uniform1f(location, value);
}

void GLProgram::setUniformLocationWith2f(GLint location, GLfloat x, GLfloat y) {
    if (location >= 0) Renderer::get()->uniform2f(location, x, y);
}

void GLProgram::setUniformLocationWith4f(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
    if (location >= 0) Renderer::get()->uniform4f(location, x, y, z, w);
}

void GLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* columnMajor16) {
    if (location >= 0) Renderer::get()->uniformMatrix4fv(location, columnMajor16);
}

bool GLProgram::reload() {
    // The old names belong to a context that is gone: never delete them in the new one.
    mVertexShader = mFragmentShader = mProgram = 0;
    // Both flags are saved before being cleared, since they decide how far the rebuild goes: a
    // program that was only compiled is not linked here.
    bool wasLinked = mLinked;
    bool hadUniforms = mUniformsUpdated;
    mLinked = false;
    mUniformsUpdated = false;
    if (!compile()) return false;
    if (wasLinked && !link()) return false;
    // Locations are looked up again because a new link may assign different ones.
    if (hadUniforms) updateUniforms();
    return true;
}

void GLProgram::dropGLObjects() {
    // Names from an earlier context may by now belong to other objects in the present one, so they
    // are forgotten rather than deleted.
    if (mGeneration != Renderer::getContextGeneration() || !Renderer::isInitialized()) {
        mVertexShader = mFragmentShader = mProgram = 0;
        return;
    }
    Renderer* renderer = Renderer::get();
    renderer->deleteShader(mVertexShader);
    renderer->deleteShader(mFragmentShader);
    if (mProgram) {
        // A program deleted while in use lives on in GL, and the cache would go on holding its
        // name. If GL then gave that name to a new program, useProgram() would take it as already
        // set and skip the call.
        if (GLStateCache::instance().getProgram() == mProgram) GLStateCache::instance().useProgram(0);
        renderer->deleteProgram(mProgram);
    }
    mVertexShader = mFragmentShader = mProgram = 0;
}

}  // namespace eng
