// The device layer on the null device: registry, reset order, mode changes, texture sizing,
// BMP loading and the debug reporter.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BmpFixtures.h"
#include "gfx/GraphicsDevice.h"
#include "platform/gfx/NullDevice.h"
#include "platform/gfx/RecordingDevice.h"

using namespace plat::gfx;

namespace {

// Adds the process ID to the name so that test runs in separate processes neither share nor delete
// each other's files.
std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("vl_gfx_" + std::to_string(::getpid()) + "_" + name)).string();
}

// An unreadable or absent file yields an empty string, so a find() on a log that was never written
// simply fails the expectation.
std::string ReadText(const std::string& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Each test gets a fresh TDGCarad built on a NullDevice and loaded at 640 x 480, with its debug
// log sent to a per-process temp file.
struct Fixture : ::testing::Test {
  void SetUp() override {
    auto dev = std::make_unique<NullDevice>();
    // The raw pointer is taken before ownership moves into carad, so tests can drive the null
    // device directly; it stays valid only while carad lives.
    device = dev.get();
    carad = std::make_unique<TDGCarad>(std::move(dev));
    carad->Log.FileName = TempPath("log.txt");
    // Deleting any leftover log lets tests check both that the file is absent and that its
    // numbering starts at #00001.
    std::remove(carad->Log.FileName.c_str());
    ASSERT_TRUE(carad->Loaded(640, 480));
  }
  void TearDown() override { std::remove(carad->Log.FileName.c_str()); }
  std::vector<std::string> calls;  // outlives carad, whose destructor may still call back
  NullDevice* device = nullptr;
  std::unique_ptr<TDGCarad> carad;
};

using DeviceLayer = Fixture;

TEST_F(DeviceLayer, ResetCallsLostForAllThenResetForAllInRegistrationOrder) {
  auto rec = [this](std::string s) { return [this, s] { calls.push_back(s); }; };
  carad->RegisterResource(nullptr, "T", "a", rec("release a"), rec("restore a"), rec("lost a"), rec("reset a"));
  carad->RegisterResource(nullptr, "T", "b", rec("release b"), rec("restore b"), rec("lost b"), rec("reset b"));

  // SimulateDeviceLoss(2) makes TestCooperativeLevel return D3DERR_DEVICELOST for two calls and
  // D3DERR_DEVICENOTRESET on the third, and Present reports loss until the reset.
  device->SimulateDeviceLoss(2);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(device->Present(), D3DERR_DEVICELOST);
  // Reset must tell every resource of the loss before any is reset, each pass in registration
  // order, so the calls run lost a, lost b, reset a, reset b.
  ASSERT_TRUE(carad->ResetDevice());
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(calls, (std::vector<std::string>{"lost a", "lost b", "reset a", "reset b"}));

  calls.clear();
  // A mode change uses the release and restore callbacks instead of lost and reset, again in
  // registration order, and rebuilds the back buffer at the new size.
  ASSERT_TRUE(carad->SetFullScreenMode(1024, 768, 0, D3DFMT_R5G6B5, 60));
  EXPECT_EQ(calls, (std::vector<std::string>{"release a", "release b", "restore a", "restore b"}));
  EXPECT_FALSE(carad->Windowed());
  EXPECT_EQ(carad->BackBufferFormat(), D3DFMT_R5G6B5);
  EXPECT_EQ(carad->GetBackBuffer(0)->Width(), 1024u);
}

// IDs come from a counter: after 0 is unregistered the next registration gets 1, so a stale ID can
// never reach a newer resource.
TEST_F(DeviceLayer, ResourceIdsAreNeverReused) {
  const int a = carad->RegisterResource(nullptr, "T", "a", {}, {}, {}, {});
  carad->UnregisterResource(a);
  const int b = carad->RegisterResource(nullptr, "T", "b", {}, {}, {}, {});
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  // Unknown IDs are reported, not fatal.
  carad->SetDebugOption(dgoDebugMessage);
  // ID 0 is already gone, so with debug messages on this second unregister only writes a log line
  // naming (ID:0).
  carad->UnregisterResource(a);
  EXPECT_NE(ReadText(carad->Log.FileName).find("(ID:0)が、UnregisterResource"), std::string::npos);
}

TEST_F(DeviceLayer, DebugLogIsOffByDefaultAndNumbersItsLines) {
  EXPECT_EQ(carad->DebugOption(), 0);
  // With DebugOption 0, a failing LockRect on a texture that has no size yet writes nothing, and
  // the log file is not even created.
  TDGTexture t(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "t");
  int32_t pitch;
  uint8_t* bits;
  EXPECT_FALSE(t.LockRect(0, nullptr, 0, pitch, bits));
  EXPECT_FALSE(std::filesystem::exists(carad->Log.FileName));

  carad->SetDebugOption(dgoDebugMessage);
  EXPECT_FALSE(t.LockRect(0, nullptr, 0, pitch, bits));
  carad->Log.Error("x", D3DERR_OUTOFVIDEOMEMORY);
  carad->Log.Error("y", static_cast<HRESULT>(0x80001234));
  // Each line gets a five-digit running number; known HRESULTs print by name, and unknown ones
  // print as UNKNOWN ERROR with the hex code after a dollar sign.
  EXPECT_EQ(ReadText(carad->Log.FileName),
            "#00001 | テクスチャが確保されていません。LockRectの前にSetSizeするか、BMPを読み込んでください\n"
            "#00002 | x(Error Code = D3DERR_OUTOFVIDEOMEMORY)\n"
            "#00003 | y(Error Code = UNKNOWN ERROR ... $80001234)\n");

  // Adding dgoHaltOnError turns each logged error into an EDGCaradHalt exception.
  carad->SetDebugOption(dgoDebugMessage | dgoHaltOnError);
  EXPECT_THROW(carad->Log.Error("z"), EDGCaradHalt);
}

TEST_F(DeviceLayer, TextureSizeRoundingFollowsCaps) {
  struct Case {
    uint32_t caps, w, h, expW, expH;
    float maxU, maxV;
  };
  // With POW2 each side rounds up to a power of two: 300 x 200 becomes 512 x 256, so MaxU =
  // 300/512 = 0.5859375 and MaxV = 200/256 = 0.78125. SQUAREONLY then lifts both sides to the
  // larger one (512 x 512, MaxV 200/512). Alone, SQUAREONLY squares to 300 x 300 without rounding.
  // Width() keeps the requested size.
  const Case cases[] = {
      {0, 300, 200, 300, 200, 1.0f, 1.0f},
      {D3DPTEXTURECAPS_POW2, 300, 200, 512, 256, 0.5859375f, 0.78125f},
      {D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY, 300, 200, 512, 512, 0.5859375f, 0.390625f},
      {D3DPTEXTURECAPS_SQUAREONLY, 300, 200, 300, 300, 1.0f, 200.0f / 300.0f},
      {D3DPTEXTURECAPS_POW2, 1, 1, 1, 1, 1.0f, 1.0f},
      {D3DPTEXTURECAPS_POW2, 257, 64, 512, 64, 257.0f / 512.0f, 1.0f},
  };
  for (const Case& c : cases) {
    // The caps are replaced before each texture is made, so every case sizes from its own caps
    // only.
    device->OverrideTextureCaps(c.caps, 4096);
    TDGTexture t(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "r");
    ASSERT_TRUE(t.SetSize(c.w, c.h));
    EXPECT_EQ(t.ActualWidth(), c.expW) << c.caps << " " << c.w;
    EXPECT_EQ(t.ActualHeight(), c.expH) << c.caps << " " << c.w;
    EXPECT_FLOAT_EQ(t.MaxU(), c.maxU);
    EXPECT_FLOAT_EQ(t.MaxV(), c.maxV);
    EXPECT_EQ(t.Width(), c.w);
    // AlphaFormats picks A8R8G8B8 here, while OpaqueFormats below picks X8R8G8B8.
    EXPECT_EQ(t.Format(), D3DFMT_A8R8G8B8);
  }
  TDGTexture opaque(*carad, TDGTexture::OpaqueFormats(), 0, D3DPOOL_MANAGED, 1, "o");
  ASSERT_TRUE(opaque.SetSize(4, 4));
  EXPECT_EQ(opaque.Format(), D3DFMT_X8R8G8B8);
}

TEST_F(DeviceLayer, BmpDepthsLoadWithTheirAlpha) {
  // The alphas differ, including 0x00 and 0x40, so the test can tell whether a depth keeps alpha
  // or forces it to 0xFF.
  const std::vector<uint32_t> px = {0x80FF0000, 0xFF00FF00, 0x000000FF, 0xFFFFFFFF,
                                    0x40102030, 0xFF808080};  // 3 x 2
  struct Case {
    uint16_t bits;
    bool keepsAlpha;
    uint32_t mask;  // colour bits the depth keeps exactly
  };
  // Only 32-bit files carry alpha, so the other depths must load as opaque. At 16 bits the mask
  // compares just the top five bits of each channel.
  for (const Case c : {Case{8, false, 0xFFFFFF}, Case{16, false, 0xF8F8F8}, Case{24, false, 0xFFFFFF},
                       Case{32, true, 0xFFFFFF}}) {
    bmpfix::Layout s;
    s.width = 3;
    s.height = 2;
    s.bitCount = c.bits;
    plat::MemoryStream stream(bmpfix::Make(s, px));
    TDGTexture t(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "b");
    ASSERT_TRUE(t.LoadFromStream(stream)) << c.bits;
    ASSERT_EQ(t.Width(), 3u);
    for (uint32_t i = 0; i < px.size(); ++i) {
      // The pixels are row-major with three per row, so index i maps to column i % 3 and row i /
      // 3.
      const uint32_t got = t.ReadPixel(i % 3, i / 3);
      EXPECT_EQ(got >> 24, c.keepsAlpha ? px[i] >> 24 : 0xFFu) << c.bits << " texel " << i;
      EXPECT_EQ(got & c.mask, px[i] & c.mask) << c.bits << " texel " << i;
    }
  }
}

TEST_F(DeviceLayer, TallImageLosesItsBottomRows) {
  // 2 x 4 image, rows coloured 1..4 from the top, into a 2 x 2 texture.
  std::vector<uint32_t> px;
  for (uint32_t row = 1; row <= 4; ++row) px.insert(px.end(), {0xFF000000 | row, 0xFF000000 | row});
  // A positive height is a bottom-up file and a negative one is top-down; either way the image's
  // top rows must land at the texture's top.
  for (int32_t sign : {1, -1}) {  // bottom-up and top-down files
    bmpfix::Layout s;
    s.width = 2;
    s.height = 4 * sign;
    s.bitCount = 32;
    plat::MemoryStream stream(bmpfix::Make(s, px));
    TDGTexture t(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "tall");
    // SetSize before LoadBMP fixes the texture at 2 x 2, so only rows 1 and 2 of the 4-row image
    // fit: (0,0) reads row 1 and (1,1) reads row 2.
    ASSERT_TRUE(t.SetSize(2, 2));
    ASSERT_TRUE(t.LoadBMP(stream));
    EXPECT_EQ(t.ReadPixel(0, 0), 0xFF000001u) << sign;
    EXPECT_EQ(t.ReadPixel(1, 1), 0xFF000002u) << sign;
  }
}

TEST_F(DeviceLayer, DamagedBmpHeadersAreRejectedAndLeaveATransparentTexture) {
  struct Case {
    const char* what;
    bmpfix::Layout layout;
    bool loads;
  };
  auto twoByTwo = [](auto f) {
    bmpfix::Layout s;
    s.width = s.height = 2;
    s.bitCount = 24;
    f(s);
    return s;
  };
  // Each layout breaks one header field of an otherwise valid 2 x 2, 24-bit file; only the larger
  // 108-byte info header is still accepted.
  const Case cases[] = {
      {"bit count 12", twoByTwo([](bmpfix::Layout& s) { s.bitCount = 12; }), false},
      {"negative width", twoByTwo([](bmpfix::Layout& s) { s.width = -5; }), false},
      {"height 10^6", twoByTwo([](bmpfix::Layout& s) { s.height = 1000000; }), false},
      {"data cut short", twoByTwo([](bmpfix::Layout& s) { s.cutBytes = 3; }), false},
      {"compressed", twoByTwo([](bmpfix::Layout& s) { s.compression = 1; }), false},
      {"pixel offset past the end", twoByTwo([](bmpfix::Layout& s) { s.dataOffsetDelta = 1000; }), false},
      {"108-byte info header", twoByTwo([](bmpfix::Layout& s) { s.infoSize = 108; }), true},
  };
  carad->SetDebugOption(dgoDebugMessage);
  const std::vector<uint32_t> px(4, 0xFF112233);
  for (const Case& c : cases) {
    plat::MemoryStream stream(bmpfix::Make(c.layout, px));
    TDGTexture t(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "bad");
    // A rejected file must still leave a texture object whose pixels read 0, which is transparent
    // black, rather than no texture at all.
    EXPECT_EQ(t.LoadFromStream(stream), c.loads) << c.what;
    ASSERT_TRUE(t.Texture()) << c.what;
    EXPECT_EQ(t.ReadPixel(0, 0), c.loads ? 0xFF112233u : 0u) << c.what;
  }
  const std::string log = ReadText(carad->Log.FileName);
  // The log must hold both the bit-count message and the stream read error.
  EXPECT_NE(log.find("色数が8ビット～32ビットの範囲のビットマップを、LoadBMPには指定してください"), std::string::npos);
  EXPECT_NE(log.find("ストリームからの、読み込みエラー"), std::string::npos);

  TDGTexture unarchived(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "unarchived");
  testing::internal::CaptureStderr();
  // The archive does not exist, so the load fails; stderr must still name the archive and the
  // entry and say that the texture stays blank.
  EXPECT_FALSE(unarchived.LoadFromArchive(TempPath("no-such.BIN"), "Ship"));
  // The debug log is normally off: the player's own log names the archive and entry too.
  const std::string stderrLog = testing::internal::GetCapturedStderr();
  EXPECT_NE(stderrLog.find(TempPath("no-such.BIN") + ": entry Ship: "), std::string::npos) << stderrLog;
  EXPECT_NE(stderrLog.find("the texture stays blank"), std::string::npos) << stderrLog;
  EXPECT_EQ(unarchived.ReadPixel(0, 0), 0u);
  // The source kind records the archive that was tried, even though the load failed.
  EXPECT_EQ(unarchived.SourceKind(), TDGSourceKind::Archive);
  EXPECT_NE(ReadText(carad->Log.FileName).find("Ship ＠ " + TempPath("no-such.BIN") + "からの、読み込みエラー"),
            std::string::npos);

  TDGTexture missing(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "missing");
  EXPECT_FALSE(missing.LoadFromFile(TempPath("no-such.bmp")));
  EXPECT_EQ(missing.ReadPixel(0, 0), 0u);
  EXPECT_NE(ReadText(carad->Log.FileName).find("no-such.bmpからの、読み込みエラー"), std::string::npos);
}

TEST_F(DeviceLayer, WrittenPixelsSurviveModeChangesAndResets) {
  TDGTexture t(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "painted");
  ASSERT_TRUE(t.SetSize(3, 2));
  const RECT r{1, 0, 3, 2};
  t.FillRect(&r, 0x80AABBCC, false);
  // This fill covers the whole texture but keeps each texel's alpha: 0x00 on column 0, which the
  // first fill missed, and 0x80 on column 2.
  t.FillRect(nullptr, 0x00102030, true);  // colour only, alpha kept
  // A default-pool render target has to be recreated across mode changes and resets, which check()
  // confirms through Texture().
  TDGTexture target(*carad, {carad->BackBufferFormat()}, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, 1, "target");
  ASSERT_TRUE(target.SetSize(64, 64));

  auto check = [&](const char* when) {
    EXPECT_EQ(t.ReadPixel(0, 1), 0x00102030u) << when;
    EXPECT_EQ(t.ReadPixel(2, 1), 0x80102030u) << when;
    EXPECT_EQ(t.SourceKind(), TDGSourceKind::Memory) << when;
    EXPECT_TRUE(target.Texture()) << when;
  };
  ASSERT_TRUE(carad->SetFullScreenMode(640, 480, 0, D3DFMT_X8R8G8B8, 60));
  check("full screen");
  ASSERT_TRUE(carad->SetWindowMode(320, 240));
  check("window");
  device->SimulateDeviceLoss(0);
  ASSERT_TRUE(carad->ResetDevice());
  check("reset");
}

TEST_F(DeviceLayer, ResetFailsWhileADefaultPoolObjectIsHeldElsewhere) {
  TexturePtr leaked;
  // The test itself holds a default-pool texture that no registered resource releases, so the
  // reset fails with D3DERR_INVALIDCALL until that texture is dropped.
  ASSERT_EQ(device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &leaked), D3D_OK);
  carad->SetDebugOption(dgoDebugMessage);
  EXPECT_FALSE(carad->ResetDevice());
  EXPECT_NE(ReadText(carad->Log.FileName).find("リセットに失敗しました(Error Code = D3DERR_INVALIDCALL)"),
            std::string::npos);
  leaked.reset();
  EXPECT_TRUE(carad->ResetDevice());
}

