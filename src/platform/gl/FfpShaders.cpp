#include "platform/gl/FfpShaders.h"

#include <sstream>

#include "platform/gfx/D3DTypes.h"

namespace plat::gl {
namespace {
using namespace plat::gfx;

std::string Arg(uint32_t arg, int stage, bool alpha) {
  std::string base;
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE: base = "vDiff"; break;
    case D3DTA_CURRENT: base = "cur"; break;
    case D3DTA_TEXTURE: base = "t" + std::to_string(stage); break;
    case D3DTA_SPECULAR: base = "vSpec"; break;
    case D3DTA_TEMP: base = "vec4(0.0)"; break;
    default: base = "uTFactor"; break;  // TFACTOR, CONSTANT
  }
  if (arg & D3DTA_COMPLEMENT) base = "(vec4(1.0) - " + base + ")";
  if ((arg & D3DTA_ALPHAREPLICATE) && !alpha) base = "vec4(" + base + ".a)";
  return base + (alpha ? ".a" : ".rgb");
}

std::string Op(uint32_t op, const std::string& a, const std::string& b, int stage, bool alpha) {
  const std::string sel = alpha ? ".a" : ".rgb";
  const std::string one = alpha ? "1.0" : "vec3(1.0)";
  auto blend = [&](const std::string& f) { return "mix(" + b + ", " + a + ", " + f + ")"; };
  switch (op) {
    case D3DTOP_SELECTARG1: return a;
    case D3DTOP_SELECTARG2: return b;
    case D3DTOP_MODULATE2X: return "min(" + a + " * " + b + " * 2.0, " + one + ")";
    case D3DTOP_MODULATE4X: return "min(" + a + " * " + b + " * 4.0, " + one + ")";
    case D3DTOP_ADD: return "min(" + a + " + " + b + ", " + one + ")";
    case D3DTOP_ADDSIGNED: return "clamp(" + a + " + " + b + " - 0.5, 0.0, 1.0)";
    case D3DTOP_ADDSIGNED2X: return "clamp((" + a + " + " + b + " - 0.5) * 2.0, 0.0, 1.0)";
    case D3DTOP_SUBTRACT: return "max(" + a + " - " + b + ", 0.0)";
    case D3DTOP_ADDSMOOTH: return "min(" + a + " + " + b + " - " + a + " * " + b + ", " + one + ")";
    case D3DTOP_BLENDDIFFUSEALPHA: return blend("vDiff.a");
    case D3DTOP_BLENDTEXTUREALPHA: return blend("t" + std::to_string(stage) + ".a");
    case D3DTOP_BLENDFACTORALPHA: return blend("uTFactor.a");
    case D3DTOP_BLENDCURRENTALPHA: return blend("cur.a");
    default: return a + " * " + b;  // MODULATE and anything not copied
  }
}

}  // namespace

std::string BuildVertexShader(const FfpKey& k) {
  std::ostringstream s;
  s << "#version 330 core\n";
  s << "layout(location = 0) in vec4 aPos;\n";
  if (k.hasDiffuse) s << "layout(location = 2) in vec4 aDiff;\n";
  if (k.hasSpecular) s << "layout(location = 3) in vec4 aSpec;\n";
  for (int i = 0; i < k.texCoordSets; ++i) s << "layout(location = " << 4 + i << ") in vec2 aTex" << i << ";\n";
  s << "uniform vec4 uVp;\nuniform mat4 uWvp;\nuniform vec2 uBias[4];\n";
  s << "out vec4 vDiff;\nout vec4 vSpec;\n";
  for (int i = 0; i < k.stageCount; ++i) s << "out vec2 vTex" << i << ";\n";
  s << "void main() {\n";
  if (k.pretransformed) {
    // Pixel centres sit on integer coordinates; our targets keep row 0 at the top.
    s << "  vec2 p = (aPos.xy + 0.5 - uVp.xy) / uVp.zw * 2.0 - 1.0;\n"
         "  float w = aPos.w != 0.0 ? 1.0 / aPos.w : 1.0;\n"
         "  gl_Position = vec4(p * w, (aPos.z * 2.0 - 1.0) * w, w);\n";
  } else {
    s << "  vec4 c = uWvp * vec4(aPos.xyz, 1.0);\n"
         "  c.y = -c.y;\n"
         "  c.xy += vec2(1.0 / uVp.z, 1.0 / uVp.w) * c.w;\n"
         "  c.z = 2.0 * c.z - c.w;\n"
         "  gl_Position = c;\n";
  }
  s << "  vDiff = " << (k.hasDiffuse ? "aDiff.bgra" : "vec4(1.0)") << ";\n";
  s << "  vSpec = " << (k.hasSpecular ? "aSpec.bgra" : "vec4(0.0)") << ";\n";
  for (int i = 0; i < k.stageCount; ++i) {
    const int set = k.stages[i].texCoordIndex;
    if (set < k.texCoordSets)
      s << "  vTex" << i << " = aTex" << set << " + uBias[" << i << "];\n";
    else
      s << "  vTex" << i << " = vec2(0.0);\n";
  }
  s << "}\n";
  return s.str();
}

