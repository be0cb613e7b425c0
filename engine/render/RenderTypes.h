// Plain records the drawing code shares: the engine quad (four vertices of 24 bytes in the order
// top-left, bottom-left, top-right, bottom-right, which code outside the engine edits in place) and the
// blend function pair.
#pragma once

#include <GLES2/gl2.h>

#include <cstddef>

#include "engine/base/Color.h"

namespace eng {

struct Vertex3F {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct Tex2F {
    float u = 0.0f, v = 0.0f;
};

// One vertex: position 3 floats at byte 0, colour 4 unsigned bytes at 12, texture coordinates at 16.
struct QuadVertex {
    Vertex3F vertices;
    Color4B colors;
    Tex2F texCoords;
};
static_assert(sizeof(QuadVertex) == 24, "engine quad vertex is 24 bytes");
static_assert(offsetof(QuadVertex, colors) == 12 && offsetof(QuadVertex, texCoords) == 16,
              "engine quad vertex layout");

struct Quad {
    QuadVertex tl;
    QuadVertex bl;
    QuadVertex tr;
    QuadVertex br;
};
static_assert(sizeof(Quad) == 96, "engine quad is four packed vertices");

// The colour multiplied by its alpha (truncating), as premultiplied textures and vertex colours hold it.
constexpr Color4B Premultiplied(const Color4B& c) {
    return Color4B(static_cast<uint8_t>(c.r * c.a / 255), static_cast<uint8_t>(c.g * c.a / 255),
                   static_cast<uint8_t>(c.b * c.a / 255), c.a);
}

struct BlendFunc {
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    // No blending: the source replaces what is there.
    static constexpr BlendFunc disable() { return {GL_ONE, GL_ZERO}; }
    // For textures whose colour is already multiplied by alpha (every PNG the engine loads).
    static constexpr BlendFunc alphaPremultiplied() { return {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc alphaNonPremultiplied() { return {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc additive() { return {GL_SRC_ALPHA, GL_ONE}; }
};

}  // namespace eng
