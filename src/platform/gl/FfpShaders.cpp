/*
 * Generates GLSL 3.30 source that emulates the fixed-function vertex and pixel pipeline for one
 * FfpKey. Both builders must get the same key, because the vTex outputs of the vertex shader and
 * the inputs of the fragment shader are both counted by stageCount. Arg and Op turn one texture
 * stage's arguments and operation into GLSL expressions, which the fragment builder chains through
 * the running colour cur. Every u* uniform named in the source has to be set by the caller after
 * linking.
 */
#include "platform/gl/FfpShaders.h"

#include <sstream>

#include "platform/gfx/D3DTypes.h"

namespace plat::gl {
namespace {
using namespace plat::gfx;

// Maps a D3DTA value to an expression for the given stage: TEMP reads as zero, and TFACTOR,
// CONSTANT and any other unknown selector read uTFactor. The complement applies before
// replication, so TEXTURE|COMPLEMENT at stage 1 for colour gives "(vec4(1.0) - t1).rgb".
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
  // Alpha already selects .a, so replication only changes colour arguments.
  if ((arg & D3DTA_ALPHAREPLICATE) && !alpha) base = "vec4(" + base + ".a)";
  return base + (alpha ? ".a" : ".rgb");
}

// a is argument 1 and b is argument 2; mix(b, a, f) gives a * f + b * (1 - f), so the blend ops
// weight argument 1 by the chosen alpha.
std::string Op(uint32_t op, const std::string& a, const std::string& b, int stage, bool alpha) {
  const std::string sel = alpha ? ".a" : ".rgb";
  const std::string one = alpha ? "1.0" : "vec3(1.0)";
  auto blend = [&](const std::string& f) { return "mix(" + b + ", " + a + ", " + f + ")"; };
  switch (op) {
    case D3DTOP_SELECTARG1: return a;
    case D3DTOP_SELECTARG2: return b;
    // Clamped at one, since the fixed-function result saturates.
    case D3DTOP_MODULATE2X: return "min(" + a + " * " + b + " * 2.0, " + one + ")";
    case D3DTOP_MODULATE4X: return "min(" + a + " * " + b + " * 4.0, " + one + ")";
    case D3DTOP_ADD: return "min(" + a + " + " + b + ", " + one + ")";
    // Example: 0.75 + 0.5 - 0.5 = 0.75, and the clamp keeps the result inside 0..1.
    case D3DTOP_ADDSIGNED: return "clamp(" + a + " + " + b + " - 0.5, 0.0, 1.0)";
    case D3DTOP_ADDSIGNED2X: return "clamp((" + a + " + " + b + " - 0.5) * 2.0, 0.0, 1.0)";
    case D3DTOP_SUBTRACT: return "max(" + a + " - " + b + ", 0.0)";
    // a + b - a * b is never below either input when both lie in 0..1.
    case D3DTOP_ADDSMOOTH: return "min(" + a + " + " + b + " - " + a + " * " + b + ", " + one + ")";
    case D3DTOP_BLENDDIFFUSEALPHA: return blend("vDiff.a");
    case D3DTOP_BLENDTEXTUREALPHA: return blend("t" + std::to_string(stage) + ".a");
    case D3DTOP_BLENDFACTORALPHA: return blend("uTFactor.a");
    case D3DTOP_BLENDCURRENTALPHA: return blend("cur.a");
    // Every operation without its own case multiplies its two arguments.
    default: return a + " * " + b;  // MODULATE and anything not copied
  }
}

}  // namespace

