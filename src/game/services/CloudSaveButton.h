#pragma once
// The cloud-save button of the settings panel: uploads the saved game to the
// game-services provider. When another device uploaded since, a dialog
// (the scene's template `conflictTemplate`: "Device" and "Cloud" labels,
// "KeepDevice", "KeepCloud" and "Back" buttons with hit areas) shows both
// games' money and level and asks which to keep; keeping the cloud's writes
// it into the saved game and reloads the scene; back changes nothing. Without an online provider the
// button says it is offline.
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

    static constexpr const char* kSaved = "Saved to the cloud";
    static constexpr const char* kRestored = "Restored from the cloud";
    static constexpr const char* kOffline = "Cloud save offline";
    static constexpr const char* kFailed = "Cloud save failed";
    static constexpr const char* kWorking = "Saving to the cloud...";
    static constexpr const char* kUnchanged = "Nothing changed";

    void onClick() override;
    // The two choices of the dialog.
    void keepDevice();
    void keepCloud();
    // Closes the dialog; both games stay as they are.
    void back();

  private:
    void answered(const CloudSaveResult& result);
    void showStatus(const char* text);
    void openDialog();
    void closeDialog();
    std::function<void(const CloudSaveResult&)> handler();

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::uint64_t dialog_ = 0;
    nlohmann::json cloudKeys_;
    std::int64_t cloudVersion_ = 0;
};

} // namespace roadside
