// What every art file of the pack shares: the picture being drawn, the rule table an art file
// registers, and the drawers of the house style (assets/README.md describes the style).
//
// An art file (art_<scene>.cpp) draws the pictures of one scene. It defines one function
// returning its rules, `ArtTable BathArt()`, and is registered by one line in art_list.h.
#pragma once

#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "pack.h"
#include "paint.h"
#include "puppy.h"

namespace biscuit::assets {

inline constexpr double kPi = std::numbers::pi;

// The picture being drawn: its painter, its manifest line, its name and the numbers in it.
struct Ctx {
  const Painter& p;
  const Entry& e;
  std::string stem;    // file name without ".png"
  std::vector<int> n;  // every number in the name, in order
  int N(size_t i, int fallback = 1) const { return i < n.size() ? n[i] : fallback; }
  double W() const { return e.width; }
  double H() const { return e.height; }
  bool Has(std::string_view s) const { return stem.find(s) != std::string::npos; }
};

using Fn = void (*)(const Ctx&);

// One rule: a picture whose stem matches `pattern` (the whole stem, std::regex) is drawn by
// `fn`. Within a table and across the tables in art_list.h the first match wins, so specific
// patterns come before their family patterns.
struct ArtRule {
  const char* pattern;
  Fn fn;
};
using ArtTable = std::vector<ArtRule>;

// Every number in a name, in order ("BV_UseTool5_1" -> 5, 1).
std::vector<int> Numbers(const std::string& s);

// ---------------------------------------------------------------------------------------
// Things a child handles, shown as a tool icon, a held tool or a thumbnail: a drawn object
// fitted into a box, or (until it is drawn) an emoji.
using ThingFn = void (*)(const Painter& p, double x, double y, double w, double h);
struct Thing {
  const char* emoji = nullptr;  // used when draw is null
  ThingFn draw = nullptr;
};
using Things = std::vector<Thing>;
// Thing i (1-based) of a scene's tool list; a star when the list has no such thing.
const Thing& ThingAt(const Things& things, int i);
void DrawThing(const Painter& p, const Thing& t, double x, double y, double w, double h,
               double rot = 0);

// Objects several scenes share.
void Towel(const Painter& p, double x, double y, double w, double h, Rgb c);
void SkyTowel(const Painter& p, double x, double y, double w, double h);
void Dropper(const Painter& p, double x, double y, double w, double h);
void NarrowDropper(const Painter& p, double x, double y, double w, double h);

// ---------------------------------------------------------------------------------------
// House style drawers: each draws into a box of the picture (pixels, y down), so a scene can
// compose them inside any picture. Outline, shading and radii follow assets/README.md.
struct Box {
  double x, y, w, h;
  double s() const { return w < h ? w : h; }  // the shorter side
};
// Tool button plate: a rounded square in the scene colour with a soft white face; `lit` is
// the chosen state (warm yellow with a white rim).
void ToolPlate(const Painter& p, Box b, Rgb col, bool lit);
// Panel: a rim of the lightened scene colour, a cream face and a stitched border.
void PanelBox(const Painter& p, Box b, Rgb col);
// Tray: a panel with `slots` soft wells along its longer side for the items it offers.
void Tray(const Painter& p, Box b, Rgb col, int slots);
// Item card: a white rim round a face tinted with the item's colour.
void ItemCard(const Painter& p, Box b, Rgb col);
// Progress bar: the outlined cream track, and the fill in `col` with highlight dots.
void ProgressTrack(const Painter& p, Box b);
void ProgressFill(const Painter& p, Box b, Rgb col);
// Done badge: a green disc with a white tick, centred in the box.
void Badge(const Painter& p, Box b);
// Round button base: an outlined disc in `col` with a soft white inner disc.
void ButtonDisc(const Painter& p, double cx, double cy, double r, Rgb col);
// Pill button base for wide buttons.
void ButtonPill(const Painter& p, Box b, Rgb col);

// The pictograms of our buttons, drawn (never emoji): white with the ink outline.
enum class Glyph {
  kPlay,
  kNext,
  kBack,
  kHome,
  kStar,
  kTick,
  kCross,
  kCamera,
  kMusic,
  kSound,
  kPlus,
  kPage,
  kDelete
};
// Glyph g centred at (cx, cy), `s` across, filled with `fill`.
void DrawGlyph(const Painter& p, Glyph g, double cx, double cy, double s, Rgb fill = pal::kWhite);
// A whole-picture button: a disc (or a pill when the picture is wide) in `col` with glyph g;
// `crossed` strikes it through (a switch turned off).
void GlyphButton(const Ctx& c, Glyph g, Rgb col, bool crossed = false);

// ---------------------------------------------------------------------------------------
// Whole-picture furniture (the box is the picture). Each fills the picture it is drawn into.

// Scene colour of a name's prefix: the plates and panels of one scene share it.
Rgb SceneColour(const std::string& stem);
// Tool button plate (the icon is a separate picture); `active` is the lit, chosen state.
void Plate(const Ctx& c, Rgb col, bool active);
// The plate picture of a tool button family: "..Btn1" plain, "..Btn2" lit.
void ButtonPlate(const Ctx& c);
// Panel with a stitched border (trays, popups, side panels).
void Panel(const Ctx& c, Rgb col);
// Panel of a popup; names holding "Border" are frames with a clear middle.
void Popup(const Ctx& c);
// Thumbnail card: white rim round a tinted face.
void Card(const Ctx& c, Rgb col);
// Progress bar: the back track, or the fill with its highlight dots.
void Bar(const Ctx& c, Rgb col, bool back);
// The done badge: a green disc with a white tick.
void DoneSign(const Ctx& c);
// The progress star.
void StarPic(const Ctx& c);
// Round button face with a pictogram (struck through when `crossed`).
void RoundButton(const Ctx& c, const std::string& glyph, Rgb col, bool crossed = false);
// A line of text, with an optional pictogram on its left.
void Text(const Ctx& c, const std::string& text, Rgb col, double size,
          const std::string& glyph = "");
// The icon of tool i of `things` without its plate, `margin` (a fraction of the picture) short
// of each edge; a second number in the name is the pressed look (the reverse when
// `plainIsPressed`).
void ToolIcon(const Ctx& c, const Things& things, bool plainIsPressed = false, double margin = 0.1);
// The soft round shadow under a character or a toy.
void SoftShadow(const Ctx& c);
// A picture of nothing the style knows yet: a card with a paw.
void Fallback(const Ctx& c);
// The named interface buttons (home, sound, music, next, close, ...); Fallback for others.
void ChromeButton(const Ctx& c);

// Numbered objects shown as emoji on a card or by themselves.
void EmojiItem(const Ctx& c, const char* const* glyphs, int count, int index, bool card,
               double rot = 0);
// Small pictograms for badges, signs and bandages.
extern const char* const kSigns[5];

// Mess and water shared by the washing scenes.
void Dirt(const Ctx& c);
void WaterDrop(const Ctx& c);

// ---------------------------------------------------------------------------------------
// Backgrounds: a wall, a floor and a few props; the whole 1424x852 picture is filled so the
// edge bands of wide and 4:3 screens are covered. Stage (1136x640) sits in the middle.
struct Place {
  std::string_view stem;
  Rgb wall, floor;
  int pattern;                     // 0 tiles, 1 stripes, 2 dots, 3 sky, 4 grass only
  std::vector<std::string> props;  // small emoji decoration, one per spot ("" leaves it empty)
  bool rainbow = false;            // a drawn rainbow in the sky
};
void Background(const Ctx& c, const Place& pl);

// ---------------------------------------------------------------------------------------
// The puppy in pictures.
// Part pictures of the standing puppy: stage coordinates translated into the picture.
void StandingPuppyPart(const Ctx& c, Part part);
// Part pictures of the seated puppy.
void SeatedPart(const Ctx& c, Part part);
// Whole seated puppy scaled into the picture (menu puppy, play scene, close-ups).
void WholePuppy(const Ctx& c, double scale, double cx, double cy);

}  // namespace biscuit::assets
