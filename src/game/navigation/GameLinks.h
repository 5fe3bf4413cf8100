#pragma once
// The two outside links, settings of the build (ROADSIDE_LINK_SOCIAL and
// ROADSIDE_LINK_STORE). A build without them has empty links, which the
// link buttons refuse.
#include "roadside/BuildSettings.h"

namespace roadside {

#ifdef ROADSIDE_LINK_SOCIAL
inline constexpr const char* kSocialPageLink = ROADSIDE_LINK_SOCIAL;
#else
inline constexpr const char* kSocialPageLink = "";
#endif

#ifdef ROADSIDE_LINK_STORE
inline constexpr const char* kStorePageLink = ROADSIDE_LINK_STORE;
#else
inline constexpr const char* kStorePageLink = "";
#endif

} // namespace roadside
