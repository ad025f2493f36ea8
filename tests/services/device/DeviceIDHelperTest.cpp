// The device identifiers: hardware identifiers by Android version, the OAID plug-in's answers and codes, the
// permission wait, and every caller answered exactly once.
#include "services/ServicesHarness.h"

#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "services/device/DeviceIDHelper.h"
#include "services/device/NewBehaviourScript.h"

#include <gtest/gtest.h>

using namespace servicestest;
using engine::AndroidBridge;
using engine::PermissionAnswer;

namespace
{
/// What one caller was answered, in order.
struct Answers
{
    struct Answer
    {
        std::optional<std::string> error;
        std::vector<std::string> ids;
        // Lets EXPECT_EQ compare whole lists of answers, so a wrong error, a wrong identifier and
        // an extra answer all fail the same check.
        bool operator==(const Answer&) const = default;
    };
    std::vector<Answer> got;

    // The returned function points back to this object, so the object must stay in place and
    // outlive any request that may still answer.
    DeviceIDCallback Callback()
    {
        return [this](const std::optional<std::string>& error, const std::vector<std::string>& ids) {
            got.push_back({error, ids});
        };
    }
};

using Answer = Answers::Answer;

/// A device of API level 29 that grants permissions and whose OAID answer follows after 0.5 s.
void PrepareDevice()
{
    engine::DeviceSimulation& d = AndroidBridge::Simulation();
    // Resets the whole simulation first, so nothing a previous case set, such as an error code or
    // an API level, carries over.
    d = engine::DeviceSimulation{};
    d.uniqueId = "UNIQUE";
    d.oaid = "OAID-1";
    d.oaidDelay = 0.5f;
    d.permissionDelay = 0.5f;
}

class DeviceIDTest : public ::testing::Test
{
protected:
    // The harness member is already built at this point, so the device values are applied after
    // its setup.
    void SetUp() override { PrepareDevice(); }
    std::vector<std::string> Unique() const { return {"UNIQUE"}; }

    ServicesHarness h;
};
} // namespace

TEST(DeviceIDTables, the_hardware_identifiers_are_read_by_android_version_and_else_the_oaid)
{
    using Slots = std::array<std::optional<std::string>, 2>;
    struct Case
    {
        int level;
        Slots deviceId, imei, meid;
        std::vector<std::string> ids;
    };
    const std::vector<std::string> oaid{"OAID-1"};
    // Below level 26 the device identifiers count, from 26 to 28 the IMEI and then the MEID, and
    // from 29 none of them. Null and empty slots are dropped: {"i0", null} gives just "i0". When
    // nothing remains, as with {null, ""} at level 25, the OAID is the answer. The MEID is tried
    // only when both IMEI slots are null.
    const Case cases[] = {
        {25, {"d0", "d1"}, {}, {}, {"d0", "d1"}},
        {25, {std::nullopt, ""}, {"i0", "i1"}, {}, oaid},
        {26, {"d0", "d1"}, {"i0", std::nullopt}, {}, {"i0"}},
        {28, {}, {std::nullopt, std::nullopt}, {"m0", "m1"}, {"m0", "m1"}},
        {27, {}, {std::nullopt, ""}, {"m0", "m1"}, oaid}, // an empty IMEI is not null: no MEID
        {29, {"d0", "d1"}, {"i0", "i1"}, {"m0", "m1"}, oaid},
    };
    for (const Case& c : cases)
    {
        ServicesHarness fresh;
        PrepareDevice();
        engine::DeviceSimulation& d = AndroidBridge::Simulation();
        d.sdkLevel = c.level;
        d.deviceId = c.deviceId;
        d.imei = c.imei;
        d.meid = c.meid;
        Answers answers;
        DeviceIDHelper::inst().getDeviceID(answers.Callback(), false);
        // Two seconds cover the 0.5 s wait for the permission and the further 0.5 s wait for the
        // OAID.
        fresh.Run(2);
        EXPECT_EQ(answers.got, (std::vector<Answer>{{std::nullopt, c.ids}})) << c.level;
        // The permission is asked for exactly once in every row, even at level 29 where no
        // hardware identifier is used.
        EXPECT_EQ(AndroidBridge::RequestedPermissions(),
                  std::vector<std::string>{"android.permission.READ_PHONE_STATE"});
    }
}

