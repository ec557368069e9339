/*
 * Implements buffers that register four callbacks with the device and follow its lifecycle through
 * them. OnLost and OnReset drop and remake default-pool buffers around a device reset.
 * OnReleaseAll and OnRestoreAll drop and remake every buffer around a device change, copying
 * non-default-pool contents out to backup_ and back. Lock and Unlock keep one locked range at a
 * time, which the index buffer's element access relies on. Derived classes own the device object
 * and create it through CreateBuffer.
 */
#include "gfx/GpuBuffers.h"

#include <cstring>

#include "gfx/GraphicsDevice.h"

using namespace plat::gfx;

TDGBufferBase::TDGBufferBase(TDGCarad& device, const std::string&, const std::string& name, D3DPOOL pool,
                             uint32_t usage, uint32_t stride, uint32_t count)
    : device_(device), deviceLife_(device.LifeToken()), name_(name), pool_(pool), usage_(usage), stride_(stride), count_(count) {}

TDGBufferBase::~TDGBufferBase() = default;

void TDGBufferBase::Register(const char* className) {
  // The callbacks capture this, so each buffer is unregistered in the derived destructors while
  // the device is alive.
  id_ = device_.RegisterResource(
      this, className, name_, [this] { OnReleaseAll(); }, [this] { OnRestoreAll(); }, [this] { OnLost(); },
      [this] { OnReset(); });
  // Register is called from each derived constructor rather than the base one, since the virtual
  // CreateBuffer reaches the derived override only once the base is built.
  CreateBuffer();
}

void* TDGBufferBase::Lock(uint32_t first, uint32_t count, uint32_t flags) {
  Buffer* b = RawBuffer();
  // A second Lock before Unlock is refused, so only one range is locked at a time.
  if (!b || locked_) {
    device_.Log.Error(name_ + ": バッファをロックできません", D3DERR_INVALIDCALL);
    return nullptr;
  }
  // Count 0 means to the end: with count_ 10 and first 4 it becomes 6, locking elements 4 to 9,
  // bytes 4*stride to 10*stride.
  if (count == 0) count = first < count_ ? count_ - first : 0;
  if (first >= count_ || count > count_ - first) {
    device_.Log.Error(name_ + ": バッファの範囲外をロックしようとしました", D3DERR_INVALIDCALL);
    return nullptr;
  }
  void* p = nullptr;
  const HRESULT hr = b->Lock(first * stride_, count * stride_, &p, flags);
  if (Failed(hr)) {
    device_.Log.Error(name_ + ": バッファをロックできません", hr);
    return nullptr;
  }
  locked_ = true;
  lockFirst_ = first;
  lockLast_ = first + count - 1;
  lockBits_ = static_cast<uint8_t*>(p);
  return p;
}

void TDGBufferBase::Unlock() {
  if (!locked_) return;
  locked_ = false;
  lockBits_ = nullptr;
  if (Buffer* b = RawBuffer()) b->Unlock();
}

void TDGBufferBase::SetCount(uint32_t count) {
  Unlock();
  // A backup of a different size could not be copied into the new buffer, so it is dropped.
  if (count != count_) backup_.clear();
  count_ = count;
  ReleaseBuffer();
  CreateBuffer();
}

void TDGBufferBase::OnLost() {
  if (pool_ == D3DPOOL_DEFAULT) {
    Unlock();
    ReleaseBuffer();
  }
}

void TDGBufferBase::OnReset() {
  if (pool_ == D3DPOOL_DEFAULT) CreateBuffer();
}

void TDGBufferBase::OnReleaseAll() {
  Unlock();
  if (pool_ != D3DPOOL_DEFAULT) {
    // Copies the contents out of managed and system-memory buffers before they are released.
    if (Buffer* b = RawBuffer()) backup_ = b->Bytes();
  }
  ReleaseBuffer();
}

