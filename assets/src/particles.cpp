// Particle property lists: one row of emitter settings per effect.
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "pack.h"

namespace biscuit::assets {
namespace {

// Turns a built-in table of emitter settings into XML property lists. Find looks up a row by file
// name; WriteParticles formats that row as text and writes it out, while ParticleTexture answers
// from the same table without reading a file. A name with no row is not an error: WriteParticles
// uses the first row and ParticleTexture a fixed texture name, which matches that row's texture
// and has to be kept in step with it.
struct Rgba {
  double r, g, b, a;
};

// Rows of kEffects fill these fields by position, so a field added or moved here shifts the
// meaning of each value after it unless the rows change too. The string views point at literals,
// which live as long as the program.
struct Effect {
  std::string_view file;
  std::string_view texture;
  int maxParticles;
  double duration;  // -1 = runs until stopped
  int emitterType;  // 0 gravity, 1 radius
  // A variance is the spread to either side of the value before it: angle 90 with variance 180
  // runs from -90 to 270, a full turn.
  double angle, angleVar, speed, speedVar, gravityX, gravityY, radialAcc, tangentialAcc;
  double life, lifeVar, startSize, startSizeVar, endSize, endSizeVar;
  double rotStart, rotStartVar, rotEnd, rotEndVar;
  Rgba startColour, startColourVar, endColour, endColourVar;
  double posVarX, posVarY;
  int blendDst;  // 771 normal, 1 additive
  // Settings for emitter type 1. Every row is of type 0 and leaves them at zero, but they are
  // still written to the file.
  double maxRadius, minRadius, rotatePerSecond;
};

// Stands in the table for a colour that does not vary, not for a transparent colour.
constexpr Rgba kNone{0, 0, 0, 0};
constexpr Rgba kWhite{1, 1, 1, 1};

// clang-format off
constexpr Effect kEffects[] = {
  // file, texture, max, dur, type, angle, angleVar, speed, speedVar, gx, gy, radial, tangential,
  // life, lifeVar, size, sizeVar, end, endVar, rot0, rot0Var, rot1, rot1Var,
  // start colour, var, end colour, var, posVarX, posVarY, blend dst, maxR, minR, rotPerSec
  {"toolComplete.plist", "Particle_Star.png", 60, 0.3, 0, 90, 180, 260, 80, 0, -200, -60, 0,
   0.9, 0.3, 34, 12, 8, 4, 0, 180, 360, 180,
   {1, 0.85, 0.3, 1}, {0, 0.15, 0.6, 0}, {1, 1, 1, 0}, kNone, 10, 10, 1, 0, 0, 0},
  {"PhaseCompleteParticle.plist", "Particle_Confetti.png", 260, 1.5, 0, 90, 40, 650, 200, 0, -520, 0, 0,
   2.0, 0.5, 26, 10, 18, 6, 0, 180, 720, 360,
   {1, 1, 1, 1}, {0, 0.2, 0.2, 0}, {1, 1, 1, 0.3}, {0, 0.2, 0.2, 0}, 300, 20, 771, 0, 0, 0},
  {"PlayParticle.plist", "Particle_Star.png", 80, 0.5, 0, 90, 180, 220, 60, 0, -120, 0, 40,
   1.0, 0.3, 30, 10, 6, 3, 0, 180, 360, 180,
   {1, 0.8, 0.3, 1}, {0, 0.2, 0.7, 0}, {1, 1, 1, 0}, kNone, 20, 20, 1, 0, 0, 0},
  {"ShowerParticle.plist", "Particle_Drop.png", 120, -1, 0, 270, 15, 380, 60, 0, -400, 0, 0,
   0.8, 0.2, 16, 6, 12, 4, 0, 0, 0, 0,
   {0.7, 0.88, 1, 0.9}, {0.1, 0.05, 0, 0.1}, {0.8, 0.92, 1, 0.3}, kNone, 20, 4, 771, 0, 0, 0},
  {"bubblesSoap.plist", "Particle_Bubble.png", 16, -1, 0, 90, 40, 40, 20, 0, 30, 0, 0,
   1.0, 0.4, 20, 10, 28, 10, 0, 0, 0, 0,
   {1, 1, 1, 0.85}, {0, 0, 0, 0.1}, {1, 1, 1, 0}, kNone, 30, 14, 771, 0, 0, 0},
  {"DryerParticle.plist", "Particle_Puff.png", 40, -1, 0, 15, 8, 300, 60, 0, 0, 0, 0,
   0.7, 0.2, 24, 8, 60, 14, 0, 0, 0, 0,
   {1, 1, 1, 0.45}, {0, 0, 0, 0.1}, {0.9, 0.95, 1, 0}, kNone, 4, 8, 771, 0, 0, 0},
  {"GermsKill.plist", "Particle_Bubble.png", 40, 0.2, 0, 90, 180, 240, 80, 0, -100, 0, 0,
   0.6, 0.2, 30, 12, 8, 4, 0, 0, 0, 0,
   {0.5, 0.85, 0.4, 1}, {0.1, 0.1, 0.1, 0}, {0.6, 0.9, 0.5, 0}, kNone, 8, 8, 771, 0, 0, 0},
  {"FoodDrop1.plist", "Particle_Dot.png", 40, -1, 0, 270, 8, 120, 30, 0, -300, 0, 0,
   0.45, 0.1, 14, 4, 12, 4, 0, 180, 180, 90,
   {0.72, 0.48, 0.28, 1}, {0.08, 0.06, 0.04, 0}, {0.65, 0.42, 0.24, 1}, kNone, 10, 2, 771, 0, 0, 0},
  {"FoodDrop2.plist", "Particle_Dot.png", 40, -1, 0, 270, 8, 120, 30, 0, -300, 0, 0,
   0.45, 0.1, 12, 4, 10, 4, 0, 180, 180, 90,
   {0.95, 0.7, 0.35, 1}, {0.05, 0.1, 0.05, 0}, {0.9, 0.62, 0.3, 1}, kNone, 10, 2, 771, 0, 0, 0},
  {"HairTrimmer.plist", "Particle_Fur.png", 30, 1.0, 0, 270, 60, 140, 50, 0, -250, 0, 0,
   0.8, 0.2, 20, 6, 14, 4, 0, 180, 360, 180,
   {0.98, 0.84, 0.6, 1}, {0.05, 0.08, 0.1, 0}, {0.9, 0.75, 0.5, 0}, kNone, 20, 6, 771, 0, 0, 0},
  {"PipeWaterParticle.plist", "Particle_Drop.png", 140, -1, 0, 0, 10, 420, 60, 0, -300, 0, 0,
   0.8, 0.2, 18, 6, 12, 4, 90, 0, 90, 0,
   {0.45, 0.72, 1, 0.9}, {0.05, 0.05, 0, 0.1}, {0.6, 0.82, 1, 0.2}, kNone, 2, 4, 771, 0, 0, 0},
  {"Delete.plist", "Particle_Puff.png", 30, 0.3, 0, 90, 180, 120, 40, 0, 0, 0, 0,
   0.6, 0.2, 40, 14, 70, 20, 0, 180, 0, 0,
   {0.9, 0.9, 0.92, 0.9}, {0.05, 0.05, 0.05, 0}, {1, 1, 1, 0}, kNone, 10, 10, 771, 0, 0, 0},
  {"PowderDrop.plist", "Particle_Puff.png", 60, 3.0, 0, 270, 10, 100, 30, 0, -200, 0, 0,
   0.7, 0.2, 16, 6, 26, 8, 0, 0, 0, 0,
   {1, 0.98, 0.94, 0.9}, kNone, {1, 1, 1, 0.1}, kNone, 8, 2, 771, 0, 0, 0},
  {"SugarDrop.plist", "Particle_Star.png", 60, 3.0, 0, 270, 8, 110, 30, 0, -250, 0, 0,
   0.6, 0.2, 10, 4, 8, 2, 0, 180, 180, 180,
   kWhite, {0, 0, 0.1, 0}, {1, 1, 1, 0.6}, kNone, 8, 2, 1, 0, 0, 0},
  {"WaterDrop.plist", "Particle_Drop.png", 60, 3.0, 0, 270, 6, 120, 30, 0, -300, 0, 0,
   0.6, 0.1, 14, 4, 12, 2, 0, 0, 0, 0,
   {0.55, 0.8, 1, 0.9}, kNone, {0.65, 0.85, 1, 0.5}, kNone, 6, 2, 771, 0, 0, 0},
};
// clang-format on

const Effect* Find(const std::string& file) {
  // The match is exact, including case and the .plist ending. The result points into the constant
  // table, so callers never free it; null means there is no such row.
  for (const auto& e : kEffects)
    if (e.file == file) return &e;
  return nullptr;
}

}  // namespace

// Takes the list's file name, not its contents.
std::string ParticleTexture(const std::string& plist) {
  const Effect* e = Find(plist);
  return e ? std::string(e->texture) : std::string("Particle_Star.png");
}

// Only the entry's file name is used. The whole text is built in memory before the output is
// opened, and a failed write throws.
void WriteParticles(const Entry& entry, const std::filesystem::path& out) {
  const Effect* fx = Find(entry.file);
  // The fallback depends on table order: putting another row first changes what unlisted names
  // get.
  if (!fx) fx = &kEffects[0];
  // Default number formatting drops trailing zeros, so 2.0 is written as 2 and 0.85 stays 0.85.
  std::ostringstream s;
  s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
       "<plist version=\"1.0\">\n<dict>\n";
  // Keys and values go in without XML escaping, which holds as long as the names contain no & or
  // <.
  auto real = [&](const char* k, double v) {
    s << "\t<key>" << k << "</key>\n\t<real>" << v << "</real>\n";
  };
  auto integer = [&](const char* k, int v) {
    s << "\t<key>" << k << "</key>\n\t<integer>" << v << "</integer>\n";
  };
  // One key per channel: prefix + channel name + suffix.
  auto colour = [&](const char* prefix, Rgba c, const char* suffix = "") {
    // The names must stay in the same order as the values in v, as the loop pairs them by index.
    const char* parts[4] = {"Red", "Green", "Blue", "Alpha"};
    double v[4] = {c.r, c.g, c.b, c.a};
    // The suffix goes after the channel: "finishColor" with "Variance" gives
    // finishColorRedVariance, then Green, Blue and Alpha. The temporary string lives until real
    // returns, so passing its c_str is sound.
    for (int i = 0; i < 4; ++i) real((std::string(prefix) + parts[i] + suffix).c_str(), v[i]);
  };
  // A property list dictionary is read by key, so the order of these calls carries no meaning; the
  // names must be exact.
  real("angle", fx->angle);
  real("angleVariance", fx->angleVar);
  integer("blendFuncDestination", fx->blendDst);
  // The same for every effect; a row chooses only the destination factor.
  integer("blendFuncSource", 770);
  real("duration", fx->duration);
  integer("emitterType", fx->emitterType);
  // What the table calls the end of a particle is called finish in the keys.
  colour("finishColor", fx->endColour);
  colour("finishColor", fx->endColourVar, "Variance");
  real("finishParticleSize", fx->endSize);
  real("finishParticleSizeVariance", fx->endSizeVar);
  real("gravityx", fx->gravityX);
  real("gravityy", fx->gravityY);
  integer("maxParticles", fx->maxParticles);
  real("maxRadius", fx->maxRadius);
  // Variances written as a plain 0, here and below, have no field in Effect; varying one per
  // effect needs a new field and a value in each row.
  real("maxRadiusVariance", 0);
  real("minRadius", fx->minRadius);
  real("minRadiusVariance", 0);
  real("particleLifespan", fx->life);
  real("particleLifespanVariance", fx->lifeVar);
  real("radialAccelVariance", 0);
  real("radialAcceleration", fx->radialAcc);
  real("rotatePerSecond", fx->rotatePerSecond);
  real("rotatePerSecondVariance", 0);
  real("rotationEnd", fx->rotEnd);
  real("rotationEndVariance", fx->rotEndVar);
  real("rotationStart", fx->rotStart);
  real("rotationStartVariance", fx->rotStartVar);
  real("sourcePositionVariancex", fx->posVarX);
  real("sourcePositionVariancey", fx->posVarY);
  // The emitter's own position is fixed at the origin, and only the spread comes from the row: the
  // confetti's 300 x 20 covers -300 to 300 across and -20 to 20 up and down.
  real("sourcePositionx", 0);
  real("sourcePositiony", 0);
  real("speed", fx->speed);
  real("speedVariance", fx->speedVar);
  colour("startColor", fx->startColour);
  colour("startColor", fx->startColourVar, "Variance");
  real("startParticleSize", fx->startSize);
  real("startParticleSizeVariance", fx->startSizeVar);
  real("tangentialAccelVariance", 0);
  real("tangentialAcceleration", fx->tangentialAcc);
  // The only text value, so it bypasses the two number helpers.
  s << "\t<key>textureFileName</key>\n\t<string>" << fx->texture << "</string>\n";
  s << "</dict>\n</plist>\n";
  // Binary mode keeps the line ends as \n on every platform, so the same row gives the same bytes.
  // An existing file is replaced.
  std::ofstream f(out, std::ios::binary);
  f << s.str();
  // A stream that could not be opened also fails the write above, so this one test covers both
  // cases.
  if (!f) throw std::runtime_error("cannot write " + out.string());
}

}  // namespace biscuit::assets
