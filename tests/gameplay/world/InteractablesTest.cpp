// The arena's interactables used directly: the crate's roll and reopening, the map store, the merchant, and the
// pose presets.
#include "gameplay/ArenaHarness.h"

#include "engine/core/Assets.h"
#include "engine/core/Find.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "gameplay/GameplayHarness.h"
#include "gameplay/actors/PlayerInteractionComponent.h"
#include "gameplay/combat/InteractionItem.h"
#include "gameplay/world/CapturedItem.h"
#include "gameplay/world/LayerMakeAnima.h"
#include "gameplay/world/MapStore.h"
#include "ui/hud/UIOperation.h"
#include "ui/inventory/UIStore.h"

#include <nlohmann/json.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <filesystem>

using gameplaytest::ArenaHarness;

namespace
{
// Drives the arena scene's interactables by calling their methods directly, such as Open,
// PlayerUse and PlayerOut, and then reads the result from the components and the UI singletons.
// gtest builds a new fixture, and with it a new arena harness, for each test. Steps that show up
// in the UI are followed by a harness frame before anything is checked. Crate contents depend on
// the shared random generator, so tests that compare rolls seed it first. The last test goes
// through the template files on disk and puts each interactable under the player's crosshair.
class Interactables : public ::testing::Test
{
protected:
    // Looks the crate up again on each call and dereferences the result at once, so the scene must
    // hold an object at this path.
    CapturedItem* ArenaCrate() const { return engine::FindByPath("Crate")->GetComponent<CapturedItem>(); }
    /// A new crate with the arena crate's table.
    CapturedItem* Crate(const std::string& name) const
    {
        auto* crate = engine::SceneObject::Create(name)->AddComponent<CapturedItem>();
        crate->min = ArenaCrate()->min;
        crate->max = ArenaCrate()->max;
        crate->capturedInfos = ArenaCrate()->capturedInfos;
        return crate;
    }
    // Turns a list into one string per slot. An empty slot becomes "-" instead of being dropped,
    // so the comparisons also cover which slot an item sits in.
    static std::vector<std::string> Keys(const BackpackItems& items)
    {
        std::vector<std::string> keys;
        for (const auto& entry : *items)
            keys.push_back(entry ? entry->key : "-");
        return keys;
    }

    ArenaHarness h;
};
} // namespace

TEST_F(Interactables, a_crate_rolls_the_same_contents_from_the_same_seed_within_its_bounds)
{
    for (std::uint64_t seed : {1u, 7u, 42u, 1234u})
    {
        CapturedItem* a = Crate("A");
        CapturedItem* b = Crate("B");
        // Seeded again before the second Open as well: otherwise b would go on from where a's
        // rolls left the generator and the lists could differ.
        engine::Random::Seed(seed);
        a->Open();
        engine::Random::Seed(seed);
        b->Open();
        EXPECT_EQ(Keys(a->_items), Keys(b->_items)) << seed;
        // The size counts slots, and both bounds are inclusive.
        EXPECT_GE(static_cast<int>(a->_items->size()), a->min) << seed;
        EXPECT_LE(static_cast<int>(a->_items->size()), a->max) << seed;
    }
}

TEST_F(Interactables, the_roll_walks_the_table_from_its_last_entry_and_a_throwable_hands_on_to_the_next)
{
    struct Case
    {
        const char* name;
        std::vector<CapturedInfo> table;
        // No value means that GetCapturedItem has to return null.
        std::optional<ItemType> got;
    };
    // The second row shows the hand-over: the walk starts at Throw, whose share of 1 takes the
    // roll, and the result passes to Gun at index 0 although Gun's own share is 0. In the last row
    // Throw is already at index 0, so nothing is left to take it and the result is null.
    const Case cases[] = {
        {"one entry takes every roll", {{ItemType::Sell, 0, 1.0f}}, ItemType::Sell},
        {"a throwable's roll goes to the entry before it",
         {{ItemType::Gun, 0, 0.0f}, {ItemType::Throw, 0, 1.0f}},
         ItemType::Gun},
        {"the last entry is met first", {{ItemType::Gun, 0, 1.0f}, {ItemType::Module, 0, 1.0f}}, ItemType::Module},
        {"food by its kind",
         {{ItemType::Consumables, static_cast<int>(ConsumablesType::Food), 1.0f}},
         ItemType::Consumables},
        {"no share catches the roll", {{ItemType::Gun, 0, 0.0f}}, std::nullopt},
        {"a throwable at the end hands on to nothing", {{ItemType::Throw, 0, 1.0f}}, std::nullopt},
    };
    for (const Case& c : cases)
    {
        CapturedItem* crate = Crate(c.name);
        crate->capturedInfos = c.table;
        // No seed is set here, so each row has to hold for whatever rolls come up.
        for (int i = 0; i < 20; ++i)
        {
            auto item = crate->GetCapturedItem();
            // Past this line a non-null item implies that got holds a value, which the dereference
            // below relies on.
            ASSERT_EQ(item != nullptr, c.got.has_value()) << c.name;
            if (item)
            {
                EXPECT_EQ(item->itemType, *c.got) << c.name;
            }
            // The cast gives null for a null item and for other item classes, so the kind is
            // checked only where a consumable came out.
            if (auto* food = dynamic_cast<ConsumablesItem*>(item.get()))
            {
                EXPECT_EQ(food->consumablesType, ConsumablesType::Food) << c.name;
            }
        }
    }
}

