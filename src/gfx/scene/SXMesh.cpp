/*
 * Parses a ".sx" mesh from a file or an archive entry, checks its header, sizes and indices, and
 * keeps the bytes as a CPU copy mirrored into write-only managed device buffers. Every change
 * (SetData, welding, reordering, vertex rewrites) edits the CPU copy first. It then re-uploads
 * both buffers or just the vertices, so the copy matches what is drawn. Bounds come from the first
 * 12 bytes of each vertex, taken as its position, and are recomputed where positions can change.
 */
#include "gfx/scene/SXMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "archive/DataArchive.h"
#include "gfx/GraphicsDevice.h"
#include "platform/gfx/Caps.h"
#include "platform/sys/Fs.h"

using namespace plat::gfx;

namespace {

constexpr char kBadFile[] = "SXLib: 不正なSXファイルです";
constexpr char kReadError[] = "SXLib: ストリームからの読み込み中にエラーが発生しました";
// Larger vertices than any fixed-function format makes are taken as damage.
constexpr uint32_t kMaxVertexSize = 256;
// A ".sx" file holds at most 65535 vertices of kMaxVertexSize bytes and 65535 indices.
constexpr size_t kMaxFileSize = kSXHeaderSize + 65535u * kMaxVertexSize + 65535u * 2u;

// Each load error goes through here or throws ESXError directly, so callers catch one type. The
// message reads kind, entry name, then detail.
[[noreturn]] void Fail(const char* kind, const std::string& what, const std::string& detail) {
  throw ESXError(std::string(kind) + ": " + what + ": " + detail);
}

// memcpy reads a value at any offset with no alignment needed, in host byte order. Callers check
// the span length first.
template <typename T>
T ReadAt(std::span<const uint8_t> bytes, size_t offset) {
  T v;
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

}  // namespace

TSXMeshData ParseSXMesh(std::span<const uint8_t> bytes, const std::string& what) {
  // Header layout: a 16-byte signature, then 16-bit vertex and index counts at 16 and 18. The
  // second signature adds the vertex format at 20 and the vertex size at 24. Vertex data always
  // starts at byte 256.
  if (bytes.size() < 16) Fail(kBadFile, what, "shorter than its signature");
  const bool x00 = std::memcmp(bytes.data(), kSXSignature00, 16) == 0;
  const bool x02 = std::memcmp(bytes.data(), kSXSignature02, 16) == 0;
  if (!x00 && !x02) Fail(kBadFile, what, "unknown signature");
  TSXMeshData d;
  const size_t header = x02 ? 28 : 20;
  if (bytes.size() < header) Fail(kReadError, what, "the header is cut short");
  d.VertexCount = ReadAt<uint16_t>(bytes, 16);
  const uint32_t indexCount = ReadAt<uint16_t>(bytes, 18);
  // The first signature keeps the TSXMeshData defaults: the fixed format and 40-byte vertices.
  if (x02) {
    d.Fvf = ReadAt<uint32_t>(bytes, 20);
    d.VertexSize = ReadAt<uint32_t>(bytes, 24);
    if (d.VertexSize < 32 || d.VertexSize > kMaxVertexSize)
      Fail(kBadFile, what, "vertex size " + std::to_string(d.VertexSize) + " (32.." + std::to_string(kMaxVertexSize) + " expected)");
    // Positions must be the first three floats, because the bounds read them from there, and the
    // format's own stride must equal the stated size.
    if ((d.Fvf & D3DFVF_POSITION_MASK) != D3DFVF_XYZ || FvfStride(d.Fvf) != d.VertexSize)
      Fail(kBadFile, what, "vertex format does not describe " + std::to_string(d.VertexSize) + "-byte vertices with positions");
  }
  const size_t vertexBytes = static_cast<size_t>(d.VertexCount) * d.VertexSize;
  // Example: 100 vertices of 40 bytes and 300 indices need 256 + 4000 + 600 = 4856 bytes. Bytes
  // past that are ignored.
  const size_t need = kSXHeaderSize + vertexBytes + static_cast<size_t>(indexCount) * 2;
  if (bytes.size() < need)
    Fail(kReadError, what,
         std::to_string(d.VertexCount) + " vertices and " + std::to_string(indexCount) + " indices need " +
             std::to_string(need) + " bytes, the file has " + std::to_string(bytes.size()));
  d.Vertices.assign(bytes.begin() + kSXHeaderSize, bytes.begin() + static_cast<std::ptrdiff_t>(kSXHeaderSize + vertexBytes));
  d.Indices.resize(indexCount);
  if (indexCount) std::memcpy(d.Indices.data(), bytes.data() + kSXHeaderSize + vertexBytes, indexCount * 2u);
  // Checking every index here lets drawing, welding and reordering index the vertex array without
  // range tests of their own.
  for (uint32_t i = 0; i < indexCount; ++i)
    if (d.Indices[i] >= d.VertexCount)
      Fail(kBadFile, what,
           "index " + std::to_string(i) + " is " + std::to_string(d.Indices[i]) + ", beyond the " +
               std::to_string(d.VertexCount) + " vertices");
  return d;
}

TSXMesh::TSXMesh(TDGCarad* device, std::string vertexBufferName, std::string indexBufferName)
    : device_(device), vbName_(std::move(vertexBufferName)), ibName_(std::move(indexBufferName)) {
  // Hardware limits replace the 65535 defaults only when the query succeeds and reports a nonzero
  // value.
  Caps caps;
  if (device_ && device_->D3DDevice() && Succeeded(device_->D3DDevice()->GetDeviceCaps(&caps))) {
    if (caps.MaxPrimitiveCount) maxPrimitives_ = caps.MaxPrimitiveCount;
    if (caps.MaxVertexIndex) maxVertexIndex_ = caps.MaxVertexIndex;
  }
}

TSXMesh::~TSXMesh() = default;

void TSXMesh::LoadMesh(const std::string& fileName, const std::string& archivePath) {
  std::vector<uint8_t> bytes;
  std::string what = fileName;
  // Archive failures come back with the archive path and entry name, and the underlying message in
  // brackets.
  if (!archivePath.empty()) {
    what = fileName + " (" + archivePath + ")";
    try {
      bytes = std::move(ArchiveExtract(archivePath, fileName)->Bytes());
    } catch (const std::exception& e) {
      throw ESXError("SXLib: " + archivePath + " 内の、" + fileName + "が抽出できません (" + e.what() + ")");
    }
    // The archive entry is size-checked after extraction; the plain file read takes the limit as
    // an argument instead.
    if (bytes.size() > kMaxFileSize) Fail(kBadFile, what, "larger than any mesh");
  } else if (!plat::ReadFile(plat::ResolvePath(fileName), bytes, kMaxFileSize)) {
    throw ESXError("SXLib: " + fileName + " が、開けません");
  }
  SetData(ParseSXMesh(bytes, what));
}

void TSXMesh::SetData(TSXMeshData data) {
  data_ = std::move(data);
  // Too many vertices for the hardware only logs a warning; the mesh is still kept and uploaded.
  if (data_.VertexCount > maxVertexIndex_ && device_)
    device_->Log.Warn("SXLib : このハードウェアでは、最大 " + std::to_string(maxVertexIndex_) +
                      " までしか頂点インデクスを振る事ができません");
  ComputeBounds();
  Upload();
}

void TSXMesh::ComputeBounds() {
  // An empty mesh gets radius -1, which the scene's sphere test treats as never visible.
  if (data_.VertexCount == 0) {
    boxMin_ = boxMax_ = sphereCentre_ = {};
    sphereRadius_ = -1.0f;
    capsule_[0] = capsule_[1] = {};
    capsuleRadius_ = 0.0f;
    return;
  }
  float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (uint32_t v = 0; v < data_.VertexCount; ++v) {
    float p[3];
    std::memcpy(p, data_.Vertices.data() + static_cast<size_t>(v) * data_.VertexSize, sizeof p);
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], p[k]);
      hi[k] = std::max(hi[k], p[k]);
    }
  }
  boxMin_ = {lo[0], lo[1], lo[2]};
  boxMax_ = {hi[0], hi[1], hi[2]};
  // The sphere encloses the box: its centre is the box centre and its radius is half the box
  // diagonal.
  sphereCentre_ = sx::Scale(sx::Add(boxMin_, boxMax_), 0.5f);
  sphereRadius_ = sx::Length(sx::Sub(boxMax_, boxMin_)) * 0.5f;
  // The capsule lies along the longest axis; its radius is half the cross-section's diagonal.
  const float ext[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
  // On equal extents the lower axis wins.
  const int axis = ext[0] >= ext[1] && ext[0] >= ext[2] ? 0 : (ext[1] >= ext[2] ? 1 : 2);
  const int a = (axis + 1) % 3, b = (axis + 2) % 3;
  capsuleRadius_ = std::sqrt(ext[a] * ext[a] + ext[b] * ext[b]) * 0.5f;
  const float c[3] = {sphereCentre_.x, sphereCentre_.y, sphereCentre_.z};
  float s[3] = {c[0], c[1], c[2]}, e[3] = {c[0], c[1], c[2]};
  // The ends pull in by the radius but never past the centre. Example: a 10 x 2 x 2 box along x
  // has radius sqrt(4 + 4) / 2, about 1.414, with ends at lo + 1.414 and hi - 1.414. A 2 x 2 x 2
  // cube has radius 1.414, more than its half extent 1, so both ends meet at the centre.
  s[axis] = std::min(lo[axis] + capsuleRadius_, c[axis]);
  e[axis] = std::max(hi[axis] - capsuleRadius_, c[axis]);
  capsule_[0] = {s[0], s[1], s[2]};
  capsule_[1] = {e[0], e[1], e[2]};
}

