#pragma once
// One player on several devices, as the game sees it: the player's name, a
// short-lived link code that gives another device this player, taking such
// a code here, and the player's devices with a way to sign each out.
// Handlers run on the game thread at the start of a frame, never from
// inside a call into the account.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace roadside {

struct LinkCode {
    std::string code; // as shown: "ABCD-2345"
    double expiresAt; // game clock
};

struct DeviceInfo {
    std::int64_t id = 0;
    std::string name;
    std::int64_t created = 0;  // seconds since 1970
    std::int64_t lastSeen = 0; // seconds since 1970
    bool current = false;      // this device
};

enum class LinkResult { Linked, WrongCode, TooManyTries, Offline };

class PlayerAccount {
  public:
    virtual ~PlayerAccount() = default;
    virtual const std::string& playerName() const = 0;
    // False in the handler when the name was refused (it stays as it was);
    // a rename made offline is sent when the server answers again.
    virtual void rename(const std::string& name, std::function<void(bool)> done) = 0;
    // Nothing when no code could be had (offline, refused).
    virtual void requestLinkCode(std::function<void(std::optional<LinkCode>)> done) = 0;
    // Makes this device one of the code's player's devices.
    virtual void link(const std::string& code, std::function<void(LinkResult)> done) = 0;
    // Nothing when the list could not be had.
    virtual void listDevices(std::function<void(std::optional<std::vector<DeviceInfo>>)> done) = 0;
    virtual void signOutDevice(std::int64_t id, std::function<void(bool)> done) = 0;
};

} // namespace roadside
