// Every picture of the pack: a table of name patterns, each with the drawer for its family.
#include <cmath>
#include <numbers>
#include <regex>
#include <stdexcept>
#include <string_view>

#include "pack.h"
#include "paint.h"
#include "puppy.h"

namespace biscuit::assets {
namespace {

constexpr double kPi = std::numbers::pi;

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

std::vector<int> Numbers(const std::string& s) {
  std::vector<int> out;
  for (size_t i = 0; i < s.size();) {
    if (std::isdigit(static_cast<unsigned char>(s[i]))) {
      size_t j = i;
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      out.push_back(std::stoi(s.substr(i, j - i)));
      i = j;
    } else {
      ++i;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// Things: objects that several families show (the icon, the held tool, the thumbnail).
// A thing is an emoji ("e:..") or the name of a drawn object, fitted into a box.

void Towel(const Painter& p, double x, double y, double w, double h, Rgb c) {
  p.Shape([&](cairo_t* cr) { RoundRect(cr, x, y + h * 0.15, w, h * 0.7, h * 0.18); }, c);
  p.Stroke(
      [&](cairo_t* cr) {
        for (double f : {0.2, 0.8}) {
          cairo_move_to(cr, x + w * f, y + h * 0.2);
          cairo_line_to(cr, x + w * f, y + h * 0.8);
        }
      },
      pal::kWhite, std::max(3.0, w * 0.05), 0.9);
  p.Flat([&](cairo_t* cr) { RoundRect(cr, x + w * 0.3, y + h * 0.15, w * 0.4, h * 0.7, 4); },
         Lighter(c, 0.4));
}

void Dryer(const Painter& p, double x, double y, double w, double h) {
  p.Shape([&](cairo_t* cr) { RoundRect(cr, x + w * 0.22, y + h * 0.45, w * 0.2, h * 0.53, 8); },
          pal::kLilac);
  p.Shape(
      [&](cairo_t* cr) {
        RoundRect(cr, x + w * 0.05, y + h * 0.08, w * 0.68, h * 0.45, h * 0.22);
        RoundRect(cr, x + w * 0.7, y + h * 0.14, w * 0.26, h * 0.33, 6);
      },
      pal::kPink);
  p.Shape([&](cairo_t* cr) { Ellipse(cr, x + w * 0.25, y + h * 0.3, w * 0.1, h * 0.12); },
          pal::kWhite);
}

void Tweezers(const Painter& p, double x, double y, double w, double h) {
  for (int k : {-1, 1})
    p.Shape(
        [&](cairo_t* cr) {
          cairo_move_to(cr, x + w * 0.05, y + h * 0.5 + k * h * 0.08);
          cairo_line_to(cr, x + w * 0.95, y + h * 0.5 + k * h * 0.3);
          cairo_line_to(cr, x + w * 0.95, y + h * 0.5 + k * h * 0.16);
          cairo_line_to(cr, x + w * 0.05, y + h * 0.5 + k * h * 0.0);
          cairo_close_path(cr);
        },
        pal::kGrey);
}

void Dropper(const Painter& p, double x, double y, double w, double h) {
  // The bulb starts a few points down so its outline is not cut by a picture's top edge.
  p.Shape([&](cairo_t* cr) { RoundRect(cr, x + w * 0.3, y + 4, w * 0.4, h * 0.3 - 4, w * 0.2); },
          pal::kRed);
  p.Shape(
      [&](cairo_t* cr) {
        cairo_move_to(cr, x + w * 0.32, y + h * 0.3);
        cairo_line_to(cr, x + w * 0.68, y + h * 0.3);
        cairo_line_to(cr, x + w * 0.56, y + h * 0.98);
        cairo_line_to(cr, x + w * 0.44, y + h * 0.98);
        cairo_close_path(cr);
      },
      pal::kSky, true, true, 0.9);
}

void Trimmer(const Painter& p, double x, double y, double w, double h, bool buzz) {
  p.Shape(
      [&](cairo_t* cr) { RoundRect(cr, x + w * 0.22, y + h * 0.2, w * 0.56, h * 0.78, w * 0.26); },
      pal::kSky);
  p.Shape([&](cairo_t* cr) { RoundRect(cr, x + w * 0.16, y + h * 0.02, w * 0.68, h * 0.2, 6); },
          pal::kGrey);
  p.Stroke(
      [&](cairo_t* cr) {
        for (int i = 0; i < 6; ++i) {
          double xx = x + w * (0.24 + i * 0.1);
          cairo_move_to(cr, xx, y + h * 0.04);
          cairo_line_to(cr, xx, y + h * 0.18);
        }
      },
      pal::kInk, 2);
  p.Shape([&](cairo_t* cr) { Ellipse(cr, x + w * 0.5, y + h * 0.55, w * 0.1, w * 0.1); },
          buzz ? pal::kGreen : pal::kWhite);
  if (buzz)
    p.Stroke(
        [&](cairo_t* cr) {
          for (int k : {-1, 1}) {
            cairo_move_to(cr, x + w * (0.5 + k * 0.42), y + h * 0.1);
            cairo_line_to(cr, x + w * (0.5 + k * 0.48), y + h * 0.2);
          }
        },
        pal::kOrange, 3);
}

void Thing(const Ctx& c, const std::string& key, double x, double y, double w, double h,
           double rot = 0) {
  const Painter& p = c.p;
  if (key.rfind("e:", 0) == 0) {
    p.Emoji(key.substr(2), x + w / 2, y + h / 2, std::min(w, h) * 0.92, rot);
  } else if (key == "towel") {
    Towel(p, x, y, w, h, pal::kSky);
  } else if (key == "dryer") {
    Dryer(p, x, y, w, h);
  } else if (key == "tweezers") {
    Tweezers(p, x, y, w, h);
  } else if (key == "dropper") {
    Dropper(p, x + w * 0.25, y, w * 0.5, h);
  } else if (key == "trimmer") {
    Trimmer(p, x + w * 0.2, y, w * 0.6, h, false);
  }
}

// Tool families: index -> thing.
struct Family {
  std::string_view prefix;
  std::vector<std::string> things;
};
const std::vector<Family>& Families() {
  static const std::vector<Family> f = {
      {"BV", {"e:🧼", "e:🧽", "e:🚿", "e:🦆", "e:🧴", "towel", "dryer"}},
      {"CV",
       {"tweezers", "towel", "dropper", "e:🐾", "e:🧴", "e:🩹", "e:🌡", "e:🩺", "e:💊",
        "e:💉"}},
      {"DH", {"e:🗑", "e:🚿", "towel", "e:🔨", "e:🏠", "e:🎨", "e:🪧", "e:🧶"}},
      {"EV", {"e:🥣", "e:🦴", "e:🥫", "e:🎂", "e:🧃"}},
      {"SV", {"e:👀", "e:🕶", "trimmer", "e:💇"}},
      {"Surgery", {"e:💊", "e:😷", "e:💉", "towel", "dropper", "e:🩻"}},
      {"Craft", {"e:📄", "e:😺", "e:🎀", "e:🔄"}},
      {"Paint", {"e:🖌", "e:🖍", "e:⭐", "e:🧽"}},
      {"Dressup", {"e:🎩", "e:👕", "e:🩳", "e:👓", "e:👟"}},
  };
  return f;
}
std::string ToolThing(std::string_view prefix, int i) {
  for (const auto& f : Families())
    if (f.prefix == prefix && i >= 1 && i <= static_cast<int>(f.things.size()))
      return f.things[i - 1];
  return "e:⭐";
}

// Scene colour of each prefix: plates and panels of one scene share it.
Rgb SceneColour(const std::string& stem) {
  struct S {
    std::string_view prefix;
    Rgb c;
  };
  static constexpr S kScenes[] = {
      {"BV_", pal::kSky},       {"CV_", pal::kMint},      {"Surgery_", pal::kMint},
      {"EV_", pal::kOrange},    {"SV_", pal::kPink},      {"DH_", pal::kGreen},
      {"Dressup", pal::kLilac}, {"Paint_", pal::kYellow}, {"Playing_", pal::kYellow},
      {"Craft_", pal::kLilac},  {"LS_", pal::kSky},       {"MS_", pal::kSky}};
  for (const auto& s : kScenes)
    if (stem.rfind(s.prefix, 0) == 0) return s.c;
  return pal::kSky;
}

// ---------------------------------------------------------------------------------------
// Shared furniture: plates, panels, cards, bars.

void Plate(const Ctx& c, Rgb col, bool active) {
  const Painter& p = c.p;
  double m = 5, w = c.W() - 2 * m, h = c.H() - 2 * m;
  p.Shape([&](cairo_t* cr) { RoundRect(cr, m, m, w, h - 3, std::min(w, h) * 0.3); },
          active ? Lighter(pal::kYellow, 0.2) : col);
  p.Flat([&](cairo_t* cr) { RoundRect(cr, m + 9, m + 9, w - 18, h - 22, std::min(w, h) * 0.22); },
         pal::kWhite, active ? 0.75 : 0.55);
  if (active)
    p.Stroke(
        [&](cairo_t* cr) { RoundRect(cr, m + 4, m + 4, w - 8, h - 11, std::min(w, h) * 0.25); },
        pal::kWhite, 3, 0.9);
}

void Panel(const Ctx& c, Rgb col) {
  const Painter& p = c.p;
  double m = 4;
  p.Shape([&](cairo_t* cr) { RoundRect(cr, m, m, c.W() - 2 * m, c.H() - 2 * m - 2, 26); },
          Lighter(col, 0.25));
  p.Flat(
      [&](cairo_t* cr) {
        RoundRect(cr, m + 10, m + 10, c.W() - 2 * m - 20, c.H() - 2 * m - 22, 18);
      },
      pal::kCream, 0.9);
  // Stitched border.
  cairo_t* cr = c.p.cr();
  cairo_save(cr);
  double dash[] = {8, 7};
  cairo_set_dash(cr, dash, 2, 0);
  p.Stroke(
      [&](cairo_t* k) { RoundRect(k, m + 5, m + 5, c.W() - 2 * m - 10, c.H() - 2 * m - 12, 22); },
      col, 2.5, 0.9);
  cairo_restore(cr);
}

void Card(const Ctx& c, Rgb col) {
  const Painter& p = c.p;
  double m = 3;
  p.Shape([&](cairo_t* cr) { RoundRect(cr, m, m, c.W() - 2 * m, c.H() - 2 * m - 2, 14); },
          pal::kWhite);
  p.Flat(
      [&](cairo_t* cr) { RoundRect(cr, m + 5, m + 5, c.W() - 2 * m - 10, c.H() - 2 * m - 12, 10); },
      Lighter(col, 0.6));
}

void Bar(const Ctx& c, Rgb col, bool back) {
  const Painter& p = c.p;
  double m = back ? 3 : 1;
  if (back) {
    p.Shape([&](cairo_t* cr) { RoundRect(cr, m, m, c.W() - 2 * m, c.H() - 2 * m - 2, c.H() / 2); },
            pal::kCream);
  } else {
    p.Shape([&](cairo_t* cr) { RoundRect(cr, m, m, c.W() - 2 * m, c.H() - 2 * m, c.H() / 2); }, col,
            false, false);
    p.Flat(
        [&](cairo_t* cr) {
          for (double x = 10; x < c.W(); x += 28) Ellipse(cr, x, c.H() * 0.35, 6, 3);
        },
        pal::kWhite, 0.6);
  }
}

// ---------------------------------------------------------------------------------------
// Backgrounds: a wall, a floor and a few props; the whole 1424x852 picture is filled so the
// edge bands of wide and 4:3 screens are covered. Stage (1136x640) sits in the middle.

struct Place {
  std::string_view stem;
  Rgb wall, floor;
  int pattern;  // 0 tiles, 1 stripes, 2 dots, 3 sky, 4 grass only
  std::vector<std::string> props;
};

void Background(const Ctx& c, const Place& pl) {
  const Painter& p = c.p;
  cairo_t* cr = p.cr();
  const double W = c.W(), H = c.H();
  const double floorY = H * 0.66;
  if (pl.pattern == 3 || pl.pattern == 4) {
    if (pl.pattern == 3) {
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
      cairo_pattern_add_color_stop_rgb(g, 0, 0.45, 0.75, 0.98);
      cairo_pattern_add_color_stop_rgb(g, 1, 0.85, 0.95, 1.0);
      cairo_set_source(cr, g);
      cairo_paint(cr);
      cairo_pattern_destroy(g);
      p.Flat([&](cairo_t* k) { Ellipse(k, W * 0.82, H * 0.18, 70, 70); }, pal::kYellow);
      for (int i = 0; i < 5; ++i)
        p.Shape(
            [&](cairo_t* k) {
              Cloud(k, W * (0.12 + i * 0.2), H * (0.12 + (i % 2) * 0.14), 180, 70);
            },
            pal::kWhite, false, false, 0.9);
    }
    if (pl.pattern == 4 || pl.pattern == 3) {
      // Rolling hills of grass over the lower part (transparent above for pattern 4).
      if (pl.pattern == 4 || c.Has("Level") || c.Has("Splash") || c.Has("DH_BG")) {
        p.Shape(
            [&](cairo_t* k) {
              cairo_move_to(k, -10, floorY - 40);
              cairo_curve_to(k, W * 0.3, floorY - 110, W * 0.6, floorY + 10, W + 10, floorY - 70);
              cairo_line_to(k, W + 10, H + 10);
              cairo_line_to(k, -10, H + 10);
              cairo_close_path(k);
            },
            pal::kGreen, false, false);
        p.Flat(
            [&](cairo_t* k) {
              for (int i = 0; i < 40; ++i) {
                double x = std::fmod(i * 137.0, W),
                       y = floorY + 40 + std::fmod(i * 71.0, H - floorY - 50);
                Ellipse(k, x, y, 14, 5);
              }
            },
            Lighter(pal::kGreen, 0.35));
      }
    }
  } else {
    p.Colour(pl.wall);
    cairo_paint(cr);
    p.Flat(
        [&](cairo_t* k) {
          if (pl.pattern == 0) {
            for (double x = 0; x < W; x += 72)
              for (double y = 0; y < floorY; y += 72) RoundRect(k, x + 3, y + 3, 66, 66, 8);
          } else if (pl.pattern == 1) {
            for (double x = 0; x < W; x += 80) cairo_rectangle(k, x, 0, 40, floorY);
          } else {
            for (double x = 20; x < W; x += 90)
              for (double y = 30; y < floorY; y += 90)
                Ellipse(k, x + std::fmod(y, 180) / 4, y, 9, 9);
          }
        },
        Lighter(pl.wall, 0.3));
    // Floor with boards and a soft skirting.
    p.Flat([&](cairo_t* k) { cairo_rectangle(k, 0, floorY, W, H - floorY); }, pl.floor);
    p.Flat([&](cairo_t* k) { cairo_rectangle(k, 0, floorY - 10, W, 18); }, pal::kWhite, 0.85);
    p.Stroke(
        [&](cairo_t* k) {
          for (double y = floorY + 50; y < H; y += 50) {
            cairo_move_to(k, 0, y);
            cairo_line_to(k, W, y);
          }
        },
        Darker(pl.floor, 0.15), 2);
    // A window on the wall.
    p.Shape([&](cairo_t* k) { RoundRect(k, W * 0.14, H * 0.14, 220, 190, 30); }, pal::kWhite);
    p.Flat([&](cairo_t* k) { RoundRect(k, W * 0.14 + 14, H * 0.14 + 14, 192, 162, 20); },
           Lighter(pal::kSky, 0.2));
    p.Shape([&](cairo_t* k) { Cloud(k, W * 0.14 + 110, H * 0.14 + 80, 120, 50); }, pal::kWhite,
            false, false);
  }
  // Props: emoji placed along the wall and floor, away from the play area in the centre.
  static constexpr double kSpots[][3] = {{0.80, 0.20, 130}, {0.86, 0.55, 150}, {0.14, 0.62, 130},
                                         {0.68, 0.16, 100}, {0.34, 0.20, 90},  {0.17, 0.82, 100}};
  static constexpr double kGround[][3] = {{0.16, 0.80, 90}, {0.84, 0.82, 100}, {0.28, 0.86, 70},
                                          {0.72, 0.86, 80}, {0.12, 0.70, 60},  {0.88, 0.70, 60}};
  const bool outdoor = pl.pattern >= 3;
  for (size_t i = 0; i < pl.props.size() && i < std::size(kSpots); ++i) {
    const double* at = outdoor && pl.pattern == 4 ? kGround[i] : kSpots[i];
    if (outdoor && pl.pattern == 3 && pl.stem != "DH_BG2" && pl.stem != "MS_Sky" && i >= 1)
      at = kGround[i];
    p.Emoji(pl.props[i], W * at[0], H * at[1], at[2]);
  }
}

const std::vector<Place>& Places() {
  static const std::vector<Place> k = {
      {"BV_BG",
       {0.62, 0.85, 0.98},
       {0.90, 0.93, 0.98},
       0,
       {"🪞", "🪴", "🧴", "🫧", "🦆", "🧺"}},
      {"CV_BG", {0.78, 0.95, 0.86}, {0.95, 0.92, 0.85}, 1, {"🩺", "🪴", "🧸", "💊", "❤️"}},
      {"Surgery_BG", {0.72, 0.90, 0.90}, {0.88, 0.94, 0.94}, 0, {"💡", "🪴", "🩻", "🩹"}},
      {"EV_BG1", {1.0, 0.88, 0.72}, {0.86, 0.66, 0.48}, 0, {"🍳", "🪴", "🧁", "🍎", "🥕"}},
      {"EV_BG2", {1.0, 0.92, 0.80}, {0.80, 0.60, 0.44}, 2, {"🧁", "🍰", "🍓", "🥛"}},
      {"SV_BG", {1.0, 0.84, 0.90}, {0.96, 0.90, 0.96}, 1, {"🪞", "🪴", "💅", "🎀", "🧴"}},
      {"Dressup_BG", {0.86, 0.80, 1.0}, {0.95, 0.86, 0.78}, 2, {"🪞", "🪴", "👗", "🎩", "👟"}},
      {"Playing_BG", {1.0, 0.95, 0.70}, {0.72, 0.84, 0.98}, 2, {"🧸", "🪁", "🎈", "🧩", "🚂"}},
      {"Craft_BG", {0.90, 0.85, 1.0}, {0.98, 0.88, 0.70}, 1, {"✂️", "🖍", "📎", "🎨", "🧵"}},
      {"DH_BG1", {}, {}, 4, {"🌷", "🌼", "🍄", "🦋", "🐝", "🌻"}},
      {"DH_BG2", {}, {}, 3, {"🐦"}},
      {"MS_Sky", {}, {}, 3, {"🐦", "🎈"}},
      {"MS_Grass", {}, {}, 4, {"🌼", "🌷", "🦋", "🌻", "🐞", "🍄"}},
      {"Level_BG", {}, {}, 3, {"🌈", "🎈", "🌼", "🌷"}},
      {"SplashScreen_BG", {}, {}, 3, {"🌈", "🦴", "🌼"}},
  };
  return k;
}

// ---------------------------------------------------------------------------------------
// Family drawers.

using Fn = void (*)(const Ctx&);

void Fallback(const Ctx& c) {
  Card(c, SceneColour(c.stem));
  c.p.Emoji("🐾", c.W() / 2, c.H() / 2, std::min(c.W(), c.H()) * 0.6);
}

void DrawBackground(const Ctx& c) {
  for (const auto& pl : Places())
    if (pl.stem == c.stem) return Background(c, pl);
  Background(c, Places()[0]);
}

// Part pictures of the standing puppy: translate stage coordinates into the picture.
void StandingPuppyPart(const Ctx& c, Part part) {
  StagePlace at = StandingPlace(part);
  cairo_t* cr = c.p.cr();
  cairo_save(cr);
  cairo_translate(cr, c.W() / 2 - at.x, c.H() / 2 - at.y);
  StandingPart(c.p, part);
  cairo_restore(cr);
}

void SeatedPart(const Ctx& c, Part part) {
  cairo_t* cr = c.p.cr();
  cairo_save(cr);
  // Slightly smaller than on the stage so the ears and the head's top stay inside the picture;
  // the three part pictures share the scale, so they still line up.
  cairo_translate(cr, c.W() / 2, c.H() / 2);
  cairo_scale(cr, 0.92, 0.92);
  cairo_translate(cr, -550, -(640 - 254));
  SeatedPuppy(c.p, part);
  cairo_restore(cr);
}

// Whole seated puppy scaled into the picture (menu puppy, play scene, close-ups).
void WholePuppy(const Ctx& c, double scale, double cx, double cy) {
  cairo_t* cr = c.p.cr();
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -550, -(640 - 254));
  // One picture: the body's eye holes are cut first, then the whites and pupils fill them (the
  // scenes with separate part pictures stack whites and pupils under the face instead).
  SeatedPuppy(c.p, Part::kBody);
  SeatedPuppy(c.p, Part::kWhites);
  SeatedPuppy(c.p, Part::kPupils);
  cairo_restore(cr);
}

// Hat j of the dress-up scene filling the box (x, y, w, h), its brim on the box's bottom: each of
// the ten has its own shape and colour, so no two thumbnails look alike.
void Hat(const Painter& p, int j, double x, double y, double w, double h) {
  const int k = (j - 1) % 10;
  const double cx = x + w / 2;
  switch (k) {
    case 6: {  // party cone with dots and a pompom
      Rgb col = Cycle(j);
      p.Shape(
          [&](cairo_t* c) {
            cairo_move_to(c, cx - h * 0.5, y + h * 0.95);
            cairo_line_to(c, cx, y + h * 0.18);
            cairo_line_to(c, cx + h * 0.5, y + h * 0.95);
            cairo_close_path(c);
          },
          col);
      p.Flat(
          [&](cairo_t* c) {
            for (int i = 0; i < 3; ++i)
              Ellipse(c, cx + (i - 1) * h * 0.17, y + h * 0.78, h * 0.05, h * 0.05);
            Ellipse(c, cx, y + h * 0.52, h * 0.05, h * 0.05);
          },
          pal::kWhite, 0.95);
      p.Shape([&](cairo_t* c) { Ellipse(c, cx, y + h * 0.13, h * 0.11, h * 0.11); }, pal::kYellow);
      break;
    }
    case 8: {  // knitted beanie: dome, folded band, stripes and a pompom
      Rgb col = Cycle(j);
      double bw = std::min(w * 0.46, h * 0.95);
      p.Shape(
          [&](cairo_t* c) {
            cairo_move_to(c, cx - bw, y + h * 0.8);
            cairo_curve_to(c, cx - bw, y + h * 0.12, cx + bw, y + h * 0.12, cx + bw, y + h * 0.8);
            cairo_close_path(c);
          },
          col);
      p.Stroke(
          [&](cairo_t* c) {
            cairo_move_to(c, cx - bw * 0.8, y + h * 0.5);
            cairo_curve_to(c, cx - bw * 0.3, y + h * 0.44, cx + bw * 0.3, y + h * 0.44,
                           cx + bw * 0.8, y + h * 0.5);
          },
          pal::kWhite, std::max(3.0, h * 0.07), 0.9);
      p.Shape(
          [&](cairo_t* c) {
            RoundRect(c, cx - bw * 1.02, y + h * 0.7, bw * 2.04, h * 0.26, h * 0.1);
          },
          Lighter(col, 0.45));
      p.Shape([&](cairo_t* c) { Ellipse(c, cx, y + h * 0.2, h * 0.14, h * 0.14); }, pal::kWhite);
      break;
    }
    case 9: {  // flower crown: a ring of flowers along a gentle arc
      static const char* kFlowers[5] = {"🌸", "🌼", "🌺", "🌼", "🌸"};
      double fw = std::min(w, h * 2.6);
      p.Stroke(
          [&](cairo_t* c) {
            cairo_move_to(c, cx - fw * 0.46, y + h * 0.78);
            cairo_curve_to(c, cx - fw * 0.2, y + h * 0.5, cx + fw * 0.2, y + h * 0.5,
                           cx + fw * 0.46, y + h * 0.78);
          },
          pal::kGreen, std::max(3.0, h * 0.08));
      for (int i = 0; i < 5; ++i) {
        double t = (i - 2) / 2.0;
        p.Emoji(kFlowers[i], cx + t * fw * 0.38, y + h * (0.62 - 0.14 * (1 - t * t)), h * 0.52);
      }
      break;
    }
    default: {
      static const char* kEmoji[10] = {"🎩", "👑", "🧢", "👒", "🎓", "⛑", "", "🎀", "", ""};
      // Widened to the brim a head needs (hat glyphs are narrow for a puppy's wide head).
      p.EmojiInBox(kEmoji[k], x, y, w, h, 1.45);
    }
  }
}

// Shoe j of the dress-up scene seen from the side, a sneaker with its toe to the right (to the
// left when mirrored), its ink filling the box (x, y, w, h): heel collar, tongue, laces sloping
// to a rounded toe cap, and a white sole. Each of the five numbers adds its own decoration, so
// with the colour no two pairs look alike.
void Shoe(const Painter& p, int j, double x, double y, double w, double h, bool mirrored) {
  const Rgb col = Cycle(j);
  // Unit box to picture: u runs heel to toe, v top to bottom.
  auto X = [&](double u) { return x + (mirrored ? 1 - u : u) * w; };
  auto Y = [&](double v) { return y + v * h; };
  auto to = [&](cairo_t* k, double u1, double v1, double u2, double v2, double u3, double v3) {
    cairo_curve_to(k, X(u1), Y(v1), X(u2), Y(v2), X(u3), Y(v3));
  };
  auto upper = [&](cairo_t* k) {
    cairo_move_to(k, X(0.04), Y(0.82));
    cairo_line_to(k, X(0.03), Y(0.32));
    to(k, 0.03, 0.12, 0.10, 0.05, 0.20, 0.07);  // heel collar
    to(k, 0.28, 0.09, 0.32, 0.22, 0.41, 0.20);  // ankle opening
    to(k, 0.45, 0.08, 0.50, 0.02, 0.56, 0.06);  // tongue
    to(k, 0.62, 0.12, 0.68, 0.30, 0.76, 0.36);  // laces
    to(k, 0.90, 0.42, 1.0, 0.54, 1.0, 0.82);    // toe
    cairo_close_path(k);
  };
  const double lw = p.line();
  p.Shape(upper, col);
  cairo_t* cr = p.cr();
  cairo_save(cr);
  upper(cr);
  cairo_clip(cr);
  // Toe cap.
  p.Flat([&](cairo_t* k) { Ellipse(k, X(1.0), Y(0.84), w * 0.24, h * 0.36); }, Lighter(col, 0.5));
  switch ((j - 1) % 5) {
    case 0:  // a round badge on the side
      p.Flat([&](cairo_t* k) { Ellipse(k, X(0.30), Y(0.52), h * 0.13, h * 0.13); }, pal::kYellow);
      break;
    case 1:  // a stripe along the side
      p.Stroke(
          [&](cairo_t* k) {
            cairo_move_to(k, X(0.04), Y(0.56));
            cairo_line_to(k, X(0.72), Y(0.56));
          },
          pal::kWhite, std::max(2.0, h * 0.1), 0.95);
      break;
    case 2:  // a star
      p.Flat([&](cairo_t* k) { Star(k, X(0.30), Y(0.50), h * 0.2, h * 0.09); }, pal::kYellow);
      break;
    case 3:  // three slanted bars
      p.Stroke(
          [&](cairo_t* k) {
            for (int i = 0; i < 3; ++i) {
              double u = 0.16 + i * 0.11;
              cairo_move_to(k, X(u), Y(0.68));
              cairo_line_to(k, X(u + 0.08), Y(0.36));
            }
          },
          pal::kWhite, std::max(2.0, h * 0.08));
      break;
    default:  // a heart
      p.Flat([&](cairo_t* k) { Heart(k, X(0.30), Y(0.52), h * 0.3); }, pal::kWhite, 0.95);
  }
  cairo_restore(cr);
  // Laces across the slope from the tongue to the toe.
  p.Stroke(
      [&](cairo_t* k) {
        for (double t : {0.25, 0.55, 0.85}) {
          double u = 0.53 + 0.2 * t, v = 0.10 + 0.24 * t;
          cairo_move_to(k, X(u - 0.06), Y(v - 0.03));
          cairo_line_to(k, X(u + 0.03), Y(v + 0.12));
        }
      },
      pal::kWhite, std::max(2.0, lw * 0.8));
  // Sole.
  p.Shape([&](cairo_t* k) { RoundRect(k, x, Y(0.76), w, h * 0.24, h * 0.1); }, pal::kWhite, false);
}

// Worn things of the dress-up scene, drawn into a box (the worn picture or a thumbnail).
void Wearable(const Ctx& c, int cat, int j, double x, double y, double w, double h,
              bool second = false) {
  const Painter& p = c.p;
  Rgb col = Cycle(j);
  switch (cat) {
    case 1: {
      Hat(p, j, x, y, w, h);
      break;
    }
    case 2:
    case 3: {
      bool top = cat == 2;
      p.Shape(
          [&](cairo_t* cr) {
            if (top) {
              cairo_move_to(cr, x + w * 0.3, y + h * 0.05);
              cairo_line_to(cr, x + w * 0.7, y + h * 0.05);
              cairo_line_to(cr, x + w * 0.98, y + h * 0.35);
              cairo_line_to(cr, x + w * 0.85, y + h * 0.5);
              cairo_line_to(cr, x + w * 0.78, y + h * 0.42);
              cairo_line_to(cr, x + w * 0.78, y + h * 0.95);
              cairo_line_to(cr, x + w * 0.22, y + h * 0.95);
              cairo_line_to(cr, x + w * 0.22, y + h * 0.42);
              cairo_line_to(cr, x + w * 0.15, y + h * 0.5);
              cairo_line_to(cr, x + w * 0.02, y + h * 0.35);
              cairo_close_path(cr);
            } else if (j % 2) {  // shorts
              cairo_move_to(cr, x + w * 0.15, y + h * 0.08);
              cairo_line_to(cr, x + w * 0.85, y + h * 0.08);
              cairo_line_to(cr, x + w * 0.95, y + h * 0.9);
              cairo_line_to(cr, x + w * 0.55, y + h * 0.9);
              cairo_line_to(cr, x + w * 0.5, y + h * 0.45);
              cairo_line_to(cr, x + w * 0.45, y + h * 0.9);
              cairo_line_to(cr, x + w * 0.05, y + h * 0.9);
              cairo_close_path(cr);
            } else {  // skirt
              cairo_move_to(cr, x + w * 0.22, y + h * 0.08);
              cairo_line_to(cr, x + w * 0.78, y + h * 0.08);
              cairo_line_to(cr, x + w * 0.98, y + h * 0.92);
              cairo_line_to(cr, x + w * 0.02, y + h * 0.92);
              cairo_close_path(cr);
            }
          },
          col);
      // Pattern by number, five of them, so with the colour every item of a list differs:
      // dots, stripes, a badge, a contrasting band, another badge.
      cairo_t* cr = p.cr();
      const int pattern = (j - 1) % 5;
      if (pattern == 0) {
        p.Flat(
            [&](cairo_t* k) {
              for (int i = 0; i < 5; ++i)
                Ellipse(k, x + w * (0.3 + 0.1 * i), y + h * (0.3 + 0.12 * (i % 3)), w * 0.03,
                        w * 0.03);
            },
            pal::kWhite, 0.9);
      } else if (pattern == 1) {
        cairo_save(cr);
        p.Stroke(
            [&](cairo_t* k) {
              for (int i = 1; i < 5; ++i) {
                cairo_move_to(k, x + w * 0.25, y + h * (0.15 + 0.17 * i));
                cairo_line_to(k, x + w * 0.75, y + h * (0.15 + 0.17 * i));
              }
            },
            pal::kWhite, std::max(2.0, h * 0.05), 0.8);
        cairo_restore(cr);
      } else if (pattern == 3) {
        p.Flat(
            [&](cairo_t* k) { cairo_rectangle(k, x + w * 0.2, y + h * 0.55, w * 0.6, h * 0.16); },
            j > 5 ? pal::kWhite : pal::kYellow, 0.9);
      } else {
        static const char* kBadges[4] = {"⭐", "🦴", "❤️", "🌼"};
        p.Emoji(kBadges[(pattern == 2 ? 0 : 2) + (j > 5 ? 1 : 0)], x + w / 2, y + h * 0.5,
                h * 0.32);
      }
      if (top)
        p.Stroke(
            [&](cairo_t* k) {
              cairo_move_to(k, x + w * 0.38, y + h * 0.06);
              cairo_curve_to(k, x + w * 0.42, y + h * 0.2, x + w * 0.58, y + h * 0.2, x + w * 0.62,
                             y + h * 0.06);
            },
            pal::kInk, p.line());
      break;
    }
    case 4: {
      // Two lenses over the eyes (eye centres at 31% and 72% of the width).
      int shape = (j - 1) % 5;
      for (double f : {0.31, 0.72}) {
        double cx = x + w * f, cy = y + h * 0.55, r = std::min(w * 0.17, h * 0.46);
        auto lens = [&](cairo_t* k) {
          switch (shape) {
            case 1:
              Heart(k, cx, cy + r * 0.1, r * 1.15);
              break;
            case 2:
              Star(k, cx, cy, r * 1.1, r * 0.6);
              break;
            case 3:
              RoundRect(k, cx - r, cy - r * 0.8, 2 * r, 1.6 * r, r * 0.3);
              break;
            case 4:  // wide pill-shaped goggles
              RoundRect(k, cx - r * 1.15, cy - r * 0.6, 2.3 * r, 1.2 * r, r * 0.6);
              break;
            default:
              Ellipse(k, cx, cy, r, r * 0.9);
          }
        };
        p.Flat(lens, Lighter(col, 0.3), j % 2 ? 0.45 : 0.7);
        p.Stroke(lens, col, std::max(4.0, h * 0.09));
        p.Stroke(lens, pal::kInk, 1.5);
      }
      p.Stroke(
          [&](cairo_t* k) {
            cairo_move_to(k, x + w * 0.45, y + h * 0.5);
            cairo_curve_to(k, x + w * 0.49, y + h * 0.38, x + w * 0.54, y + h * 0.38, x + w * 0.58,
                           y + h * 0.5);
            cairo_move_to(k, x + w * 0.02, y + h * 0.45);
            cairo_line_to(k, x + w * 0.14, y + h * 0.5);
            cairo_move_to(k, x + w * 0.98, y + h * 0.45);
            cairo_line_to(k, x + w * 0.89, y + h * 0.5);
          },
          col, std::max(3.0, h * 0.07));
      break;
    }
    case 5: {
      // The ink of the worn shoe spans 0.9 of the box across and 0.7 down, 0.2 below its top.
      Shoe(p, j, x + w * (second ? 0.04 : 0.06), y + h * 0.2, w * 0.9, h * 0.7, second);
      break;
    }
  }
}

// The worn top of the dress-up scene: a little dog jumper shaped to the standing puppy's body. It
// is drawn in stage coordinates (y down): the picture is centred at (555, 449) and the torso is the
// ellipse centred at (590, 470) with radii 118 x 76 (puppy.cpp). The jumper follows the torso's
// outline from the chest over the back; its ribbed hem runs low across the chest and rises past
// the belly to the back in front of the tail, a sleeve covers the top of the near front leg and a
// rolled collar shows below the chin (the face is drawn over the jumper's upper part).
void WornTop(const Painter& p, int j) {
  constexpr double kPicX = 555, kPicY = 449;                           // picture centre on stage
  constexpr double kTorsoX = 590, kTorsoY = 470, kRx = 123, kRy = 81;  // torso, 5 points wider
  constexpr double kFrontY = 503, kBackX = 668;  // where the hem meets the torso's outline
  const Rgb col = Cycle(j), trim = Lighter(col, 0.45);
  const double lw = p.line();
  cairo_t* cr = p.cr();
  cairo_save(cr);
  cairo_translate(cr, p.w() / 2.0 - kPicX, p.h() / 2.0 - kPicY);
  const double a0 = std::numbers::pi - std::asin((kFrontY - kTorsoY) / kRy);
  const double a1 = 2 * std::numbers::pi - std::acos((kBackX - kTorsoX) / kRx);
  const double fx = kTorsoX + kRx * std::cos(a0);
  const double by = kTorsoY + kRy * std::sin(a1);
  auto hem = [&](cairo_t* k) {  // back to chest
    cairo_curve_to(k, kBackX + 6, by + 32, kBackX - 4, 470, 640, 486);
    cairo_curve_to(k, 610, 502, 575, 516, 530, 516);
    cairo_curve_to(k, 505, 516, 488, 511, fx, kFrontY);
  };
  auto jumper = [&](cairo_t* k) {
    cairo_new_sub_path(k);
    cairo_save(k);
    cairo_translate(k, kTorsoX, kTorsoY);
    cairo_scale(k, kRx, kRy);
    cairo_arc(k, 0, 0, 1, a0, a1);
    cairo_restore(k);
    hem(k);
    cairo_close_path(k);
  };
  p.Shape(jumper, col);
  // Pattern by number, inside the jumper where it shows below the head: dots, stripes, a badge,
  // a contrasting band, another badge (the same five as the thumbnails).
  const int pattern = (j - 1) % 5;
  cairo_save(cr);
  jumper(cr);
  cairo_clip(cr);
  if (pattern == 0) {
    p.Flat(
        [](cairo_t* k) {
          for (int r = 0; r < 6; ++r)
            for (double x = 470 + (r % 2) * 13; x < 680; x += 26) Ellipse(k, x, 400 + r * 21, 5, 5);
        },
        pal::kWhite, 0.9);
  } else if (pattern == 1) {
    p.Stroke(
        [](cairo_t* k) {
          for (double y = 406; y < 520; y += 16) {
            cairo_move_to(k, 460, y);
            cairo_line_to(k, 690, y);
          }
        },
        pal::kWhite, std::max(2.0, lw * 1.4), 0.8);
  } else if (pattern == 3) {
    p.Flat([](cairo_t* k) { cairo_rectangle(k, 440, 484, 240, 12); },
           j > 5 ? pal::kWhite : pal::kYellow, 0.9);
  }
  // Ribbed hem.
  p.Stroke(
      [&](cairo_t* k) {
        cairo_move_to(k, kBackX, by);
        hem(k);
      },
      trim, 11);
  cairo_restore(cr);
  p.Stroke(jumper, pal::kInk, lw);
  if (pattern == 2 || pattern == 4) {
    static const char* kBadges[4] = {"⭐", "🦴", "❤️", "🌼"};
    p.Emoji(kBadges[(pattern == 2 ? 0 : 2) + (j > 5 ? 1 : 0)], 526, 496, 26);
  }
  // Sleeve over the near front leg (x 575..631), ending in a cuff.
  p.Shape([](cairo_t* k) { RoundRect(k, 571, 474, 64, 44, 10); }, col);
  p.Shape([](cairo_t* k) { RoundRect(k, 571, 506, 64, 12, 6); }, trim, false);
  // Rolled collar round the neck: the head hides its upper half.
  p.Shape([](cairo_t* k) { Ellipse(k, 553, 462, 72, 22); }, trim);
  cairo_restore(cr);
}

void DressupUse(const Ctx& c) {
  bool second = c.n.size() >= 3;
  if (c.N(0) == 2) return WornTop(c.p, c.N(1));
  if (c.N(0) == 1) {
    // The hat picture reaches only 18 points above the head's top: the hat fills its upper 60 %
    // with the brim about halfway between the head's top and the brows, so it sits on the
    // crown instead of over the eyes.
    Hat(c.p, c.N(1), 16, 4, c.W() - 32, c.H() * 0.6);
    return;
  }
  Wearable(c, c.N(0), second ? c.N(2) : c.N(1), 2, 2, c.W() - 4, c.H() - 4, second);
}
void DressupThumb(const Ctx& c) {
  Card(c, Cycle(c.N(1)));
  if (c.N(0) == 5) {
    // The shoe strip is short and wide: a pair side by side, each shoe filling a 45 x 27 box
    // inside the card's rim, so each reads as a whole shoe rather than a flat sole.
    constexpr double kW = 45, kH = 27, kGap = 5;
    const double y0 = 5, x0 = (c.W() - 2 * kW - kGap) / 2;
    for (int i = 0; i < 2; ++i) Shoe(c.p, c.N(1), x0 + i * (kW + kGap), y0, kW, kH, false);
    return;
  }
  Wearable(c, c.N(0), c.N(1), 10, 8, c.W() - 20, c.H() - 16);
}

// Salon: eye styles, face items, hairstyles (light grey so the wheel can tint them).
void SalonItem(const Ctx& c, int cat, int j, double x, double y, double w, double h, bool overlay) {
  const Painter& p = c.p;
  if (cat == 1) {
    double s = std::min(w / 170, h / 70);
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_translate(cr, x + w / 2 - 85 * s, y + h / 2 - 35 * s);
    cairo_scale(cr, s, s);
    PupilStyle(p, j, 41, 131, 34, 1.0);
    cairo_restore(cr);
  } else if (cat == 2) {
    static const char* kFace[10] = {"🕶", "👓", "🥸", "🎭", "🤡", "🦋", "🎀", "💋", "🌟", "😷"};
    p.Emoji(kFace[(j - 1) % 10], x + w / 2, y + h / 2, std::min(w * 0.7, h * 0.95));
  } else {
    // Hairstyle: a tuft on the crown, one silhouette per style.
    Rgb hair = {0.93, 0.92, 0.90};
    int style = (j - 1) % 10;
    auto tuft = [&](cairo_t* k) {
      int lobes = 3 + style % 4;
      double bw = w * (0.5 + 0.04 * (style % 3)), cx = x + w / 2, base = y + h * 0.92;
      cairo_move_to(k, cx - bw / 2, base);
      for (int i = 0; i < lobes; ++i) {
        double x0 = cx - bw / 2 + bw * i / lobes, x1 = cx - bw / 2 + bw * (i + 1) / lobes;
        double top = y + h * (0.1 + 0.25 * ((i + style) % 2) * (style % 2 ? 1 : 0.4));
        if (style >= 5) top = y + h * (0.05 + 0.1 * std::abs(i - lobes / 2.0) / lobes * 4);
        cairo_curve_to(k, x0, top, x1, top, x1, base - h * 0.2);
      }
      cairo_line_to(k, cx + bw / 2, base);
      cairo_close_path(k);
      if (style == 3 || style == 8) Ellipse(k, cx, y + h * 0.2, w * 0.14, h * 0.17);  // bun
      if (style == 4 || style == 9) {
        Ellipse(k, x + w * 0.14, y + h * 0.6, w * 0.1, h * 0.24);
        Ellipse(k, x + w * 0.86, y + h * 0.6, w * 0.1, h * 0.24);
      }
    };
    if (overlay) {
      p.Stroke(
          [&](cairo_t* k) {
            for (int i = 0; i < 3; ++i) {
              double cx = x + w * (0.38 + 0.12 * i);
              cairo_move_to(k, cx - 10, y + h * 0.55);
              cairo_curve_to(k, cx - 4, y + h * 0.4, cx + 6, y + h * 0.35, cx + 12, y + h * 0.36);
            }
          },
          pal::kWhite, 5, 0.9);
    } else {
      p.Shape(tuft, hair);
    }
  }
}

void SalonUse(const Ctx& c) {
  bool overlay = c.n.size() >= 3;
  SalonItem(c, c.N(0), c.N(1), 0, 0, c.W(), c.H(), overlay);
}
void SalonMoveHair(const Ctx& c) { SalonItem(c, 3, c.N(0), 0, 0, c.W(), c.H(), false); }
void SalonThumb(const Ctx& c) {
  Card(c, Cycle(c.N(1)));
  if (c.N(0) == 3) {
    SalonItem(c, 3, c.N(1), 8, 4, c.W() - 16, c.H() - 8, false);
  } else {
    SalonItem(c, c.N(0), c.N(1), 6, 6, c.W() - 12, c.H() - 12, false);
  }
}

// Tool icons without a plate (the plate is the button picture).
void ToolIcon(const Ctx& c) {
  std::string prefix = c.stem.substr(0, c.stem.find('_'));
  bool pressed = c.n.size() >= 2;
  if (c.Has("EV_ToolThumb")) pressed = !pressed;  // in this family the plain name is "in use"
  double s = std::min(c.W(), c.H());
  if (pressed)
    c.p.Flat([&](cairo_t* k) { Ellipse(k, c.W() / 2, c.H() / 2, s * 0.48, s * 0.48); }, pal::kWhite,
             0.75);
  Thing(c, ToolThing(prefix, c.N(0)), c.W() * 0.1, c.H() * 0.1, c.W() * 0.8, c.H() * 0.8,
        pressed ? -0.15 : 0);
}

void ButtonPlate(const Ctx& c) {
  bool active = c.N(0) == 2;
  if (c.Has("SV_Btn")) active = c.N(0) == 1;  // the salon's first picture is the chosen look
  Plate(c, SceneColour(c.stem), active);
}

void HeldTool(const Ctx& c) {
  std::string prefix = c.stem.substr(0, c.stem.find('_'));
  int i = c.N(0);
  const Painter& p = c.p;
  if (c.Has("CV_UseTool10")) {  // syringe parts
    if (c.n.size() == 1) {
      p.Shape([&](cairo_t* k) { RoundRect(k, 30, 8, c.W() - 70, c.H() - 16, 8); }, pal::kWhite,
              true, true, 0.85);
      p.Shape([&](cairo_t* k) { cairo_rectangle(k, c.W() - 40, c.H() / 2 - 3, 35, 6); },
              pal::kGrey);
      p.Shape([&](cairo_t* k) { RoundRect(k, 4, 4, 26, c.H() - 8, 6); }, pal::kSky);
    } else if (c.N(1) == 1) {
      p.Shape([&](cairo_t* k) { RoundRect(k, 2, 2, c.W() - 4, c.H() - 4, 6); }, pal::kPink, false,
              false);
    } else {
      p.Shape([&](cairo_t* k) { RoundRect(k, 2, c.H() / 2 - 5, c.W() - 24, 10, 4); }, pal::kGrey);
      p.Shape([&](cairo_t* k) { RoundRect(k, c.W() - 22, 2, 20, c.H() - 4, 6); }, pal::kSky);
    }
    return;
  }
  if (c.Has("CV_UseTool7_")) {  // gauge background and fill
    bool fill = c.N(1) == 2;
    p.Shape([&](cairo_t* k) { RoundRect(k, 1, 1, c.W() - 2, c.H() - 2, c.H() / 2); },
            fill ? pal::kRed : pal::kWhite, false, !fill);
    return;
  }
  if (c.Has("CV_UseTool7")) {  // thermometer
    p.Shape([&](cairo_t* k) { RoundRect(k, 30, c.H() / 2 - 12, c.W() - 36, 24, 12); }, pal::kWhite);
    p.Shape([&](cairo_t* k) { Ellipse(k, 24, c.H() / 2, 20, 20); }, pal::kRed);
    p.Flat([&](cairo_t* k) { RoundRect(k, 30, c.H() / 2 - 5, c.W() * 0.4, 10, 5); }, pal::kRed);
    return;
  }
  if (c.Has("CV_UseTool8")) {  // stethoscope: long tube and chest piece
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, 60, c.H() * 0.5);
          cairo_curve_to(k, c.W() * 0.3, c.H() * 0.05, c.W() * 0.6, c.H() * 0.95, c.W() - 40,
                         c.H() * 0.5);
        },
        pal::kInk, 16);
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, 60, c.H() * 0.5);
          cairo_curve_to(k, c.W() * 0.3, c.H() * 0.05, c.W() * 0.6, c.H() * 0.95, c.W() - 40,
                         c.H() * 0.5);
        },
        pal::kBlue, 10);
    p.Shape([&](cairo_t* k) { Ellipse(k, 50, c.H() * 0.5, 44, 44); }, pal::kGrey);
    p.Shape([&](cairo_t* k) { Ellipse(k, 50, c.H() * 0.5, 28, 28); }, pal::kWhite);
    return;
  }
  if (c.Has("CV_UseTool3") || c.Has("Surgery_UseTool5")) {
    double squeeze = c.n.size() >= 2 ? c.N(1) * 0.06 : 0;
    Dropper(p, c.W() * (0.25 + squeeze / 2), 0, c.W() * (0.5 - squeeze), c.H());
    return;
  }
  if (c.Has("CV_UseTool1")) {
    Tweezers(p, 0, 0, c.W(), c.H());
    if (c.n.size() >= 2)
      p.Emoji(c.N(1) == 1 ? "🌵" : "🟤", c.W() * 0.88, c.H() * 0.5, c.H() * 0.32);
    return;
  }
  if (c.Has("CV_UseTool5")) {
    p.Emoji("🧴", c.W() / 2, c.H() * 0.55, c.H() * 0.8);
    if (c.n.size() >= 2)
      p.Flat(
          [&](cairo_t* k) {
            for (int q = 0; q < 6; ++q)
              Ellipse(k, c.W() * (0.15 + 0.12 * q), c.H() * 0.08 + (q % 2) * 6, 4, 4);
          },
          pal::kSky);
    return;
  }
  if (c.Has("BV_UseTool5_1")) {
    p.Emoji("🧴", c.W() / 2, c.H() / 2, c.H() * 0.95, -1.8);
    return;
  }
  if (c.Has("Surgery_UseTool7_1")) {
    p.Flat([&](cairo_t* k) { RoundRect(k, 2, 2, c.W() - 4, c.H() - 4, 20); }, pal::kSky, 0.35);
    return;
  }
  if (c.Has("Surgery_UseTool7")) {  // scanner frame; also the X-ray stencil
    p.Shape([&](cairo_t* k) { RoundRect(k, 4, 4, c.W() - 8, c.H() - 8, 26); }, pal::kGrey);
    p.Flat([&](cairo_t* k) { RoundRect(k, 30, 25, c.W() - 60, c.H() - 50, 16); }, pal::kSky, 0.9);
    return;
  }
  if (c.Has("Surgery_UseTool4") || c.Has("CV_UseTool2") || c.Has("BV_UseTool6") ||
      c.Has("DH_Tool2")) {
    Towel(p, 4, 4, c.W() - 8, c.H() - 8, c.Has("DH") ? pal::kYellow : pal::kSky);
    return;
  }
  if (c.Has("DH_Tool1")) {  // long hose with a nozzle on the left
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, c.W() - 4, c.H() * 0.8);
          cairo_curve_to(k, c.W() * 0.6, c.H() * 0.95, c.W() * 0.4, c.H() * 0.2, 90, c.H() * 0.45);
        },
        pal::kInk, 30);
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, c.W() - 4, c.H() * 0.8);
          cairo_curve_to(k, c.W() * 0.6, c.H() * 0.95, c.W() * 0.4, c.H() * 0.2, 90, c.H() * 0.45);
        },
        pal::kGreen, 22);
    p.Shape([&](cairo_t* k) { RoundRect(k, 10, c.H() * 0.45 - 24, 100, 48, 16); }, pal::kYellow);
    return;
  }
  if (c.Has("DH_Tool3")) {
    p.Emoji("🔨", c.W() / 2, c.H() / 2, c.H() * 0.9, c.n.size() >= 2 ? -0.6 : 0);
    return;
  }
  if (c.Has("BV_UseTool7")) {
    Dryer(p, 4, 4, c.W() - 8, c.H() - 8);
    return;
  }
  if (c.Has("EV_Cake_Tool") || c.Has("EV_Cake_UseTool")) {
    static const char* kCake[4] = {"📦", "🧂", "🫖", "🥄"};
    double rot = c.Has("UseTool") ? -2.2 : 0;
    if (c.Has("UseTool3")) rot = c.n.size() >= 2 && c.N(1) == 1 ? -1.2 : 0;
    p.Emoji(kCake[(i - 1) % 4], c.W() / 2, c.H() / 2, std::min(c.W(), c.H()) * 0.92, rot);
    return;
  }
  Thing(c, ToolThing(prefix, i), 2, 2, c.W() - 4, c.H() - 4);
}

