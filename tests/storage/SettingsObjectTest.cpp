/*
 * Checks how a type derived from SettingsObject finds its JSON resource, lays it over its defaults
 * and falls back when the file is missing or broken. The fixture points SNOWBALL_RESOURCES at a
 * temporary folder first. Each test uses its own settings type, because the instance and the
 * counter are per type and outlive a test.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "storage/SettingsObject.h"
#include "tests/support/TempDir.h"

namespace {

// Being a template, it gives each Derived its own `inits`, so one type's count never leaks into
// another's.
template <class Derived>
struct CountingSettings : SettingsObject<Derived> {
    static inline int inits = 0;
    int reward = 30;
    std::string placement = "default";
    void Init() {
        ++inits;
        this->IsInitialized = true;
    }
    template <class V>
    void Fields(V& v) {
        // The strings are the JSON keys, so {"reward":45} changes `reward` alone.
        v("reward", reward)("placement", placement);
    }
};
struct FromResource : CountingSettings<FromResource> {};
struct WithoutResource : CountingSettings<WithoutResource> {};
struct BrokenResource : CountingSettings<BrokenResource> {};
// A renamed class that keeps reading its old file.
struct RenamedResource : CountingSettings<RenamedResource> {
    static constexpr std::string_view ResourceName = "FromResource";
};

class SettingsObjectTest : public ::testing::Test {
protected:
    SettingsObjectTest() {
        root.Write("Settings/FromResource", R"({"reward":45})");
        // Cut off after the colon: the file exists but cannot be parsed.
        root.Write("Settings/BrokenResource", R"({"reward":)");
        ::setenv("SNOWBALL_RESOURCES", root.path().c_str(), 1);
    }
    // The body runs before `root` is destroyed, so the variable never names a removed folder.
    ~SettingsObjectTest() override { ::unsetenv("SNOWBALL_RESOURCES"); }
    testing_support::TempDir root;
};

TEST_F(SettingsObjectTest, LoadsTheResourceNamedAfterTheTypeOverItsDefaults) {
    EXPECT_EQ(FromResource::GetResourcesPath(), "Settings/FromResource");
    EXPECT_TRUE(FromResource::Exists());
    FromResource& s = FromResource::Instance();
    EXPECT_EQ(s.reward, 45);
    EXPECT_EQ(s.placement, "default");
    EXPECT_TRUE(s.IsInitialized);
    EXPECT_EQ(&FromResource::Instance(), &s);
    EXPECT_EQ(FromResource::inits, 1);
}

TEST_F(SettingsObjectTest, AClassThatNamesItsResourceReadsThatFile) {
    EXPECT_EQ(RenamedResource::GetResourcesPath(), "Settings/FromResource");
    EXPECT_EQ(RenamedResource::Instance().reward, 45);
}

TEST_F(SettingsObjectTest, WithoutAResourceItIsCreatedWithDefaults) {
    EXPECT_FALSE(WithoutResource::Exists());
    EXPECT_EQ(WithoutResource::LoadFromResources(), nullptr);
    EXPECT_EQ(WithoutResource::Instance().reward, 30);
    WithoutResource::Instance();
    // Two Instance() calls, one Init().
    EXPECT_EQ(WithoutResource::inits, 1);
}

TEST_F(SettingsObjectTest, AnUnreadableResourceGivesDefaultsAndAWarning) {
    engine::LogCapture log;
    EXPECT_EQ(BrokenResource::Instance().reward, 30);
    EXPECT_TRUE(log.Contains("Settings resource Settings/BrokenResource is unreadable"));
}

}  // namespace
