// The parental gate: a number puzzle a young child cannot read, in front of grown-up buttons.
#pragma once

#include <array>
#include <functional>

#include "engine/core/node.h"
#include "engine/core/sprite.h"

namespace eng {
class Button;
class Label;
}  // namespace eng

// Four digits shown as English words must be entered on a keypad in order. The gate is built on
// demand under its owner's gate holder (an empty 1024 x 768 sprite at (512, 384), z-order 1000,
// whose tag names the protected action) and removes itself when answered or closed. The owner
// supplies the protected action; it is called at most once per opening, with the holder's tag,
// after a right answer.
class ParentalGate : public eng::Node {
 public:
  using Action = std::function<void(int tag)>;

  ParentalGate(eng::Sprite* holder, Action onRight);

  // Makes the gate holder an owner layer adds at z-order 1000.
  static eng::Sprite* createHolder();
  // Opens a new puzzle under holder (the caller has set the holder's tag and played the tap
  // sound) and returns it; the holder owns it.
  static ParentalGate* LCREATE_CHECK(eng::Sprite* holder, Action onRight);
  // Removes everything under the holder, performs the protected action for the holder's tag and
  // switches event delivery on.
  void LCHECK_REMOVE();
  // Removes everything under the holder and switches event delivery on, without an action.
  void Check_Call();

  // The keypad, the delete key and the close button, as the child uses them.
  void onKey(int digit);
  void onDelete();
  void onClose();

  static const char* word(int digit);

  // --- Puzzle state (for the owner and tests) ----------------------------------------------
  // The shuffled digits 0..9; the first four are the answer.
  const std::array<int, 10>& numbers() const { return numbers_; }
  // How many digits are entered (also kept in the frame's tag).
  int enteredCount() const { return count_; }
  // True once four digits are entered or close was pressed: input is ignored from then on.
  bool isFinished() const { return finished_; }
  eng::Sprite* holder() const { return holder_; }
  eng::Sprite* shade() const { return shade_; }
  eng::Sprite* frame() const { return frame_; }
  eng::Label* question() const { return question_; }
  // Each box's tag holds its digit, or kEmptyBox.
  eng::Sprite* box(int i) const { return boxes_[size_t(i)]; }
  eng::Button* key(int digit) const { return keys_[size_t(digit)]; }
  eng::Button* deleteButton() const { return delete_; }
  eng::Button* closeButton() const { return close_; }
  // The frame's resting place and where it flies in from.
  eng::Vec2 framePlace() const { return {600, 307}; }
  eng::Vec2 frameStart() const { return frameStart_; }

  static constexpr int kEmptyBox = 100;

 private:
  void build();
  void flyOut(float delay);
  // Removes the holder's children and switches delivery on; returns the tag at that moment.
  void removeAll();

  eng::Sprite* holder_;
  Action onRight_;
  std::array<int, 10> numbers_{};
  std::array<eng::Sprite*, 4> boxes_{};
  std::array<eng::Button*, 10> keys_{};
  eng::Sprite* shade_ = nullptr;
  eng::Sprite* frame_ = nullptr;
  eng::Label* question_ = nullptr;
  eng::Button* delete_ = nullptr;
  eng::Button* close_ = nullptr;
  eng::Vec2 frameStart_;
  int count_ = 0;
  bool finished_ = false;
  bool removed_ = false;
};

// A touch listener on node that claims and swallows every touch while node is shown on screen
// (a shade hidden at scale 0, or by a hidden ancestor, takes nothing).
void addTouchBlocker(eng::Node* node);
