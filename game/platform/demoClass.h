#pragma once
// demoClass: the game's calls to the host's activity and advertising classes (the more-apps
// promotion, the title-screen popup, the full-screen advert and the banner). Each call goes through
// the active host bridge, fire-and-forget; a method the host lacks is skipped silently.

namespace game {

class demoClass {
  public:
    static void QORAPromotion_ShowMoreButton();                     // "showMore"
    static void QORAPromotion_HideMoreButton();                     // "hideMore"
    static void QORAPromotion_ShowHomeScreenPopup(bool titleShown); // "mainScreenTrue" / "mainScreenFalse"
    static void ShowFullScreenAd();                                 // advertising "showInterstitialAd"
    static void Show_Banner();                                      // "adshow"
    static void getInstance();                                      // "getInstance"
};

} // namespace game