// Attributes sit at fixed locations, 0 position, 1 normal, 2 diffuse, 3 specular and 4 upward for
// texture sets, which the vertex layout must match.
std::string BuildVertexShader(const FfpKey& k) {
  std::ostringstream s;
  s << "#version 330 core\n";
  s << "layout(location = 0) in vec4 aPos;\n";
  if (k.hasDiffuse) s << "layout(location = 2) in vec4 aDiff;\n";
  if (k.hasSpecular) s << "layout(location = 3) in vec4 aSpec;\n";
  for (int i = 0; i < k.texCoordSets; ++i) s << "layout(location = " << 4 + i << ") in vec2 aTex" << i << ";\n";
  if (k.hasNormal) s << "layout(location = 1) in vec3 aNormal;\n";
  s << "uniform vec4 uVp;\nuniform mat4 uWvp;\nuniform mat4 uWorldView;\nuniform vec2 uBias[4];\n";
  s << "uniform vec4 uLightDir[4];\nuniform vec4 uLightDiff[4];\nuniform vec4 uLightSpec[4];\nuniform vec4 uLightAmb[4];\n"
       "uniform vec4 uMatDiff;\nuniform vec4 uMatAmb;\nuniform vec4 uMatSpec;\nuniform vec4 uMatEmi;\n"
       "uniform float uMatPower;\nuniform vec4 uGlobalAmb;\nuniform vec2 uFog;\n";
  s << "out vec4 vDiff;\nout vec4 vSpec;\nout float vFog;\n";
  for (int i = 0; i < k.stageCount; ++i) s << "out vec2 vTex" << i << ";\n";
  s << "void main() {\n";
  if (k.pretransformed) {
    // Pixel centres sit on integer coordinates; our targets keep row 0 at the top.
    s << "  vec2 p = (aPos.xy + 0.5 - uVp.xy) / uVp.zw * 2.0 - 1.0;\n"
         "  float w = aPos.w != 0.0 ? 1.0 / aPos.w : 1.0;\n"
         "  gl_Position = vec4(p * w, (aPos.z * 2.0 - 1.0) * w, w);\n";
  } else {
    // The y flip matches the row-0-at-top targets; adding c.w / width moves x by half a pixel in
    // NDC (one pixel spans 2 / width), and z moves from the 0..w range to the -w..w range.
    s << "  vec4 c = uWvp * vec4(aPos.xyz, 1.0);\n"
         "  c.y = -c.y;\n"
         "  c.xy += vec2(1.0 / uVp.z, 1.0 / uVp.w) * c.w;\n"
         "  c.z = 2.0 * c.z - c.w;\n"
         "  gl_Position = c;\n";
  }
  // The swizzle swaps the first and third components, turning the blue-first byte order of a
  // D3DCOLOR into rgba.
  const std::string color1 = k.hasDiffuse ? "aDiff.bgra" : "vec4(1.0)";
  const std::string color2 = k.hasSpecular ? "aSpec.bgra" : "vec4(0.0)";
  const bool lit = !k.pretransformed && k.lightCount > 0;
  // With 0xFF, lit stays true while the loop runs zero times, so vertices get only global ambient
  // and emissive.
  const int lights = k.lightCount == 0xFF ? 0 : k.lightCount;  // 0xFF: lit, no light enabled
  const bool viewSpace = lit || (!k.pretransformed && k.fog);
  if (viewSpace) s << "  vec3 vpos = (uWorldView * vec4(aPos.xyz, 1.0)).xyz;\n";
  if (lit) {
    // Source 1 takes the vertex diffuse and 2 the vertex specular, which fall back to white and
    // black when the vertex lacks them; any other value uses the material uniform.
    auto source = [&](uint8_t src, const char* material) {
      return src == 1 ? color1 : src == 2 ? color2 : std::string(material);
    };
    s << "  vec4 cd = " << source(k.diffuseSource, "uMatDiff") << ";\n";
    s << "  vec4 ca = " << source(k.ambientSource, "uMatAmb") << ";\n";
    s << "  vec4 cs = " << source(k.specularSource, "uMatSpec") << ";\n";
    s << "  vec4 ce = " << source(k.emissiveSource, "uMatEmi") << ";\n";
    // Without a normal the vector is zero, so no light adds diffuse.
    s << "  vec3 n = mat3(uWorldView) * " << (k.hasNormal ? "aNormal" : "vec3(0.0)") << ";\n";
    if (k.normalizeNormals) s << "  n = normalize(n);\n";
    s << "  vec3 eye = " << (k.localViewer ? "normalize(-vpos)" : "vec3(0.0, 0.0, 1.0)") << ";\n";
    s << "  vec3 dif = vec3(0.0), spe = vec3(0.0), amb = uGlobalAmb.rgb;\n";
    for (int i = 0; i < lights; ++i) {
      const std::string li = "[" + std::to_string(i) + "]";
      // Each light is treated as directional: L is the negated direction, and only the lit side
      // adds diffuse.
      s << "  { vec3 L = -uLightDir" << li << ".xyz; float nl = dot(n, L);\n"
        << "    dif += uLightDiff" << li << ".rgb * max(nl, 0.0);\n"
        << "    amb += uLightAmb" << li << ".rgb;\n";
      if (k.specularAdd)
        s << "    vec3 H = normalize(L + eye);\n"
          << "    spe += float(nl > 0.0) * uLightSpec" << li << ".rgb * pow(max(dot(n, H), 0.0), uMatPower); }\n";
      else
        s << "  }\n";
    }
    // The alpha comes from the diffuse source, and the colour sum is saturated to 0..1.
    s << "  vDiff = vec4(clamp(cd.rgb * dif + ca.rgb * amb + ce.rgb, 0.0, 1.0), cd.a);\n";
    s << "  vSpec = vec4(clamp(cs.rgb * spe, 0.0, 1.0), 0.0);\n";
  } else {
    s << "  vDiff = " << color1 << ";\n";
    s << "  vSpec = " << color2 << ";\n";
  }
  if (!k.pretransformed && k.fog)
    s << "  vFog = clamp((uFog.y - vpos.z) / (uFog.y - uFog.x), 0.0, 1.0);\n";
  else
    s << "  vFog = 1.0;\n";
  for (int i = 0; i < k.stageCount; ++i) {
    const int set = k.stages[i].texCoordIndex;
    // A stage naming a texture set that the vertex lacks gets zero coordinates; uBias adds a
    // per-stage offset.
    if (set < k.texCoordSets)
      s << "  vTex" << i << " = aTex" << set << " + uBias[" << i << "];\n";
    else
      s << "  vTex" << i << " = vec2(0.0);\n";
  }
  s << "}\n";
  return s.str();
}

