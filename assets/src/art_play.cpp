// Play time: the painting board, colouring pictures, stickers, brushes, the ball and the turtle.
#include <cmath>

#include "art.h"

namespace biscuit::assets {
namespace {

const Place kPlace = {
    "Playing_BG", {1.0, 0.95, 0.70}, {0.72, 0.84, 0.98}, 2, {"🧸", "🪁", "🎈", "🧩", "🚂"}};

const Things kTools = {{"🖌"}, {"🖍"}, {"⭐"}, {"🧽"}};
// The count 10 is repeated in both EmojiItem calls in PaintMisc and must change along with this
// list. The thumbnail and the sticker in use read the same list, so a number means the same
// sticker in both.
const char* const kStickers[10] = {"🐶", "🐱", "🌈", "⭐", "🦋", "🌸", "🍭", "🚀", "🐠", "🎈"};

void Ball(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  // The 4 units left around the ball give its outline room inside the picture.
  double r = std::min(W, H) / 2 - 4;
  p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, r, r); }, pal::kRed);
  cairo_save(p.cr());
  Ellipse(p.cr(), W / 2, H / 2, r, r);
  // The seam is 8 wide and begins and ends on the rim, so without the clip its ends would stick
  // out of the ball.
  cairo_clip(p.cr());
  p.Stroke(
      [&](cairo_t* k) {
        cairo_move_to(k, W / 2, H / 2 - r);
        // The control points lie 0.6r to the left, which bends the middle of the seam 0.45r away
        // from the centre.
        cairo_curve_to(k, W / 2 - r * 0.6, H / 2 - r * 0.2, W / 2 - r * 0.6, H / 2 + r * 0.2, W / 2,
                       H / 2 + r);
      },
      pal::kWhite, 8);
  cairo_restore(p.cr());
  // Drawn again once the clip is gone, because the white seam has covered the inner half of the
  // outline at the top and bottom.
  p.Stroke([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, r, r); }, pal::kInk, p.line());
}

// Painting: colouring pictures (white shape = where paint may go) and their outlines.
void ColouringShape(cairo_t* k, int n, double W, double H) {
  // ColouringOutline repeats this centre and radius to place faces and other details. Change both
  // together, or the details drift off the shape.
  double cx = W / 2, cy = H / 2, r = std::min(W, H) * 0.42;
  // Numbers start at 1 and the five pictures repeat: 1 and 6 are both the puppy. The same
  // remainder picks the details in ColouringOutline, so the two switches must keep the same order.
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
      // Six petals stand 60 degrees apart. Neighbouring centres are 0.55r from each other and the
      // petals have a radius of 0.4r, so they overlap into a ring.
      for (int i = 0; i < 6; ++i)
        Ellipse(k, cx + r * 0.55 * std::cos(i * kPi / 3), cy + r * 0.55 * std::sin(i * kPi / 3),
                r * 0.4, r * 0.4);
      break;
    default:  // fish
      Ellipse(k, cx - r * 0.1, cy, r * 0.7, r * 0.45);
      // The tail's point is at 0.5r, inside the body, which ends at 0.6r, so the two parts join
      // without a gap.
      cairo_move_to(k, cx + r * 0.5, cy);
      cairo_line_to(k, cx + r, cy - r * 0.4);
      cairo_line_to(k, cx + r, cy + r * 0.4);
      cairo_close_path(k);
  }
}

