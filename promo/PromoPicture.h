#pragma once
// The download of a campaign's picture, shared by the popup and the icon:
// the picture is fetched from its address; a connection or protocol error
// is logged as "Error downloading image: " and the reason. An address
// without a scheme names a picture shipped with the game, in the given
// folder (never above it).

#include <functional>
#include <memory>
#include <string>

#include "platform/net/Picture.h"

namespace busrun {

class Runtime;

namespace promo {

using PictureArrived = std::function<void(std::shared_ptr<const Picture>)>;
using PictureFailed = std::function<void()>;

void downloadPicture(Runtime& runtime, const std::string& address, const std::string& shippedFolder, PictureArrived arrived,
                     PictureFailed failed);

// The address fetched for a campaign's picture address.
std::string fetchedAddress(const std::string& address, const std::string& shippedFolder);

}  // namespace promo
}  // namespace busrun