void Bubble(const Ctx& c) {
  const Painter& p = c.p;
  double r = std::min(c.W(), c.H()) / 2 - 3;
  p.Flat([&](cairo_t* k) { Ellipse(k, c.W() / 2, c.H() / 2, r, r); }, Lighter(pal::kSky, 0.6),
         0.45);
  p.Stroke([&](cairo_t* k) { Ellipse(k, c.W() / 2, c.H() / 2, r, r); }, pal::kWhite, 2.5, 0.95);
  p.Flat([&](cairo_t* k) { Ellipse(k, c.W() * 0.36, c.H() * 0.34, r * 0.25, r * 0.16); },
         pal::kWhite, 0.9);
  if (c.Has("Shop") || c.Has("Spunch") || c.Has("ShampooBubble")) {
    for (int i = 0; i < 3; ++i) {
      double a = i * 2.1, rr = r * 0.35;
      p.Flat(
          [&](cairo_t* k) {
            Ellipse(k, c.W() / 2 + r * 0.55 * std::cos(a), c.H() / 2 + r * 0.55 * std::sin(a), rr,
                    rr);
          },
          pal::kWhite, 0.6);
    }
  }
}

void Dirt(const Ctx& c) {
  const Painter& p = c.p;
  int j = c.N(0);
  Rgb mud = Mix(pal::kBrown, pal::kInk, 0.15 * (j % 3));
  const int blobs = 3 + j % 4;
  for (int i = 0; i < blobs; ++i) {
    double a = j * 1.7 + i * (6.28 / blobs);
    double cx = c.W() / 2 + std::cos(a) * c.W() * 0.2, cy = c.H() / 2 + std::sin(a) * c.H() * 0.2;
    double rx = c.W() * (0.18 + 0.05 * ((i + j) % 3)), ry = c.H() * (0.18 + 0.04 * (i % 2));
    p.Flat([&](cairo_t* k) { Ellipse(k, cx, cy, rx, ry); }, mud, 0.85);
  }
}