TEST_F(DeviceLayer, BuffersKeepManagedContentsAndCheckIndexRanges) {
  TDGVertexBuffer vb(*carad, "vb", D3DPOOL_MANAGED, D3DFVF_XYZRHW, 0, 16, 4);
  // The lock exposes the buffer as floats; v[5] sits at byte offset 20, which the memcpy below
  // reads back after the mode change.
  auto* v = static_cast<float*>(vb.Lock(0, 0, 0));
  ASSERT_NE(v, nullptr);
  v[5] = 42.0f;
  vb.Unlock();
  TDGIndexBuffer ib(*carad, "ib", D3DPOOL_MANAGED, 0, 6);
  ib.SetIndex(5, 77);
  // Managed-pool buffers must come through a mode change with their contents unchanged.
  ASSERT_TRUE(carad->SetWindowMode(320, 240));
  float back;
  std::memcpy(&back, vb.Buffer()->Bytes().data() + 20, 4);
  EXPECT_EQ(back, 42.0f);
  EXPECT_EQ(ib.GetIndex(5), 77);

  carad->SetDebugOption(dgoDebugMessage);
  // Index 6 is one past the six-entry buffer: the read returns 0 and the write is dropped, and
  // each writes a log line.
  EXPECT_EQ(ib.GetIndex(6), 0);
  ib.SetIndex(6, 1);
  // While the buffer is locked, SetIndex and GetIndex reach only the locked range, which leaves
  // out indices 1 and 4, so the write to 4 is never seen after Unlock.
  ASSERT_NE(ib.Lock(2, 2, 0), nullptr);
  ib.SetIndex(4, 9);  // outside the locked range: not written
  EXPECT_EQ(ib.GetIndex(1), 0);
  ib.Unlock();
  EXPECT_EQ(ib.GetIndex(4), 0);
  const std::string log = ReadText(carad->Log.FileName);
  for (const char* m : {"IndexBufferの範囲外を読み込もうとしました", "IndexBufferの範囲外へ書き込もうとしました",
                        "IndexBufferのロックされた範囲の外へ書こうとしました",
                        "IndexBufferのロックされた範囲の外を読もうとしました"})
    EXPECT_NE(log.find(m), std::string::npos) << m;

  // A dynamic buffer in the default pool must be recreated by the reset, so Buffer() is non-null
  // afterwards.
  TDGVertexBuffer dyn(*carad, "dyn", D3DPOOL_DEFAULT, D3DFVF_XYZRHW, D3DUSAGE_DYNAMIC, 16, 4);
  ASSERT_TRUE(carad->ResetDevice());
  EXPECT_TRUE(dyn.Buffer());
}

