/*
 * Turns each static call into one host call with a fixed method name and no arguments.
 */
#include "game/platform/demoClass.h"

#include "game/platform/HostBridge.h"

namespace game {
namespace {

// The active bridge is fetched on each call and not kept, so a bridge installed later is used from
// then on.
void callHost(HostClass hostClass, const char* method) {
    activeHostBridge().callStaticMethod({hostClass, method, "()V", {}});
}

} // namespace

void demoClass::QORAPromotion_ShowMoreButton() {
    callHost(HostClass::Activity, "showMore");
}

void demoClass::QORAPromotion_HideMoreButton() {
    callHost(HostClass::Activity, "hideMore");
}

void demoClass::QORAPromotion_ShowHomeScreenPopup(bool titleShown) {
    // The flag travels in the method name, since callHost passes an empty argument list.
    callHost(HostClass::Activity, titleShown ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::ShowFullScreenAd() {
    callHost(HostClass::Advertising, "showInterstitialAd");
}

void demoClass::Show_Banner() {
    callHost(HostClass::Activity, "adshow");
}

void demoClass::getInstance() {
    callHost(HostClass::Activity, "getInstance");
}

} // namespace game
