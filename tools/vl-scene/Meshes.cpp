// Every mesh the game loads, by entry name. Units: the sea lies 0.8 below a camera at height
// 0, so one unit is roughly a ship's length on screen at a distance of a few units. Models
// that a map places stand on y = 0 (scenery) or hang from their top-left corner (terrain
// pieces, whose hit shapes are measured from that corner), and are scaled by the map.
#include "Meshes.h"

#include <cmath>
#include <stdexcept>

#include "Shapes.h"

namespace vlscene {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Dusk colours: warm lights, violet-grey rock, gunmetal and olive hulls.
constexpr uint32_t kGunmetal = 0x4C5466, kGunmetalDark = 0x2E3442, kOlive = 0x4E5638, kConcrete = 0x747688,
                   kRock = 0x5E5068, kRockDark = 0x3A3048, kSand = 0x9A7A70, kWarmLight = 0xFFB060, kRust = 0x8A4A3A,
                   kHazard = 0xD8A030, kPearl = 0xE8E4F0;

uint32_t C(uint32_t rgb) { return Argb(rgb); }

// A smooth periodic wobble in -1..1 for shapes that should not look turned on a lathe.
float Wobble(float angle, float seed) {
  return 0.5f * std::sin(3 * angle + seed) + 0.3f * std::sin(5 * angle + 2.1f * seed) +
         0.2f * std::sin(7 * angle + 0.7f * seed);
}

uint32_t Lerp(uint32_t a, uint32_t b, float t) {
  t = std::fmin(1.0f, std::fmax(0.0f, t));
  uint32_t out = 0xFF000000u;
  for (int s = 0; s < 24; s += 8) {
    const float ca = static_cast<float>((a >> s) & 255), cb = static_cast<float>((b >> s) & 255);
    out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << s;
  }
  return out;
}

Vec3 Up(Vec3) { return {0, 1, 0}; }

// A flat grid over x, z in -1..1 at y 0, facing up; uv repeats uRep x vRep times, v mapped
// through vOf(t) where t runs from the near edge (z -1) to the far edge (z +1).
Mesh FlatGrid(int cols, int rows, float uScale, float vRep, float (*vOf)(float)) {
  Mesh m;
  Surface(m, cols, rows, [&](float s, float t) {
    SurfacePoint p;
    p.pos = {2 * s - 1, 0, 2 * t - 1};
    p.u = (2 * s - 1) * uScale;
    p.v = vOf ? vOf(t) : t * vRep;
    return p;
  }, Up);
  return m;
}

// ---- Fixed names ---------------------------------------------------------------------------

// The sea surface under the sea-scenery object, which scales it (10, 1, 4): 20 by 8 units, the
// texture repeating every 4 units in both directions, so neighbouring copies meet seamlessly.
Mesh Sea() {
  Mesh m = FlatGrid(20, 8, 2.5f, 2.0f, nullptr);
  for (Vertex& v : m.vertices) v.u += 2.5f;  // u 0..5 across
  return m;
}

// The sea bed's mirror of the dawn sky, in three pieces: the middle one scaled (5, 1, 16) and
// two side ones scaled (9, 1, 16) set 14 units to each side. u follows world x with a period of
// 7 units, so the side pieces continue the middle one's picture; v runs from the deep colour
// near the camera to the horizon glow far away, stretched so the glow band is not squeezed.
float UnderseaV(float t) { return 1.0f - std::sqrt(t); }
Mesh Undersea() { return FlatGrid(6, 16, 5.0f / 7.0f, 0, UnderseaV); }
Mesh Undersea2() { return FlatGrid(10, 16, 9.0f / 7.0f, 0, UnderseaV); }

// The dawn clouds: a band of sky round the camera from just below the horizon to high up,
// 900 units away. The dawn-cloud object places this mesh scaled (100, 150, 20), turned 3176
// of 4096 about x, at y -150, z 800 (x follows the camera); the band is modelled where it
// should appear and carried back through that placement into the mesh's own space.
Mesh Cloud() {
  const float turn = 3176.0f * 2 * kPi / 4096.0f, c = std::cos(turn), s = std::sin(turn);
  const Vec3 scale{100, 150, 20}, origin{0, -150, 800};
  auto toMesh = [&](Vec3 w) {
    const Vec3 d = w - origin;
    const Vec3 r{d.x, d.y * c + d.z * s, -d.y * s + d.z * c};  // undo the turn about x
    return Vec3{r.x / scale.x, r.y / scale.y, r.z / scale.z};
  };
  const float radius = 900, lowest = -4 * kPi / 180, highest = 55 * kPi / 180, wide = 68 * kPi / 180;
  Mesh world;
  Surface(world, 16, 8, [&](float sx, float ty) {
    const float az = (2 * sx - 1) * wide, el = lowest + (highest - lowest) * ty;
    SurfacePoint p;
    p.pos = {radius * std::cos(el) * std::sin(az), radius * std::sin(el), radius * std::cos(el) * std::cos(az)};
    p.u = sx * 6;
    p.v = (1 - ty) * 2;
    return p;
  }, [](Vec3 pos) { return pos * -1.0f; });  // facing the camera at the centre
  Mesh m;
  m.indices = world.indices;  // the placement keeps handedness, so the winding holds
  for (Vertex v : world.vertices) {
    v.pos = toMesh(v.pos);
    // Normals go through the transpose of the placement: undo the turn, then scale.
    const Vec3 n = v.normal;
    v.normal = Normalise({n.x * scale.x, (n.y * c + n.z * s) * scale.y, (-n.y * s + n.z * c) * scale.z});
    m.vertices.push_back(v);
  }
  return m;
}

// The glass cube of the refraction screens: side 1 about the origin, a normal per face.
Mesh Cube() {
  Mesh m;
  Box(m, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, kWhite);
  return m;
}

// The stage-3 missile: 1 long, nose toward +z (it flies nose first), four tail fins.
Mesh Missile() {
  Mesh m;
  Prism(m, 8, 0.06f, 0.06f, -0.5f, 0.25f, C(kPearl), 1);   // body, built along y
  Prism(m, 8, 0.06f, 0.0f, 0.25f, 0.5f, C(kRust), 1);      // nose cone
  Prism(m, 8, 0.045f, 0.03f, -0.56f, -0.5f, C(kGunmetalDark)); // nozzle
  for (int i = 0; i < 4; ++i) {
    const size_t fin = m.vertices.size();
    Extrude(m, {{0.05f, -0.5f}, {0.16f, -0.5f}, {0.05f, -0.3f}}, -0.006f, 0.006f, C(kGunmetal), 1);
    Transform(m, fin, {1, 1, 1}, 0.25f * i + 0.125f, 0, {0, 0, 0});
  }
  Transform(m, 0, {1, 1, 1}, 0, 0.25f, {0, 0, 0});  // lay it along z
  return m;
}

// ---- Sea and sky scenery -------------------------------------------------------------------

// The open sea of the title flight: 48 by 48 cells over x, z in -1..1 (the map scales it to
// the whole flight), the texture repeating 300 times across, about every 6 units at scale 900.
Mesh DuskSea() { return FlatGrid(48, 48, 150.0f, 300.0f, nullptr); }

// A hill rising from the sea: radius 1 at the waterline, peak `height`; sand at the shore.
Mesh Island(float height, float seed, int sides) {
  Mesh m;
  Surface(m, sides, 6, [&](float s, float t) {
    const float a = s * 2 * kPi;
    const float rim = 1.0f + 0.22f * Wobble(a, seed);
    const float r = rim * (1.0f - t) + 0.05f * t;
    SurfacePoint p;
    p.pos = {r * std::sin(a), height * std::pow(t, 0.6f) * (1 + 0.15f * Wobble(a, seed + 3) * t), r * std::cos(a)};
    p.u = p.pos.x * 2;
    p.v = p.pos.z * 2 + 0.5f;
    p.colour = t < 0.12f ? C(kSand) : Lerp(kRock, kRockDark, t);
    return p;
  }, [](Vec3 pos) { return Vec3{pos.x, pos.y + 0.5f, pos.z}; });
  return m;
}

Mesh RockSpire() {
  Mesh m;
  Prism(m, 7, 0.35f, 0.12f, 0, 1.6f, C(kRock));
  const size_t second = m.vertices.size();
  Prism(m, 5, 0.22f, 0.06f, 0, 0.9f, C(kRockDark));
  Transform(m, second, {1, 1, 1}, 0.1f, 0.02f, {0.3f, 0, 0.1f});
  return m;
}

Mesh Lighthouse() {
  Mesh m;
  Prism(m, 8, 0.45f, 0.32f, -0.1f, 0.15f, C(kRockDark));  // the rock it stands on
  Prism(m, 10, 0.18f, 0.12f, 0.15f, 1.2f, C(kPearl));
  Prism(m, 10, 0.13f, 0.13f, 1.2f, 1.34f, C(kWarmLight));  // the lamp room
  Prism(m, 10, 0.17f, 0.0f, 1.34f, 1.5f, C(kRust));
  return m;
}

// A distant coast: a ridge along x in -1..1, peaks up to 1, seen from the -z side.
Mesh Ridge() {
  Mesh m;
  Surface(m, 40, 4, [](float s, float t) {
    const float x = 2 * s - 1, a = s * 2 * kPi;
    const float peak = 0.55f + 0.4f * Wobble(a * 2, 1.3f);
    const float across = std::sin(t * kPi);  // front foot, crest, back foot
    SurfacePoint p;
    p.pos = {x, peak * across, (t - 0.5f) * 0.4f};
    p.u = x * 6;
    p.v = t + 0.5f;
    p.colour = Lerp(kRockDark, 0x6A4A76, across * peak);
    return p;
  }, Up);
  return m;
}

// A clump of cloud: a squashed, lumpy dome of radius 1 and the given height.
Mesh CloudClump(float height, float seed) {
  Mesh m;
  Surface(m, 28, 6, [&](float s, float t) {
    const float a = s * 2 * kPi, el = t * kPi / 2;
    const float r = 1.0f + 0.25f * Wobble(a, seed) * std::cos(el);
    SurfacePoint p;
    p.pos = {r * std::cos(el) * std::sin(a), height * std::sin(el) * (1 + 0.2f * Wobble(a * 2, seed + 1) * std::cos(el)),
             r * std::cos(el) * std::cos(a)};
    p.u = s * 3;
    p.v = t;
    return p;
  }, [](Vec3 pos) { return pos; });
  return m;
}

// A flat layer of cloud, x, z in -1..1, seen from above and below alike (two sides).
Mesh CloudSheet() {
  Mesh m = FlatGrid(8, 8, 2, 4, nullptr);
  const size_t first = m.vertices.size();
  Mesh under = FlatGrid(8, 8, 2, 4, nullptr);
  for (Vertex v : under.vertices) {
    v.normal = v.normal * -1.0f;
    m.vertices.push_back(v);
  }
  for (size_t i = 0; i < under.indices.size(); i += 3)  // the same triangles, turned over
    m.indices.insert(m.indices.end(), {static_cast<uint16_t>(first + under.indices[i]),
                                       static_cast<uint16_t>(first + under.indices[i + 2]),
                                       static_cast<uint16_t>(first + under.indices[i + 1])});
  return m;
}

// The inside of a sky dome of radius 1, from 8 degrees below the horizon to the top; v runs
// from the top of the sky picture (straight up) to its bottom (the horizon).
Mesh SkyDome() {
  Mesh m;
  Surface(m, 24, 8, [](float s, float t) {
    const float a = s * 2 * kPi, el = -8 * kPi / 180 + t * (98 * kPi / 180);
    SurfacePoint p;
    p.pos = {std::cos(el) * std::sin(a), std::sin(el), std::cos(el) * std::cos(a)};
    p.u = s * 4;
    p.v = std::fmin(1.0f, 1.0f - std::sin(std::fmax(0.0f, el)));
    return p;
  }, [](Vec3 pos) { return pos * -1.0f; });
  return m;
}

// A cloud tunnel round the x axis, radius 1 from x -1 to 1, seen from inside; u along x, v
// round, so a v scroll rolls the clouds round the camera.
Mesh CloudTube() {
  Mesh m;
  Surface(m, 6, 16, [](float s, float t) {
    const float a = t * 2 * kPi;
    SurfacePoint p;
    p.pos = {2 * s - 1, std::cos(a), std::sin(a)};
    p.u = s * 2;
    p.v = t * 2;
    return p;
  }, [](Vec3 pos) { return Vec3{0, -pos.y, -pos.z}; });
  return m;
}

Mesh Buoy() {
  Mesh m;
  Prism(m, 8, 0.15f, 0.1f, -0.05f, 0.3f, C(0xC8502E));
  Prism(m, 4, 0.02f, 0.02f, 0.3f, 0.7f, C(kGunmetalDark));
  Prism(m, 6, 0.05f, 0.05f, 0.7f, 0.78f, C(kWarmLight));
  return m;
}

// An offshore platform: four legs, a deck, a derrick and a flare light.
Mesh SeaPlatform() {
  Mesh m;
  for (float x : {-0.4f, 0.4f})
    for (float z : {-0.3f, 0.3f}) {
      const size_t leg = m.vertices.size();
      Prism(m, 6, 0.06f, 0.05f, -0.2f, 0.5f, C(kRust));
      Transform(m, leg, {1, 1, 1}, 0, 0, {x, 0, z});
    }
  Box(m, {-0.6f, 0.5f, -0.45f}, {0.6f, 0.62f, 0.45f}, C(kGunmetal), 0, 0, 0.5f, 0.5f);
  Box(m, {-0.5f, 0.62f, -0.35f}, {-0.1f, 0.85f, 0.1f}, C(kConcrete), 0.5f, 0, 1, 0.5f);
  const size_t derrick = m.vertices.size();
  Prism(m, 4, 0.12f, 0.03f, 0.62f, 1.3f, C(kGunmetalDark));
  Transform(m, derrick, {1, 1, 1}, 0.125f, 0, {0.3f, 0, 0});
  Box(m, {0.25f, 1.3f, -0.03f}, {0.35f, 1.36f, 0.03f}, C(kWarmLight));
  return m;
}

// ---- Ships -----------------------------------------------------------------------------------

// A hull along x, bow at +x, deck at y 0, keel at -depth; length 2, beam 2 x halfBeam.
void Hull(Mesh& m, float halfBeam, float depth, uint32_t colour) {
  const size_t first = m.vertices.size();
  // The deck outline seen from above (x along the ship, y across it), pushed down to the keel.
  Extrude(m, {{-1.0f, -halfBeam * 0.8f}, {-1.0f, halfBeam * 0.8f}, {0.45f, halfBeam}, {1.0f, 0},
              {0.45f, -halfBeam}},
          0, depth, colour, 0.5f);
  // Lay it flat (a quarter turn about x): outline y becomes z, the extrusion runs down.
  for (size_t i = first; i < m.vertices.size(); ++i) {
    Vertex& v = m.vertices[i];
    v.pos = {v.pos.x, -v.pos.z, v.pos.y};
    v.normal = {v.normal.x, -v.normal.z, v.normal.y};
  }
}

void Turret(Mesh& m, Vec3 at, float size, uint32_t colour) {
  const size_t first = m.vertices.size();
  Prism(m, 8, 0.5f, 0.42f, 0, 0.35f, C(colour));
  Box(m, {0.3f, 0.12f, -0.18f}, {1.3f, 0.22f, -0.08f}, C(kGunmetalDark));
  Box(m, {0.3f, 0.12f, 0.08f}, {1.3f, 0.22f, 0.18f}, C(kGunmetalDark));
  Transform(m, first, {size, size, size}, 0, 0, at);
}

// The battleship of the set pieces (scaled 4 x 4 x 4 by them): 2 units long, bow at +x.
Mesh BattleShip() {
  Mesh m;
  Hull(m, 0.17f, 0.16f, C(kGunmetal));
  Box(m, {-0.25f, 0, -0.09f}, {0.15f, 0.12f, 0.09f}, C(kGunmetal), 0, 0, 0.5f, 0.5f);    // superstructure
  Box(m, {-0.12f, 0.12f, -0.06f}, {0.1f, 0.26f, 0.06f}, C(kConcrete), 0, 0, 0.5f, 0.5f);  // bridge
  Box(m, {0.095f, 0.2f, -0.05f}, {0.105f, 0.215f, 0.05f}, C(kWarmLight));                 // bridge windows
  const size_t funnel = m.vertices.size();
  Prism(m, 8, 0.05f, 0.04f, 0.12f, 0.3f, C(kGunmetalDark));
  Transform(m, funnel, {1.3f, 1, 1}, 0, 0, {-0.2f, 0, 0});
  Prism(m, 4, 0.012f, 0.008f, 0.26f, 0.48f, C(kGunmetalDark));  // mast
  Turret(m, {0.45f, 0, 0}, 0.12f, kGunmetal);
  Turret(m, {0.28f, 0.05f, 0}, 0.11f, kGunmetal);
  Turret(m, {-0.55f, 0, 0}, 0.12f, kGunmetal);
  Box(m, {-0.98f, -0.02f, -0.02f}, {-0.94f, 0.02f, 0.02f}, C(kWarmLight));  // stern light
  return m;
}

Mesh Escort() {
  Mesh m;
  Hull(m, 0.12f, 0.1f, C(kOlive));
  Box(m, {-0.2f, 0, -0.06f}, {0.2f, 0.1f, 0.06f}, C(kOlive), 0, 0, 0.5f, 0.5f);
  Prism(m, 6, 0.035f, 0.03f, 0.1f, 0.22f, C(kGunmetalDark));
  Turret(m, {0.5f, 0, 0}, 0.08f, kOlive);
  Box(m, {0.19f, 0.06f, -0.04f}, {0.205f, 0.075f, 0.04f}, C(kWarmLight));
  return m;
}

Mesh Freighter() {
  Mesh m;
  Hull(m, 0.14f, 0.14f, C(kRust));
  for (int i = 0; i < 4; ++i)
    Box(m, {0.5f - 0.3f * i - 0.12f, 0, -0.1f}, {0.5f - 0.3f * i + 0.12f, 0.1f, 0.1f},
        C(i % 2 ? 0x5A6A8A : 0x8A5A4A), 0, 0, 0.5f, 0.5f);
  Box(m, {-0.95f, 0, -0.1f}, {-0.7f, 0.22f, 0.1f}, C(kPearl), 0, 0, 0.5f, 0.5f);
  Box(m, {-0.705f, 0.15f, -0.08f}, {-0.69f, 0.17f, 0.08f}, C(kWarmLight));
  return m;
}

// ---- Structures ------------------------------------------------------------------------------

Mesh UnitBox() {
  Mesh m;
  Box(m, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, C(kConcrete), 0.5f, 0.5f, 1, 1);
  return m;
}

Mesh Column() {
  Mesh m;
  Prism(m, 8, 0.5f, 0.5f, 0, 1, C(kConcrete), 2);
  return m;
}

// A wall panel 1 wide and 1 high standing on y 0, facing -z, with two raised ribs.
Mesh WallPanel() {
  Mesh m;
  Box(m, {-0.5f, 0, 0}, {0.5f, 1, 0.1f}, C(kGunmetal), 0, 0, 0.5f, 0.5f);
  Box(m, {-0.45f, 0.2f, -0.04f}, {0.45f, 0.26f, 0}, C(kGunmetalDark));
  Box(m, {-0.45f, 0.74f, -0.04f}, {0.45f, 0.8f, 0}, C(kGunmetalDark));
  return m;
}

Mesh FloorPlate() {
  Mesh m;
  Box(m, {-0.5f, -0.1f, -0.5f}, {0.5f, 0, 0.5f}, C(kConcrete), 0.5f, 0.5f, 1, 1);
  return m;
}

// A pipe along x, length 1, radius 0.1.
Mesh Pipe() {
  Mesh m;
  Prism(m, 8, 0.1f, 0.1f, -0.5f, 0.5f, C(kRust), 2);
  Transform(m, 0, {1, 1, 1}, 0, 0.25f, {0, 0, 0});  // stand it along z first
  Transform(m, 0, {1, 1, 1}, 0.25f, 0, {0, 0, 0});  // then turn it along x
  return m;
}

Mesh Girder() {
  Mesh m;
  Box(m, {-0.5f, 0.9f, -0.05f}, {0.5f, 1, 0.05f}, C(kRust));
  Box(m, {-0.5f, 0, -0.05f}, {0.5f, 0.1f, 0.05f}, C(kRust));
  for (int i = 0; i < 4; ++i) {
    const size_t first = m.vertices.size();
    Box(m, {-0.03f, 0, -0.03f}, {0.03f, 1.1f, 0.03f}, C(kRust));
    Transform(m, first, {1, 1, 1}, 0, 0, {-0.375f + 0.25f * i, 0, 0});
  }
  return m;
}

Mesh Bridge() {
  Mesh m;
  Box(m, {-1, 0.8f, -0.15f}, {1, 0.9f, 0.15f}, C(kConcrete), 0.5f, 0.5f, 1, 1);
  for (float x : {-0.7f, 0.7f}) Box(m, {x - 0.08f, 0, -0.1f}, {x + 0.08f, 0.8f, 0.1f}, C(kConcrete), 0.5f, 0.5f, 1, 1);
  return m;
}

Mesh Pylon() {
  Mesh m;
  Prism(m, 4, 0.25f, 0.04f, 0, 2, C(kGunmetalDark));
  Box(m, {-0.4f, 1.5f, -0.02f}, {0.4f, 1.55f, 0.02f}, C(kGunmetalDark));
  Box(m, {-0.03f, 2, -0.03f}, {0.03f, 2.06f, 0.03f}, C(0xFF4030));
  return m;
}

Mesh RadarMast() {
  Mesh m;
  Prism(m, 6, 0.06f, 0.04f, 0, 1.2f, C(kGunmetal));
  Box(m, {-0.3f, 1.2f, -0.03f}, {0.3f, 1.3f, 0.03f}, C(kConcrete));
  return m;
}

// A small glowing diamond for additive lights.
Mesh Beacon() {
  Mesh m;
  Prism(m, 4, 0.5f, 0, 0, 0.5f, C(kWarmLight));
  Prism(m, 4, 0.5f, 0, 0, -0.5f, C(kWarmLight));
  return m;
}

Mesh Hangar() {
  Mesh m;
  Box(m, {-1, 0, -0.6f}, {1, 0.5f, 0.6f}, C(kOlive), 0, 0, 0.5f, 0.5f);
  Extrude(m, {{-1, 0.5f}, {1, 0.5f}, {0.8f, 0.75f}, {-0.8f, 0.75f}}, -0.6f, 0.6f, C(kGunmetal), 0.5f);
  Box(m, {-0.5f, 0, -0.62f}, {0.5f, 0.4f, -0.6f}, C(kGunmetalDark));  // the door
  return m;
}

Mesh TunnelRing() {
  Mesh m;
  for (int i = 0; i < 8; ++i) {
    const size_t first = m.vertices.size();
    Box(m, {-0.42f, 0.9f, -0.1f}, {0.42f, 1.1f, 0.1f}, C(i % 2 ? kGunmetal : kGunmetalDark), 0, 0, 0.5f, 0.5f);
    Roll(m, first, i / 8.0f);
  }
  return m;
}

Mesh LightStrip() {
  Mesh m;
  Box(m, {-0.5f, -0.02f, -0.02f}, {0.5f, 0.02f, 0.02f}, C(kWarmLight));
  return m;
}

Mesh Rubble() {
  Mesh m;
  const float spots[][4] = {{0, 0, 0, 0.5f}, {0.5f, 0, 0.2f, 0.3f}, {-0.45f, 0, -0.1f, 0.35f}, {0.1f, 0, 0.45f, 0.25f}};
  for (int i = 0; i < 4; ++i) {
    const size_t first = m.vertices.size();
    Prism(m, 5, spots[i][3], spots[i][3] * 0.3f, 0, spots[i][3] * 0.8f, C(i % 2 ? kConcrete : kRockDark));
    Transform(m, first, {1, 1, 1}, 0.13f * i, 0, {spots[i][0], spots[i][1], spots[i][2]});
  }
  return m;
}

// A broken wall 2 wide: three pillars of uneven height.
Mesh RuinWall() {
  Mesh m;
  const float tops[] = {1.4f, 0.9f, 1.7f};
  for (int i = 0; i < 3; ++i)
    Box(m, {-1 + 0.7f * i, 0, -0.1f}, {-1 + 0.7f * i + 0.6f, tops[i], 0.1f}, C(kConcrete), 0.5f, 0, 1, 0.5f);
  return m;
}

// A ring of eight teeth about the z axis, radius 1: spun by the rotating set pieces.
Mesh GearRing() {
  Mesh m = TunnelRing();
  for (int i = 0; i < 8; ++i) {
    const size_t first = m.vertices.size();
    Box(m, {-0.12f, 1.05f, -0.08f}, {0.12f, 1.35f, 0.08f}, C(kRust));
    Roll(m, first, (i + 0.5f) / 8);
  }
  return m;
}

// Three blades about the z axis round a hub.
Mesh Rotor() {
  Mesh m;
  Prism(m, 8, 0.15f, 0.15f, -0.1f, 0.1f, C(kGunmetalDark));
  Transform(m, 0, {1, 1, 1}, 0, 0.25f, {0, 0, 0});  // hub along z
  for (int i = 0; i < 3; ++i) {
    const size_t first = m.vertices.size();
    Box(m, {-0.08f, 0.1f, -0.02f}, {0.08f, 1.0f, 0.02f}, C(kConcrete), 0, 0, 0.5f, 0.5f);
    Roll(m, first, i / 3.0f);
  }
  return m;
}

// ---- The base: shutter, elevator, terrain ------------------------------------------------------

// The shutter: 1 wide and 5 high (the proportions of its 96 x 480 hit box), top-left corner at
// the origin, ribbed, with a hazard band along its lower edge.
Mesh Shutter() {
  Mesh m;
  Box(m, {0, -5, -0.1f}, {1, 0, 0.1f}, C(kOlive), 0, 0, 0.5f, 0.5f);
  for (int i = 1; i < 10; ++i) Box(m, {0.05f, -0.5f * i - 0.04f, -0.14f}, {0.95f, -0.5f * i + 0.04f, -0.1f}, C(kGunmetal));
  for (int i = 0; i < 5; ++i)
    Box(m, {0.2f * i, -5, -0.13f}, {0.2f * i + 0.1f, -4.8f, -0.1f}, C(i % 2 ? kGunmetalDark : kHazard));
  return m;
}

Mesh ShutterFrame() {
  Mesh m;
  Box(m, {-0.2f, -5.2f, -0.3f}, {0, 0.2f, 0.3f}, C(kGunmetalDark), 0, 0, 0.5f, 0.5f);
  Box(m, {1, -5.2f, -0.3f}, {1.2f, 0.2f, 0.3f}, C(kGunmetalDark), 0, 0, 0.5f, 0.5f);
  Box(m, {-0.2f, 0, -0.3f}, {1.2f, 0.3f, 0.3f}, C(kGunmetal), 0, 0, 0.5f, 0.5f);
  return m;
}

// The elevator: a platform 1 wide, top-left corner at the origin, with a light at each end.
Mesh Elevator() {
  Mesh m;
  Box(m, {0, -0.15f, -0.5f}, {1, 0, 0.5f}, C(kGunmetal), 0, 0, 0.5f, 0.5f);
  Box(m, {0.05f, -0.35f, -0.3f}, {0.95f, -0.15f, 0.3f}, C(kGunmetalDark), 0, 0, 0.5f, 0.5f);
  Box(m, {0, -0.1f, -0.52f}, {0.08f, -0.05f, -0.5f}, C(kWarmLight));
  Box(m, {0.92f, -0.1f, -0.52f}, {1, -0.05f, -0.5f}, C(kWarmLight));
  return m;
}

Mesh Shaft() {
  Mesh m;
  for (float x : {-0.1f, 1.0f}) Box(m, {x, -6, -0.5f}, {x + 0.1f, 0, 0.5f}, C(kGunmetalDark), 0, 0, 0.5f, 0.5f);
  return m;
}

// Terrain pieces hang from their top-left corner like their hit shapes, one unit per 96
// pixels of those shapes, 1 deep. `outline` is the front face in x right, y up.
Mesh Terrain(const std::vector<std::pair<float, float>>& outline, uint32_t colour, uint32_t trim) {
  Mesh m;
  Extrude(m, outline, -0.5f, 0.5f, C(colour), 0.5f);
  // A small lamp on the front face, just below the top-left corner.
  if (trim) Box(m, {0.1f, outline[0].second - 0.1f, -0.53f}, {0.22f, outline[0].second - 0.05f, -0.5f}, C(trim));
  return m;
}
// The square block (hit shape 0) and its slopes: a floor whose top falls from the left
// corner to 96/200 of its height (shape 1), and a ceiling whose underside does the same
// (shape 2), with the proportions of those shapes.
const std::vector<std::pair<float, float>> kBlock = {{0, 0}, {0, -1}, {1, -1}, {1, 0}};
const std::vector<std::pair<float, float>> kFloorSlope = {{0, 0}, {0, -2.0833f}, {1, -2.0833f}, {1, -1}};
const std::vector<std::pair<float, float>> kCeilingSlope = {{0, 2.0833f}, {0, -0.8333f}, {1, 0.1667f}, {1, 2.0833f}};

Mesh BlockPanel() {
  Mesh m = Terrain(kBlock, kGunmetal, 0);
  Box(m, {0.1f, -0.9f, -0.54f}, {0.9f, -0.1f, -0.5f}, C(kGunmetalDark), 0, 0, 0.5f, 0.5f);
  return m;
}

Mesh BlockPillar() {
  Mesh m = Terrain(kBlock, kConcrete, 0);
  for (float x : {0.08f, 0.76f}) Box(m, {x, -1, -0.56f}, {x + 0.16f, 0, -0.5f}, C(kGunmetalDark));
  return m;
}

// ---- Buildings of the fogged city (alpha-tested) ------------------------------------------------

Mesh Building() {
  Mesh m;
  Box(m, {-0.5f, 0, -0.5f}, {0.5f, 3, 0.5f}, C(kConcrete), 0.5f, 0, 1, 0.5f);  // the window quarter
  Box(m, {-0.3f, 3, -0.3f}, {0.3f, 3.3f, 0.3f}, C(kGunmetal), 0.5f, 0.5f, 1, 1);
  return m;
}

Mesh LowBuilding() {
  Mesh m;
  Box(m, {-1, 0, -0.5f}, {1, 1, 0.5f}, C(kConcrete), 0.5f, 0, 1, 0.5f);
  return m;
}

Mesh Tower() {
  Mesh m;
  Prism(m, 6, 0.5f, 0.4f, 0, 5, C(kConcrete), 3);
  Prism(m, 6, 0.3f, 0.1f, 5, 5.5f, C(kGunmetal));
  Prism(m, 4, 0.02f, 0.02f, 5.5f, 6.3f, C(kGunmetalDark));
  Prism(m, 4, 0.05f, 0.05f, 6.3f, 6.4f, C(0xFF4030));
  return m;
}

Mesh Crane() {
  Mesh m;
  Box(m, {-0.05f, 0, -0.05f}, {0.05f, 2, 0.05f}, C(kHazard));
  Box(m, {-0.4f, 2, -0.04f}, {1.2f, 2.08f, 0.04f}, C(kHazard));
  Box(m, {1.1f, 1.4f, -0.01f}, {1.12f, 2, 0.01f}, C(kGunmetalDark));
  return m;
}

Mesh RadarDish() {
  Mesh m;
  Prism(m, 6, 0.08f, 0.06f, 0, 0.6f, C(kGunmetal));
  const size_t dish = m.vertices.size();
  Prism(m, 12, 0.05f, 0.5f, 0, 0.2f, C(kPearl));
  Transform(m, dish, {1, 1, 1}, 0, -0.15f, {0, 0.6f, 0});
  return m;
}

}  // namespace