TEST(DeviceLayerLifetime, ResourcesMayOutliveTheirDevice) {
  auto carad = std::make_unique<TDGCarad>(CreateNullDevice());
  ASSERT_TRUE(carad->Loaded(64, 48));
  auto tex = std::make_unique<TDGTexture>(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "late");
  ASSERT_TRUE(tex->SetSize(4, 4));
  auto vb = std::make_unique<TDGVertexBuffer>(*carad, "late", D3DPOOL_MANAGED, D3DFVF_XYZRHW, 0, 16, 4);
  // The texture and vertex buffer stay alive but empty after the TDGCarad goes; their own
  // destructors run later and must cope with the missing device.
  carad.reset();  // reports both as not released and frees their device objects
  EXPECT_FALSE(tex->Texture());
  EXPECT_FALSE(vb->Buffer());
  tex.reset();
  vb.reset();
}

TEST_F(DeviceLayer, ModesAreMatchedExactly) {
  // Support is an exact match on adapter, size, refresh rate and format, so 75 Hz, a height of
  // 481, A1R5G5B5 and adapter 1 each fail.
  EXPECT_TRUE(carad->IsModeSupported(0, 640, 480, 60, D3DFMT_X8R8G8B8));
  EXPECT_TRUE(carad->IsModeSupported(0, 1280, 960, 60, D3DFMT_R5G6B5));
  EXPECT_FALSE(carad->IsModeSupported(0, 640, 480, 75, D3DFMT_X8R8G8B8));
  EXPECT_FALSE(carad->IsModeSupported(0, 640, 481, 60, D3DFMT_X8R8G8B8));
  EXPECT_FALSE(carad->IsModeSupported(0, 640, 480, 60, D3DFMT_A1R5G5B5));
  EXPECT_FALSE(carad->IsModeSupported(1, 640, 480, 60, D3DFMT_X8R8G8B8));
}

