#include "activities/play/play_play.h"

#include <optional>
#include <string>

#include "activities/play/play_tables.h"
#include "app/routes.h"
#include "engine/ui/scroll_view.h"

using namespace eng;

namespace {

std::string numbered(const char* stem, int n) { return stem + std::to_string(n) + ".png"; }

// The first node showing the picture that a finger can reach: shown, and not scrolled out of
// the window of a scroll view it sits in.
std::optional<Vec2> reachable(const PlayContext& p, const std::string& picture) {
  for (Node* n : p.shown(picture)) {
    Size s = n->contentSize();
    if (visibleThroughScrollViews(n, n->toWorld({s.width / 2, s.height / 2})))
      return PlayContext::centreOf(n);
  }
  return std::nullopt;
}

// Waits until the picture is shown where a finger can reach it and has stayed in one place for a
// few frames; returns its centre in layer coordinates.
std::optional<Vec2> waitSettled(PlayContext& p, const std::string& picture, double timeout) {
  std::optional<Vec2> last;
  int still = 0;
  bool ok = p.waitFor(
      [&] {
        auto now = reachable(p, picture);
        still = now && last && now->distance(*last) < 0.01f ? still + 1 : 0;
        last = now;
        return still >= 6;
      },
      timeout);
  return ok ? last : std::nullopt;
}

bool tapSettled(PlayContext& p, const std::string& picture, double timeout) {
  auto at = waitSettled(p, picture, timeout);
  if (!at) return false;
  p.tap(*at);
  return true;
}

// Chooses paint tool i and waits out the quiet moment that follows.
bool chooseTool(PlayContext& p, int i) {
  p.note("play: paint tool " + std::to_string(i));
  if (!tapSettled(p, numbered("Paint_MainIcon", i), 3)) return false;
  p.wait(0.1);
  return p.waitForDelivery(2);
}

// Taps the k-th row of the open list that a finger can reach, once the list has come to rest.
bool chooseFromList(PlayContext& p, const std::string& picture, int k) {
  if (!waitSettled(p, picture, 4)) return false;
  int seen = 0;
  for (Node* n : p.shown(picture)) {
    Size s = n->contentSize();
    if (!visibleThroughScrollViews(n, n->toWorld({s.width / 2, s.height / 2}))) continue;
    if (++seen < k) continue;
    p.tap(PlayContext::centreOf(n));
    p.wait(0.2);
    return true;
  }
  return false;
}

// Paints a few strokes across the picture's middle.
void paintStrokes(PlayContext& p, float fromY, float toY, int strokes) {
  for (int s = 0; s < strokes; ++s) {
    float y = fromY + (toY - fromY) * float(s) / float(std::max(1, strokes - 1));
    Vec2 a{430, y}, b{710, y + 20};
    p.dragTo(a, b, 0.4);
    p.up(b);
    p.wait(0.1);
  }
}

}  // namespace

bool playPlaying(PlayContext& p) {
  p.note("play: waiting for the scene");
  if (!p.waitForScene("PlayingView")) return false;

  p.note("play: open the drawing board");
  if (!tapSettled(p, "Playing_PaintBoard.png", 3)) return false;
  p.note("play: choose a picture");
  if (!tapSettled(p, "Playing_PaintSelect1.png", 4)) return false;

  if (!chooseTool(p, play::kBrush1)) return false;
  p.note("play: brush 1 colour and size");
  if (!chooseFromList(p, "Paint_Brush1.png", 3)) return false;
  if (!tapSettled(p, "Paint_DarkColor3.png", 3)) return false;
  p.note("play: paint with brush 1");
  paintStrokes(p, 150, 260, 4);

  if (!chooseTool(p, play::kBrush2)) return false;
  p.note("play: brush 2 colour");
  if (!chooseFromList(p, "Paint_Brush2.png", 2)) return false;
  p.note("play: paint with brush 2");
  paintStrokes(p, 300, 400, 3);

  if (!chooseTool(p, play::kEraser)) return false;
  p.note("play: erase a little");
  paintStrokes(p, 330, 330, 1);

  if (!chooseTool(p, play::kStickers)) return false;
  p.note("play: put a sticker on the picture");
  if (!chooseFromList(p, "Paint_StickerThumb1.png", 1)) return false;
  auto sticker = waitSettled(p, "Paint_StickerUse1.png", 2);
  if (!sticker) return false;
  Vec2 onPicture{640, 330};
  p.dragTo(*sticker, onPicture, 0.6);
  p.up(onPicture);
  p.wait(0.3);

  p.note("play: save the painting");
  if (!tapSettled(p, "camera.png", 2)) return false;
  p.wait(1.2);  // the painting shows on the board 0.9 s after the tap

  p.note("play: open the craft corner");
  if (!tapSettled(p, "Playing_Page.png", 3)) return false;
  if (!p.waitForScene("CraftMackingView", 5)) return false;
  if (!routes().playCraftCorner || !routes().playCraftCorner(p)) return false;
  p.note("play: back from the craft corner");
  if (!p.waitForScene("PlayingView", 5)) return false;
  p.wait(1.0);  // the craft picture shows on the page 1 s after coming back
  return true;
}
