#pragma once
// The outside services a component may call. Each is a narrow interface with
// a local implementation; the front end fills these in, and a null pointer
// means the service is absent (the component skips that work).
namespace roadside {

class AdsClient;
class GameServicesClient;
class LinkOpener;
class AudioSettings;

struct Services {
    AdsClient* ads = nullptr;
    GameServicesClient* games = nullptr;
    LinkOpener* links = nullptr;
};

} // namespace roadside