const std::map<std::string, std::function<Mesh()>>& MeshRecipes() {
  static const std::map<std::string, std::function<Mesh()>> recipes = {
      // Fixed names of the stage archives.
      {"sea.sx", Sea},
      {"cloud.sx", Cloud},
      {"Undersea.sx", Undersea},
      {"Undersea2.sx", Undersea2},
      {"cube.sx", Cube},
      {"Missile.sx", Missile},
      // The map's meshes (meshlist.txt names them).
      {"seadusk.sx", DuskSea},
      {"island.sx", [] { return Island(0.45f, 1.0f, 20); }},
      {"islet.sx", [] { return Island(0.25f, 4.0f, 12); }},
      {"rockspire.sx", RockSpire},
      {"lighthouse.sx", Lighthouse},
      {"ridge.sx", Ridge},
      {"cloudbank.sx", [] { return CloudClump(0.45f, 2.0f); }},
      {"cloudpillar.sx", [] { return CloudClump(1.6f, 5.0f); }},
      {"driftcloud.sx", [] { return CloudClump(0.6f, 7.0f); }},
      {"cloudsheet.sx", CloudSheet},
      {"cloudtube.sx", CloudTube},
      {"skydome.sx", SkyDome},
      {"buoy.sx", Buoy},
      {"platform.sx", SeaPlatform},
      {"battleship.sx", BattleShip},
      {"escort.sx", Escort},
      {"freighter.sx", Freighter},
      {"box.sx", UnitBox},
      {"column.sx", Column},
      {"wallpanel.sx", WallPanel},
      {"floorplate.sx", FloorPlate},
      {"pipe.sx", Pipe},
      {"girder.sx", Girder},
      {"bridge.sx", Bridge},
      {"pylon.sx", Pylon},
      {"radarmast.sx", RadarMast},
      {"beacon.sx", Beacon},
      {"hangar.sx", Hangar},
      {"tunnelring.sx", TunnelRing},
      {"lightstrip.sx", LightStrip},
      {"rubble.sx", Rubble},
      {"ruinwall.sx", RuinWall},
      {"gearring.sx", GearRing},
      {"rotor.sx", Rotor},
      {"shutter.sx", Shutter},
      {"shutterframe.sx", ShutterFrame},
      {"elevator.sx", Elevator},
      {"shaft.sx", Shaft},
      {"block.sx", [] { return Terrain(kBlock, kGunmetal, kWarmLight); }},
      {"blockpanel.sx", BlockPanel},
      {"blockplated.sx", [] { return Terrain(kBlock, kOlive, kHazard); }},
      {"blockpillar.sx", BlockPillar},
      {"floorslope.sx", [] { return Terrain(kFloorSlope, kGunmetal, kWarmLight); }},
      {"floorslope2.sx", [] { return Terrain(kFloorSlope, kOlive, 0); }},
      {"ceilingslope.sx", [] { return Terrain(kCeilingSlope, kGunmetal, 0); }},
      {"ceilingslope2.sx", [] { return Terrain(kCeilingSlope, kOlive, 0); }},
      {"building.sx", Building},
      {"lowbuilding.sx", LowBuilding},
      {"tower.sx", Tower},
      {"crane.sx", Crane},
      {"radardish.sx", RadarDish},
  };
  return recipes;
}

}  // namespace vlscene
