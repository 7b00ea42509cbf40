// The installation's id: made once in a data folder and the same at every
// later start there; another data folder is another installation.

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/SavedSettings.h"
#include "platform/sdk/InstallationId.h"
#include "tests/unit/TempFolder.h"

namespace busrun {
namespace {

constexpr const char* kKey = "InstallationId";

std::string idAtStart(const std::filesystem::path& folder) {
    Log log;
    SavedSettings saved(log);
    EXPECT_TRUE(saved.open(folder));
    return installationId(saved, kKey);
}

TEST(InstallationIdTest, MadeAtTheFirstStartAndKeptForTheNextOnes) {
    testkit::TempFolder one{"install-one"}, other{"install-other"};
    const std::string first = idAtStart(one.path());
    EXPECT_TRUE(isInstallationId(first)) << first;
    EXPECT_EQ(idAtStart(one.path()), first);
    EXPECT_NE(idAtStart(other.path()), first);
}

TEST(InstallationIdTest, ASavedTextThatIsNoIdIsReplaced) {
    testkit::TempFolder folder{"install-bad"};
    {
        Log log;
        SavedSettings saved(log);
        ASSERT_TRUE(saved.open(folder.path()));
        saved.setString(kKey, "not-an-id");
        saved.save();
    }
    const std::string id = idAtStart(folder.path());
    EXPECT_TRUE(isInstallationId(id)) << id;
    EXPECT_EQ(idAtStart(folder.path()), id);
}

}  // namespace
}  // namespace busrun