void TSXMesh::Upload() {
  // The old buffers are released first, so a mesh that becomes empty or has no device holds no
  // buffers.
  vb_.reset();
  ib_.reset();
  if (!device_ || data_.VertexCount == 0 || data_.Indices.empty()) return;
  vb_ = std::make_unique<TDGVertexBuffer>(*device_, vbName_, D3DPOOL_MANAGED, data_.Fvf, D3DUSAGE_WRITEONLY,
                                          data_.VertexSize, data_.VertexCount);
  ib_ = std::make_unique<TDGIndexBuffer>(*device_, ibName_, D3DPOOL_MANAGED, D3DUSAGE_WRITEONLY,
                                         static_cast<uint32_t>(data_.Indices.size()));
  UploadVertices();
  // Lock(0, 0, 0) maps the whole buffer; when it returns null, nothing is copied.
  if (void* p = ib_->Lock(0, 0, 0)) {
    std::memcpy(p, data_.Indices.data(), data_.Indices.size() * 2);
    ib_->Unlock();
  }
}

void TSXMesh::UploadVertices() {
  if (!vb_) return;
  if (void* p = vb_->Lock(0, 0, 0)) {
    std::memcpy(p, data_.Vertices.data(), data_.Vertices.size());
    vb_->Unlock();
  }
}