// The outline of a colouring picture: the shape's outer edge only (the lines of overlapping
// parts inside it are wiped), then the few lines that tell what it is.
void ColouringOutline(const Painter& p, int n, double W, double H) {
  cairo_t* k = p.cr();
  cairo_save(k);
  // Drops any path left on the context, which would otherwise be stroked and wiped along with the
  // shape.
  cairo_new_path(k);
  ColouringShape(k, n, W, H);
  p.Colour(pal::kInk);
  cairo_set_line_width(k, 12);
  cairo_set_line_join(k, CAIRO_LINE_JOIN_ROUND);
  // Keeps the path for the fill below, which wipes everything inside it. Half of the 12-wide line
  // lies inside and goes too, leaving an edge of 6, the same width as the detail lines drawn
  // later.
  cairo_stroke_preserve(k);
  cairo_set_operator(k, CAIRO_OPERATOR_CLEAR);
  cairo_fill(k);
  // Brings back the normal operator. If CLEAR stayed on, the details below would erase instead of
  // draw. They also have to come after the wipe, since they lie inside the shape.
  cairo_restore(k);

  double cx = W / 2, cy = H / 2, r = std::min(W, H) * 0.42;
  auto line = [&](const PathFn& f) { p.Stroke(f, pal::kInk, 6); };
  // The heart, case 2, has no details and falls to the default.
  switch ((n - 1) % 5) {
    case 0:  // the puppy's face
      p.Flat(
          [&](cairo_t* q) {
            Ellipse(q, cx - r * 0.3, cy - r * 0.05, r * 0.08, r * 0.1);
            Ellipse(q, cx + r * 0.3, cy - r * 0.05, r * 0.08, r * 0.1);
            Ellipse(q, cx, cy + r * 0.25, r * 0.12, r * 0.08);
          },
          pal::kInk);
      line([&](cairo_t* q) {
        cairo_move_to(q, cx, cy + r * 0.33);
        cairo_line_to(q, cx, cy + r * 0.45);
        // Without a new sub-path cairo would draw a straight line from the current point to the
        // start of the arc. The two half circles, centred 0.12r to each side with that same
        // radius, meet at the lower end of the line from the nose.
        cairo_new_sub_path(q);
        cairo_arc(q, cx - r * 0.12, cy + r * 0.45, r * 0.12, 0, kPi);
        cairo_new_sub_path(q);
        cairo_arc(q, cx + r * 0.12, cy + r * 0.45, r * 0.12, 0, kPi);
      });
      break;
    case 1:  // a smiling star
      p.Flat(
          [&](cairo_t* q) {
            Ellipse(q, cx - r * 0.15, cy + r * 0.05, r * 0.05, r * 0.07);
            Ellipse(q, cx + r * 0.15, cy + r * 0.05, r * 0.05, r * 0.07);
          },
          pal::kInk);
      line([&](cairo_t* q) { cairo_arc(q, cx, cy + r * 0.2, r * 0.12, 0.15 * kPi, 0.85 * kPi); });
      break;
    case 3:  // the flower's middle
      line([&](cairo_t* q) { Ellipse(q, cx, cy, r * 0.3, r * 0.3); });
      break;
    case 4:  // the fish's eye, gill and scales
      p.Flat([&](cairo_t* q) { Ellipse(q, cx - r * 0.5, cy - r * 0.08, r * 0.07, r * 0.07); },
             pal::kInk);
      line([&](cairo_t* q) {
        cairo_arc(q, cx - r * 0.55, cy, r * 0.3, -0.3 * kPi, 0.3 * kPi);
        for (int i = 0; i < 2; ++i) {
          cairo_new_sub_path(q);
          // The two scales are centred at 0.05r and 0.27r. An arc from -0.4 pi to 0.4 pi bulges to
          // the right, towards the tail.
          cairo_arc(q, cx + r * (0.05 + 0.22 * i), cy, r * 0.14, -0.4 * kPi, 0.4 * kPi);
        }
      });
      break;
    default:
      break;
  }
}

