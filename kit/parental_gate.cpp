/*
 * Builds a number puzzle under a holder sprite and runs the caller's action after a right answer.
 * LCREATE_CHECK attaches the gate and calls build, which draws the digits and wires the buttons to
 * onKey, onDelete and onClose. Entered digits are kept in the tags of the boxes, with count_
 * telling how many are filled. finished_ stops input once the outcome is settled; after a delay
 * LCHECK_REMOVE or Check_Call empties the holder, and removed_ keeps that from happening twice.
 */
#include "kit/parental_gate.h"

#include <string>
#include <utility>

#include "app/globals.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/platform/audio.h"
#include "engine/platform/random.h"
#include "engine/render/label.h"
#include "engine/ui/button.h"

using namespace eng;

namespace {

constexpr const char* kFont = "Arial Rounded Bold.ttf";
constexpr float kSlide = 0.5f;

void tapSound() { Director::get().audio().playEffect("Tap Button New.mp3", false, 1, 0, 1); }

Label* makeLabel(const std::string& text, float size, Color3B colour) {
  auto* l = Label::create(text, kFont, size);
  l->setColor(colour);
  return l;
}

Vec2 centreOf(const Node* n) { return {n->contentSize().width / 2, n->contentSize().height / 2}; }

}  // namespace

void addTouchBlocker(Node* node) {
  auto* l = TouchListener::create();
  l->swallow = true;
  // Visibility is asked at each touch, so the listener can stay registered while the node is
  // hidden and shown again.
  l->onBegan = [node](Touch*) { return node->isShownOnScreen(); };
  Director::get().events().add(l, node);
}

const char* ParentalGate::word(int digit) {
  static constexpr const char* kWords[10] = {"Zero", "One", "Two",   "Three", "Four",
                                             "Five", "Six", "Seven", "Eight", "Nine"};
  // A digit outside 0 to 9 gives empty text instead of reading past the table.
  return (digit >= 0 && digit < 10) ? kWords[digit] : "";
}

Sprite* ParentalGate::createHolder() {
  auto* h = Sprite::createEmpty({1024, 768});
  h->setPosition(512, 384);
  h->setTag(0);
  return h;
}

ParentalGate::ParentalGate(Sprite* holder, Action onRight)
    : holder_(holder), onRight_(std::move(onRight)) {
  setName("ParentalGate");
  for (int i = 0; i < 10; ++i) numbers_[size_t(i)] = i;
}

ParentalGate* ParentalGate::LCREATE_CHECK(Sprite* holder, Action onRight) {
  // Without a holder there is nothing to own the gate, so callers can get null back.
  if (!holder) return nullptr;
  auto* gate = make<ParentalGate>(holder, std::move(onRight));
  // The gate, its shade and its frame all become children of the holder, so emptying the holder
  // takes down the whole puzzle.
  holder->addChild(gate, 0);
  gate->build();
  return gate;
}

void ParentalGate::build() {
  // A uniform shuffle: the first four digits are the answer, so they are always distinct.
  Random& rnd = Director::get().random();
  // Each place, from the last down, is swapped with a random one at or below it. If the first draw
  // is 2, the digits 9 and 2 change places.
  for (int i = 9; i > 0; --i) std::swap(numbers_[size_t(i)], numbers_[size_t(rnd.between(0, i))]);

  shade_ = Sprite::create("Black_BG.png");
  shade_->setPosition(568, 320);
  shade_->setOpacity(0);
  holder_->addChild(shade_, 0);
  addTouchBlocker(shade_);
  shade_->runAction(act::fadeIn(0.5f));

  // Kept in a member because flyOut sends the frame back to the same point.
  frameStart_ = {SCREEN_SIZE.width + 200.0f, -200.0f};
  frame_ = Sprite::create("PWD_Frame.png");
  frame_->setPosition(frameStart_);
  frame_->setRotation(90);
  frame_->setTag(0);
  holder_->addChild(frame_, 1);

  // Digits 3, 0, 7, 1 are shown as "Three,Zero,Seven,One".
  std::string q = std::string(word(numbers_[0])) + "," + word(numbers_[1]) + "," +
                  word(numbers_[2]) + "," + word(numbers_[3]);
  question_ = makeLabel(q, 25, Color3B::black());
  question_->setPosition(244, 310);
  frame_->addChild(question_);

  auto* info = makeLabel("To Access, \n Please Enter The Numbers.", 28, {73, 85, 123});
  info->setPosition(245, 369);
  frame_->addChild(info);

  close_ = Button::create("PWD_Close.png");
  close_->setAnchorPoint({1, 1});
  close_->setPosition(485, 456);
  close_->setClickHandler([this](Button*) { onClose(); });
  frame_->addChild(close_);

  for (int i = 0; i < 4; ++i) {
    auto* b = Sprite::create("PWD_Box.png");
    b->setPosition(90.0f + 75.0f * float(i), 243);
    // kEmptyBox lies outside 0 to 9, so an empty box cannot pass for an entered digit.
    b->setTag(kEmptyBox);
    frame_->addChild(b);
    boxes_[size_t(i)] = b;
  }

  delete_ = Button::create("PWD_Back.png");
  delete_->setPosition(392, 243);
  delete_->setScale(1.2f);
  delete_->setClickHandler([this](Button*) { onDelete(); });
  frame_->addChild(delete_);

  for (int d = 0; d < 10; ++d) {
    auto* k = Button::create("PWD_Btn.png");
    // The remainder picks the column and the comparison the row: key 7 stands in column 2 of the
    // second row, at (240, 71).
    k->setPosition(80.0f + 80.0f * float(d % 5), d < 5 ? 161.0f : 71.0f);
    k->setTag(d);
    auto* l = makeLabel(std::to_string(d), 41, Color3B::white());
    l->setPosition(centreOf(k));
    k->addChild(l);
    // The digit is captured by value, so each key keeps its own after the loop has moved on.
    k->setClickHandler([this, d](Button*) { onKey(d); });
    frame_->addChild(k);
    keys_[size_t(d)] = k;
  }

  frame_->runAction(
      act::spawn({act::easeBackOut(act::moveTo(kSlide, framePlace())), act::rotateTo(kSlide, 0)}));
}