TEST(RecordingDeviceLog, DrawsCarryTheirTargetAndBlendState) {
  auto dev = CreateRecordingDevice();
  RecordingDevice* rec = dev.get();
  TDGCarad carad(std::move(dev));
  ASSERT_TRUE(carad.Loaded(64, 64));
  TDGTexture target(carad, {carad.BackBufferFormat()}, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, 1, "rt");
  ASSERT_TRUE(target.SetSize(32, 32));
  Device* d = carad.D3DDevice();
  const float quad[6 * 4] = {};
  d->SetFVF(D3DFVF_XYZRHW);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderTarget(0, target.Texture()->GetSurfaceLevel(0));
  d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, 16);
  d->SetRenderTarget(0, carad.GetBackBuffer(0));
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, 16);
  // The recording device takes a snapshot of the target and blend state at each draw. destBlend
  // was not yet set at the first draw, so it shows D3DBLEND_ZERO. Two triangles in a triangle list
  // give six vertices, and the back buffer is recorded as target 0.
  const auto draws = rec->Draws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].target, target.Texture()->Serial());
  EXPECT_EQ(draws[0].srcBlend, D3DBLEND_SRCALPHA);
  EXPECT_EQ(draws[0].destBlend, D3DBLEND_ZERO);
  EXPECT_EQ(draws[0].vertexCount, 6u);
  EXPECT_EQ(draws[1].target, 0u);
  EXPECT_EQ(draws[1].destBlend, D3DBLEND_ONE);
}

}  // namespace
