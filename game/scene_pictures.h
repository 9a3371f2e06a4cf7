// The pictures each scene uses, by scene class name: decoded ahead of the scene by the loader
// (see Director::enterScene), and checked against what a whole self-play looks up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// File names; a name ending in '*' stands for every picture of the pack starting with the rest.
// Unknown scenes have none.
std::vector<std::string> picturesOf(std::string_view sceneName);

}  // namespace game
