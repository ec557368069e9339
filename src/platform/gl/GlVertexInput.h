#pragma once
// Vertex input of the OpenGL device: vertex and index buffers, the stream buffer for vertices
// passed with a draw, and the attribute layout of each flexible vertex format.
#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>

#include "platform/gfx/DeviceBase.h"

namespace plat::gfx {

// The GL buffer behind a vertex or index buffer.
struct GlBuffer : BackendObject {
  GLuint id = 0;
  ~GlBuffer() override;
};

// Feeds draws their vertices and indices through the vertex array and the stream buffer.
class GlVertexInput {
 public:
  GlVertexInput();
  ~GlVertexInput();
  GlVertexInput(const GlVertexInput&) = delete;
  GlVertexInput& operator=(const GlVertexInput&) = delete;

  bool Usable() const { return vao_ != 0; }
  // Gives b a GL buffer holding its bytes.
  void CreateBuffer(Buffer& b);
  // Sends the draw's vertices (and indices) and draws them.
  void Draw(const DrawCall& d);
  // The attribute layout is unknown (another buffer was bound).
  void ForgetLayout() { layout_ = {}; }

 private:
  struct Layout {
    GLuint vbo = 0;
    uint32_t fvf = ~0u, offset = 0, stride = 0;
    bool operator==(const Layout&) const = default;
  };

  void DrawUserVertices(const DrawCall& d, GLenum mode);
  void DrawBuffers(const DrawCall& d, GLenum mode);
  // Sends the bytes of b written since its last upload.
  static void Upload(Buffer& b, GLenum target);
  void SetLayout(GLuint vbo, uint32_t fvf, uint32_t offset, uint32_t stride);

  GLuint vao_ = 0, streamVbo_ = 0;
  size_t streamSize_ = 0;
  Layout layout_;  // the layout last set: an unchanged one is not sent again
};

}  // namespace plat::gfx
