// A GL program object: vertex and fragment sources compiled, attribute names bound to indices, linked
// with failures reported, uniform locations by name, and the engine's built-in uniforms (model-view-
// projection matrix, texture sampler on unit 0). Keeps its sources so that it can be rebuilt after a
// context loss.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Mat4.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"

namespace eng {

class GLProgram : public Ref {
public:
    // Attribute indices and names of the engine's vertex layouts.
    enum VertexAttrib : GLuint {
        kVertexAttribPosition = 0,
        kVertexAttribColor = 1,
        kVertexAttribTexCoords = 2,
        kVertexAttribTexCoords2 = 3,
    };
    static constexpr const char* kAttributeNamePosition = "a_position";
    static constexpr const char* kAttributeNameColor = "a_color";
    static constexpr const char* kAttributeNameTexCoord = "a_texCoord";
    static constexpr const char* kAttributeNameTexCoord2 = "a_texCoord2";
    // Built-in uniforms, set by setUniformsForBuiltins.
    static constexpr const char* kUniformNameMVPMatrix = "u_MVPMatrix";
    static constexpr const char* kUniformNameSampler = "u_texture";

    GLProgram() = default;
    ~GLProgram() override;

    // A new program compiled from the two sources (autoreleased), or null when either fails to compile.
    static GLProgram* createWithSources(const std::string& vertexSource, const std::string& fragmentSource);

    // Compiles both stages; false with a logged error (and getLog()) when either fails.
    bool initWithSources(const std::string& vertexSource, const std::string& fragmentSource);
    // Binds an attribute name to an index; takes effect at link().
    void bindAttribLocation(const std::string& name, GLuint index);
    // Binds the three standard attributes (position 0, colour 1, texture coordinates 2).
    void bindStandardAttributes();
    // Links; false with a logged error (and getLog()) on failure.
    bool link();
    // Looks up the built-in uniforms and points the sampler at unit 0. Call once after link().
    void updateUniforms();
    bool isLinked() const { return mLinked; }

    // Makes it the program in use (through the state cache).
    void use();
    // Sets the built-in matrix from the render state's projection x model-view.
    void setUniformsForBuiltins();
    void setUniformsForBuiltins(const Mat4& modelViewProjection);

    // -1 when the program has no active uniform of that name.
    GLint getUniformLocation(const std::string& name) const;
    void setUniformLocationWith1i(GLint location, GLint value);
    void setUniformLocationWith1f(GLint location, GLfloat value);
    void setUniformLocationWith2f(GLint location, GLfloat x, GLfloat y);
    void setUniformLocationWith4f(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* columnMajor16);

    // Forgets the GL objects (they died with the old context) and builds the program again from the kept
    // sources and bindings, up to the state it had (linked, built-in uniforms). False when that fails.
    bool reload();

    GLuint getProgram() const { return mProgram; }
    // The compiler's or linker's message of the last failure.
    const std::string& getLog() const { return mLog; }

private:
    bool compile();
    void dropGLObjects();

    std::string mVertexSource;
    std::string mFragmentSource;
    std::vector<std::pair<std::string, GLuint>> mAttributes;
    GLuint mVertexShader = 0;
    GLuint mFragmentShader = 0;
    GLuint mProgram = 0;
    uint64_t mGeneration = 0;
    bool mLinked = false;
    bool mUniformsUpdated = false;
    GLint mUniformMVPMatrix = -1;
    GLint mUniformSampler = -1;
    std::string mLog;
};

}  // namespace eng
