/*
 * Builds a TDGCarad either on a window or without one, and draws a one-texture test frame.
 * CreateWindowDevice hands the GL device lambdas for the drawable size, buffer swap, swap interval
 * and mode checks, and gives TDGCarad an owner-window object for client size and mode switches.
 * Every lambda captures the window by reference, so the window has to outlive the returned device.
 * CreateHeadlessDevice wraps either a headless GL device or the null device. DrawDiagnosticFrame
 * sets its fixed-function state again on every call and draws from client memory.
 */
#include "gfx/WindowDevice.h"

#include "platform/gfx/NullDevice.h"
#include "platform/gl/GlDevice.h"
#include "platform/window/Window.h"

using namespace plat::gfx;

std::unique_ptr<TDGCarad> CreateWindowDevice(plat::Window& window, std::string* error) {
  GlDeviceOptions o;
  o.drawableSize = [&window](int& w, int& h) { window.DrawableSize(w, h); };
  o.swap = [&window] { window.SwapBuffers(); };
  o.swapInterval = [&window](int interval) { window.SetSwapInterval(interval); };
  o.fullScreenSizeOk = [&window](uint32_t w, uint32_t h) {
    return window.IsModeSupported(static_cast<int>(w), static_cast<int>(h));
  };
  const int desktop = window.DesktopFormat();
  // kUnknown maps to D3DFMT_UNKNOWN; any other window format number is passed through unchanged as
  // a D3DFORMAT value.
  o.desktop.Format = desktop == plat::fmt::kUnknown ? D3DFMT_UNKNOWN : static_cast<D3DFORMAT>(desktop);
  auto device = CreateGlDevice(std::move(o));
  if (!device) {
    // The message is written only when the caller passed a place for it, and it is the same
    // whatever made CreateGlDevice fail.
    if (error) *error = "OpenGL 3.3 is not available on the window";
    return nullptr;
  }
  TDGOwnerWindow owner;
  owner.ClientSize = [&window](int& w, int& h) {
    w = window.ClientWidth();
    h = window.ClientHeight();
  };
  owner.SetWindowed = [&window](int w, int h) { window.SetWindowMode(w, h); };
  owner.SetFullScreen = [&window](int w, int h) { window.SetFullScreen(w, h); };
  return std::make_unique<TDGCarad>(std::move(device), std::move(owner));
}

std::unique_ptr<TDGCarad> CreateHeadlessDevice(bool useGl, int windowWidth, int windowHeight, std::string* error) {
  std::unique_ptr<Device> device =
      useGl ? CreateHeadlessGlDevice(windowWidth, windowHeight, error) : CreateNullDevice();
  // No message is added here; on the GL path, any reason comes from CreateHeadlessGlDevice.
  if (!device) return nullptr;
  return std::make_unique<TDGCarad>(std::move(device));
}

void DrawDiagnosticFrame(TDGCarad& carad, const TDGTexture* texture, float x, float y, float zoom, uint32_t clear) {
  Device* d = carad.D3DDevice();
  if (!d) return;
  // The field order follows the FVF set below: pretransformed x, y, z, rhw, then two colours and
  // two UV pairs.
  struct Vertex {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v, u2, v2;
  };
  // Present still runs when BeginScene fails, so a failed scene shows only the cleared buffer.
  d->Clear(0, nullptr, D3DCLEAR_TARGET, clear, 1.0f, 0);
  if (Succeeded(d->BeginScene())) {
    if (texture && texture->Texture()) {
      // The inputs are in a 640x480 space scaled to the device size. For example, at 1280x960 with
      // x = 100, width 64 and zoom 2, the quad spans 200 to 456.
      const float sx = static_cast<float>(carad.Width()) / 640.0f, sy = static_cast<float>(carad.Height()) / 480.0f;
      const float x1 = x * sx, y1 = y * sy;
      const float x2 = (x + static_cast<float>(texture->Width()) * zoom) * sx;
      const float y2 = (y + static_cast<float>(texture->Height()) * zoom) * sy;
      // The quad's UVs end at MaxU/MaxV rather than 1, so only that fraction of the texture is
      // sampled.
      const float u = texture->MaxU(), v = texture->MaxV();
      const Vertex tl{x1, y1, 1, 1, 0xFFFFFFFF, 0, 0, 0, 0, 0}, tr{x2, y1, 1, 1, 0xFFFFFFFF, 0, u, 0, 0, 0},
          bl{x1, y2, 1, 1, 0xFFFFFFFF, 0, 0, v, 0, 0}, br{x2, y2, 1, 1, 0xFFFFFFFF, 0, u, v, 0, 0};
      // The quad is two triangles, tl-tr-bl and tr-bl-br; culling is switched off below, so their
      // winding does not matter.
      const Vertex quad[6] = {tl, tr, bl, tr, bl, br};
      d->SetRenderState(D3DRS_LIGHTING, 0);
      d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
      d->SetRenderState(D3DRS_ZENABLE, 0);
      d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
      d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
      // The texture is modulated by the white diffuse colour, which leaves its colour and alpha
      // unchanged.
      d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
      d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
      d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
      d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
      d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
      d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
      d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
      d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
      d->SetTexture(0, texture->Texture());
      d->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2);
      d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(Vertex));
      d->SetTexture(0, nullptr);
    }
    d->EndScene();
  }
  d->Present();
}
