#pragma once
// The outside services a component may call. Each is a narrow interface with
// a local implementation; the front end fills these in, and a null pointer
// means the service is absent (the component skips that work).
namespace roadside {

class AdsClient;
class CloudSaveClient;
class GameServicesClient;
class LinkOpener;
class PlayerAccount;
class AudioSettings;

struct Services {
    AdsClient* ads = nullptr;
    GameServicesClient* games = nullptr;
    CloudSaveClient* cloud = nullptr; // only with an online provider
    PlayerAccount* account = nullptr; // only with an online provider
    LinkOpener* links = nullptr;
};

} // namespace roadside