void Germ(const Ctx& c) {
  const Painter& p = c.p;
  static constexpr Rgb kGerm[3] = {pal::kGreen, pal::kLilac, pal::kOrange};
  int j = c.N(0);
  Rgb col = kGerm[(j - 1) % 3];
  double cx = c.W() / 2, cy = c.H() / 2, r = c.W() * 0.33;
  p.Shape(
      [&](cairo_t* k) {
        int spikes = 7 + j;
        cairo_new_sub_path(k);
        for (int i = 0; i <= spikes * 8; ++i) {
          double a = i * 2 * kPi / (spikes * 8);
          double rr = r * (1 + 0.18 * std::cos(spikes * a));
          cairo_line_to(k, cx + rr * std::cos(a), cy + rr * std::sin(a));
        }
        cairo_close_path(k);
      },
      col);
  for (double dx : {-0.3, 0.3}) {
    p.Shape([&](cairo_t* k) { Ellipse(k, cx + dx * r, cy - r * 0.15, r * 0.22, r * 0.26); },
            pal::kWhite, false);
    p.Flat([&](cairo_t* k) { Ellipse(k, cx + dx * r, cy - r * 0.1, r * 0.1, r * 0.12); },
           pal::kDark);
  }
  p.Stroke(
      [&](cairo_t* k) {
        cairo_move_to(k, cx - r * 0.3, cy + r * 0.35);
        cairo_curve_to(k, cx - r * 0.1, cy + r * 0.2, cx + r * 0.1, cy + r * 0.5, cx + r * 0.3,
                       cy + r * 0.35);
      },
      pal::kInk, 3);
}