TEST_F(DeviceIDTest, each_oaid_plugin_code_answers_at_once_with_its_error_and_the_unique_identifier)
{
    const std::pair<int, const char*> cases[] = {
        {1008611, "不支持的设备厂商"}, {1008612, "不支持的设备"}, {1008613, "加载配置文件出错"},
        {1008615, "反射调用出错"},     {42, "unknow err."},
    };
    for (const auto& [code, error] : cases)
    {
        AndroidBridge::Simulation().oaidResult = code;
        Answers answers;
        DeviceIDHelper::inst().getDeviceID(answers.Callback(), true);
        // Checked before any frame runs: an error code has to answer inside the call, without
        // waiting for the plug-in.
        EXPECT_EQ(answers.got, (std::vector<Answer>{{error, Unique()}})) << code;
        // Six seconds outlast the 5 s wait, so the next row starts clean and no pending wait can
        // reach this row's Answers after it is destroyed.
        h.Run(6); // the plug-in's wait runs out with nobody left to answer
        EXPECT_EQ(answers.got.size(), 1u) << code;
    }
}

TEST_F(DeviceIDTest, an_empty_or_missing_oaid_answer_is_unknow_error_and_a_second_answer_is_ignored)
{
    AndroidBridge::Simulation().oaid = "";
    Answers empty;
    DeviceIDHelper::inst().getDeviceID(empty.Callback(), true);
    // The empty answer arrives after 0.5 s, well before the 5 s wait could end, so the error comes
    // from the answer itself and not from a timeout.
    h.Run(1);
    EXPECT_EQ(empty.got, (std::vector<Answer>{{"unknow error.", Unique()}}));

    AndroidBridge::Simulation().oaid = "OAID-2";
    AndroidBridge::Simulation().oaidDelay = 6; // after the 5 s wait
    Answers late;
    DeviceIDHelper::inst().getDeviceID(late.Callback(), true);
    // Time from the request: nothing at 4.9 s, the timeout answer by 5.1 s, and the plug-in's own
    // answer at 6 s, which the last run passes at 7.1 s.
    h.Run(4.9f);
    EXPECT_TRUE(late.got.empty());
    h.Run(0.2f);
    EXPECT_EQ(late.got, (std::vector<Answer>{{"unknow error.", Unique()}}));
    h.Run(2); // the answer comes, with no wait left
    EXPECT_EQ(late.got.size(), 1u);
    // The late answer must not reach the earlier caller either, whose request was settled long
    // before.
    EXPECT_EQ(empty.got.size(), 1u);
}

TEST_F(DeviceIDTest, a_permission_that_never_comes_is_answered_wait_permission_timeout_after_30_seconds)
{
    AndroidBridge::Simulation().permission = PermissionAnswer::Never;
    Answers answers;
    DeviceIDHelper::inst().getDeviceID(answers.Callback(), false);
    // The checks at 29.5 s and 30.5 s enclose the 30 s limit.
    h.Run(29.5f);
    EXPECT_TRUE(answers.got.empty());
    h.Run(1);
    EXPECT_EQ(answers.got, (std::vector<Answer>{{"wait permission timeout", Unique()}}));
    // Runs past a second full waiting period, so a wait that was restarted or left behind would
    // show up as another answer.
    h.Run(31);
    EXPECT_EQ(answers.got.size(), 1u);
}

TEST(DeviceIDTables, every_caller_of_overlapping_requests_is_answered_once)
{
    struct Case
    {
        const char* name;
        bool onlyOAID;
        PermissionAnswer permission;
        Answer expected;
    };
    const Case cases[] = {
        {"both wait for the permission", false, PermissionAnswer::Grant, {std::nullopt, {"OAID-1"}}},
        {"both wait out the permission", false, PermissionAnswer::Never, {"wait permission timeout", {"UNIQUE"}}},
        {"both wait for the oaid", true, PermissionAnswer::Grant, {std::nullopt, {"OAID-1"}}},
    };
    for (const Case& c : cases)
    {
        ServicesHarness fresh;
        PrepareDevice();
        AndroidBridge::Simulation().permission = c.permission;
        Answers first, second;
        DeviceIDHelper::inst().getDeviceID(first.Callback(), c.onlyOAID);
        // A quarter of a second is less than the 0.5 s delay of both the permission and the OAID,
        // so the second request arrives while the first is still open.
        fresh.Run(0.25f);
        DeviceIDHelper::inst().getDeviceID(second.Callback(), c.onlyOAID);
        // With a permission that never comes, the two waits end at about 30 s and 30.25 s. Forty
        // seconds cover both and leave time for a wrong second answer to appear.
        fresh.Run(40);
        EXPECT_EQ(first.got, std::vector<Answer>{c.expected}) << c.name;
        EXPECT_EQ(second.got, std::vector<Answer>{c.expected}) << c.name;
    }
}