void PaintMisc(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  if (c.Has("Paint_Picture")) {
    int n = c.N(0);
    // A name with one number is the white area that takes paint; a second number asks for the
    // outline. Both are built from the same n and size, so they fit when laid over each other.
    if (c.n.size() >= 2) {
      ColouringOutline(p, n, W, H);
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
          // The factor is divided by 1.25 so that number 3 fills the picture: 1 gives 0.6r, 2
          // gives 0.8r and 3 gives r. With r at 25 the dots measure 15, 20 and 25; a higher number
          // would run over the edge.
          Ellipse(k, W / 2, H / 2, r * (0.5 + 0.25 * c.N(0)) / 1.25,
                  r * (0.5 + 0.25 * c.N(0)) / 1.25);
        },
        pal::kWhite, soft ? 0.6 : 1.0);
    return;
  }
  if (c.Has("Paint_Brush")) {
    // A brush is made of separate pictures laid over each other: the brush itself, a white tip to
    // be tinted, and for brush 2 a top layer with the outline.
    bool colour = c.Has("_Color"), top = c.Has("_Top");
    if (colour) {
      p.Flat([&](cairo_t* k) { RoundRect(k, W * 0.55, H * 0.2, W * 0.42, H * 0.6, H * 0.3); },
             pal::kWhite);
      return;
    }
    // This must stay the same rectangle as the white tip above, or the tinted colour would show
    // outside its outline.
    auto tip = [&](cairo_t* k) { RoundRect(k, W * 0.55, H * 0.2, W * 0.42, H * 0.6, H * 0.3); };
    if (top) {
      // Drawn over the tinted tip of brush 2: its outline and a shine.
      p.Stroke(tip, pal::kInk, p.line());
      p.Flat([&](cairo_t* k) { Ellipse(k, W * 0.7, H * 0.35, W * 0.08, H * 0.1); }, pal::kWhite,
             0.8);
      return;
    }
    p.Shape([&](cairo_t* k) { RoundRect(k, 4, H * 0.35, W * 0.55, H * 0.3, H * 0.15); },
            c.N(0) == 1 ? pal::kBrown : pal::kYellow);
    // The grey collar is painted after the handle and hides its end, just where the tip begins at
    // 0.55 of the width.
    p.Shape([&](cairo_t* k) { RoundRect(k, W * 0.45, H * 0.25, W * 0.12, H * 0.5, 4); },
            pal::kGrey);
    // The tip is only outlined: the tinted colour part beneath brush 1 shows through it.
    p.Stroke(tip, pal::kInk, p.line());
    return;
  }
  // The white size dots need a deeper panel to show on.
  if (c.Has("SizePanel")) return Panel(c, pal::kBlue);
  if (c.Has("Paint_Panel")) return Panel(c, pal::kYellow);
  // Other painting names get the popup frame, not Fallback.
  Popup(c);
}

void Play(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  const std::string& s = c.stem;
  if (s == "Playing_Turtle") {
    p.Shape([&](cairo_t* k) { Ellipse(k, W - 24, H * 0.5, 20, 18); }, pal::kGreen);
    p.Shape(
        [&](cairo_t* k) {
          // Half a circle over the top, closed by a straight line as the flat belly. It is painted
          // after the head, so where they meet the shell lies in front. The wheels are a picture
          // of their own.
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
    // The legs come first: they meet at 0.2 of the height, and the board hides that joint.
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, W * 0.2, H - 4);
          cairo_line_to(k, W * 0.5, H * 0.2);
          cairo_line_to(k, W * 0.8, H - 4);
        },
        pal::kBrown, 12);
    p.Shape([&](cairo_t* k) { RoundRect(k, 8, 10, W - 16, H * 0.55, 16); }, pal::kBrown);
    // The sheet lies 14 units inside the board on every side, which leaves an even brown frame.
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
    // The thumbnail is laid out at 460 by 420 and scaled to the card less 12 units on each side.
    // On a card of 254 by 234 both factors are 0.5 and the line of 14 comes out 7 wide. Width and
    // height scale separately, so other proportions stretch the picture.
    cairo_scale(cr, (W - 24) / 460, (H - 24) / 420);
    p.Stroke([&](cairo_t* k) { ColouringShape(k, c.N(0), 460, 420); }, pal::kInk, 14);
    cairo_restore(cr);
    return;
  }
  // Names with no test above get the popup frame.
  Popup(c);
}

}  // namespace

// The narrow rules must come before the broad ones with the same prefix. If Playing_.* came first,
// the ball, the shadows and the background would reach Play, which has no test for them and would
// draw popup frames.
ArtTable PlayArt() {
  return {
      {"Playing_BG", [](const Ctx& c) { Background(c, kPlace); }},
      {"Paint_MainIcon[0-9]+(_1)?", [](const Ctx& c) { ToolIcon(c, kTools); }},
      {"Paint_.*", PaintMisc},
      {"Playing_Ball", Ball},
      {"Playing_(BallShadow|TurtleShadow)", SoftShadow},
      {"Playing_.*", Play},
  };
}

}  // namespace biscuit::assets