void Splash(const Ctx& c) {
  const Painter& p = c.p;
  int j = c.N(0);
  for (int i = 0; i < 6; ++i) {
    double a = i * 1.05 + j * 0.4;
    double d = std::min(c.W(), c.H()) * (0.18 + 0.07 * ((i + j) % 3));
    double x = c.W() / 2 + d * std::cos(a), y = c.H() / 2 + d * std::sin(a);
    double s = std::min(c.W(), c.H()) * (0.12 + 0.03 * (i % 2));
    p.Shape([&](cairo_t* k) { Drop(k, x, y, s, s * 1.4); }, Lighter(pal::kSky, 0.2), false, true,
            0.85);
  }
}

void WaterDrop(const Ctx& c) {
  // Short of the bottom edge by the shadow's offset and the outline.
  c.p.Shape([&](cairo_t* k) { Drop(k, c.W() / 2, c.H() / 2, c.W() * 0.7, c.H() * 0.76); },
            c.Has("Shampoo") ? pal::kPink : pal::kSky);
}

void DoneSign(const Ctx& c) {
  const Painter& p = c.p;
  double r = std::min(c.W(), c.H()) / 2 - 3;
  p.Shape([&](cairo_t* k) { Ellipse(k, c.W() / 2, c.H() / 2, r, r); }, pal::kGreen);
  p.Stroke(
      [&](cairo_t* k) {
        cairo_move_to(k, c.W() * 0.28, c.H() * 0.52);
        cairo_line_to(k, c.W() * 0.44, c.H() * 0.68);
        cairo_line_to(k, c.W() * 0.74, c.H() * 0.34);
      },
      pal::kWhite, std::max(3.0, r * 0.28));
}

void StarPic(const Ctx& c) {
  double r = std::min(c.W(), c.H()) / 2 - 3;
  c.p.Shape([&](cairo_t* k) { Star(k, c.W() / 2, c.H() / 2 + 1, r, r * 0.5); }, pal::kYellow);
}

void RoundButton(const Ctx& c, const std::string& glyph, Rgb col, bool crossed = false) {
  const Painter& p = c.p;
  double r = std::min(c.W(), c.H()) / 2 - 4;
  p.Shape([&](cairo_t* k) { Ellipse(k, c.W() / 2, c.H() / 2, r, r); }, col);
  p.Flat([&](cairo_t* k) { Ellipse(k, c.W() / 2, c.H() / 2, r * 0.78, r * 0.78); }, pal::kWhite,
         0.5);
  p.Emoji(glyph, c.W() / 2, c.H() / 2, r * 1.1);
  if (crossed)
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, c.W() / 2 - r * 0.6, c.H() / 2 + r * 0.6);
          cairo_line_to(k, c.W() / 2 + r * 0.6, c.H() / 2 - r * 0.6);
        },
        pal::kRed, r * 0.18);
}

void Settings(const Ctx& c) {
  struct B {
    std::string_view stem;
    const char* glyph;
    Rgb col;
    bool crossed;
  };
  static const B kB[] = {
      {"Setting_Back", "🏠", pal::kSky, false},
      {"Setting_More", "➕", pal::kGreen, false},
      {"Setting_MusicOff", "🎵", pal::kGrey, true},
      {"Setting_MusicOn", "🎵", pal::kPink, false},
      {"Setting_Rate", "⭐", pal::kOrange, false},
      {"Setting_SoundOff", "🔈", pal::kGrey, true},
      {"Setting_SoundOn", "🔊", pal::kLilac, false},
      {"home", "🏠", pal::kSky, false},
      {"NextBtn", "➡️", pal::kGreen, false},
      {"Privacy-policy", "📜", pal::kMint, false},
      {"camera", "📷", pal::kYellow, false},
      {"PWD_Close", "✖️", pal::kRed, false},
      {"Btn_Close", "✖️", pal::kRed, false},
      {"SV_PanelDone", "✔️", pal::kGreen, false},
      {"ExiteLayer_Yes", "✔️", pal::kGreen, false},
      {"ExiteLayer_No", "✖️", pal::kRed, false},
      {"PWD_Back", "⬅️", pal::kOrange, false},
      {"MS_PlayBtnFront", "▶️", pal::kYellow, false},
      {"LS_PlayFront", "▶️", pal::kYellow, false},
  };
  for (const auto& b : kB)
    if (b.stem == c.stem) {
      if (c.W() > c.H() * 1.4) {  // pill-shaped
        c.p.Shape([&](cairo_t* k) { RoundRect(k, 4, 4, c.W() - 8, c.H() - 10, c.H() / 2); }, b.col);
        c.p.Emoji(b.glyph, c.W() / 2, c.H() / 2 - 2, c.H() * 0.55);
      } else {
        RoundButton(c, b.glyph, b.col, b.crossed);
      }
      return;
    }
  Fallback(c);
}

