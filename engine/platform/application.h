// The game as the host sees it: start-up and the background/foreground notifications.
#pragma once

#include <memory>

namespace eng {

// Implemented by the game; the host calls these on the main thread.
class Application {
 public:
  virtual ~Application() = default;
  // Before the view exists: the drawing surface the game wants.
  struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisampling = 0;
  };
  virtual ContextAttributes contextAttributes() const { return {}; }
  // Once, when the engine is ready to run the first scene; returns success.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
};

}  // namespace eng

// Defined by the game.
std::unique_ptr<eng::Application> createGameApplication();
