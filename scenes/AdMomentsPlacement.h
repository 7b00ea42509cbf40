#pragma once
// The ad moments of the screens: which panel of each scene carries which of
// the small ad components (ads/), and their settings. Each function runs at
// the end of its scene's builder and finds the panels by name, so a panel a
// scene does not have is skipped.
//
// Start-up:  the purchase confirmations show the coins left (Onsuccess).
// Menu:      the main panel asks for the banner while it is up and hides it
//            when it goes (UIManager), also when it is already up as the
//            menu arrives (Oneee); the short cover on the way into the level
//            grid brings the grid up under it (Ondisabb) and asks for an
//            interstitial and the banner (Newearlyloading); the cover while
//            a level loads refreshes the banner, brings up its ad icon
//            (Earlyload), a picture that goes after 2.5 s (Loadingads) and a
//            tip a second in (onsssss); the store (Myfourpanelads) and the
//            quit question (Nextad) ask for an interstitial as they open;
//            the all-levels and all-buses offers and their entries stay
//            away once owned (Forpopupoffpermanent).
// Level:     the pause screens show the banner (INGAME_BANNER); the complete
//            and failed screens show it while they are up
//            (BannerInterstitialCall) and clear the road notices left over
//            (Popupsown); the bet win shows the wallet (Onsuccess).

namespace busrun {

class Scene;

namespace scenes {

void placeStartupAdMoments(Scene& scene);
void placeMenuAdMoments(Scene& scene);
void placeLevelAdMoments(Scene& scene);

}  // namespace scenes
}  // namespace busrun
