#pragma once
// Messages for the player drawn over the game: a panel for a few seconds
// (the saved game was set aside, is damaged, cannot be saved), and a line
// at the top of the screen for as long as saving fails.
#include <cstdint>
#include <string>

namespace roadside {
class PreferenceStore;
class Scene;
} // namespace roadside

namespace roadside::desktop {

// Adds a screen-space panel with the text, removed after `seconds`.
void showNotice(Scene& scene, const std::string& text, float seconds = 8);

// Called every frame: shows each new message of the stores in a panel and
// keeps a line on screen while the saved game's last commit failed or the
// game is not being saved ("Saving failed: ...", "Not saved: ..."), gone at
// the first commit that works. The line comes back
// after a scene reload.
class StoreNotices {
  public:
    void frame(Scene& scene, PreferenceStore& save, PreferenceStore* services);

  private:
    std::uint64_t lineId_ = 0;
    std::string lineText_;
};

} // namespace roadside::desktop