void TSXMesh::Draw() {
  if (!vb_ || !ib_ || !device_) return;
  Device* d = device_->D3DDevice();
  if (!d || !vb_->Buffer() || !ib_->Buffer()) return;
  d->SetFVF(data_.Fvf);
  d->SetIndices(ib_->Buffer());
  d->SetStreamSource(0, vb_->Buffer(), 0, data_.VertexSize);
  const uint32_t triangles = TriangleCount();
  // The index list is drawn in pieces of at most maxPrimitives_ triangles, and the floor of 1
  // keeps the step from being zero. Example: 100000 triangles with a limit of 65535 draw 65535
  // from index 0, then 34465 from index 196605.
  const uint32_t chunk = std::max<uint32_t>(1, maxPrimitives_);
  for (uint32_t first = 0; first < triangles; first += chunk) {
    const uint32_t n = std::min(chunk, triangles - first);
    // Every piece declares all vertices reachable, since any index in the list may point at any of
    // them.
    d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, data_.VertexCount, first * 3, n);
  }
}

void TSXMesh::WeldVertices() {
  const uint32_t size = data_.VertexSize;
  std::unordered_map<std::string, uint16_t> seen;
  std::vector<uint16_t> remap(data_.VertexCount);
  std::vector<uint8_t> out;
  out.reserve(data_.Vertices.size());
  uint16_t next = 0;
  for (uint32_t v = 0; v < data_.VertexCount; ++v) {
    const auto* p = data_.Vertices.data() + static_cast<size_t>(v) * size;
    // The whole vertex, as a byte string, is the key, so vertices equal only in position stay
    // apart, and the first copy of each keeps its place. Example: vertices A, B, A become A, B
    // with remap 0, 1, 0.
    auto [it, added] = seen.emplace(std::string(reinterpret_cast<const char*>(p), size), next);
    if (added) {
      out.insert(out.end(), p, p + size);
      ++next;
    }
    remap[v] = it->second;
  }
  // The bounds are not recomputed; the set of positions does not change.
  for (uint16_t& i : data_.Indices) i = remap[i];
  data_.Vertices = std::move(out);
  data_.VertexCount = next;
  Upload();
}