void Text(const Ctx& c, const std::string& text, Rgb col, double size,
          const std::string& glyph = "") {
  if (!glyph.empty()) c.p.Emoji(glyph, c.W() * 0.12, c.H() / 2, c.H() * 0.5);
  c.p.Label(text, glyph.empty() ? c.W() / 2 : c.W() * 0.56, c.H() / 2, size, col);
}

void Popup(const Ctx& c) {
  Panel(c, SceneColour(c.stem));
  if (c.Has("Border")) {
    cairo_t* cr = c.p.cr();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    RoundRect(cr, 24, 24, c.W() - 48, c.H() - 52, 16);
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

void LevelCard(const Ctx& c) {
  static const char* kGlyph[8] = {"🛁", "👗", "🍖", "✂️", "🩺", "🏠", "🧸", "🏥"};
  static const char* kName[8] = {"Bath", "Dress up",  "Food", "Salon",
                                 "Vet",  "Dog house", "Play", "Doctor"};
  int i = c.N(0) % 8;
  Rgb col = Cycle(i + 1);
  const Painter& p = c.p;
  p.Shape([&](cairo_t* k) { RoundRect(k, 8, 8, c.W() - 16, c.H() - 18, 40); }, col);
  // The play button covers the bottom fifth of the card; the name sits clear above it.
  p.Flat([&](cairo_t* k) { RoundRect(k, 28, 28, c.W() - 56, c.H() * 0.55, 28); }, pal::kWhite,
         0.85);
  p.Emoji(kGlyph[i], c.W() / 2, 28 + c.H() * 0.275, c.H() * 0.34);
  p.Label(kName[i], c.W() / 2, c.H() * 0.695, 38, pal::kWhite);
}

void Title(const Ctx& c) {
  c.p.Label("Biscuit", c.W() / 2, c.H() * 0.42, c.H() * 0.42, pal::kOrange);
  c.p.Label("puppy care", c.W() / 2, c.H() * 0.82, c.H() * 0.16, pal::kSky);
  c.p.Emoji("🐾", c.W() * 0.9, c.H() * 0.2, c.H() * 0.25);
  c.p.Emoji("🦴", c.W() * 0.1, c.H() * 0.2, c.H() * 0.25);
}

void HandPic(const Ctx& c) {
  // Pointing finger up: the fingertip touches the top edge 30% from the left.
  const Painter& p = c.p;
  double W = c.W(), H = c.H(), fx = W * 0.3;
  p.Shape(
      [&](cairo_t* k) {
        RoundRect(k, fx - W * 0.11, 0.5, W * 0.22, H * 0.55, W * 0.11);
        RoundRect(k, fx - W * 0.12, H * 0.38, W * 0.74, H * 0.56, W * 0.18);
      },
      pal::kCream);
  p.Stroke(
      [&](cairo_t* k) {
        for (int i = 0; i < 2; ++i) {
          double x = fx + W * (0.16 + 0.17 * i);
          cairo_move_to(k, x, H * 0.42);
          cairo_line_to(k, x, H * 0.56);
        }
      },
      pal::kInk, 2.5);
  p.Flat([&](cairo_t* k) { RoundRect(k, fx - W * 0.11, 0, W * 0.22, H * 0.1, 6); }, pal::kCream);
  p.Flat([&](cairo_t* k) { RoundRect(k, fx - W * 0.07, H * 0.03, W * 0.14, H * 0.08, 5); },
         pal::kPink, 0.6);
}

void ArrowPic(const Ctx& c) {
  // Points down; the tip is the bottom centre pixel.
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  p.Shape(
      [&](cairo_t* k) {
        cairo_move_to(k, W * 0.3, 3);
        cairo_line_to(k, W * 0.7, 3);
        cairo_line_to(k, W * 0.7, H * 0.45);
        cairo_line_to(k, W - 3, H * 0.45);
        cairo_line_to(k, W / 2, H);
        cairo_line_to(k, 3, H * 0.45);
        cairo_line_to(k, W * 0.3, H * 0.45);
        cairo_close_path(k);
      },
      pal::kOrange, false);
}

void Particle(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  cairo_t* cr = p.cr();
  auto soft = [&](double alpha_centre) {
    cairo_pattern_t* g =
        cairo_pattern_create_radial(W / 2, H / 2, 0, W / 2, H / 2, std::min(W, H) / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha_centre);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
  };
  if (c.Has("Star")) {
    p.Flat([&](cairo_t* k) { Star(k, W / 2, H / 2 + 1, W / 2 - 1, W / 4.5); }, pal::kWhite);
  } else if (c.Has("Bubble")) {
    p.Flat([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 2, H / 2 - 2); }, pal::kWhite, 0.35);
    p.Stroke([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 2, H / 2 - 2); }, pal::kWhite, 2);
    p.Flat([&](cairo_t* k) { Ellipse(k, W * 0.35, H * 0.35, 3, 2); }, pal::kWhite);
  } else if (c.Has("Drop")) {
    p.Flat([&](cairo_t* k) { Drop(k, W / 2, H / 2, W * 0.7, H * 0.95); }, pal::kWhite);
  } else if (c.Has("Puff")) {
    soft(0.9);
  } else if (c.Has("Dot")) {
    soft(1.0);
  } else if (c.Has("Confetti")) {
    // Three bright bands, so every spinning piece reads as coloured paper whatever its tint.
    const Rgb bands[3] = {pal::kPink, pal::kYellow, pal::kSky};
    for (int i = 0; i < 3; ++i) {
      double y0 = 2 + (H - 4) * i / 3.0;
      p.Flat([&](cairo_t* k) { RoundRect(k, 2, y0, W - 4, (H - 4) / 3.0, 2); }, bands[i]);
    }
  } else if (c.Has("Fur")) {
    p.Stroke(
        [&](cairo_t* k) {
          for (int i = -1; i <= 1; ++i) {
            cairo_move_to(k, W / 2 + i * 4, H - 3);
            cairo_curve_to(k, W / 2 + i * 6, H / 2, W / 2 + i * 3, H / 3, W / 2 + i * 7, 3);
          }
        },
        pal::kWhite, 2.5);
  } else {
    p.Flat([&](cairo_t* k) { RoundRect(k, 2, 2, W - 4, H - 4, 3); }, pal::kWhite);
  }
}

// Numbered objects shown as emoji on a card or by themselves.
void EmojiItem(const Ctx& c, const char* const* glyphs, int count, int index, bool card,
               double rot = 0) {
  if (card) Card(c, Cycle(index));
  double s = std::min(c.W(), c.H()) * (card ? 0.78 : 0.92);
  c.p.Emoji(glyphs[((index - 1) % count + count) % count], c.W() / 2, c.H() / 2, s, rot);
}

const char* const kStickers[10] = {"🐶", "🐱", "🌈", "⭐", "🦋", "🌸", "🍭", "🚀", "🐠", "🎈"};
const char* const kTreats[5] = {"🦴", "🍪", "🧀", "🍖", "🥕"};
const char* const kFoods[5] = {"🥩", "🍗", "🐟", "🥚", "🍚"};
const char* const kRubbish[5] = {"🥤", "🍌", "📰", "🧦", "🍂"};
const char* const kMeds[5] = {"💊", "🧪", "🍯", "🍬", "🧴"};
const char* const kSigns[5] = {"🦴", "❤️", "🐾", "⭐", "🌼"};
const char* const kCraftDeco[5] = {"🎀", "🌸", "⭐", "👑", "🎩"};

void Bowl(const Ctx& c, int j, bool front, double x, double y, double w, double h) {
  const Painter& p = c.p;
  Rgb col = Cycle(j);
  if (front) {
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, x + w * 0.04, y + h * 0.42);
          cairo_line_to(k, x + w * 0.96, y + h * 0.42);
          cairo_curve_to(k, x + w * 0.9, y + h * 0.98, x + w * 0.1, y + h * 0.98, x + w * 0.04,
                         y + h * 0.42);
          cairo_close_path(k);
        },
        col);
    p.Emoji(j % 2 ? "🐾" : "🦴", x + w / 2, y + h * 0.68, h * 0.3);
  } else {
    p.Shape([&](cairo_t* k) { Ellipse(k, x + w / 2, y + h * 0.42, w * 0.46, h * 0.2); },
            Darker(col, 0.3));
  }
}

void Feeding(const Ctx& c) {
  int a = c.N(0), j = c.N(1);
  if (c.Has("EV_ItemThumb")) {
    Card(c, Cycle(j));
    if (a == 1) {
      Bowl(c, j, false, 10, 4, c.W() - 20, c.H() - 8);
      Bowl(c, j, true, 10, 4, c.W() - 20, c.H() - 8);
    } else if (a == 2) {
      c.p.Emoji(kTreats[(j - 1) % 5], c.W() / 2, c.H() / 2, c.H() * 0.75);
    } else if (a == 3) {
      c.p.Emoji(kFoods[(j - 1) % 5], c.W() / 2, c.H() / 2, c.H() * 0.75);
    } else {
      c.p.Emoji("🧃", c.W() / 2, c.H() / 2, c.H() * 0.75);
      c.p.Flat([&](cairo_t* k) { Ellipse(k, c.W() * 0.75, c.H() * 0.3, 8, 8); }, Cycle(j));
    }
    return;
  }
  // EV_UseItem a_j (and a_j_1 front rim of the bowl).
  if (a == 1) {
    Bowl(c, j, c.n.size() >= 3, 2, 2, c.W() - 4, c.H() - 4);
  } else if (a == 2) {
    c.p.Emoji(kTreats[(j - 1) % 5], c.W() / 2, c.H() / 2, std::min(c.W(), c.H()) * 0.92);
  } else if (a == 3) {
    const Painter& p = c.p;
    p.Shape([&](cairo_t* k) { RoundRect(k, 6, 10, c.W() - 12, c.H() - 16, 14); }, Cycle(j));
    p.Stroke(
        [&](cairo_t* k) {
          for (double x = 12; x < c.W() - 8; x += 10) {
            cairo_move_to(k, x, 6);
            cairo_line_to(k, x, 16);
          }
        },
        Darker(Cycle(j), 0.2), 3);
    p.Flat([&](cairo_t* k) { Ellipse(k, c.W() / 2, c.H() * 0.55, c.W() * 0.34, c.W() * 0.34); },
           pal::kWhite);
    p.Emoji(kFoods[(j - 1) % 5], c.W() / 2, c.H() * 0.55, c.W() * 0.5);
  } else {
    const Painter& p = c.p;
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, 8, 14);
          cairo_line_to(k, c.W() - 8, 14);
          cairo_line_to(k, c.W() - 16, c.H() - 4);
          cairo_line_to(k, 16, c.H() - 4);
          cairo_close_path(k);
        },
        pal::kWhite, true, true, 0.7);
    p.Flat(
        [&](cairo_t* k) {
          cairo_move_to(k, 12, c.H() * 0.35);
          cairo_line_to(k, c.W() - 12, c.H() * 0.35);
          cairo_line_to(k, c.W() - 18, c.H() - 8);
          cairo_line_to(k, 18, c.H() - 8);
          cairo_close_path(k);
        },
        Cycle(j + 5));
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, c.W() * 0.6, c.H() * 0.5);
          cairo_line_to(k, c.W() * 0.75, 6);
        },
        pal::kRed, 5);
  }
}

void JuiceGlass(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  auto glass = [&](cairo_t* k) {
    cairo_move_to(k, 8, 20);
    cairo_line_to(k, W - 8, 20);
    cairo_line_to(k, W - 18, H - 4);
    cairo_line_to(k, 18, H - 4);
    cairo_close_path(k);
  };
  if (c.Has("Liq")) {
    p.Flat(
        [&](cairo_t* k) {
          cairo_move_to(k, 13, 40);
          cairo_line_to(k, W - 13, 40);
          cairo_line_to(k, W - 21, H - 8);
          cairo_line_to(k, 21, H - 8);
          cairo_close_path(k);
        },
        Cycle(c.N(0) + 5), 0.95);
  } else if (c.Has("Top")) {
    p.Stroke(glass, pal::kInk, p.line());
    p.Flat([&](cairo_t* k) { RoundRect(k, 18, 30, 8, H * 0.6, 4); }, pal::kWhite, 0.7);
  } else if (c.Has("Stove")) {
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, W * 0.55, H * 0.6);
          cairo_line_to(k, W * 0.72, 8);
        },
        pal::kInk, 9);
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, W * 0.55, H * 0.6);
          cairo_line_to(k, W * 0.72, 8);
        },
        pal::kPink, 6);
  } else {
    p.Flat(glass, pal::kWhite, 0.45);
  }
}

void FoodInBowl(const Ctx& c, int j, double x, double y, double w, double h) {
  Rgb col = Mix(pal::kBrown, Cycle(j), 0.35);
  for (int i = 0; i < 14; ++i) {
    double fx = x + w * (0.12 + 0.76 * std::fmod(i * 0.37, 1.0));
    double fy =
        y + h * (0.35 + 0.45 * std::fmod(i * 0.61, 1.0)) - h * 0.2 * std::sin((fx - x) / w * kPi);
    c.p.Shape([&](cairo_t* k) { Ellipse(k, fx, fy, w * 0.06, h * 0.12); }, col, false);
  }
}

// Pouring animations: the pack (or bowl) tilts more and the stream grows frame by frame.
void PourFrame(const Ctx& c, int frame, int frames, const std::string& glyph, Rgb stream) {
  double t = frames > 1 ? (frame - 1.0) / (frames - 1.0) : 1;
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  double len = H * (0.15 + 0.6 * t);
  p.Stroke(
      [&](cairo_t* k) {
        cairo_move_to(k, W * 0.55, H * 0.35);
        cairo_curve_to(k, W * 0.6, H * 0.35 + len * 0.4, W * 0.58, H * 0.35 + len * 0.8, W * 0.58,
                       H * 0.35 + len);
      },
      stream, 10 + 6 * t);
  p.Emoji(glyph, W * 0.38, H * 0.28, std::min(W, H) * 0.5, -0.5 - 1.2 * t);
}