// cur starts as the vertex diffuse and each stage replaces it in order; a bump stage only sets an
// offset for the next stage's lookup.
std::string BuildFragmentShader(const FfpKey& k) {
  std::ostringstream s;
  s << "#version 330 core\n";
  s << "in vec4 vDiff;\nin vec4 vSpec;\nin float vFog;\nuniform vec4 uFogColor;\n";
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
    // Reset right after the lookup, so a bump offset moves only the stage immediately after the
    // bump stage.
    s << "  bump = vec2(0.0);\n";
    if (st.colorOp == D3DTOP_BUMPENVMAP || st.colorOp == D3DTOP_BUMPENVMAPLUMINANCE) {
      // du from red, dv from green; the next stage's lookup moves by the bump matrix.
      s << "  bump = vec2(uBumpMat[" << i << "].x * " << t << ".r + uBumpMat[" << i << "].z * " << t << ".g, uBumpMat["
        << i << "].y * " << t << ".r + uBumpMat[" << i << "].w * " << t << ".g);\n";
      // Both bump operations take this path and leave cur unchanged.
      continue;
    }
    const std::string rgb = Op(st.colorOp, Arg(st.colorArg1, i, false), Arg(st.colorArg2, i, false), i, false);
    // A disabled alpha operation keeps the alpha from the previous stage.
    const std::string a = st.alphaOp == D3DTOP_DISABLE
                              ? std::string("cur.a")
                              : Op(st.alphaOp, Arg(st.alphaArg1, i, true), Arg(st.alphaArg2, i, true), i, true);
    s << "  cur = vec4(" << rgb << ", " << a << ");\n";
  }
  // Specular is added after all stages and saturated.
  if (k.specularAdd) s << "  cur.rgb = min(cur.rgb + vSpec.rgb, vec3(1.0));\n";
  // Pretransformed vertices are never fogged; with vFog at 1.0 the mix keeps the colour unchanged.
  if (k.fog && !k.pretransformed) s << "  cur.rgb = mix(uFogColor.rgb, cur.rgb, vFog);\n";
  // cmp stays null for ALWAYS and for unknown values, so no test is emitted.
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
