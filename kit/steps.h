// An activity's steps as a table: in order, each with its touch handling and its ending, so the
// order lives in one place and a touch goes to the step that is current.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "engine/core/math.h"

namespace kit {

// What every activity's steps answer, whatever the activity: the base routes touches through
// it, and tests and play scripts read where an activity is.
class StepRouter {
 public:
  virtual ~StepRouter() = default;
  virtual void began(eng::Vec2 p) = 0;
  virtual void moved(eng::Vec2 p) = 0;
  virtual void ended(eng::Vec2 p) = 0;
  // Number of steps, and the current one's index (count() once every step is over).
  virtual size_t count() const = 0;
  virtual size_t index() const = 0;
  // The current step's name ("" once every step is over).
  virtual std::string_view name() const = 0;
  // The index of the step called name, or count() when there is none.
  virtual size_t indexOf(std::string_view name) const = 0;

  bool done() const { return index() >= count(); }
  bool at(std::string_view stepName) const { return !done() && name() == stepName; }
  // Whether the step called stepName is over.
  bool passed(std::string_view stepName) const { return index() > indexOf(stepName); }
};

// One row of the table. Touch points are in the activity layer's space; a null handler means
// the step ignores that part of a touch.
template <class View>
struct Step {
  const char* name;
  void (View::*began)(eng::Vec2) = nullptr;
  void (View::*moved)(eng::Vec2) = nullptr;
  void (View::*ended)(eng::Vec2) = nullptr;
  // Runs once when the step is finished, after the next step has become current.
  void (View::*ending)() = nullptr;
};

// The running steps of one activity. The table must outlive it (a static table in the
// activity's source).
template <class View>
class Steps final : public StepRouter {
 public:
  Steps(View& view, std::span<const Step<View>> table) : view_(view), table_(table) {}

  void began(eng::Vec2 p) override { call(&Step<View>::began, p); }
  void moved(eng::Vec2 p) override { call(&Step<View>::moved, p); }
  void ended(eng::Vec2 p) override { call(&Step<View>::ended, p); }

  size_t count() const override { return table_.size(); }
  size_t index() const override { return index_; }
  std::string_view name() const override { return done() ? "" : table_[index_].name; }
  size_t indexOf(std::string_view stepName) const override {
    for (size_t i = 0; i < table_.size(); ++i)
      if (stepName == table_[i].name) return i;
    return table_.size();
  }

  // Counts the current step's progress (targets finished, germs popped, ...); starts at 0 in
  // every step.
  int counter = 0;

  // The current step is over: the next one becomes current (with its counter at 0), then the
  // finished step's ending runs. Does nothing once every step is over.
  void finish() {
    if (done()) return;
    const Step<View>& step = table_[index_];
    ++index_;
    counter = 0;
    if (step.ending) (view_.*step.ending)();
  }
  // Finishes the current step only if it is the one called stepName; returns whether it did.
  bool finish(std::string_view stepName) {
    if (!at(stepName)) return false;
    finish();
    return true;
  }

 private:
  void call(void (View::*Step<View>::*which)(eng::Vec2), eng::Vec2 p) {
    if (done()) return;
    if (auto handler = table_[index_].*which) (view_.*handler)(p);
  }

  View& view_;
  std::span<const Step<View>> table_;
  size_t index_ = 0;
};

}  // namespace kit
