// The built-in engine sample scene shown with --sample.
#pragma once

namespace eng {
class Scene;
}

namespace host {

// A scene that exercises the engine's drawing: sprites (transformed, tinted, flipped, faded),
// labels, a bar progress timer, the waves grid, a clipping node, particles and a render
// texture. Its pictures are made in code, so it needs no asset pack (the pack's font is used
// when present). A touch drags the paw; the back key ends the program.
eng::Scene* createSampleScene();

}  // namespace host