std::string BuildFragmentShader(const FfpKey& k) {
  std::ostringstream s;
  s << "#version 330 core\n";
  s << "in vec4 vDiff;\nin vec4 vSpec;\n";
  for (int i = 0; i < k.stageCount; ++i) s << "in vec2 vTex" << i << ";\nuniform sampler2D uTex" << i << ";\n";
  s << "uniform vec4 uBumpMat[4];\nuniform vec4 uTFactor;\nuniform float uAlphaRef;\n";
  s << "out vec4 oColor;\n";
  s << "void main() {\n  vec4 cur = vDiff;\n  vec2 bump = vec2(0.0);\n";
  for (int i = 0; i < k.stageCount; ++i) {
    const StageKey& st = k.stages[i];
    const std::string t = "t" + std::to_string(i);
    if (st.hasTexture)
      s << "  vec4 " << t << " = texture(uTex" << i << ", vTex" << i << " + bump);\n";
    else
      s << "  vec4 " << t << " = vec4(1.0);\n";
    s << "  bump = vec2(0.0);\n";
    if (st.colorOp == D3DTOP_BUMPENVMAP || st.colorOp == D3DTOP_BUMPENVMAPLUMINANCE) {
      // du from red, dv from green; the next stage's lookup moves by the bump matrix.
      s << "  bump = vec2(uBumpMat[" << i << "].x * " << t << ".r + uBumpMat[" << i << "].z * " << t << ".g, uBumpMat["
        << i << "].y * " << t << ".r + uBumpMat[" << i << "].w * " << t << ".g);\n";
      continue;
    }
    const std::string rgb = Op(st.colorOp, Arg(st.colorArg1, i, false), Arg(st.colorArg2, i, false), i, false);
    const std::string a = st.alphaOp == D3DTOP_DISABLE
                              ? std::string("cur.a")
                              : Op(st.alphaOp, Arg(st.alphaArg1, i, true), Arg(st.alphaArg2, i, true), i, true);
    s << "  cur = vec4(" << rgb << ", " << a << ");\n";
  }
  if (k.specularAdd) s << "  cur.rgb = min(cur.rgb + vSpec.rgb, vec3(1.0));\n";
  const char* cmp = nullptr;
  switch (k.alphaFunc) {
    case D3DCMP_NEVER: cmp = "false"; break;
    case D3DCMP_LESS: cmp = "a < r"; break;
    case D3DCMP_EQUAL: cmp = "a == r"; break;
    case D3DCMP_LESSEQUAL: cmp = "a <= r"; break;
    case D3DCMP_GREATER: cmp = "a > r"; break;
    case D3DCMP_NOTEQUAL: cmp = "a != r"; break;
    case D3DCMP_GREATEREQUAL: cmp = "a >= r"; break;
    default: break;
  }
  if (cmp) {
    // Compared in 8-bit steps, as the hardware compares against the 8-bit reference.
    s << "  { float a = floor(cur.a * 255.0 + 0.5); float r = uAlphaRef; if (!(" << cmp << ")) discard; }\n";
  }
  s << "  oColor = cur;\n}\n";
  return s.str();
}

}  // namespace plat::gl