void Cake(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  const std::string& s = c.stem;
  if (s == "EV_Cake_OvenBody" || s == "EV_Cake_OvenOff" || s == "EV_Cake_OvenOn") {
    if (s == "EV_Cake_OvenOn") {
      p.Flat([&](cairo_t* k) { RoundRect(k, 40, 110, W - 80, H - 170, 20); }, pal::kOrange, 0.55);
      return;
    }
    if (s == "EV_Cake_OvenBody") {
      p.Shape([&](cairo_t* k) { RoundRect(k, 6, 6, W - 12, H - 16, 30); }, pal::kRed);
      p.Flat([&](cairo_t* k) { RoundRect(k, 30, 100, W - 60, H - 150, 20); }, pal::kDark);
      for (int i = 0; i < 3; ++i)
        p.Shape([&](cairo_t* k) { Ellipse(k, 60 + i * 50, 50, 16, 16); }, pal::kWhite);
    } else {
      p.Flat([&](cairo_t* k) { RoundRect(k, 30, 100, W - 60, H - 150, 20); }, pal::kDark, 0.85);
    }
    return;
  }
  if (c.Has("OvenDor")) {
    bool open = c.N(0) == 2;
    if (open) {
      p.Shape([&](cairo_t* k) { RoundRect(k, 6, H * 0.7, W - 12, H * 0.28, 14); },
              Darker(pal::kRed, 0.1));
    } else {
      p.Shape([&](cairo_t* k) { RoundRect(k, 6, 6, W - 12, H - 14, 22); }, Darker(pal::kRed, 0.1));
      p.Flat([&](cairo_t* k) { RoundRect(k, 30, 30, W - 60, H - 70, 16); },
             Lighter(pal::kOrange, 0.4), 0.8);
      p.Shape([&](cairo_t* k) { RoundRect(k, W * 0.3, 10, W * 0.4, 14, 7); }, pal::kGrey);
    }
    return;
  }
  if (c.Has("OvenLight")) {
    double r = W / 2 - 4;
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, r, r); },
            c.N(0) == 1 ? pal::kYellow : pal::kGrey);
    return;
  }
  if (s == "EV_Cake_Plate") {
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 4, H / 2 - 4); }, pal::kWhite);
    return;
  }
  if (c.Has("PlateCkae")) {
    bool baked = c.N(0) == 2;
    p.Shape(
        [&](cairo_t* k) {
          RoundRect(k, 6, baked ? 6 : H * 0.45, W - 12, baked ? H - 14 : H * 0.45, 14);
        },
        baked ? pal::kOrange : pal::kYellow);
    if (baked) {
      p.Flat([&](cairo_t* k) { RoundRect(k, 6, 6, W - 12, H * 0.3, 12); }, pal::kPink);
      p.Emoji("🍓", W / 2, 14, 20);
    }
    return;
  }
  if (c.Has("BowelBack")) {
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, 6, H * 0.3);
          cairo_line_to(k, W - 6, H * 0.3);
          cairo_curve_to(k, W - 10, H, 10, H, 6, H * 0.3);
          cairo_close_path(k);
        },
        pal::kSky);
    p.Flat([&](cairo_t* k) { Ellipse(k, W / 2, H * 0.3, W / 2 - 8, H * 0.12); },
           Darker(pal::kSky, 0.3));
    return;
  }
  if (c.Has("BowelFront")) {
    p.Shape([&](cairo_t* k) { RoundRect(k, 3, H * 0.3, W - 6, H * 0.4, H * 0.2); },
            Lighter(pal::kSky, 0.2));
    return;
  }
  if (c.Has("BowelItem") || c.Has("BowelWater")) {
    Rgb col = c.Has("Water") ? pal::kSky : (c.N(0) == 1 ? pal::kCream : pal::kYellow);
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 4, H / 2 - 6); }, col, false, true,
            0.9);
    return;
  }
  if (c.Has("ProgressBack")) return Bar(c, pal::kOrange, true);
  if (c.Has("ProgressFront")) return Bar(c, pal::kOrange, false);
  if (c.Has("CakeAnim")) return PourFrame(c, c.N(0), 7, "🥣", pal::kYellow);
  Fallback(c);
}

// Dog house decorations: roofs, walls, signs and doormats.
void HouseDeco(const Ctx& c, int a, int j, double x, double y, double w, double h) {
  const Painter& p = c.p;
  Rgb col = j == 0 ? pal::kRed : Cycle(j);
  if (a == 1) {
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, x + w * 0.5, y + h * 0.04);
          cairo_line_to(k, x + w * 0.98, y + h * 0.8);
          cairo_curve_to(k, x + w, y + h * 0.96, x + w * 0.9, y + h * 0.96, x + w * 0.86,
                         y + h * 0.9);
          cairo_line_to(k, x + w * 0.14, y + h * 0.9);
          cairo_curve_to(k, x + w * 0.1, y + h * 0.96, x, y + h * 0.96, x + w * 0.02, y + h * 0.8);
          cairo_close_path(k);
        },
        col);
    p.Stroke(
        [&](cairo_t* k) {
          for (int i = 1; i < 4; ++i) {
            double yy = y + h * (0.04 + 0.21 * i),
                   half = w * 0.48 * (yy - y - h * 0.04) / (h * 0.76);
            cairo_move_to(k, x + w / 2 - half, yy);
            cairo_line_to(k, x + w / 2 + half, yy);
          }
        },
        Darker(col, 0.25), 3);
  } else if (a == 2) {
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, x + 4, y + h - 6);
          cairo_line_to(k, x + 4, y + h * 0.35);
          cairo_line_to(k, x + w / 2, y + 4);
          cairo_line_to(k, x + w - 4, y + h * 0.35);
          cairo_line_to(k, x + w - 4, y + h - 6);
          cairo_close_path(k);
        },
        j == 0 ? pal::kYellow : col);
    p.Stroke(
        [&](cairo_t* k) {
          for (double xx = x + w * 0.12; xx < x + w - 10; xx += w * 0.12) {
            cairo_move_to(k, xx, y + 10);
            cairo_line_to(k, xx, y + h - 12);
          }
        },
        Darker(j == 0 ? pal::kYellow : col, 0.15), 2);
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, x + w * 0.32, y + h - 8);
          cairo_line_to(k, x + w * 0.32, y + h * 0.68);
          cairo_arc(k, x + w / 2, y + h * 0.68, w * 0.18, kPi, 2 * kPi);
          cairo_line_to(k, x + w * 0.68, y + h - 8);
          cairo_close_path(k);
        },
        pal::kDark, false);
  } else if (a == 3) {
    p.Shape([&](cairo_t* k) { RoundRect(k, x + 6, y + 6, w - 12, h - 14, 16); }, pal::kBrown);
    p.Flat([&](cairo_t* k) { RoundRect(k, x + 14, y + 14, w - 28, h - 30, 10); }, pal::kCream);
    p.Emoji(kSigns[(j - 1 + 5) % 5], x + w / 2, y + h / 2 - 2, std::min(w, h) * 0.5);
  } else {
    p.Shape([&](cairo_t* k) { RoundRect(k, x + 4, y + 4, w - 8, h - 10, h * 0.3); }, col);
    p.Flat(
        [&](cairo_t* k) {
          for (int i = 0; i < 5; ++i)
            Ellipse(k, x + w * (0.15 + i * 0.175), y + h / 2 - 2, h * 0.14, h * 0.14);
        },
        pal::kWhite, 0.7);
  }
}

void DogHouse(const Ctx& c) {
  if (c.Has("DH_UseItem")) return HouseDeco(c, c.N(0), c.N(1), 0, 0, c.W(), c.H());
  if (c.Has("DH_DecorateThumb")) {
    Card(c, Cycle(c.N(1)));
    return HouseDeco(c, c.N(0), c.N(1), 10, 5, c.W() - 20, c.H() - 12);
  }
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  if (c.Has("HouseVel")) {
    int st = c.N(0);
    if (st == 1) {
      p.Shape(
          [&](cairo_t* k) {
            cairo_move_to(k, 30, 40);
            cairo_line_to(k, 80, 20);
            cairo_line_to(k, 150, 50);
            cairo_line_to(k, 140, 130);
            cairo_line_to(k, 70, 150);
            cairo_line_to(k, 25, 110);
            cairo_close_path(k);
          },
          pal::kDark);
      p.Stroke(
          [&](cairo_t* k) {
            cairo_move_to(k, 40, 60);
            cairo_line_to(k, 130, 120);
            cairo_move_to(k, 60, 130);
            cairo_line_to(k, 120, 45);
          },
          pal::kBrown, 10);
    } else {
      p.Shape([&](cairo_t* k) { RoundRect(k, 30, 30, 120, 110, 14); }, pal::kBrown);
      int nails = st == 2 ? 2 : 4;
      for (int i = 0; i < nails; ++i)
        p.Flat([&](cairo_t* k) { Ellipse(k, i % 2 ? 135 : 45, i < 2 ? 45 : 125, 5, 5); },
               pal::kGrey);
      if (st == 3) p.Emoji("✨", 150, 30, 40);
    }
    return;
  }
  if (c.Has("DustbinBack") || c.Has("DustbinFront")) {
    bool front = c.Has("Front");
    if (!front) {
      p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H * 0.2, W / 2 - 8, H * 0.1); }, pal::kDark);
    } else {
      p.Shape(
          [&](cairo_t* k) {
            cairo_move_to(k, 10, H * 0.2);
            cairo_line_to(k, W - 10, H * 0.2);
            cairo_line_to(k, W - 24, H - 6);
            cairo_line_to(k, 24, H - 6);
            cairo_close_path(k);
          },
          pal::kGreen);
      p.Emoji("♻️", W / 2, H * 0.6, W * 0.35);
    }
    return;
  }
  if (c.Has("DustbinItem")) return EmojiItem(c, kRubbish, 5, c.N(0), false);
  if (c.Has("TowelDirt")) return Dirt(c);
  if (c.Has("Tree")) {
    p.Shape([&](cairo_t* k) { RoundRect(k, W * 0.42, H * 0.5, W * 0.16, H * 0.5, 12); },
            pal::kBrown);
    auto crown = [&](cairo_t* k) {
      Ellipse(k, W / 2, H * 0.3, W * 0.45, H * 0.26);
      Ellipse(k, W * 0.3, H * 0.45, W * 0.25, H * 0.14);
      Ellipse(k, W * 0.7, H * 0.45, W * 0.25, H * 0.14);
    };
    p.Stroke(crown, pal::kInk, p.line() * 2);
    p.Shape(crown, pal::kGreen, false, false);
    for (int i = 0; i < 4; ++i) p.Emoji("🍎", W * (0.3 + 0.14 * i), H * (0.25 + 0.08 * (i % 2)), 30);
    return;
  }
  if (c.Has("WaterSplash")) return WaterDrop(c);
  if (c.Has("DH_MainIcon7_1")) {
    Plate(c, pal::kGreen, true);
    c.p.Emoji("🪧", W / 2, H / 2, W * 0.6);
    return;
  }
  Fallback(c);
}

// Craft corner: paper folds into a dog or cat face.
void Paper(const Ctx& c, bool cat, int j, int stage, double x, double y, double w, double h) {
  const Painter& p = c.p;
  Rgb col = Cycle(j);
  Rgb back = Darker(col, 0.12);
  double cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) * 0.46;
  if (stage == 0) {
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, cx, cy - r);
          cairo_line_to(k, cx + r, cy);
          cairo_line_to(k, cx, cy + r);
          cairo_line_to(k, cx - r, cy);
          cairo_close_path(k);
        },
        col);
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, cx - r, cy);
          cairo_line_to(k, cx + r, cy);
        },
        pal::kWhite, 2, 0.8);
    return;
  }
  // Stage 1: folded in half into a triangle, point down.
  double top = cy - r * 0.35;
  auto tri = [&](cairo_t* k) {
    cairo_move_to(k, cx - r, top);
    cairo_line_to(k, cx + r, top);
    cairo_line_to(k, cx, top + r * (stage >= 4 ? 0.85 : 1.0));
    if (stage >= 4) cairo_line_to(k, cx - r * 0.15, top + r * 0.85);
    cairo_close_path(k);
  };
  p.Shape(tri, col);
  for (int side : {-1, 1}) {
    int needed = side < 0 ? 2 : 3;
    if (stage < needed) continue;
    p.Shape(
        [&](cairo_t* k) {
          double ex = cx + side * r;
          if (cat) {  // ears fold up
            cairo_move_to(k, ex, top);
            cairo_line_to(k, cx + side * r * 0.45, top);
            cairo_line_to(k, cx + side * r * 0.8, top - r * 0.45);
          } else {  // ears fold down
            cairo_move_to(k, ex, top);
            cairo_line_to(k, cx + side * r * 0.55, top);
            cairo_line_to(k, cx + side * r * 0.95, top + r * 0.6);
          }
          cairo_close_path(k);
        },
        back);
  }
  if (stage >= 4)
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, cx - r * 0.15, top + r * 0.85);
          cairo_line_to(k, cx + r * 0.15, top + r * 0.85);
          cairo_line_to(k, cx, top + r * 0.65);
          cairo_close_path(k);
        },
        back);
  if (stage >= 5)
    p.Shape([&](cairo_t* k) { RoundRect(k, cx - r * 0.45, top, r * 0.9, r * 0.12, 4); }, back);
}

void CraftFace(const Ctx& c, int j, double x, double y, double w, double h) {
  const Painter& p = c.p;
  double cx = x + w / 2, cy = y + h / 2, s = std::min(w, h) / 300;
  int st = (j - 1) % 5;
  for (int side : {-1, 1}) {
    double ex = cx + side * 60 * s, ey = cy - 30 * s;
    if (st == 2) {
      p.Stroke([&](cairo_t* k) { cairo_arc(k, ex, ey + 8 * s, 20 * s, kPi * 1.1, kPi * 1.9); },
               pal::kInk, 6 * s);
    } else {
      p.Shape(
          [&](cairo_t* k) { Ellipse(k, ex, ey, (st == 3 ? 28 : 20) * s, (st == 3 ? 28 : 24) * s); },
          st == 4 ? pal::kBlue : pal::kDark, false);
      p.Flat([&](cairo_t* k) { Ellipse(k, ex - 6 * s, ey - 8 * s, 6 * s, 6 * s); }, pal::kWhite);
    }
  }
  p.Shape([&](cairo_t* k) { Ellipse(k, cx, cy + 25 * s, 22 * s, 15 * s); },
          st == 1 ? pal::kPink : pal::kDark, false);
  p.Stroke(
      [&](cairo_t* k) {
        cairo_move_to(k, cx - 30 * s, cy + 55 * s);
        cairo_curve_to(k, cx - 15 * s, cy + (st == 0 ? 80 : 70) * s, cx + 15 * s,
                       cy + (st == 0 ? 80 : 70) * s, cx + 30 * s, cy + 55 * s);
      },
      pal::kInk, 5 * s);
  if (st == 1 || st == 4) {
    p.Flat(
        [&](cairo_t* k) {
          Ellipse(k, cx - 95 * s, cy + 30 * s, 22 * s, 13 * s);
          Ellipse(k, cx + 95 * s, cy + 30 * s, 22 * s, 13 * s);
        },
        pal::kPink, 0.7);
  }
}

