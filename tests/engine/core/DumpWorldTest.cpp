#include "engine/core/DumpWorld.h"
#include "engine/core/Assets.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace engine;
using testsupport::EngineHarness;

namespace
{
enum class DwMood
{
    Calm,
    Wary,
};

const EnumInfo& DescribeEnum(DwMood)
{
    static const EnumInfo info{{{"Calm", 0}, {"Wary", 1}}};
    return info;
}

struct DwRange
{
    int low = 1;
    float high = 2.5f;
    static void DeclareFields(FieldList<DwRange>& f) { f.Add<&DwRange::low>("low").Add<&DwRange::high>("high"); }
};

class DwIcon : public Asset
{
    ENGINE_TYPE(DwIcon, Asset)
};

class DwBase : public Component
{
    ENGINE_COMPONENT(DwBase, Component)
public:
    int level = -3;
    static void DeclareFields(FieldList<DwBase>& f) { f.Add<&DwBase::level>("level"); }
};

class DwProbe : public DwBase
{
    ENGINE_COMPONENT(DwProbe, DwBase)
public:
    bool armed = true;
    std::uint64_t big = 18446744073709551615ull;
    float ratio = 0.1f;
    double exact = 1.0 / 3;
    std::string label = "say \"hi\"\nback\\slash";
    Vector2 aim{-0.0f, 1e-7f};
    Color tint{1, 0.5f, 0, 1};
    Rect area{1, 2, 3, 4};
    Quaternion turn = Quaternion::FromEuler(0, 90, 0);
    DwMood mood = DwMood::Wary;
    Ref<SceneObject> target;
    Ref<DwProbe> self;
    Ref<SceneObject> none;
    DwIcon* icon = nullptr;
    std::vector<int> counts{3, 1};
    DwRange range;
    int frames = 7;
    static void DeclareFields(FieldList<DwProbe>& f)
    {
        f.Add<&DwProbe::armed>("armed")
            .Add<&DwProbe::big>("big")
            .Add<&DwProbe::ratio>("ratio")
            .Add<&DwProbe::exact>("exact")
            .Add<&DwProbe::label>("label")
            .Add<&DwProbe::aim>("aim")
            .Add<&DwProbe::tint>("tint")
            .Add<&DwProbe::area>("area")
            .Add<&DwProbe::turn>("turn")
            .Add<&DwProbe::mood>("mood")
            .Add<&DwProbe::target>("target")
            .Add<&DwProbe::self>("self")
            .Add<&DwProbe::none>("none")
            .Add<&DwProbe::icon>("icon")
            .Add<&DwProbe::counts>("counts")
            .Add<&DwProbe::range>("range")
            .Add<&DwProbe::frames>("frames", FieldFlags::RuntimeOnly);
    }
};

class DumpWorldTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { TypeRegistry::Register<DwProbe>(); }
    EngineHarness h{"Yard"};
};

TEST_F(DumpWorldTest, EveryObjectWithItsStateAndEveryDeclaredField)
{
    SceneObject* rig = h.Create("Rig");
    rig->GetTransform()->SetPosition({1, 2, 3});
    SceneObject* arm = h.Create("Arm", rig);
    arm->GetTransform()->SetLocalPosition({0, 1, 0});
    arm->SetActive(false);
    DwIcon icon;
    icon.SetPath("Icons/star");
    auto* probe = arm->AddComponent<DwProbe>();
    probe->target = rig;
    probe->self = probe;
    probe->icon = &icon;
    probe->SetEnabled(false);
    Destroy(h.Create("Gone"));

    EXPECT_EQ(DumpWorld(), "scene Yard\n"
                           "Rig active=true inTree=true position=[1, 2, 3] rotation=[0, 0, 0]\n"
                           "  Transform enabled=true localPosition=[1, 2, 3] localRotation=[0, 0, 0] "
                           "localScale=[1, 1, 1]\n"
                           "Rig/Arm active=false inTree=false position=[1, 3, 3] rotation=[0, 0, 0]\n"
                           "  Transform enabled=true localPosition=[0, 1, 0] localRotation=[0, 0, 0] "
                           "localScale=[1, 1, 1]\n"
                           "  DwProbe enabled=false level=-3 armed=true big=18446744073709551615 ratio=0.1 "
                           "exact=0.3333333333333333 label=\"say \\\"hi\\\"\\nback\\\\slash\" aim=[0, 1e-07] "
                           "tint=[1, 0.5, 0, 1] area=[1, 2, 3, 4] turn=[0, 90, 0] mood=Wary target=<Rig> "
                           "self=<Rig/Arm DwProbe> none=null icon=<asset Icons/star> counts=[3, 1] "
                           "range={low=1, high=2.5} frames=7\n");
}

TEST_F(DumpWorldTest, KeptObjectsFollowTheActiveScene)
{
    h.Create("Here");
    SceneObject* kept = h.Create("Stays");
    KeepAcrossScenes(kept);
    std::string dump = DumpWorld();
    EXPECT_NE(dump.find("scene Yard\nHere active=true"), std::string::npos) << dump;
    EXPECT_NE(dump.find("scene (kept)\nStays active=true"), std::string::npos) << dump;
    EXPECT_LT(dump.find("Here"), dump.find("Stays"));
}
} // namespace
