// The column of tool buttons at the right edge: buttons that slide in and out of a few slots
// in groups, one usable tool at a time with the arrow at it, a tool taken in the hand and put
// back, and a done badge that spins on a finished tool.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

class Hand_Indication;

namespace kit {

// Opacity marks that double as state: 255 usable, 254 looks the same but waits or is spent.
constexpr int kUsable = 255;
constexpr int kUnusable = 254;

// One tool of the column, as an activity's definition table gives it. Tools are numbered from
// 1 in the order of the table.
struct ToolDef {
  const char* icon;                // picture on the button
  const char* held = nullptr;      // picture of the tool in the hand; null builds none
  int slot = 1;                    // slot the button rests in (1 = top)
  int group = 1;                   // buttons arrive and leave by group
  const char* rubSound = nullptr;  // played while the tool rubs, at most once per rubThrottle
  float rubThrottle = 0;
  bool spentOnPress = false;          // the button is spent (254) as soon as it is pressed
  const char* pressedIcon = nullptr;  // picture on the button while the tool is in use
};

// How an activity's column looks and moves (one per activity).
struct TrayLook {
  const char* button;             // the button's picture
  const char* pressed = nullptr;  // its picture while the tool is in hand; null keeps it
  eng::Vec2 badgeAt;              // the done badge, in the button's space
  const char* badge = "BV_DoneSign.png";
  int badgeZ = 0;
  int buttonZ = 0;
  int heldZ = 10;          // z-order of the held pictures on the layer
  float awayDx = 900;      // buttons wait this far right of their slot
  float slideTime = 0.6f;  // arriving: an ease-back-out move over this time
  const char* entrySound = "Tool Entry & Exit 1.mp3";
  eng::Vec2 arrowOffset{-70, 0};  // the arrow, from the slot, rotated -90, scale 0.8
};

// Where a tool is in its life. Away: not arrived yet, or gone. Waiting: in its slot, not
// usable yet (254). Ready: usable (255). InHand: pressed and in use. Done: finished or spent
// (254). The button's opacity always follows: 255 for Ready and for InHand unless the tool is
// spent on its press, 254 otherwise (a tool may be made ready before it has arrived).
enum class ToolState { Away, Waiting, Ready, InHand, Done };

// What the first button of an arriving group does as it lands, after the entry sound.
enum class OnLanding { Nothing, Point, PointAndReady };

class ToolTray {
 public:
  // Builds every tool's button (away to the right of its slot, 254) with its icon at the
  // content centre and its badge at scale 0, and its held picture on layer (hidden), in table
  // order. slots[0] is slot 1; tools[0] is tool 1. Both tables must outlive the tray.
  void build(eng::Node* layer, Hand_Indication* hint, const TrayLook& look,
             std::span<const eng::Vec2> slots, std::span<const ToolDef> tools);

  int count() const { return int(tools_.size()); }
  bool valid(int t) const { return t >= 1 && t <= count(); }
  const ToolDef& def(int t) const { return tools_[size_t(t - 1)]; }
  ToolState state(int t) const { return state_[size_t(t - 1)]; }
  eng::Sprite* button(int t) const { return buttons_[size_t(t - 1)]; }
  eng::Sprite* icon(int t) const { return icons_[size_t(t - 1)]; }
  eng::Sprite* badge(int t) const { return badges_[size_t(t - 1)]; }
  // The held picture (null when the table gives none).
  eng::Sprite* held(int t) const { return held_[size_t(t - 1)]; }
  eng::Vec2 slotOf(int t) const;
  // The tool whose button is usable (255) and contains p (layer space), or 0.
  int toolAt(eng::Vec2 p) const;

  // --- Arriving and leaving ---------------------------------------------------------------
  // After delay the button glides into its slot (ease-back-out over slideTime), then the entry
  // sound plays and then runs.
  void arrive(int t, float delay, std::function<void()> then = {});
  // The group's buttons arrive in table order, the first after delay and each next gap later;
  // the first does what landing says as it lands.
  void arriveGroup(int group, float delay, float gap, OnLanding landing = OnLanding::Nothing);
  // After delay the button shrinks away (ease-back-out scale to 0 over seconds), then the
  // entry sound plays, the tool is away and then runs. It stays at its slot with an empty box.
  void leave(int t, float delay, float seconds, std::function<void()> then = {});
  // The group's buttons leave in table order, delay, delay + gap, ...; afterLast runs when the
  // last one has gone.
  void leaveGroup(int group, float delay, float gap, float seconds,
                  std::function<void()> afterLast = {});

  // --- Using ------------------------------------------------------------------------------
  // The tool becomes usable (255).
  void ready(int t);
  // The tool cannot be taken for now (254), without being done.
  void wait(int t);
  // The tool is taken: the tap sound, the pressed picture (and pressed icon), the arrow hidden; a
  // tool spent on its press goes 254 with its icon.
  void press(int t);
  // The held picture under the finger at p (layer space), the icon hidden.
  void follow(int t, eng::Vec2 p);
  // The tool goes back to its button: icon shown, held picture hidden, button and icon pictures
  // again;
  // a tool in hand is ready again unless it was spent on its press.
  void putBack(int t);
  // The tool is spent: button and icon 254, without the badge.
  void retire(int t);
  // The tool is finished: button picture again, icon shown, spent, and the badge spins (scale
  // in 0.3 s, a turn in 0.5 s, a bounce), then runs. The held picture is left as it is.
  void finish(int t, std::function<void()> then = {});
  // The arrow at tool t's slot (70 points left of it, rotated -90); nothing for an unknown t.
  void pointAt(int t);

  // The tool's rub sound, at most once per its throttle (timed on clock, a node that runs no
  // other actions). Returns whether it played.
  bool rubSound(int t, eng::Node* clock) const;

 private:
  void setState(int t, ToolState s);

  eng::Node* layer_ = nullptr;
  Hand_Indication* hint_ = nullptr;
  TrayLook look_{};
  std::span<const eng::Vec2> slots_;
  std::span<const ToolDef> tools_;
  std::vector<eng::Sprite*> buttons_, icons_, badges_, held_;
  std::vector<ToolState> state_;
};

// Plays file at most once per seconds: only while clock runs no action, and then runs a delay
// of seconds on it. Returns whether it played.
bool throttledEffect(eng::Node* clock, const char* file, float seconds);

}  // namespace kit