void Craft(const Ctx& c) {
  bool cat = c.Has("Cat");
  int a = c.N(0), j = c.N(1);
  bool thumb = c.Has("ThumbItem");
  double x = 0, y = 0, w = c.W(), h = c.H();
  if (thumb) {
    Card(c, Cycle(j));
    x = 6;
    y = 5;
    w -= 12;
    h -= 12;
  }
  if (a == 1) {
    int stage = c.n.size() >= 3 ? c.N(2) : 0;
    if (thumb) stage = cat ? 5 : 4;  // the list shows what the paper becomes
    Paper(c, cat, j, stage, x, y, w, h);
  } else if (a == 2) {
    CraftFace(c, j, x, y, w, h);
  } else {
    c.p.Emoji(kCraftDeco[(j - 1) % 5], x + w / 2, y + h / 2, std::min(w, h) * (thumb ? 0.8 : 0.5));
  }
}

void CraftMisc(const Ctx& c) {
  if (c.Has("Selection_Thumb")) {
    bool chosen = c.n.size() >= 2;
    Plate(c, c.N(0) == 1 ? pal::kOrange : pal::kPink, chosen);
    c.p.Emoji(c.N(0) == 1 ? "🐶" : "🐱", c.W() / 2, c.H() / 2, c.W() * 0.6);
    return;
  }
  Popup(c);
}

// Painting: colouring pictures (white shape = where paint may go) and their outlines.
void ColouringShape(cairo_t* k, int n, double W, double H) {
  double cx = W / 2, cy = H / 2, r = std::min(W, H) * 0.42;
  switch ((n - 1) % 5) {
    case 0:  // puppy head
      Ellipse(k, cx, cy + r * 0.08, r * 0.8, r * 0.75);
      Ellipse(k, cx - r * 0.8, cy - r * 0.1, r * 0.25, r * 0.5);
      Ellipse(k, cx + r * 0.8, cy - r * 0.1, r * 0.25, r * 0.5);
      break;
    case 1:
      Star(k, cx, cy + r * 0.08, r, r * 0.5);
      break;
    case 2:
      Heart(k, cx, cy + r * 0.2, r * 1.1);
      break;
    case 3:  // flower
      for (int i = 0; i < 6; ++i)
        Ellipse(k, cx + r * 0.55 * std::cos(i * kPi / 3), cy + r * 0.55 * std::sin(i * kPi / 3),
                r * 0.4, r * 0.4);
      break;
    default:  // fish
      Ellipse(k, cx - r * 0.1, cy, r * 0.7, r * 0.45);
      cairo_move_to(k, cx + r * 0.5, cy);
      cairo_line_to(k, cx + r, cy - r * 0.4);
      cairo_line_to(k, cx + r, cy + r * 0.4);
      cairo_close_path(k);
  }
}

void PaintMisc(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  if (c.Has("Paint_Picture")) {
    int n = c.N(0);
    if (c.n.size() >= 2) {
      p.Stroke([&](cairo_t* k) { ColouringShape(k, n, W, H); }, pal::kInk, 6);
    } else {
      p.Flat([&](cairo_t* k) { ColouringShape(k, n, W, H); }, pal::kWhite);
    }
    return;
  }
  if (c.Has("StickerThumb")) return EmojiItem(c, kStickers, 10, c.N(0), true);
  if (c.Has("StickerUse")) return EmojiItem(c, kStickers, 10, c.N(0), false);
  if (c.Has("DarkColor") || c.Has("LightColor")) {
    double r = W / 2 - 1;
    bool soft = c.Has("Light");
    p.Flat(
        [&](cairo_t* k) {
          Ellipse(k, W / 2, H / 2, r * (0.5 + 0.25 * c.N(0)) / 1.25,
                  r * (0.5 + 0.25 * c.N(0)) / 1.25);
        },
        pal::kWhite, soft ? 0.6 : 1.0);
    return;
  }
  if (c.Has("Paint_Brush")) {
    bool colour = c.Has("_Color"), top = c.Has("_Top");
    if (colour) {
      p.Flat([&](cairo_t* k) { RoundRect(k, W * 0.55, H * 0.2, W * 0.42, H * 0.6, H * 0.3); },
             pal::kWhite);
      return;
    }
    if (top) {
      p.Flat([&](cairo_t* k) { Ellipse(k, W * 0.7, H * 0.35, W * 0.08, H * 0.1); }, pal::kWhite,
             0.8);
      return;
    }
    p.Shape([&](cairo_t* k) { RoundRect(k, 4, H * 0.35, W * 0.55, H * 0.3, H * 0.15); },
            c.N(0) == 1 ? pal::kBrown : pal::kYellow);
    p.Shape([&](cairo_t* k) { RoundRect(k, W * 0.45, H * 0.25, W * 0.12, H * 0.5, 4); },
            pal::kGrey);
    p.Shape([&](cairo_t* k) { RoundRect(k, W * 0.55, H * 0.2, W * 0.42, H * 0.6, H * 0.3); },
            pal::kWhite, false);
    return;
  }
  if (c.Has("SizePanel") || c.Has("Paint_Panel")) return Panel(c, pal::kYellow);
  Popup(c);
}

void Surgery(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  auto bone = [&](double x, double y, double w, double h, Rgb col) {
    p.Shape(
        [&](cairo_t* k) {
          RoundRect(k, x + h * 0.3, y + h * 0.3, w - h * 0.6, h * 0.4, h * 0.2);
          Ellipse(k, x + h * 0.28, y + h * 0.3, h * 0.24, h * 0.24);
          Ellipse(k, x + h * 0.28, y + h * 0.7, h * 0.24, h * 0.24);
          Ellipse(k, x + w - h * 0.28, y + h * 0.3, h * 0.24, h * 0.24);
          Ellipse(k, x + w - h * 0.28, y + h * 0.7, h * 0.24, h * 0.24);
        },
        col);
  };
  if (c.Has("BoneThumb") || c.Has("BoneUse")) {
    bone(4, 4, W - 8, H - 10, c.Has("Use") ? pal::kCream : Lighter(Cycle(c.N(0)), 0.6));
    return;
  }
  if (c.stem == "Surgery_Bone" || c.stem == "Surgery_XrayImg") {
    bool xray = c.Has("Xray");
    if (xray) p.Flat([&](cairo_t* k) { RoundRect(k, 0, 0, W, H, 30); }, {0.15, 0.25, 0.40}, 0.9);
    Rgb col = xray ? Rgb{0.9, 0.95, 1.0} : pal::kGrey;
    cairo_t* cr = p.cr();
    cairo_save(cr);
    if (!xray) {
      double d[] = {10, 8};
      cairo_set_dash(cr, d, 2, 0);
    }
    p.Stroke(
        [&](cairo_t* k) {
          Ellipse(k, W / 2, H * 0.25, W * 0.25, H * 0.18);
          cairo_move_to(k, W / 2, H * 0.43);
          cairo_line_to(k, W / 2, H * 0.85);
          for (int i = 0; i < 4; ++i) {
            double y = H * (0.5 + 0.08 * i);
            cairo_move_to(k, W * 0.3, y);
            cairo_line_to(k, W * 0.7, y);
          }
          cairo_move_to(k, W * 0.35, H * 0.85);
          cairo_line_to(k, W * 0.3, H * 0.97);
          cairo_move_to(k, W * 0.65, H * 0.85);
          cairo_line_to(k, W * 0.7, H * 0.97);
        },
        col, xray ? 12 : 8);
    cairo_restore(cr);
    return;
  }
  if (c.Has("EyeDirt")) return Dirt(c);
  if (c.Has("Lips")) {
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 6, H / 2 - 8); }, pal::kPink);
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, 12, H / 2);
          cairo_curve_to(k, W * 0.3, H * 0.6, W * 0.7, H * 0.6, W - 12, H / 2);
        },
        pal::kInk, 3);
    return;
  }
  if (c.Has("RedHead")) {
    p.Flat([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 2, H / 2 - 2); }, pal::kRed, 0.4);
    return;
  }
  if (c.Has("BonePanel")) return Panel(c, pal::kMint);
  Popup(c);
}

void Vet(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  const std::string& s = c.stem;
  if (s == "CV_Charecter") return SeatedPart(c, Part::kBody);
  if (s == "CV_WhitePart") return SeatedPart(c, Part::kWhites);
  if (s == "CV_EyeBall") return SeatedPart(c, Part::kPupils);
  if (s == "CV_RedEye") {
    p.Flat([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 2, H / 2 - 2); }, pal::kRed, 0.55);
    return;
  }
  if (s == "CV_RedHead") {
    p.Flat([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 2, H / 2 - 2); }, pal::kRed, 0.4);
    return;
  }
  if (s == "CV_Fiver") {
    p.Stroke(
        [&](cairo_t* k) {
          for (int i = 0; i < 3; ++i) {
            double x = W * (0.3 + 0.2 * i);
            cairo_move_to(k, x, H * 0.12);
            cairo_curve_to(k, x + 6, H * 0.2, x - 6, H * 0.28, x, H * 0.38);
          }
        },
        pal::kRed, 4);
    p.Emoji("💦", W * 0.9, H * 0.25, H * 0.4);
    return;
  }
  if (s == "CV_RedDot") {
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 4, H / 2 - 4); }, pal::kRed, false);
    return;
  }
  if (s == "CV_Thron") {
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, 4, H * 0.7);
          cairo_line_to(k, W - 4, H * 0.2);
          cairo_line_to(k, W * 0.2, H - 4);
          cairo_close_path(k);
        },
        pal::kGreen);
    return;
  }
  if (c.Has("PluckerDirt")) return Dirt(c);
  if (c.Has("TowelDirt")) return Dirt(c);
  if (s == "CV_Heart") {
    p.Shape([&](cairo_t* k) { Heart(k, W / 2, H * 0.55, W * 0.48); }, pal::kRed);
    return;
  }
  if (s == "CV_EyeDrop") return WaterDrop(c);
  if (s == "CV_Spray") {
    for (int i = 0; i < 12; ++i)
      p.Flat(
          [&](cairo_t* k) {
            Ellipse(k, (W - 18) * std::fmod(0.1 + i * 0.37, 0.9) / 0.9 + 9,
                    (H - 18) * std::fmod(0.2 + i * 0.53, 0.8) / 0.8 + 9, 5, 5);
          },
          pal::kSky, 0.7);
    return;
  }
  if (s == "CV_ThronPlate") {
    p.Shape([&](cairo_t* k) { RoundRect(k, 6, H * 0.3, W - 12, H * 0.55, H * 0.25); }, pal::kGrey);
    return;
  }
  if (s == "CV_TowelThumb") return Towel(p, 4, 4, W - 8, H - 8, pal::kSky);
  if (c.Has("BandageThumb")) {
    Rgb col = Cycle(c.N(0));
    p.Shape([&](cairo_t* k) { RoundRect(k, 4, 6, W - 8, H - 14, (H - 14) / 2); },
            Lighter(col, 0.3));
    p.Flat([&](cairo_t* k) { RoundRect(k, W * 0.35, 10, W * 0.3, H - 22, 4); }, pal::kCream);
    p.Emoji(kSigns[(c.N(0) - 1) % 5], W * 0.5, H / 2 - 2, H * 0.35);
    return;
  }
  if (c.Has("Medicen")) return EmojiItem(c, kMeds, 5, c.N(0), false);
  if (c.Has("CV_Nail") && !c.Has("Cutter") && !c.Has("CurPart") && !c.Has("Popup")) {
    bool clipped = c.N(1) == 2;
    p.Shape(
        [&](cairo_t* k) {
          double tip = clipped ? H * 0.55 : H * 0.05;
          cairo_move_to(k, W * 0.2, H - 2);
          cairo_line_to(k, W * 0.8, H - 2);
          cairo_curve_to(k, W * 0.8, tip + 10, W * 0.55, tip, W * 0.5, tip);
          cairo_curve_to(k, W * 0.45, tip, W * 0.2, tip + 10, W * 0.2, H - 2);
          cairo_close_path(k);
        },
        pal::kCream);
    return;
  }
  if (s == "CV_NailCurPart") {
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, 4, H - 4);
          cairo_line_to(k, W - 4, H - 4);
          cairo_line_to(k, W / 2, 4);
          cairo_close_path(k);
        },
        pal::kCream);
    return;
  }
  if (c.Has("NailCutter")) {
    bool closed = c.N(0) == 2;
    p.Shape([&](cairo_t* k) { RoundRect(k, 4, H * 0.35, W * 0.75, H * 0.3, 14); }, pal::kGrey);
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, W * 0.7, H * 0.35);
          cairo_line_to(k, W - 4, closed ? H * 0.45 : H * 0.15);
          cairo_line_to(k, W - 4, H * 0.55);
          cairo_close_path(k);
        },
        pal::kGrey);
    p.Shape([&](cairo_t* k) { RoundRect(k, 10, H * 0.4, W * 0.4, H * 0.2, 8); }, pal::kPink);
    return;
  }
  if (s == "CV_NailPopup") {
    Panel(c, pal::kMint);
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H * 0.62, W * 0.32, H * 0.28); }, pal::kFur);
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H * 0.68, W * 0.14, H * 0.1); }, pal::kPink, false);
    return;
  }
  if (s == "CV_SidePanel") return Panel(c, pal::kMint);
  Fallback(c);
}

void Bath(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  const std::string& s = c.stem;
  if (s == "BV_Charecter") {
    // Head and shoulders peeking from the tub; the head (ears included) spans the picture's
    // width less a margin, so no ear is cut by the picture's sides.
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H * 0.85, W * 0.42, H * 0.3); }, pal::kFur);
    Head(p, W / 2, 122, (W / 2 - 6) / 146.0, true);
    return;
  }
  if (s == "BV_GermsPopupChar") {
    Head(p, W / 2, H * 0.52, (W / 2 - 8) / 146.0, true);
    return;
  }
  if (s == "BV_TubBack") {
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H * 0.55, W / 2 - 6, H * 0.4); }, pal::kWhite);
    p.Flat([&](cairo_t* k) { Ellipse(k, W / 2, H * 0.5, W / 2 - 30, H * 0.3); },
           Lighter(pal::kSky, 0.4));
    return;
  }
  if (s == "BV_TubFront") {
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, 6, 10);
          cairo_line_to(k, W - 6, 10);
          cairo_curve_to(k, W - 20, H - 10, 20, H - 10, 6, 10);
          cairo_close_path(k);
        },
        pal::kWhite);
    p.Flat(
        [&](cairo_t* k) {
          for (int i = 0; i < 5; ++i) Ellipse(k, W * (0.2 + 0.15 * i), H * 0.45, 14, 14);
        },
        pal::kSky, 0.7);
    return;
  }
  if (s == "BV_TubWater") {
    p.Flat([&](cairo_t* k) { RoundRect(k, 0, 10, W, H - 10, 30); }, pal::kSky, 0.6);
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, 10, 20);
          for (double x = 10; x < W - 10; x += 40)
            cairo_curve_to(k, x + 10, 10, x + 30, 30, x + 40, 20);
        },
        pal::kWhite, 4, 0.8);
    return;
  }
  if (s == "BV_Shampoo") {
    p.Shape([&](cairo_t* k) { Cloud(k, W / 2, H / 2, W - 8, H - 12); }, pal::kPink, true, true,
            0.95);
    return;
  }
  if (s == "BV_ProgressBack") return Bar(c, pal::kSky, true);
  if (s == "BV_ProgressFront") return Bar(c, pal::kGreen, false);
  if (s == "BV_ProgressStar") return StarPic(c);
  if (s == "BV_DoneSign") return DoneSign(c);
  if (s == "BV_Panel") return Panel(c, pal::kSky);
  if (s == "BV_GermsPopup") return Popup(c);
  if (c.Has("BodyDirt")) return Dirt(c);
  if (c.Has("BubbleMove") || c.Has("Bubble")) return Bubble(c);
  if (c.Has("ShowerSplash")) return Splash(c);
  if (s == "BV_ShampooDrop") return WaterDrop(c);
  if (c.Has("Germs")) return Germ(c);
  if (c.Has("BV_ToyDrop") || c.Has("BV_Toy")) {
    static const char* kToys[3] = {"🦆", "🐳", "⛵"};
    EmojiItem(c, kToys, 3, c.N(0), false);
    if (c.Has("Drop"))
      for (int i = 0; i < 3; ++i)
        p.Shape([&](cairo_t* k) { Drop(k, W * (0.25 + 0.25 * i), H * 0.88, 9, 14); }, pal::kSky,
                false);
    return;
  }
  Fallback(c);
}