TEST_F(DeviceIDTest, the_helper_object_is_kept_across_scene_changes_and_an_answer_awaited_over_one_arrives)
{
    engine::SceneManager::RegisterSceneText("Next", R"({"format": 1, "objects": []})");
    Answers answers;
    DeviceIDHelper::inst().getDeviceID(answers.Callback(), true);
    // The scene changes before the 0.5 s delay of the OAID is over, so the answer has to find its
    // way to a helper object that survived the change.
    engine::SceneManager::Load("Next");
    h.Run(1);
    EXPECT_EQ(answers.got, (std::vector<Answer>{{std::nullopt, {"OAID-1"}}}));
    engine::SceneObject* object = engine::FindByPath(DeviceIDHelper::helperName, true);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(DeviceIDHelper::inst().helper.Get(), object->GetComponent<DeviceIDHelperObject>());
    // Exactly one helper may exist: a second one would mean that the change of scene made the
    // helper be created again.
    EXPECT_EQ(engine::FindAll<DeviceIDHelperObject>(true).size(), 1u);
}

TEST_F(DeviceIDTest, a_helper_object_placed_in_the_scene_is_used_and_receives_the_answers)
{
    // The object takes the helper's name before the first request, so the lookup finds it and has
    // no need to create another.
    auto* placed = h.Create(DeviceIDHelper::helperName)->AddComponent<DeviceIDHelperObject>();
    Answers answers;
    DeviceIDHelper::inst().getDeviceID(answers.Callback(), true);
    EXPECT_EQ(DeviceIDHelper::inst().helper.Get(), placed);
    h.Run(1);
    EXPECT_EQ(answers.got, (std::vector<Answer>{{std::nullopt, {"OAID-1"}}}));
}

TEST_F(DeviceIDTest, an_exception_while_reading_answers_once_with_its_message_and_the_unique_identifier)
{
    AndroidBridge::Simulation().sdkLevel = 26; // reading the IMEI needs the permission, which was never asked for
    Answers answers;
    // Calling realGet directly skips the permission step of getDeviceID, so reading the IMEI fails
    // and the exception has to become an answer.
    DeviceIDHelper::inst().realGet(answers.Callback(), false);
    ASSERT_EQ(answers.got.size(), 1u);
    // Both assertions come before the dereferences below: the answer must exist and must carry an
    // error.
    ASSERT_TRUE(answers.got[0].error);
    EXPECT_NE(answers.got[0].error->find("android.permission.READ_PHONE_STATE"), std::string::npos);
    EXPECT_EQ(answers.got[0].ids, Unique());

    // A caller that throws on its answer is not answered a second time with its own exception.
    AndroidBridge::Simulation().sdkLevel = 25;
    AndroidBridge::Simulation().deviceId = {"d0", std::nullopt};
    // Granted by hand because realGet does not ask. Reading now succeeds, and the only exception
    // left is the caller's own.
    AndroidBridge::SetPermission("android.permission.READ_PHONE_STATE", true);
    int calls = 0;
    // The caller's exception must travel out through realGet. If it were treated like a reading
    // error, the callback would run again and calls would be 2.
    EXPECT_THROW(DeviceIDHelper::inst().realGet(
                     [&calls](const std::optional<std::string>&, const std::vector<std::string>&)
                     {
                         ++calls;
                         throw std::runtime_error("the caller failed");
                     },
                     false),
                 std::runtime_error);
    EXPECT_EQ(calls, 1);
}

TEST_F(DeviceIDTest, the_test_screen_shows_the_error_and_each_identifier_on_a_line)
{
    engine::TypeRegistry::Register<NewBehaviourScript>();
    auto* screen = h.Create("DeviceTest")->AddComponent<NewBehaviourScript>();
    screen->logdb = h.Create("Log")->AddComponent<engine::Text>();
    screen->logdb->SetText("old");
    screen->onBtn();
    // The old text is gone as soon as the button is pressed, before any answer has arrived.
    EXPECT_EQ(screen->logdb->GetText(), "");
    h.Run(2);
    EXPECT_EQ(screen->logdb->GetText(), "id: OAID-1\r\n");

    AndroidBridge::Simulation().oaidResult = 1008612;
    screen->onBtn();
    h.Run(2);
    // The error takes the first line, and the unique identifier that replaces the OAID follows in
    // the same format as a normal answer.
    EXPECT_EQ(screen->logdb->GetText(), "不支持的设备\r\nid: UNIQUE\r\n");

    screen->onBtn();
    engine::Destroy(screen->logdb->GetSceneObject()); // the text goes before the answer comes
    // No expectation follows: the step passes when the frames that bring the answer run through
    // although the text is gone.
    h.Run(2);
}
