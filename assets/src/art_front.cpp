// The front screens: splash, main menu and level select.
#include <cmath>

#include "art.h"

namespace biscuit::assets {
namespace {

const Place kSky = {"MS_Sky", {}, {}, 3, {"🐦", "🎈"}};

const Place kGrass = {"MS_Grass", {}, {}, 4, {"🌼", "🌷", "🦋", "🌻", "🐞", "🍄"}};

const Place kLevelPlace = {"Level_BG", {}, {}, 3, {"", "🎈", "🌼", "🌷"}, true};

const Place kSplashPlace = {"SplashScreen_BG", {}, {}, 3, {"", "🦴", "🌼"}, true};

// The picture on each level card, drawn into the square (cx, cy) +- h.
void CardPicture(const Painter& p, int level, double cx, double cy, double h) {
  // Everything is measured in h from (cx, cy) with y running down, so a picture keeps its
  // proportions on a card of another size. Parts are painted back to front: a later call hides
  // what it overlaps, so swapping calls changes the picture. Level 7 has no case of its own and is
  // drawn by the default.
  switch (level) {
    case 0: {  // bath: a tub brimming with bubbles
      // The bubbles go first so that the tub, whose rim lies at cy, hides their undersides. Their
      // centres run from -0.6h to 0.6h; odd ones are larger (0.25h against 0.2h) and sit 0.12h
      // higher, which makes the foam uneven.
      for (int i = 0; i < 5; ++i) {
        const double r = h * (0.2 + 0.05 * (i % 2));
        p.Shape(
            [&](cairo_t* k) {
              Ellipse(k, cx + (i - 2) * h * 0.3, cy - h * 0.12 - (i % 2) * h * 0.12, r, r);
            },
            Lighter(pal::kSky, 0.7));
      }
      p.Shape(
          [&](cairo_t* k) {
            cairo_move_to(k, cx - h * 0.9, cy);
            cairo_line_to(k, cx + h * 0.9, cy);
            // Both control points lie 0.75h below the rim, but a cubic curve reaches three
            // quarters of that, so the tub's bottom is at 0.5625h.
            cairo_curve_to(k, cx + h * 0.85, cy + h * 0.75, cx - h * 0.85, cy + h * 0.75,
                           cx - h * 0.9, cy);
            cairo_close_path(k);
          },
          pal::kWhite);
      p.Flat(
          [&](cairo_t* k) {
            for (int i = -1; i <= 1; ++i)
              Ellipse(k, cx + i * h * 0.4, cy + h * 0.3, h * 0.08, h * 0.08);
          },
          pal::kSky);
      for (double x : {-0.6, 0.6})
        p.Shape(
            [&](cairo_t* k) {
              RoundRect(k, cx + x * h - h * 0.06, cy + h * 0.5, h * 0.12, h * 0.3, h * 0.06);
            },
            pal::kGrey);
      break;
    }
    case 1: {  // dress-up: a top hat with a bow
      p.Shape([&](cairo_t* k) { RoundRect(k, cx - h * 0.5, cy - h * 0.8, h, h * 1.2, h * 0.12); },
              pal::kLilac);
      p.Flat([&](cairo_t* k) { cairo_rectangle(k, cx - h * 0.5, cy + h * 0.05, h, h * 0.2); },
             pal::kPink);
      // The brim spans 0.25h to 0.65h below the centre and is painted after the crown, which ends
      // at 0.4h, so it hides the crown's lower edge.
      p.Shape([&](cairo_t* k) { Ellipse(k, cx, cy + h * 0.45, h * 0.9, h * 0.2); }, pal::kLilac);
      p.Shape([&](cairo_t* k) { Heart(k, cx + h * 0.3, cy + h * 0.16, h * 0.3); }, pal::kPink);
      break;
    }
    case 2: {  // food: a bowl with a bone on it
      p.Shape(
          [&](cairo_t* k) {
            // The bone is painted before the bowl. Its lower knobs reach 0.17h below the bowl's
            // rim at cy, and the bowl covers that part so the bone seems to stand inside.
            RoundRect(k, cx - h * 0.55, cy - h * 0.25, h * 1.1, h * 0.22, h * 0.11);
            for (double x : {-0.55, 0.55})
              for (double y : {-0.3, 0.0})
                Ellipse(k, cx + x * h, cy + y * h + h * 0.02, h * 0.15, h * 0.15);
          },
          pal::kCream);
      p.Shape(
          [&](cairo_t* k) {
            cairo_move_to(k, cx - h * 0.9, cy);
            cairo_line_to(k, cx + h * 0.9, cy);
            cairo_curve_to(k, cx + h * 0.8, cy + h * 0.8, cx - h * 0.8, cy + h * 0.8, cx - h * 0.9,
                           cy);
            cairo_close_path(k);
          },
          pal::kRed);
      p.Flat([&](cairo_t* k) { Ellipse(k, cx, cy + h * 0.35, h * 0.14, h * 0.12); }, pal::kWhite,
             0.9);
      break;
    }
    case 3: {  // salon: a comb and a bow
      p.Shape(
          [&](cairo_t* k) {
            RoundRect(k, cx - h * 0.85, cy - h * 0.55, h * 1.7, h * 0.35, h * 0.12);
          },
          pal::kPink);
      for (int pass = 0; pass < 2; ++pass)  // the teeth: ink, then pink inside it
        p.Stroke(
            [&](cairo_t* k) {
              // The limit is 0.71, not 0.7, because repeated adding of 0.14 gathers rounding
              // error. The slack makes sure the eleventh tooth, at about 0.7, is drawn.
              for (double x = -0.7; x <= 0.71; x += 0.14) {
                cairo_move_to(k, cx + x * h, cy - h * 0.2);
                // Both passes start on the comb's lower edge at -0.2h. The pink one is half as
                // wide and 0.03h shorter, so ink stays visible on both sides and at the tip of a
                // tooth.
                cairo_line_to(k, cx + x * h, cy + h * (pass ? 0.12 : 0.15));
              }
            },
            pass ? pal::kPink : pal::kInk, h * (pass ? 0.05 : 0.1));
      for (int sd : {-1, 1})
        p.Shape(
            [&](cairo_t* k) {
              cairo_move_to(k, cx, cy + h * 0.5);
              cairo_line_to(k, cx + sd * h * 0.55, cy + h * 0.25);
              cairo_line_to(k, cx + sd * h * 0.55, cy + h * 0.8);
              cairo_close_path(k);
            },
            pal::kLilac);
      // The knot comes last to cover the point at which the two triangles of the bow meet.
      p.Shape([&](cairo_t* k) { Ellipse(k, cx, cy + h * 0.52, h * 0.12, h * 0.12); }, pal::kYellow);
      break;
    }
    case 4: {  // vet: a heart with a white cross
      p.Shape([&](cairo_t* k) { Heart(k, cx, cy + h * 0.1, h * 1.7); }, pal::kRed);
      p.Flat(
          [&](cairo_t* k) {
            // The bars cross in a square of 0.2h. They are traced the same way round, so under
            // cairo's default winding rule the crossing stays filled.
            RoundRect(k, cx - h * 0.1, cy - h * 0.32, h * 0.2, h * 0.64, h * 0.05);
            RoundRect(k, cx - h * 0.32, cy - h * 0.1, h * 0.64, h * 0.2, h * 0.05);
          },
          pal::kWhite);
      break;
    }
    case 5: {  // dog house: red roof, warm walls, a round door
      p.Shape(
          [&](cairo_t* k) {
            RoundRect(k, cx - h * 0.6, cy - h * 0.2, h * 1.2, h * 0.95, h * 0.08);
          },
          pal::kYellow);
      p.Shape(
          [&](cairo_t* k) {
            // The eaves lie at -0.05h, below the top of the walls at -0.2h, so the roof has to
            // follow the walls to hide their upper edge.
            cairo_move_to(k, cx, cy - h * 0.85);
            cairo_line_to(k, cx + h * 0.85, cy - h * 0.05);
            cairo_line_to(k, cx - h * 0.85, cy - h * 0.05);
            cairo_close_path(k);
          },
          pal::kRed);
      p.Shape(
          [&](cairo_t* k) {
            cairo_move_to(k, cx - h * 0.25, cy + h * 0.75);
            cairo_line_to(k, cx - h * 0.25, cy + h * 0.3);
            // With y down, cairo's angles grow clockwise, so pi to 2 pi passes over the top from
            // left to right. The arc starts exactly where the left door post ends.
            cairo_arc(k, cx, cy + h * 0.3, h * 0.25, kPi, 2 * kPi);
            cairo_line_to(k, cx + h * 0.25, cy + h * 0.75);
            cairo_close_path(k);
          },
          pal::kBrown);
      break;
    }
    case 6: {  // play: a beach ball
      const double r = h * 0.8;
      p.Shape([&](cairo_t* k) { Ellipse(k, cx, cy, r, r); }, pal::kWhite);
      const Rgb cols[3] = {pal::kRed, pal::kYellow, pal::kBlue};
      for (int i = 0; i < 3; ++i)
        p.Flat(
            [&](cairo_t* k) {
              cairo_move_to(k, cx, cy);
              // A wedge covers 60 degrees and the next starts 120 degrees further on: 0 to 60, 120
              // to 180 and 240 to 300. The white ball shows in the gaps between them.
              cairo_arc(k, cx, cy, r - 1, i * 2 * kPi / 3, i * 2 * kPi / 3 + kPi / 3);
              cairo_close_path(k);
            },
            cols[i]);
      // The wedges reach to within one unit of the rim and paint over the inner part of its line,
      // so the outline is drawn again on top.
      p.Stroke([&](cairo_t* k) { Ellipse(k, cx, cy, r, r); }, pal::kInk, p.line());
      p.Shape([&](cairo_t* k) { Ellipse(k, cx, cy, r * 0.16, r * 0.16); }, pal::kWhite, false);
      break;
    }
    default: {  // doctor: two crossed plasters
      for (double a : {0.6, -0.6}) {
        cairo_t* cr = p.cr();
        // The save and restore pair undoes the move and the turn after each plaster. Without it
        // the second would start from the first one's position and its turn of -0.6 would cancel
        // the 0.6, leaving it level and off centre.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, a);
        p.Shape(
            [&](cairo_t* k) { RoundRect(k, -h * 0.85, -h * 0.22, h * 1.7, h * 0.44, h * 0.22); },
            pal::kOrange);
        p.Flat([&](cairo_t* k) { RoundRect(k, -h * 0.25, -h * 0.18, h * 0.5, h * 0.36, h * 0.06); },
               pal::kCream);
        cairo_restore(cr);
      }
    }
  }
}

void LevelCard(const Ctx& c) {
  // The order must match the cases in CardPicture, since one index picks both the name and the
  // picture. A further level needs a name here, a case there and a larger modulus below.
  static const char* kName[8] = {"Bath", "Dress up",  "Food", "Salon",
                                 "Vet",  "Dog house", "Play", "Doctor"};
  // The remainder keeps the index inside the name table: number 7 gives Doctor, and 8 starts again
  // with Bath.
  int i = c.N(0) % 8;
  Rgb col = Cycle(i + 1);
  const Painter& p = c.p;
  p.Shape([&](cairo_t* k) { RoundRect(k, 8, 8, c.W() - 16, c.H() - 18, 40); }, col);
  // The play button covers the bottom fifth of the card; the name sits clear above it.
  p.Flat([&](cairo_t* k) { RoundRect(k, 28, 28, c.W() - 56, c.H() * 0.55, 28); }, pal::kWhite,
         0.85);
  // The white panel starts at 28 and is 0.55 of the height, so its middle is 28 plus 0.275 of the
  // height. On a card 400 high the panel runs from 28 to 248, the picture from 46 to 230 around
  // 138, and the name is placed at 278.
  CardPicture(p, i, c.W() / 2, 28 + c.H() * 0.275, c.H() * 0.23);
  p.Label(kName[i], c.W() / 2, c.H() * 0.695, 38, pal::kWhite);
}

// Draws the title for both the menu and the splash screen. Sizes and places are fractions of the
// picture, so the two may differ in size without changes here.
void Title(const Ctx& c) {
  c.p.Label("Biscuit", c.W() / 2, c.H() * 0.42, c.H() * 0.42, pal::kOrange);
  c.p.Label("puppy care", c.W() / 2, c.H() * 0.82, c.H() * 0.16, pal::kSky);
  c.p.Emoji("🐾", c.W() * 0.9, c.H() * 0.2, c.H() * 0.25);
  c.p.Emoji("🦴", c.W() * 0.1, c.H() * 0.2, c.H() * 0.25);
}

// Chooses a drawing by the exact stem, so the order of the tests does not matter. The spellings
// are the keys: correcting one here without renaming the art would send that picture to Fallback.
void Menu(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  const std::string& s = c.stem;
  if (s == "MS_Charecter") return WholePuppy(c, 0.50, W / 2, H - 116);
  if (s == "MS_CharecterShadow") return SoftShadow(c);
  if (s == "MS_Cloud")
    return p.Shape([&](cairo_t* k) { Cloud(k, W / 2, H / 2, W - 12, H - 12); }, pal::kWhite, false);
  if (s == "MS_PlayBtnBack" || s == "LS_PlayBakc") {
    p.Shape([&](cairo_t* k) { RoundRect(k, 6, 6, W - 12, H - 16, std::min(W, H) * 0.45); },
            pal::kOrange);
    // The yellow face is set in by 10 units on all four sides of the orange plate: it starts at 16
    // instead of 6, and ends at W - 16 and H - 20 instead of W - 6 and H - 10.
    p.Flat([&](cairo_t* k) { RoundRect(k, 16, 16, W - 32, H - 36, std::min(W, H) * 0.38); },
           pal::kYellow, 0.6);
    return;
  }
  if (s == "MS_PlayBtnFront") return ChromeButton(c);  // the round play face, like every button
  if (s == "MS_Title" || s == "SplashScreen_Title") return Title(c);
  if (s == "SplashScreen_Loading") return Text(c, "Loading", pal::kOrange, H * 0.55);
  if (s == "SplashScreen_PBack") return Bar(c, pal::kOrange, true);
  if (s == "SplashScreen_PFill") return Bar(c, pal::kOrange, false);
  // The table's pattern for this function is broad, so a new or misspelt name with one of its
  // prefixes ends here.
  Fallback(c);
}

}  // namespace

// Rules are tried in order, so the backgrounds must stand before the broad last pattern. If that
// came first, MS_Sky would go to Menu, which has no test for it, and end in Fallback. LS_PlayBakc
// is listed by its full name, which leaves LS_PlayFront unmatched here and free to reach
// ChromeButton.
ArtTable FrontArt() {
  return {
      {"MS_Sky", [](const Ctx& c) { Background(c, kSky); }},
      {"MS_Grass", [](const Ctx& c) { Background(c, kGrass); }},
      {"Level_BG", [](const Ctx& c) { Background(c, kLevelPlace); }},
      {"SplashScreen_BG", [](const Ctx& c) { Background(c, kSplashPlace); }},
      {"LS_Level[0-9]+", LevelCard},
      {"MS_.*|LS_PlayBakc|SplashScreen_.*", Menu},
  };
}

}  // namespace biscuit::assets
