#pragma once
// The pages the game links to, built from assets/store_links.json: the
// maker's page in the app store, the game's own listing there (in the
// settings' language) and the maker's privacy page, which is always a
// secure page.

#include <string>

namespace busrun::scenes {

struct StoreLinks {
    std::string developerPage;
    std::string listingPage;
    std::string privacyPage;
};

// assets::ContentError when the file is not right.
StoreLinks storeLinks();

}  // namespace busrun::scenes