TEST_F(Interactables, a_reopened_crate_shows_what_was_left_without_a_second_roll)
{
    CapturedItem* crate = ArenaCrate();
    UIBackpack* backpack = UIBackpack::Instance();
    // The first use is what rolls the contents, so the seed has to be set before it.
    engine::Random::Seed(3);
    crate->PlayerUse(&ArenaHarness::player());
    h.Frame();
    ASSERT_TRUE(backpack->active);
    ASSERT_TRUE(backpack->captureParent->OwnActive());
    // A copy of the keys, taken before the removal changes the crate's list.
    const std::vector<std::string> rolled = Keys(crate->_items);
    // Read after the first opening, so that an unchanged value at the end shows that reopening did
    // not add to it.
    const int captured = GameData::capturedItem;
    ASSERT_FALSE(rolled.empty());
    // List 6 is the one in which the backpack shows the crate's contents. The item is taken out
    // through the backpack, and the crate's own list has to show the gap too.
    backpack->RemoveItem(0, backpack->captureContent.Get(), backpack->_items[6]); // taken out
    crate->PlayerOut(&ArenaHarness::player());
    h.Frame();
    EXPECT_FALSE(backpack->active);
    crate->PlayerUse(&ArenaHarness::player());
    h.Frame();
    // Only slot 0 turns empty and later items do not move up: rolled keys x, y become "-", y.
    std::vector<std::string> left = rolled;
    left[0] = "-";
    EXPECT_EQ(Keys(crate->_items), left);
    EXPECT_EQ(Keys(backpack->GetItems(6)), left);
    EXPECT_EQ(GameData::capturedItem, captured);
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}

TEST_F(Interactables, a_map_store_opens_both_screens_and_leaving_closes_only_the_store)
{
    MapStore* store = engine::FindByPath("MapStore")->GetComponent<MapStore>();
    store->PlayerUse(&ArenaHarness::player());
    h.Frame();
    EXPECT_TRUE(UIBackpack::Instance()->active);
    EXPECT_TRUE(UIStore::Instance()->active);
    // Unlike the crate, whose PlayerOut closes the backpack, leaving the store keeps it open.
    store->PlayerOut(&ArenaHarness::player());
    h.Frame();
    EXPECT_TRUE(UIBackpack::Instance()->active);
    EXPECT_FALSE(UIStore::Instance()->active);
}

TEST_F(Interactables, a_merchant_can_be_used_and_left_and_opens_nothing)
{
    Merchant* merchant = engine::FindByPath("Merchant")->GetComponent<Merchant>();
    merchant->PlayerUse(&ArenaHarness::player());
    h.Frame();
    merchant->PlayerOut(&ArenaHarness::player());
    h.Frame();
    EXPECT_FALSE(UIBackpack::Instance()->active);
    EXPECT_FALSE(UIStore::Instance()->active);
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}

TEST_F(Interactables, a_pose_preset_moves_the_four_limb_points_to_its_stored_pose)
{
    // 0, 1 and 2 pick the def, squat and prone sets; 3 and -1 lie just outside the range on either
    // side and must leave the points alone.
    for (int index : {0, 1, 2, 3, -1})
    {
        engine::SceneObject* model = engine::SceneObject::Create("Model");
        std::vector<engine::Transform*> points;
        for (const char* name : {"LeftLeg", "RightLeg", "LeftShoulder", "RightShoulder"})
        {
            engine::SceneObject* point = engine::SceneObject::Create(name, model);
            // No preset below contains a 9, so a point that was not moved can be told from one
            // that was.
            point->GetTransform()->SetLocalPosition({9, 9, 9});
            points.push_back(point->GetTransform());
        }
        auto* pose = model->AddComponent<LayerMakeAnima>();
        pose->index = index;
        pose->leftLeg = points[0];
        pose->rightLeg = points[1];
        pose->leftShoulder = points[2];
        pose->rightShoulder = points[3];
        // Rows follow the pose index and columns the order of points; the expected value further
        // down depends on both orders.
        engine::Vector3* sets[3][4] = {
            {&pose->defLeftLegPos, &pose->defRightLegPos, &pose->defLeftShoulderPos, &pose->defRightShoulderPos},
            {&pose->squatLeftLegPos, &pose->squatRightLegPos, &pose->squatLeftShoulderPos,
             &pose->squatRightShoulderPos},
            {&pose->proneLeftLegPos, &pose->proneRightLegPos, &pose->proneLeftShoulderPos,
             &pose->proneRightShoulderPos}};
        // Each target gets its own value, so a mixed-up limb or pose shows: squat's left shoulder
        // is s = 1, p = 2 and holds {1, 2, 1}.
        for (int s = 0; s < 3; ++s)
            for (int p = 0; p < 4; ++p)
                *sets[s][p] = {static_cast<float>(s), static_cast<float>(p), 1};
        // The pose is applied during the frame, so the index, points and presets must all be set
        // before it.
        h.Frame();
        for (int p = 0; p < 4; ++p)
        {
            const engine::Vector3 expected = index >= 0 && index <= 2
                                                 ? engine::Vector3{static_cast<float>(index), static_cast<float>(p), 1}
                                                 : engine::Vector3{9, 9, 9};
            EXPECT_EQ(points[static_cast<std::size_t>(p)]->LocalPosition(), expected) << index << " point " << p;
        }
    }
}