void Menu(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  const std::string& s = c.stem;
  if (s == "MS_Charecter") return WholePuppy(c, 0.50, W / 2, H - 116);
  if (s == "MS_CharecterShadow" || s == "Playing_TurtleShadow" || s == "Playing_BallShadow") {
    p.Flat([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 4, std::min(H / 2 - 4, W * 0.2)); },
           pal::kInk, 0.25);
    return;
  }
  if (s == "MS_Cloud")
    return p.Shape([&](cairo_t* k) { Cloud(k, W / 2, H / 2, W - 12, H - 12); }, pal::kWhite, false);
  if (s == "MS_PlayBtnBack" || s == "LS_PlayBakc") {
    p.Shape([&](cairo_t* k) { RoundRect(k, 6, 6, W - 12, H - 16, std::min(W, H) * 0.45); },
            pal::kOrange);
    p.Flat([&](cairo_t* k) { RoundRect(k, 16, 16, W - 32, H - 36, std::min(W, H) * 0.38); },
           pal::kYellow, 0.6);
    return;
  }
  if (s == "MS_PlayBtnFront") return Settings(c);  // the round play face, like every button
  if (s == "MS_Title" || s == "SplashScreen_Title") return Title(c);
  if (s == "SplashScreen_Loading") return Text(c, "Loading", pal::kOrange, H * 0.55);
  if (s == "SplashScreen_PBack") return Bar(c, pal::kOrange, true);
  if (s == "SplashScreen_PFill") return Bar(c, pal::kOrange, false);
  Fallback(c);
}

void Play(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  const std::string& s = c.stem;
  if (s == "Playing_Ball") {
    double r = W / 2 - 4;
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, r, r); }, pal::kRed);
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, W / 2, 4);
          cairo_curve_to(k, W * 0.2, H * 0.4, W * 0.2, H * 0.6, W / 2, H - 4);
        },
        pal::kWhite, 8);
    p.Stroke([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, r, r); }, pal::kInk, p.line());
    return;
  }
  if (s == "Playing_Turtle") {
    p.Shape([&](cairo_t* k) { Ellipse(k, W - 24, H * 0.5, 20, 18); }, pal::kGreen);
    p.Shape(
        [&](cairo_t* k) {
          cairo_arc(k, W * 0.45, H * 0.72, W * 0.38, kPi, 2 * kPi);
          cairo_close_path(k);
        },
        pal::kGreen);
    p.Flat(
        [&](cairo_t* k) {
          for (int i = 0; i < 3; ++i) Star(k, W * (0.28 + 0.17 * i), H * 0.55, 11, 6, 6);
        },
        Lighter(pal::kGreen, 0.5));
    p.Flat([&](cairo_t* k) { Ellipse(k, W - 18, H * 0.45, 4, 4); }, pal::kDark);
    return;
  }
  if (s == "Playing_TurtleWheel") {
    double r = W / 2 - 2;
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, r, r); }, pal::kDark);
    p.Flat([&](cairo_t* k) { Star(k, W / 2, H / 2, r * 0.6, r * 0.3, 4); }, pal::kYellow);
    return;
  }
  if (s == "Playing_BoardBrush") return p.Emoji("🖌", W / 2, H / 2, W * 0.9);
  if (s == "Playing_BoardSticker") {
    p.Flat([&](cairo_t* k) { cairo_rectangle(k, 0, 0, W, H); }, pal::kWhite);
    p.Emoji("🐶", W / 2, H / 2, H * 0.7);
    return;
  }
  if (s == "Playing_PaintBoard") {
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, W * 0.2, H - 4);
          cairo_line_to(k, W * 0.5, H * 0.2);
          cairo_line_to(k, W * 0.8, H - 4);
        },
        pal::kBrown, 12);
    p.Shape([&](cairo_t* k) { RoundRect(k, 8, 10, W - 16, H * 0.55, 16); }, pal::kBrown);
    p.Flat([&](cairo_t* k) { RoundRect(k, 22, 24, W - 44, H * 0.55 - 28, 8); }, pal::kWhite);
    return;
  }
  if (s == "Playing_Page") {
    p.Shape([&](cairo_t* k) { RoundRect(k, 6, 6, W - 12, H - 14, 10); }, pal::kWhite);
    p.Emoji("✂️", W * 0.25, H / 2, H * 0.5);
    p.Emoji("🐱", W * 0.6, H / 2, H * 0.5);
    return;
  }
  if (c.Has("PaintSelect")) {
    Card(c, Cycle(c.N(0)));
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_translate(cr, 12, 12);
    cairo_scale(cr, (W - 24) / 460, (H - 24) / 420);
    p.Stroke([&](cairo_t* k) { ColouringShape(k, c.N(0), 460, 420); }, pal::kInk, 14);
    cairo_restore(cr);
    return;
  }
  Popup(c);
}

void Gate(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  if (c.stem == "PWD_Box") {
    p.Shape([&](cairo_t* k) { RoundRect(k, 4, 4, W - 8, H - 10, 12); }, pal::kWhite);
    return;
  }
  if (c.stem == "PWD_Btn") {
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 4, H / 2 - 5); }, pal::kSky);
    return;
  }
  Popup(c);
}

void Exit(const Ctx& c) {
  if (c.stem == "ExiteLayer_TextMain") return Text(c, "Leave the game?", pal::kOrange, 40, "🚪");
  if (c.stem == "ExiteLayer_TextLevel") return Text(c, "Back to the games?", pal::kOrange, 38, "🏠");
  Settings(c);
}

void Shade(const Ctx& c) {
  cairo_set_source_rgba(c.p.cr(), 0, 0, 0, 0.6);
  cairo_paint(c.p.cr());
}

void CloseBox(const Ctx& c) {
  const Painter& p = c.p;
  p.Shape([&](cairo_t* k) { RoundRect(k, 2, 2, c.W() - 4, c.H() - 5, 8); }, pal::kRed, false);
  p.Stroke(
      [&](cairo_t* k) {
        cairo_move_to(k, c.W() * 0.3, c.H() * 0.3);
        cairo_line_to(k, c.W() * 0.7, c.H() * 0.7);
        cairo_move_to(k, c.W() * 0.7, c.H() * 0.3);
        cairo_line_to(k, c.W() * 0.3, c.H() * 0.7);
      },
      pal::kWhite, 4);
}

void Feed(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  if (c.Has("EV_BowelItem")) return FoodInBowl(c, c.N(0), 4, 4, W - 8, H - 8);
  if (c.Has("EV_SpoonItem")) return FoodInBowl(c, c.N(0), 2, 2, W - 4, H - 4);
  if (c.Has("EV_FoodAnim"))
    return PourFrame(c, c.N(1), 4, kFoods[(c.N(0) - 1) % 5], Mix(pal::kBrown, Cycle(c.N(0)), 0.3));
  if (c.stem == "EV_Spoon") {
    p.Shape(
        [&](cairo_t* k) {
          RoundRect(k, 4, H / 2 - 7, W * 0.6, 14, 7);
          Ellipse(k, W * 0.78, H / 2, W * 0.2, H / 2 - 4);
        },
        pal::kGrey);
    return;
  }
  if (c.Has("JuiceGlass") || c.Has("JuiceLiq") || c.Has("JuiceStove")) return JuiceGlass(c);
  if (c.stem == "EV_SidePanel") return Panel(c, pal::kOrange);
  if (c.Has("EV_ItemThumb") || c.Has("EV_UseItem")) return Feeding(c);
  if (c.Has("EV_Cake") || c.Has("EV_Bowel")) return Cake(c);
  Fallback(c);
}

void Dressup(const Ctx& c) {
  const std::string& s = c.stem;
  if (s == "Dressup_CharShadow") return StandingPuppyPart(c, Part::kShadow);
  if (s == "Dressup_CharBody") return StandingPuppyPart(c, Part::kBody);
  if (s == "Dressup_CharFace") return StandingPuppyPart(c, Part::kFace);
  if (s == "Dressup_CharWhitePart") return StandingPuppyPart(c, Part::kWhites);
  if (s == "Dressup_CharEyeBall") return StandingPuppyPart(c, Part::kPupils);
  if (s == "Dressup_FrontLag") return StandingPuppyPart(c, Part::kFrontLeg);
  if (c.Has("Dressup_UseItem")) return DressupUse(c);
  if (c.Has("Dressup_ItemThumb")) return DressupThumb(c);
  if (c.Has("DressupIcon")) {
    Plate(c, pal::kLilac, c.n.size() >= 2);
    c.p.Emoji(ToolThing("Dressup", c.N(0)).substr(2), c.W() / 2, c.H() / 2, c.W() * 0.55);
    return;
  }
  if (s == "DressupPanel") return Panel(c, pal::kLilac);
  Fallback(c);
}

void Salon(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  const std::string& s = c.stem;
  if (s == "SV_ColoerWheel") {
    for (int i = 0; i < 12; ++i) {
      double a0 = i * kPi / 6, a1 = a0 + kPi / 6;
      double hue = i / 12.0 * 6;
      int hi = static_cast<int>(hue);
      double f = hue - hi;
      Rgb col[6] = {{1, f, 0}, {1 - f, 1, 0}, {0, 1, f}, {0, 1 - f, 1}, {f, 0, 1}, {1, 0, 1 - f}};
      Rgb cc = Lighter(col[hi % 6], 0.25);
      p.Flat(
          [&](cairo_t* k) {
            cairo_move_to(k, W / 2, H / 2);
            cairo_arc(k, W / 2, H / 2, W / 2 - 6, a0, a1);
            cairo_close_path(k);
          },
          cc);
    }
    p.Stroke([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 6, H / 2 - 6); }, pal::kInk,
             p.line());
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W * 0.16, H * 0.16); }, pal::kWhite);
    return;
  }
  if (s == "SV_ColoerSelector") {
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, 4, 6);
          cairo_line_to(k, W - 4, H / 2);
          cairo_line_to(k, 4, H - 6);
          cairo_close_path(k);
        },
        pal::kWhite);
    return;
  }
  if (c.Has("SV_Trimmer") && !c.Has("Hair")) return Trimmer(p, 4, 2, W - 8, H - 4, c.n.size() >= 2);
  if (c.Has("TrimmerHair")) {
    Rgb col = c.N(0) % 2 ? pal::kFur : pal::kFurDark;
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, W * 0.2, H - 4);
          cairo_curve_to(k, W * 0.1, H * 0.4, W * 0.3, H * 0.1, W * 0.5, 4);
          cairo_curve_to(k, W * 0.6, H * 0.3, W * 0.9, H * 0.3, W * 0.8, H - 4);
          cairo_close_path(k);
        },
        col);
    return;
  }
  if (c.Has("SV_UseItem")) return SalonUse(c);
  if (c.Has("SV_MoveHair")) return SalonMoveHair(c);
  if (c.Has("SV_ItemThumb")) return SalonThumb(c);
  if (s == "SV_Panel") return Panel(c, pal::kPink);
  Fallback(c);
}

struct Rule {
  const char* pattern;
  Fn fn;
};

// First match wins, so specific patterns come before their family patterns.
const std::vector<std::pair<std::regex, Fn>>& Rules() {
  static const Rule kRules[] = {
      {"Black_BG", Shade},
      {"CloseNormal", CloseBox},
      {"Hand_Indication", HandPic},
      {"arrow", ArrowPic},
      {"Particle_.*", Particle},
      {".*_BG[0-9]?|MS_Sky|MS_Grass", DrawBackground},
      {"(BV_PanelBtn|CV_ToolBtn|DH_Btn|EV_Btn|SV_Btn|Surgery_Btn)[0-9]+", ButtonPlate},
      {"(BV_ToolImg|CV_MainIcon|DH_MainIcon|EV_ToolThumb|SV_MainIcon|Surgery_ToolThumb|Craft_"
       "MainIcon|Paint_MainIcon)[0-9]+(_1)?",
       ToolIcon},
      {"(BV_UseTool|CV_UseTool|DH_Tool|Surgery_UseTool|EV_Cake_Tool|EV_Cake_UseTool)[0-9_]*",
       HeldTool},
      {"BV_.*", Bath},
      {"CV_.*", Vet},
      {"Surgery_.*", Surgery},
      {"EV_.*", Feed},
      {"SV_.*", Salon},
      {"DH_.*", DogHouse},
      {"Dressup.*", Dressup},
      {"Craft_(ThumbItem|UseItem)_.*", Craft},
      {"Craft_.*", CraftMisc},
      {"Paint_.*", PaintMisc},
      {"Playing_(Ball|BallShadow|TurtleShadow)", Menu},
      {"Playing_.*", Play},
      {"LS_Level[0-9]+", LevelCard},
      {"MS_.*|LS_PlayBakc|SplashScreen_.*", Menu},
      {"PWD_(Box|Btn|Frame)", Gate},
      {"ExiteLayer_.*", Exit},
      {".*", Settings},
  };
  static const auto compiled = [] {
    std::vector<std::pair<std::regex, Fn>> v;
    for (const auto& r : kRules) v.emplace_back(std::regex(r.pattern), r.fn);
    return v;
  }();
  return compiled;
}

}  // namespace

void DrawPicture(const Entry& e, const Sources& src, const std::filesystem::path& out) {
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.width, e.height);
  cairo_t* cr = cairo_create(surf);
  {
    Painter p(cr, e.width, e.height, ThreadFonts(src));
    std::string stem = e.file.substr(0, e.file.rfind('.'));
    Ctx c{p, e, stem, Numbers(stem)};
    Fn fn = Fallback;
    for (const auto& [re, f] : Rules())
      if (std::regex_match(stem, re)) {
        fn = f;
        break;
      }
    fn(c);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surf);
  cairo_status_t st = cairo_surface_write_to_png(surf, out.c_str());
  cairo_surface_destroy(surf);
  if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + out.string());
}

}  // namespace biscuit::assets