void TDGBufferBase::OnRestoreAll() {
  // If the buffer cannot be made, the backup stays for a later restore; default-pool buffers come
  // back empty.
  if (!CreateBuffer() || pool_ == D3DPOOL_DEFAULT || backup_.empty()) return;
  Buffer* b = RawBuffer();
  void* p = nullptr;
  // The copy happens only when the backup fits the new buffer exactly; the backup is cleared
  // either way.
  if (b && backup_.size() == b->Length() && Succeeded(b->Lock(0, 0, &p, 0))) {
    std::memcpy(p, backup_.data(), backup_.size());
    b->Unlock();
  }
  backup_.clear();
}

TDGVertexBuffer::TDGVertexBuffer(TDGCarad& device, const std::string& name, D3DPOOL pool, uint32_t fvf, uint32_t usage,
                                 uint32_t stride, uint32_t count)
    : TDGBufferBase(device, "TDGVertexBuffer", name, pool, usage, stride, count), fvf_(fvf) {
  Register("TDGVertexBuffer");
}

TDGVertexBuffer::~TDGVertexBuffer() {
  Unlock();
  buffer_.reset();
  // The weak token expires with the device, so a buffer outliving it does not call back into it.
  if (!deviceLife_.expired()) device_.UnregisterResource(id_);
}

bool TDGVertexBuffer::CreateBuffer() {
  buffer_.reset();
  Device* d = device_.D3DDevice();
  if (!d || count_ == 0 || stride_ == 0) return false;
  const HRESULT hr = d->CreateVertexBuffer(count_ * stride_, usage_, fvf_, pool_, &buffer_);
  if (Failed(hr)) {
    device_.Log.Error(name_ + ": VertexBufferの生成に失敗しました", hr);
    return false;
  }
  return true;
}

TDGIndexBuffer::TDGIndexBuffer(TDGCarad& device, const std::string& name, D3DPOOL pool, uint32_t usage,
                               uint32_t count)
    : TDGBufferBase(device, "TDGIndexBuffer", name, pool, usage, 2, count) {
  Register("TDGIndexBuffer");
}

TDGIndexBuffer::~TDGIndexBuffer() {
  Unlock();
  buffer_.reset();
  if (!deviceLife_.expired()) device_.UnregisterResource(id_);
}

bool TDGIndexBuffer::CreateBuffer() {
  buffer_.reset();
  Device* d = device_.D3DDevice();
  if (!d || count_ == 0) return false;
  const HRESULT hr = d->CreateIndexBuffer(count_ * 2, usage_, D3DFMT_INDEX16, pool_, &buffer_);
  if (Failed(hr)) {
    device_.Log.Error(name_ + ": IndexBufferの生成に失敗しました", hr);
    return false;
  }
  return true;
}

uint16_t TDGIndexBuffer::GetIndex(uint32_t index) {
  if (index >= count_) {
    device_.Log.Error("IndexBufferの範囲外を読み込もうとしました");
    return 0;
  }
  // Inside an existing lock the element is read from the mapped bytes at its offset from
  // lockFirst_, 2 bytes each; outside one, a one-element read-only lock is taken and released.
  if (locked_) {
    if (index < lockFirst_ || index > lockLast_) {
      device_.Log.Error("IndexBufferのロックされた範囲の外を読もうとしました");
      return 0;
    }
    uint16_t v;
    std::memcpy(&v, lockBits_ + (index - lockFirst_) * 2, 2);
    return v;
  }
  const void* p = Lock(index, 1, D3DLOCK_READONLY);
  if (!p) return 0;
  uint16_t v;
  std::memcpy(&v, p, 2);
  Unlock();
  return v;
}

void TDGIndexBuffer::SetIndex(uint32_t index, uint16_t value) {
  if (index >= count_) {
    device_.Log.Error("IndexBufferの範囲外へ書き込もうとしました");
    return;
  }
  if (locked_) {
    if (index < lockFirst_ || index > lockLast_) {
      device_.Log.Error("IndexBufferのロックされた範囲の外へ書こうとしました");
      return;
    }
    std::memcpy(lockBits_ + (index - lockFirst_) * 2, &value, 2);
    return;
  }
  void* p = Lock(index, 1, 0);
  if (!p) return;
  std::memcpy(p, &value, 2);
  Unlock();
}
