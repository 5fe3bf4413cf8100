#pragma once
// Names of scene objects that components of several subsystems find at run
// time; the scene data names the same objects. The overlays' names are in
// BonusOverlays.h.
namespace roadside::names {

inline constexpr const char* kPriceBoard = "PriceUI";        // the station state, priceUp
inline constexpr const char* kDispenserRow = "Dystrybutory"; // the dispenser count, dystrybutors
inline constexpr const char* kMainCamera = "Main Camera";    // the five-screen camera, swipTouch
inline constexpr const char* kServices = "Services";         // game services, GPGSSetup

} // namespace roadside::names
