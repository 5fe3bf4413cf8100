#pragma once
// The player's own button on the settings panel: it opens the account
// screen (the scene's template `screenTemplate`: "Name", "Message" and
// "Field" labels, and "EditName", "LinkDevice", "EnterCode", "Devices" and
// "Close" buttons with hit areas, a "List" for rows of `rowTemplate`:
// "Device" and "Seen" labels, a "SignOut" button and a "This" label).
//   NAME: the player types a name (the web page's own input, so a phone
//     shows its keyboard; typed keys on the desktop) and it becomes the
//     player's on every device.
//   LINK A DEVICE: a code and how long it lasts, to type on another device.
//   ENTER A CODE: this device becomes the code's player's; its game then
//     meets the cloud's as at any sign-in.
//   DEVICES: the player's devices, each but this one with SIGN OUT.
// Without an online provider the screen says so.
#include "platform/Component.h"
#include "platform/games/PlayerAccount.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace roadside {

class AccountButton final : public Component {
  public:
    std::string screenTemplate = "AccountScreen";
    std::string rowTemplate = "AccountDeviceRow";
    float rowSpacing = 70;
    // Rows the screen has room for; with more devices it shows the first
    // ones and says how many there are (signing one out brings the next).
    int rowsShown = 3;

    static constexpr const char* kOffline = "ONLINE SERVICES ARE OFF";
    static constexpr const char* kTypeName = "TYPE A NAME, THEN ENTER";
    static constexpr const char* kSavingName = "SAVING THE NAME...";
    static constexpr const char* kNameSaved = "NAME SAVED";
    static constexpr const char* kNameRefused = "THAT NAME CANNOT BE USED";
    static constexpr const char* kGettingCode = "GETTING A CODE...";
    static constexpr const char* kCodeExpired = "THE CODE EXPIRED";
    static constexpr const char* kNoAnswer = "NO ANSWER FROM THE SERVER";
    static constexpr const char* kTypeCode = "TYPE THE CODE OF THE OTHER DEVICE";
    static constexpr const char* kLinking = "LINKING...";
    static constexpr const char* kLinked = "LINKED: THIS DEVICE PLAYS THAT PLAYER";
    static constexpr const char* kWrongCode = "THAT CODE IS WRONG, USED OR EXPIRED";
    static constexpr const char* kTooManyCodes = "TOO MANY WRONG CODES: WAIT A MINUTE";
    static constexpr const char* kLoadingDevices = "LOADING THE DEVICES...";

    void onClick() override;
    void update() override;

    // The screen's buttons.
    void editName();
    void showLinkCode();
    void enterCode();
    void showDevices();
    void closeScreen();
    bool screenOpen() const { return screen_ != 0; }

  private:
    enum class Mode { Menu, Naming, LinkCode, EnteringCode, Devices };

    PlayerAccount* account() const;
    GameObject* screen() const;
    void setLabel(const char* name, const std::string& text);
    void showRows(const std::vector<DeviceInfo>& devices);
    void clearRows();
    void renamed(bool ok);
    void linked(LinkResult result);
    template <class F> auto guarded(F f);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::uint64_t screen_ = 0;
    Mode mode_ = Mode::Menu;
    std::optional<LinkCode> code_;
};

} // namespace roadside