void TSXMesh::ReorderTriangles() {
  const uint32_t n = TriangleCount();
  // Fewer than three triangles gain nothing from reordering.
  if (n < 3) return;
  const uint16_t* idx = data_.Indices.data();
  // uses[v] lists the triangles touching vertex v, so candidates come only from the current
  // triangle's three vertices.
  std::vector<std::vector<uint32_t>> uses(data_.VertexCount);
  for (uint32_t t = 0; t < n; ++t)
    for (int k = 0; k < 3; ++k) uses[idx[t * 3 + k]].push_back(t);
  std::vector<uint8_t> done(n, 0);
  std::vector<uint16_t> out;
  out.reserve(n * 3);
  // Starts from triangle 0. nextUnused only moves forward, so all fallback searches together scan
  // the list once.
  uint32_t nextUnused = 0, current = 0;
  for (uint32_t placed = 0; placed < n; ++placed) {
    done[current] = 1;
    for (int k = 0; k < 3; ++k) out.push_back(idx[current * 3 + k]);
    // The next triangle: one sharing two vertices with this one, else one, else the first left.
    uint32_t best = n;
    int bestShared = 0;
    // Stops at the first candidate sharing two vertices. Example: triangles (0,1,2), (5,6,7),
    // (1,2,3) come out in the order 0, 2, 1.
    for (int k = 0; k < 3 && bestShared < 2; ++k)
      for (uint32_t t : uses[idx[current * 3 + k]]) {
        if (done[t]) continue;
        int shared = 0;
        for (int a = 0; a < 3; ++a)
          for (int b = 0; b < 3; ++b) shared += idx[current * 3 + a] == idx[t * 3 + b];
        if (shared > bestShared) {
          bestShared = shared;
          best = t;
          if (shared >= 2) break;
        }
      }
    if (best == n) {
      while (nextUnused < n && done[nextUnused]) ++nextUnused;
      if (nextUnused == n) break;
      best = nextUnused;
    }
    current = best;
  }
  // Indices beyond the last whole triangle stay where they were.
  for (size_t i = out.size(); i < data_.Indices.size(); ++i) out.push_back(data_.Indices[i]);
  data_.Indices = std::move(out);
  Upload();
}

void TSXMesh::SetVertices(std::span<const uint8_t> bytes) {
  // A different size is ignored without a message. The positions may move, so the bounds are
  // recomputed before the upload.
  if (bytes.size() != data_.Vertices.size()) return;
  std::memcpy(data_.Vertices.data(), bytes.data(), bytes.size());
  ComputeBounds();
  UploadVertices();
}

void TSXMesh::SetColor(uint32_t argb) {
  // The colour sits at byte 24; vertices too small to hold it apart from the uv pair keep theirs.
  if (data_.VertexSize < kSXDiffuseOffset + 4 + 8) return;
  for (uint32_t v = 0; v < data_.VertexCount; ++v)
    std::memcpy(data_.Vertices.data() + static_cast<size_t>(v) * data_.VertexSize + kSXDiffuseOffset, &argb, 4);
  UploadVertices();
}

void TSXMesh::ScrollUV(float du, float dv) {
  for (uint32_t v = 0; v < data_.VertexCount; ++v) {
    // The last 8 bytes of each vertex are taken as u and v; in the 40-byte layout that is bytes
    // 32..39.
    uint8_t* p = data_.Vertices.data() + static_cast<size_t>(v) * data_.VertexSize + data_.VertexSize - 8;
    float uv[2];
    std::memcpy(uv, p, sizeof uv);
    uv[0] += du;
    uv[1] += dv;
    std::memcpy(p, uv, sizeof uv);
  }
  UploadVertices();
}
