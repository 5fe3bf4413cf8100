/*
 * Builds both clients, then stores their addresses in the engine's services, which point into this
 * object from then on.
 */
#include "backends/online/OnlineServices.h"

#include "platform/Engine.h"

namespace roadside::online {

OnlineServices::OnlineServices(Engine& engine, PreferenceStore& servicesStore, GameServicesCatalog catalog,
                               const std::string& playerName, std::unique_ptr<HttpTransport> transport)
    : ads(engine), games(engine, servicesStore, std::move(catalog), playerName, std::move(transport)) {
    engine.services().ads = &ads;
    engine.services().games = &games;
    // One client fills three slots, so saves and account calls share its sign-in and request
    // queue.
    engine.services().cloud = &games;
    engine.services().account = &games;
}

} // namespace roadside::online
