/*
 * Feeds vertex and index data to GL draws. Device buffers get one GL buffer each and are re-sent
 * only over their dirty byte range, while user-pointer vertices go through one shared streaming
 * buffer. A single vertex array object holds the attribute layout, which SetLayout rebuilds from
 * the FVF only when buffer, format, offset or stride change.
 */
#include "platform/gl/GlVertexInput.h"

#include <algorithm>

#include "platform/gl/GlFormats.h"

namespace plat::gfx {

GlBuffer::~GlBuffer() {
  if (id) glDeleteBuffers(1, &id);
}

// The vertex array is bound here; the attribute and element-buffer bindings made below are stored
// in it.
GlVertexInput::GlVertexInput() {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &streamVbo_);
}

GlVertexInput::~GlVertexInput() {
  glDeleteBuffers(1, &streamVbo_);
  glDeleteVertexArrays(1, &vao_);
}

void GlVertexInput::CreateBuffer(Buffer& b) {
  auto g = std::make_unique<GlBuffer>();
  glGenBuffers(1, &g->id);
  glBindBuffer(GL_ARRAY_BUFFER, g->id);
  glBufferData(GL_ARRAY_BUFFER, b.Length(), b.Bytes().data(),
               (b.Usage() & D3DUSAGE_DYNAMIC) ? GL_STREAM_DRAW : GL_STATIC_DRAW);
  b.dirtyBegin = b.dirtyEnd = 0;
  b.backend = std::move(g);
  ForgetLayout();
}

void GlVertexInput::Draw(const DrawCall& d) {
  const GLenum mode = PrimitiveMode(d.type);
  if (d.userVertices)
    DrawUserVertices(d, mode);
  else
    DrawBuffers(d, mode);
}

void GlVertexInput::DrawUserVertices(const DrawCall& d, GLenum mode) {
  const size_t bytes = static_cast<size_t>(d.vertexCount) * d.stride;
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  // The store only grows, to at least 64 KiB: 100 vertices of 28 bytes (2800) make it 65536, and a
  // later 3000 such vertices (84000) make it 84000.
  if (bytes > streamSize_) streamSize_ = std::max<size_t>(bytes, 64 * 1024);
  // A fresh store every draw, so the driver need not wait for the draws still reading the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamSize_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), d.userVertices);
  SetLayout(streamVbo_, d.fvf, 0, d.stride);
  glDrawArrays(mode, 0, static_cast<GLsizei>(d.vertexCount));
}

void GlVertexInput::DrawBuffers(const DrawCall& d, GLenum mode) {
  auto* vb = static_cast<GlBuffer*>(d.vb->backend.get());
  Upload(*const_cast<VertexBuffer*>(d.vb), GL_ARRAY_BUFFER);
  SetLayout(vb->id, d.fvf, d.vbOffset, d.stride);
  if (!d.ib) {
    glDrawArrays(mode, static_cast<GLint>(d.startVertex), static_cast<GLsizei>(d.vertexCount));
    return;
  }
  auto* ib = static_cast<GlBuffer*>(d.ib->backend.get());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib->id);
  Upload(*const_cast<IndexBuffer*>(d.ib), GL_ELEMENT_ARRAY_BUFFER);
  const bool i32 = d.ib->Format() == D3DFMT_INDEX32;
  // vertexCount is the index count here; the offset is in bytes, so startIndex 10 of 16-bit
  // indices starts at byte 20, and baseVertex is added to each index.
  glDrawElementsBaseVertex(mode, static_cast<GLsizei>(d.vertexCount), i32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(d.startIndex) * (i32 ? 4 : 2)),
                           d.baseVertex);
}

void GlVertexInput::Upload(Buffer& b, GLenum target) {
  if (b.dirtyBegin == b.dirtyEnd) return;
  auto* g = static_cast<GlBuffer*>(b.backend.get());
  glBindBuffer(target, g->id);
  // A dirty range covering the whole buffer replaces the store; a partial one, e.g. 256 to 512,
  // sends 256 bytes at offset 256. The range is then emptied.
  if (b.dirtyBegin == 0 && b.dirtyEnd == b.Length())
    glBufferData(target, b.Length(), b.Bytes().data(),
                 (b.Usage() & D3DUSAGE_DYNAMIC) ? GL_STREAM_DRAW : GL_STATIC_DRAW);
  else
    glBufferSubData(target, b.dirtyBegin, b.dirtyEnd - b.dirtyBegin, b.Bytes().data() + b.dirtyBegin);
  b.dirtyBegin = b.dirtyEnd = 0;
}

// Attribute locations: 0 position, 1 normal, 2 diffuse, 3 specular, 4.. texture coordinates.
void GlVertexInput::SetLayout(GLuint vbo, uint32_t fvf, uint32_t offset, uint32_t stride) {
  const Layout want{vbo, fvf, offset, stride};
  if (layout_ == want) return;
  layout_ = want;
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const auto size = static_cast<GLsizei>(stride);
  uintptr_t at = offset;
  auto attrib = [&](GLuint index, GLint count, GLenum type, GLboolean normalized, uint32_t bytes) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, type, normalized, size, reinterpret_cast<const void*>(at));
    at += bytes;
  };
  // All twelve arrays are disabled first, so attributes of the previous format do not stay
  // enabled.
  for (GLuint i = 0; i < 12; ++i) glDisableVertexAttribArray(i);
  if ((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW)
    attrib(0, 4, GL_FLOAT, GL_FALSE, 16);
  else
    attrib(0, 3, GL_FLOAT, GL_FALSE, 12);
  // Attributes follow FVF packing order, with point size skipped: XYZ | DIFFUSE | TEX1 at stride
  // 24 puts position at 0, diffuse at 12 and texture set 0 at 16. At most four texture sets are
  // read.
  if (fvf & D3DFVF_NORMAL) attrib(1, 3, GL_FLOAT, GL_FALSE, 12);
  if (fvf & D3DFVF_PSIZE) at += 4;
  if (fvf & D3DFVF_DIFFUSE) attrib(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, 4);
  if (fvf & D3DFVF_SPECULAR) attrib(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, 4);
  const uint32_t sets = std::min<uint32_t>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 4);
  for (GLuint i = 0; i < sets; ++i) attrib(4 + i, 2, GL_FLOAT, GL_FALSE, 8);
}

}  // namespace plat::gfx
