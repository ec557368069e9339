#pragma once
// TSXMesh, a triangle mesh of the scene graph loaded from a ".sx" file: its vertices and
// 16-bit indices in managed device buffers (with a CPU copy that colour and texture scrolls
// rewrite), its bounding box, sphere and capsule, and the drawing in chunks the hardware takes.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "gfx/scene/SXMath.h"

class TDGCarad;
class TDGVertexBuffer;
class TDGIndexBuffer;

// A mesh that cannot be loaded. The message names the entry and what is wrong with it; the
// caller ends the program through its orderly shutdown.
class ESXError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr char kSXSignature00[] = "Simplified_X00  ";
inline constexpr char kSXSignature02[] = "Simplified_X02  ";
inline constexpr uint32_t kSXHeaderSize = 256;
inline constexpr uint32_t kSXVertexSize00 = 40;
// The fixed format of "Simplified_X00  ": position, normal, diffuse, specular, one uv pair.
inline constexpr uint32_t kSXFvf00 = 0x002 | 0x010 | 0x040 | 0x080 | 0x100;
// Where the code looks inside a vertex: the diffuse colour; the uv pair is the last 8 bytes.
inline constexpr uint32_t kSXDiffuseOffset = 24;

// The contents of a ".sx" file, checked: every index names a vertex that was read.
struct TSXMeshData {
  uint32_t Fvf = kSXFvf00;
  uint32_t VertexSize = kSXVertexSize00;
  uint32_t VertexCount = 0;
  std::vector<uint8_t> Vertices;  // VertexCount x VertexSize bytes
  std::vector<uint16_t> Indices;  // a triangle list
};

// Reads a ".sx" file's bytes; `what` names it in the messages. Throws ESXError.
TSXMeshData ParseSXMesh(std::span<const uint8_t> bytes, const std::string& what);

class TSXMesh {
 public:
  // `device` may be null: the mesh then keeps its data and bounds only (nothing is drawn).
  TSXMesh(TDGCarad* device, std::string vertexBufferName, std::string indexBufferName);
  ~TSXMesh();
  TSXMesh(const TSXMesh&) = delete;
  TSXMesh& operator=(const TSXMesh&) = delete;

  // From entry `fileName` of the archive at `archivePath`, or from the file when the archive
  // path is empty. Throws ESXError naming the entry when it cannot be read or is damaged.
  void LoadMesh(const std::string& fileName, const std::string& archivePath);
  // Takes checked mesh data (tests and generated meshes).
  void SetData(TSXMeshData data);
  void Draw();
  // Merges byte-identical vertices and remaps the indices.
  void WeldVertices();
  // Orders triangles so that each is followed, where possible, by one sharing two (else one)
  // of its vertices.
  void ReorderTriangles();

  // Replaces the vertex bytes (same count and size) and recomputes the bounds, reusing the
  // device buffer (ribbons rebuilt every frame).
  void SetVertices(std::span<const uint8_t> bytes);
  // Writes the colour into every vertex (all users of the mesh see it).
  void SetColor(uint32_t argb);
  // Adds to the first texture coordinate pair of every vertex.
  void ScrollUV(float du, float dv);

  uint32_t VertexCount() const { return data_.VertexCount; }
  uint32_t IndexCount() const { return static_cast<uint32_t>(data_.Indices.size()); }
  uint32_t TriangleCount() const { return IndexCount() / 3; }
  const TSXMeshData& Data() const { return data_; }
  TSXVector BoxMin() const { return boxMin_; }
  TSXVector BoxMax() const { return boxMax_; }
  TSXVector SphereCentre() const { return sphereCentre_; }
  float SphereRadius() const { return sphereRadius_; }
  TSXVector CapsuleStart() const { return capsule_[0]; }
  TSXVector CapsuleEnd() const { return capsule_[1]; }
  float CapsuleRadius() const { return capsuleRadius_; }
  uint32_t MaxPrimitiveCount() const { return maxPrimitives_; }
  uint32_t MaxVertexIndex() const { return maxVertexIndex_; }
  const std::string& Name() const { return vbName_; }

 private:
  void ComputeBounds();
  void Upload();
  void UploadVertices();

  TDGCarad* device_;
  std::string vbName_, ibName_;
  TSXMeshData data_;
  std::unique_ptr<TDGVertexBuffer> vb_;
  std::unique_ptr<TDGIndexBuffer> ib_;
  TSXVector boxMin_, boxMax_, sphereCentre_;
  float sphereRadius_ = -1.0f;
  TSXVector capsule_[2];
  float capsuleRadius_ = 0.0f;
  uint32_t maxPrimitives_ = 65535, maxVertexIndex_ = 65535;
};