void ParentalGate::onKey(int digit) {
  // Once the answer is complete (or the gate is closing) nothing more is entered, so the
  // protected action can happen at most once per opening.
  if (finished_ || removed_ || count_ >= 4) return;
  tapSound();
  // Before it is raised below, count_ is the index of the first empty box.
  Sprite* b = boxes_[size_t(count_)];
  auto* l = makeLabel(std::to_string(digit), 50, Color3B::white());
  l->setPosition(centreOf(b));
  l->setScale(0);
  l->runAction(act::easeSineOut(act::scaleTo(0.2f, 1)));
  b->addChild(l);
  b->setTag(digit);
  frame_->setTag(++count_);
  if (count_ < 4) return;

  // Set before the answer is checked, so no key, delete or close can change it during the delays
  // that follow.
  finished_ = true;
  bool right = true;
  // Order counts: for 3, 0, 7, 1 the entry 0, 3, 7, 1 is wrong.
  for (size_t i = 0; i < 4; ++i) right = right && boxes_[i]->tag() == numbers_[i];
  if (right) {
    Director::get().log("Right");
    // The wait lets the last digit finish its 0.2 s growth before the puzzle disappears.
    runAction(act::seq({act::delay(0.3f), act::call([this] { LCHECK_REMOVE(); })}));
    return;
  }
  Director::get().log("Wrong");
  // The shake lasts 0.5 s, the same as the frame's wait in flyOut. The slide takes another 0.5 s,
  // so Check_Call at 1.0 s clears a frame that has already left.
  for (Sprite* box : boxes_)
    box->runAction(act::seq(
        {act::moveBy(0.2f, {5, 0}), act::moveBy(0.2f, {-5, 0}), act::moveBy(0.1f, {5, 0})}));
  flyOut(0.5f);
  runAction(act::seq({act::delay(1.0f), act::call([this] { Check_Call(); })}));
}

void ParentalGate::onDelete() {
  if (finished_ || removed_ || count_ <= 0) return;
  tapSound();
  // Lowering the count first makes it the index of the last filled box: with three digits entered,
  // box 2 is emptied.
  frame_->setTag(--count_);
  Sprite* b = boxes_[size_t(count_)];
  b->setTag(kEmptyBox);
  b->removeAllChildren();
}

void ParentalGate::onClose() {
  if (finished_ || removed_) return;
  // Sharing this flag with onKey means that keys pressed while the frame leaves do nothing and a
  // second close is ignored.
  finished_ = true;
  tapSound();
  flyOut(0.5f);
  tapSound();
  close_->setTouchEnabled(false);
  runAction(act::seq({act::delay(1.0f), act::call([this] { Check_Call(); })}));
}

void ParentalGate::flyOut(float delay) {
  frame_->runAction(
      act::seq({act::delay(delay), act::spawn({act::easeBackIn(act::moveTo(kSlide, frameStart_)),
                                               act::rotateTo(kSlide, 90)})}));
}

void ParentalGate::removeAll() {
  removed_ = true;
  holder_->removeAllChildren();
  Director::get().events().setEnabled(true);
}

void ParentalGate::LCHECK_REMOVE() {
  if (removed_) return;
  // Removing the holder's children releases this gate: keep it, and the action, until done.
  Ptr<ParentalGate> keep(this);
  Action action = onRight_;
  // The tag is read now, not when the gate opened, so the holder's latest tag is the one passed
  // on.
  int tag = holder_->tag();
  // Set ahead of the removal and the action, so a nested call to either closing method returns at
  // once.
  removed_ = true;
  holder_->removeAllChildren();
  // The holder is already empty here, so anything the action adds to it is not swept away.
  if (action) action(tag);
  // Coming last, this leaves delivery on even if the action switched it off.
  Director::get().events().setEnabled(true);
}

void ParentalGate::Check_Call() {
  if (removed_) return;
  Ptr<ParentalGate> keep(this);
  removeAll();
}
