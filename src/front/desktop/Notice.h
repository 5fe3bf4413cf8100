#pragma once
// A message for the player drawn over the game for a few seconds (e.g. that
// the saved game could not be read and was set aside).
#include <string>

namespace roadside {
class Scene;
}

namespace roadside::desktop {

// Adds a screen-space panel with the text, removed after `seconds`.
void showNotice(Scene& scene, const std::string& text, float seconds = 8);

} // namespace roadside::desktop
