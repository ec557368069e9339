#pragma once
// Vertex and index buffers on the device layer. Default-pool buffers are recreated empty
// after a reset or a mode change (their owners refill them every frame); managed and
// system-memory buffers keep a copy of their contents across a mode change.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Device.h"

class TDGCarad;

// What vertex and index buffers share.
class TDGBufferBase {
 public:
  TDGBufferBase(const TDGBufferBase&) = delete;
  TDGBufferBase& operator=(const TDGBufferBase&) = delete;

  // Locks `count` elements from `first` (count 0: to the end). Null, with a log line, on failure.
  void* Lock(uint32_t first, uint32_t count, uint32_t flags);
  void Unlock();
  // Recreates the buffer for a new element count; the backup is dropped when the count changes.
  void SetCount(uint32_t count);
  uint32_t Count() const { return count_; }
  uint32_t Stride() const { return stride_; }
  plat::gfx::D3DPOOL Pool() const { return pool_; }
  int32_t ID() const { return id_; }
  const std::string& Name() const { return name_; }
  bool Locked() const { return locked_; }

 protected:
  TDGBufferBase(TDGCarad& device, const std::string& className, const std::string& name, plat::gfx::D3DPOOL pool,
                uint32_t usage, uint32_t stride, uint32_t count);
  virtual ~TDGBufferBase();
  virtual bool CreateBuffer() = 0;
  virtual void ReleaseBuffer() = 0;
  virtual plat::gfx::Buffer* RawBuffer() const = 0;
  void Register(const char* className);

  TDGCarad& device_;
  std::weak_ptr<const int> deviceLife_;
  std::string name_;
  int32_t id_ = -1;
  plat::gfx::D3DPOOL pool_;
  uint32_t usage_, stride_, count_;
  bool locked_ = false;
  uint32_t lockFirst_ = 0, lockLast_ = 0;  // locked element range, inclusive
  uint8_t* lockBits_ = nullptr;

 private:
  void OnLost();
  void OnReset();
  void OnReleaseAll();
  void OnRestoreAll();
  std::vector<uint8_t> backup_;
};

class TDGVertexBuffer : public TDGBufferBase {
 public:
  TDGVertexBuffer(TDGCarad& device, const std::string& name, plat::gfx::D3DPOOL pool, uint32_t fvf, uint32_t usage,
                  uint32_t stride, uint32_t count);
  ~TDGVertexBuffer() override;
  const plat::gfx::VertexBufferPtr& Buffer() const { return buffer_; }
  uint32_t Fvf() const { return fvf_; }

 private:
  bool CreateBuffer() override;
  void ReleaseBuffer() override { buffer_.reset(); }
  plat::gfx::Buffer* RawBuffer() const override { return buffer_.get(); }
  uint32_t fvf_;
  plat::gfx::VertexBufferPtr buffer_;
};

class TDGIndexBuffer : public TDGBufferBase {
 public:
  TDGIndexBuffer(TDGCarad& device, const std::string& name, plat::gfx::D3DPOOL pool, uint32_t usage, uint32_t count);
  ~TDGIndexBuffer() override;
  const plat::gfx::IndexBufferPtr& Buffer() const { return buffer_; }
  // Element access; each locks just that element when the buffer is not locked already.
  uint16_t GetIndex(uint32_t index);
  void SetIndex(uint32_t index, uint16_t value);

 private:
  bool CreateBuffer() override;
  void ReleaseBuffer() override { buffer_.reset(); }
  plat::gfx::Buffer* RawBuffer() const override { return buffer_.get(); }
  plat::gfx::IndexBufferPtr buffer_;
};
