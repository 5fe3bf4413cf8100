#pragma once
// The cloud save of the settings panel. While the provider is online the
// game keeps its copy itself: it uploads when the game ends or the page is
// hidden, and every kAutoSeconds of play when something changed since the
// last sync; an upload the provider could not take is tried again later.
// After each sign-in it compares the provider's copy with its own: the same
// version, nothing to do; a newer copy while this device has not changed
// since, it loads that copy and says so; both changed, a dialog (the
// scene's template `conflictTemplate`: "Device" and "Cloud" labels,
// "KeepDevice", "KeepCloud" and "Back" buttons with hit areas) shows both
// games' money and level and asks which to keep. Keeping the cloud's writes
// it into the saved game and reloads the scene; back changes nothing. The
// button uploads on demand; without an online provider it says it is
// offline.
#include "platform/Component.h"
#include "platform/ObjectRef.h"
#include "platform/games/CloudSaveClient.h"
#include "platform/ui/TextLabel.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace roadside {

class PreferenceStore;

// The saved game's keys as the cloud keeps them ({key: number or text}),
// and written back; a value of the wrong kind or range is skipped.
nlohmann::json savedGameKeys(const PreferenceStore& store);
void restoreSavedGame(PreferenceStore& store, const nlohmann::json& keys);
// "$1.2k  LEVEL 2" for a game's keys: the money as the counter shows it.
std::string savedGameSummary(const nlohmann::json& keys);

class CloudSaveButton final : public Component {
  public:
    ObjectRef<TextLabel> statusTxt;
    std::string conflictTemplate = "CloudSaveConflict";

    static constexpr const char* kSaved = "Saved to\nthe cloud";
    static constexpr const char* kRestored = "Restored from\nthe cloud";
    static constexpr const char* kOffline = "Cloud save\noffline";
    static constexpr const char* kFailed = "Cloud save\nfailed";
    static constexpr const char* kWorking = "Saving to\nthe cloud...";
    static constexpr const char* kUnchanged = "Nothing\nchanged";
    static constexpr const char* kLoaded = "Loaded the game\nsaved in the cloud";
    // Play between two automatic uploads, and before an upload that found
    // the provider away is tried again.
    static constexpr double kAutoSeconds = 300;
    static constexpr double kRetrySeconds = 30;

    void onStart() override;
    void update() override;
    void onClick() override;
    // Compared with the provider's copy since the last sign-in.
    bool comparedWithCloud() const { return signInsSeen_ > 0 && !comparing_ && !compareAgain_; }
    // The two choices of the dialog.
    void keepDevice();
    void keepCloud();
    // Closes the dialog; both games stay as they are.
    void back();

  private:
    void answered(const CloudSaveResult& result);
    // Compares the provider's copy with this device's after a sign-in.
    void compareWithCloud();
    void compared(const CloudSaveResult& result);
    // The saved game differs from what was last synced (for a device that
    // never synced: from a new game).
    bool changedSinceSync() const;
    void uploadQuietly();
    void leaving();
    void reloadSaying(const char* text);
    void showStatus(const char* text);
    void openDialog();
    void closeDialog();
    std::function<void(const CloudSaveResult&)> handler();

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::uint64_t dialog_ = 0;
    int signInsSeen_ = 0;
    bool comparing_ = false;
    bool compareAgain_ = false;
    bool uploading_ = false;
    bool uploadAgain_ = false;
    double nextUpload_ = kAutoSeconds;
    nlohmann::json cloudKeys_;
    std::int64_t cloudVersion_ = 0;
};

} // namespace roadside
