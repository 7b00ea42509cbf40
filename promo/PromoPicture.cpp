/*
 * Fetches a promotion picture, either from the network or from the folder shipped with the game,
 * through the same web service. A completed request calls one of the two handlers, if it was
 * given.
 */
#include "promo/PromoPicture.h"

#include <filesystem>

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/net/UrlText.h"
#include "platform/sdk/SdkServices.h"

namespace busrun::promo {

std::string fetchedAddress(const std::string& address, const std::string& shippedFolder) {
    if (address.empty() || shippedFolder.empty() || address.find("://") != std::string::npos) return address;
    const std::filesystem::path relative(address);
    if (relative.is_absolute()) return address;
    // Parts are compared whole: "../bus.png" is returned unchanged, while "icons/a..b.png" is
    // still joined to the folder.
    for (const auto& part : relative)
        if (part == "..") return address;
    return fileAddress(std::filesystem::path(shippedFolder) / relative);
}

void downloadPicture(Runtime& runtime, const std::string& address, const std::string& shippedFolder, PictureArrived arrived,
                     PictureFailed failed) {
    WebRequest request;
    request.url = fetchedAddress(address, shippedFolder);
    request.kind = WebKind::PictureFile;
    // The answer comes later, so the callback keeps a pointer to the log, which must outlive the
    // request.
    Log* log = &runtime.log();
    runtime.sdk().web.send(std::move(request), [log, arrived = std::move(arrived), failed = std::move(failed)](const WebResponse& r) {
        // An answer that succeeded but holds no picture counts as a failure too.
        if (!r.ok() || !r.picture) {
            log->line("Error downloading image: " + r.errorText);
            if (failed) failed();
            return;
        }
        if (arrived) arrived(r.picture);
    });
}

}  // namespace busrun::promo
