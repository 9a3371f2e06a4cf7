// Shared declarations of the Biscuit asset generator.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace biscuit::assets {

// One line of assets/manifest.tsv.
struct Entry {
  std::string file;
  std::string kind;  // picture, sound, particles, font, licence, runtime
  int width = 0;
  int height = 0;
  double seconds = 0;
  std::string what;
};

std::vector<Entry> LoadManifest(const std::filesystem::path& path);

// Where the sub-folders of the pack live relative to its root.
std::filesystem::path PackPath(const std::filesystem::path& root, const Entry& e);
// The folder of the 2x pictures (every picture at twice its size each way, for big windows).
inline constexpr const char* kDenseFolder = "images-2x";
inline constexpr int kDenseScale = 2;
// Where a picture's 2x version lives.
std::filesystem::path DensePath(const std::filesystem::path& root, const Entry& e);

struct Sources {
  std::filesystem::path font;     // rounded bold TTF copied into fonts/
  std::filesystem::path licence;  // its licence text
  std::filesystem::path emoji;    // colour emoji font used for pictograms
};

// Renders one picture into a PNG file of exactly e.width x e.height pixels, times `scale`:
// the same drawing at `scale` times the pixels each way.
void DrawPicture(const Entry& e, const Sources& src, const std::filesystem::path& out,
                 int scale = 1);
// Draws the application icon (the puppy's head on a rounded tile) as a size x size PNG.
void DrawIcon(int size, const Sources& src, const std::filesystem::path& out);
// Synthesises one sound and writes it as MP3.
void MakeSound(const Entry& e, const std::filesystem::path& out, const std::filesystem::path& tmp);
// Writes one particle property list.
void WriteParticles(const Entry& e, const std::filesystem::path& out);
// Texture file a particle list refers to (used by tests and the check tool).
std::string ParticleTexture(const std::string& plist);

// Problems found when comparing a directory with the manifest, one line each.
std::vector<std::string> CheckPack(const std::vector<Entry>& manifest,
                                   const std::filesystem::path& dir);
// Writes one contact sheet per scene prefix; returns the files written.
std::vector<std::filesystem::path> ContactSheets(const std::vector<Entry>& manifest,
                                                 const std::filesystem::path& dir,
                                                 const std::filesystem::path& out,
                                                 const Sources& src);

// Reads the size of a PNG file from its header; false if it is not a PNG.
bool PngSize(const std::filesystem::path& p, int* w, int* h);

}  // namespace biscuit::assets
