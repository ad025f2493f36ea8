/*
 * Checks what the player is offered under the crosshair, what the E key then does with it, and
 * when an object in use is let go. The fixture puts an object on the camera's axis level with the
 * player's body, and the tests let frames run so that detection can switch the button that
 * Offered() reads. PressE() then starts the use, which shows in the player's interactionItem. The
 * order matters: the arena runs two frames before anything is placed, and colliders are
 * synchronised with physics before the next frame looks for them.
 */
#include "gameplay/ArenaHarness.h"

#include "engine/core/Find.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "gameplay/actors/PlayerInteractionComponent.h"
#include "gameplay/combat/Armor.h"
#include "gameplay/world/MapStore.h"
#include "gameplay/world/WorldItem.h"
#include "ui/hud/UIOperation.h"

#include <gtest/gtest.h>

using gameplaytest::ArenaHarness;

namespace
{
/// The arena's player with an object on the interactables' layer placed under the crosshair, about a unit from
/// the player's body.
class Interaction : public ::testing::Test
{
protected:
    // T must be a component with an isOpen flag. The object is left in the scene and its component
    // returned, so that a test can compare it with the player's current item.
    template <class T>
    T* Place(const std::string& name)
    {
        engine::SceneObject* object = engine::SceneObject::Create(name);
        object->SetLayer(PlayerInteractionComponent::Layer);
        engine::Transform* eye = h.player().virtualCamera->GetTransform();
        const engine::Vector3 body = h.player().transBody->Position();
        // The body's distance along the view axis, by projection. With the eye at the origin
        // looking along +z and the body at (0.5, 0, 3) this gives 3, and the object lands at (0,
        // 0, 3): exactly under the crosshair and 0.5 from the body.
        const float along = engine::Vector3::Dot(body - eye->Position(), eye->Forward());
        object->GetTransform()->SetPosition(eye->Position() + eye->Forward() * along);
        object->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
        T* item = object->AddComponent<T>();
        item->isOpen = true;
        // Passes the new position and collider to physics at once, so that the next frame's
        // detection finds them.
        engine::Physics::SyncTransforms();
        return item;
    }
    bool Offered() const { return UIOperation::Instance()->btnDetection->GetSceneObject()->OwnActive(); }
    void PressE()
    {
        engine::Input::PressKey(engine::Key::E);
        // The key stays down for one whole frame, so the player's update sees the press before the
        // release.
        h.Frame();
        engine::Input::ReleaseKey(engine::Key::E);
    }

    ArenaHarness h;
};
} // namespace

TEST_F(Interaction, an_object_in_use_after_E_is_not_offered_again)
{
    h.Frames(2);
    MapStore* store = Place<MapStore>("MapStore2");
    h.Frames(2);
    ASSERT_TRUE(Offered());
    PressE();
    EXPECT_EQ(h.player().interactionItem.Get(), store);
    EXPECT_FALSE(Offered());
    // Detection goes on while the store is in use, so the button has to stay hidden in later
    // frames too and not only in the frame of the press.
    h.Frames(2);
    EXPECT_FALSE(Offered());
}

TEST_F(Interaction, a_collider_on_the_layer_without_an_interactable_offers_nothing)
{
    h.Frames(2);
    // Built by hand with the same layer, place and box as in Place, but without the component that
    // Place would add.
    engine::SceneObject* bare = engine::SceneObject::Create("Bare");
    bare->SetLayer(PlayerInteractionComponent::Layer);
    engine::Transform* eye = h.player().virtualCamera->GetTransform();
    const float along = engine::Vector3::Dot(h.player().transBody->Position() - eye->Position(), eye->Forward());
    bare->GetTransform()->SetPosition(eye->Position() + eye->Forward() * along);
    bare->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    engine::Physics::SyncTransforms();
    h.Frames(5);
    EXPECT_FALSE(Offered());
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}

TEST_F(Interaction, a_vehicle_keeps_the_player_aboard_however_far_it_moves)
{
    h.Frames(2);
    Armor* tank = Place<Armor>("Tank");
    h.Frames(2);
    PressE();
    ASSERT_EQ(h.player().interactionItem.Get(), tank);
    // The same 5 units that make the player leave a store in the next test. Here the item must
    // stay.
    h.player().GetTransform()->SetPosition(h.player().GetTransform()->Position() + engine::Vector3{5, 0, 0});
    h.Frames(3);
    EXPECT_EQ(h.player().interactionItem.Get(), tank);
}

TEST_F(Interaction, walking_away_from_a_store_leaves_it)
{
    h.Frames(2);
    MapStore* store = Place<MapStore>("MapStore2");
    h.Frames(2);
    PressE();
    ASSERT_EQ(h.player().interactionItem.Get(), store);
    h.player().GetTransform()->SetPosition(h.player().GetTransform()->Position() + engine::Vector3{5, 0, 0});
    h.Frames(3);
    EXPECT_EQ(h.player().interactionItem.Get(), nullptr);
}

TEST_F(Interaction, a_pick_up_goes_into_the_backpack_counts_and_is_dropped_once_destroyed)
{
    h.Frames(2);
    WorldItem* pickup = Place<WorldItem>("Medkit");
    pickup->itemType = ItemType::Consumables;
    // The counter is static and may already have a value, so the test compares with its own
    // starting point.
    const int captured = GameData::capturedItem;
    h.Frames(2);
    PressE();
    h.Frames(2);
    EXPECT_EQ(GameData::capturedItem, captured + 1);
    EXPECT_EQ(engine::FindByPath("Medkit"), nullptr);
    bool stored = false;
    // Backpack slots can be null, hence the check before the key is read.
    for (const auto& entry : *GameData::savaData->backpackItems)
        stored = stored || (entry && entry->key == "Medkit");
    EXPECT_TRUE(stored);
    // If this flag stayed set after the pickup was destroyed, the player would still count as
    // using an item that no longer exists.
    EXPECT_FALSE(h.player().interactionComponent->_using);
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}

TEST_F(Interaction, the_ray_from_a_camera_right_behind_the_player_passes_through_his_own_body)
{
    h.Frames(2);
    // The eye at body height straight behind him: the ray crosses his hit zones before it reaches the store.
    engine::Transform* eye = h.player().virtualCamera->GetTransform();
    eye->SetPosition(h.player().transBody->Position() - eye->Forward() * 2.5f);
    // Forward() has to be read again after this frame, because the store is placed along the new
    // direction.
    h.Frame(); // the camera turns toward its look-at point
    engine::SceneObject* object = engine::SceneObject::Create("MapStore2");
    object->SetLayer(PlayerInteractionComponent::Layer);
    // The eye stands 2.5 behind the body, so 3.7 puts the store about 1.2 beyond it.
    object->GetTransform()->SetPosition(eye->Position() + eye->Forward() * 3.7f);
    object->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    object->AddComponent<MapStore>()->isOpen = true;
    engine::Physics::SyncTransforms();
    h.Frames(2);
    EXPECT_TRUE(Offered());
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}