// Every template that holds an interactable, made as the houses and the map make it, is offered when the player
// looks at it: the interaction ray needs a collider on the interactables' layer with the interactable on it.
TEST_F(Interactables, every_interactable_template_is_offered_under_the_crosshair)
{
    h.Frames(2);
    Player& p = ArenaHarness::player();
    const std::filesystem::path root = testsupport::AssetsDir() / "resources";
    int checked = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(root))
    {
        if (file.path().extension() != ".json")
            continue;
        const auto bytes = gameplaytest::ReadBytes(file.path());
        // With exceptions turned off, malformed JSON gives a discarded value that is not an
        // object, so the check below skips it instead of the parse throwing.
        const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (!json.is_object() || !json.contains("objects"))
            continue; // controllers, clip lists and tables
        // Templates are loaded by their path under resources, with forward slashes and no
        // extension, as in "Armor/A7V".
        std::string path = std::filesystem::relative(file.path(), root).replace_extension().generic_string();
        const engine::SceneObject* original = engine::Assets::LoadTemplate(path);
        ASSERT_NE(original, nullptr) << path;
        if (!original->FindBelow<InteractionItem>(true))
            continue;
        SCOPED_TRACE(path);
        WorldEntity* made = WorldEntity::EntityInstantiate(original);
        ASSERT_NE(made, nullptr);
        made->EntityEnable();
        engine::Transform* eye = p.virtualCamera->GetTransform();
        // The depth of the player's body along the line of sight. With the eye at (0, 2, -4)
        // looking along +z and the body at (0, 1, 0), this is 4, and the object is placed at (0,
        // 2, 0), on the crosshair and level with the body.
        const float along = engine::Vector3::Dot(p.transBody->Position() - eye->Position(), eye->Forward());
        made->GetTransform()->SetPosition(eye->Position() + eye->Forward() * along);
        // A vehicle's hull stands above its origin and is longer than the reach: its near face goes where a small
        // object's centre would, held still for the look.
        if (auto* hull = made->GetSceneObject()
                             ->FindBelow<InteractionItem>(true)
                             ->GetSceneObject()
                             ->GetComponent<engine::BoxCollider>();
            hull && hull->Size().z > 2)
        {
            // For a hull 6 long and a depth of 4, the box centre goes to 7 along the look, which
            // leaves the near face at 4. Subtracting the collider's centre puts the box, not the
            // object's origin, on the line.
            made->GetTransform()->SetPosition(eye->Position() + eye->Forward() * (along + hull->Size().z / 2) -
                                              hull->Center());
            if (auto* body = made->GetSceneObject()->GetComponent<engine::RigidBody>())
                body->SetKinematic(true);
        }
        // The object was moved through its transform, so the colliders must be brought to the new
        // place before the interaction ray is cast.
        engine::Physics::SyncTransforms();
        h.Frames(2);
        EXPECT_TRUE(UIOperation::Instance()->btnDetection->GetSceneObject()->OwnActive());
        // The button alone could be showing for something else; this ties the offer to the object
        // just made.
        EXPECT_EQ(p.interactionComponent->_interactionItem.Get(),
                  made->GetSceneObject()->FindBelow<InteractionItem>(true));
        // Removed, with frames for it to take effect, before the next template is put in the same
        // line of sight, where a leftover could catch the ray first.
        engine::Destroy(made->GetSceneObject());
        h.Frames(2);
        ++checked;
    }
    // Keeps the test from passing when the loop skipped its files; as a lower bound it lets new
    // templates be added.
    EXPECT_GE(checked, 27); // the world items at least
}
