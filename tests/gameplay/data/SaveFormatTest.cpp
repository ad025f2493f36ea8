// The on-disk form of the save files: class names, member names, member types and order; round trips; deep copies.
#include "tests/gameplay/GameplayHarness.h"
#include "tests/gameplay/data/SaveCases.h"

#include "engine/io/NrbfCodec.h"
#include "framework/util/ObjExtend.h"
#include "gameplay/data/SaveRecords.h"

#include <gtest/gtest.h>

#include <map>

using namespace gameplaytest;
using engine::nrbf::BinaryType;
using engine::nrbf::PrimitiveType;

namespace
{
/// A member's type as written: "Int32", "String", "Int32[]", "class BackpackItem[]", ...
std::string TypeText(const engine::nrbf::TypeInfo& t)
{
    // Both primitive cases cut a seven-character prefix from the codec's name so that the text
    // reads like "Int32". substr throws if a name is shorter than that.
    switch (t.binaryType)
    {
    case BinaryType::Primitive:
        return std::string(engine::nrbf::PrimitiveTypeName(t.primitive)).substr(7);
    case BinaryType::PrimitiveArray:
        return std::string(engine::nrbf::PrimitiveTypeName(t.primitive)).substr(7) + "[]";
    case BinaryType::String:
        return "String";
    case BinaryType::Class:
        // For an array of objects the brackets are already part of className, giving "class
        // BackpackItem[]".
        return "class " + t.className;
    default:
        // The expected layouts contain no "other", so a member written as an unforeseen kind fails
        // the comparison instead of passing for a class.
        return "other " + t.className;
    }
}

/// Every class description of the graph of `bytes`: name -> "member:type member:type ...".
std::map<std::string, std::string> Classes(const Bytes& bytes)
{
    engine::nrbf::Graph graph = engine::nrbf::Read(bytes);
    std::map<std::string, std::string> out;
    for (const auto& cls : graph.classes)
    {
        // A mismatch is reported with the class name and the loop goes on, so one run lists all
        // the classes with a wrong library.
        EXPECT_EQ(cls->library, SaveLibrary) << cls->name;
        std::string members;
        // Names and types are parallel lists, joined with a space before each member but the
        // first: "x:Single y:Single".
        for (std::size_t i = 0; i < cls->memberNames.size(); ++i)
            members += (i ? " " : "") + cls->memberNames[i] + ":" + TypeText(cls->memberTypes[i]);
        // If a graph describes one name twice, the later description replaces the earlier one.
        out[cls->name] = members;
    }
    return out;
}

// The inherited members, which the item classes write after their own; a plain BackpackItem has
// just these.
const std::string Common = "key:String itemType:class ItemType itemName:Int32 iconPath:String price:Int32";
// .NET stores an enum as an object with a single field called value__.
const std::string Enum = "value__:Int32";
} // namespace

TEST(SaveFormat, every_class_is_written_with_its_fixed_members_in_order)
{
    DataHarness harness;
    DataHarness::InitAll();
    // A class is described in the file only if an object of it is written, so the record must hold
    // each item class and a fitted module. The settings and skills below can keep their defaults,
    // because their layouts do not depend on values.
    savecases::FillFullProgress(*GameData::savaData);
    std::map<std::string, std::string> all = Classes(SaveBinding().Write(*GameData::savaData));
    // Merges the classes of the other two records, so that a single comparison covers all three
    // files.
    for (const auto& [name, members] : Classes(SaveBinding().Write(*GameData::setData)))
        all[name] = members;
    for (const auto& [name, members] : Classes(SaveBinding().Write(*GameData::skillData)))
        all[name] = members;

    std::string layout;
    // Each entry starts with a space, so the result can be appended directly to the members before
    // it.
    for (const char* n :
         {"movePos", "rightFirePos", "leftFirePos", "aimPos", "fillingPos", "runPos", "teamJumpPos", "dogPos",
          "moveSize", "rightFireSize", "leftFireSize", "aimSize", "fillingSize", "runSize", "teamJumpSize", "dogSize"})
        layout += std::string(" ") + n + ":class SetData+Vector2";
    std::string levels;
    for (const char* n :
         {"shenQiangShouLv", "kuaiQiangShouLv", "quanWangLv", "tiYuShengLv", "zhenNanRenLv", "naiShuaiWangLv",
          "kanJiaGaoShouLv", "shiHuangZheLv", "yingYangShiLv", "xiuXianZheLv", "qianXingZheLv"})
        levels += std::string(" ") + n + ":Int32";
    const std::string paths = "_savaDirPath:String _savaDataPath:String";
    const std::string arrays = " backpackItems:class BackpackItem[] gunItems:class BackpackItem[] defenseItems:class "
                               "BackpackItem[] throwItems:class BackpackItem[] stachItems:class BackpackItem[]";
    const std::map<std::string, std::string> expected = {
        {"SetData", paths +
                        " bundleVersion:Int32 language:Int32 brightness:Single shadow:Int32 quality:Int32 "
                        "volume:Single viveSpeed:Single aimSpeed:Single fireSpeed:Single auxiliaryAim:Int32 "
                        "gyro:Int32 gyroX:Int32 gyroY:Int32 gyroSpeed:Single" +
                        layout},
        {"SetData+Vector2", "x:Single y:Single"},
        {"SavaData", paths +
                         " agreement:Boolean exp:Int32 dress:Int32 hairType:Int32 faceType:Int32 "
                         "defCharacterType:Int32 backpackCount:Int32 stachCount:Int32 backpackCoin:Int32 "
                         "stachCoin:Int32 dog:Int32 dogRange:Single petTicks:Int64 dogAds:Int32[]" +
                         arrays},
        {"SkillData", paths + levels},
        {"BackpackItem", Common},
        {"GunItem", "cartridgeBullet:Int32 gunIndex:Int32 moduleItems:class ModuleItem[] " + Common},
        {"ModuleItem", "moduleData:class ModuleData " + Common},
        {"DefenesItem", "index:Int32 value:Single " + Common},
        {"ThrowItem", "type:Int32 " + Common},
        {"ConsumablesItem", "consumablesType:class ConsumablesType curNum:Int32 maxNum:Int32 value:Int32 " + Common},
        {"BulletItem", "bulletType:class BulletType curNum:Int32 maxNum:Int32 " + Common},
        {"ModuleData", "moduleType:class ModuleType index:Int32 value:Single"},
        {"ItemType", Enum},
        {"ModuleType", Enum},
        {"ConsumablesType", Enum},
        {"BulletType", Enum},
    };
    // Compares the whole map, so an additional or absent class fails just as a renamed, retyped or
    // moved member does.
    EXPECT_EQ(all, expected);
}

TEST(SaveFormat, each_record_comes_back_equal_from_its_file)
{
    DataHarness harness;
    DataHarness::InitAll();
    savecases::FillFullProgress(*GameData::savaData);
    savecases::FillSettings(*GameData::setData);
    savecases::FillSkills(*GameData::skillData);
    // The texts are taken before saving and resetting, since the records they describe are
    // replaced by the loaded ones further down.
    const std::string sava = savecases::Dump(*GameData::savaData);
    const std::string set = savecases::Dump(*GameData::setData);
    const std::string skill = savecases::Dump(*GameData::skillData);
    GameData::setData->Sava();
    GameData::savaData->Sava();
    GameData::skillData->Sava();

    // Dropping the records first makes Init bring them back from the files, so the comparison
    // cannot pass on the objects still in memory.
    GameData::Reset();
    GameData::Init();
    EXPECT_EQ(savecases::Dump(*GameData::savaData), sava);
    EXPECT_EQ(savecases::Dump(*GameData::setData), set);
    EXPECT_EQ(savecases::Dump(*GameData::skillData), skill);
    // A gun loaded from its file keeps its fitted modules and its rounds.
    auto gun = std::dynamic_pointer_cast<GunItem>((*GameData::savaData->gunItems)[0]);
    ASSERT_TRUE(gun);
    // Slot 0 was filled from Item(16), whose rounds are 16 % 31 = 16.
    EXPECT_EQ(gun->cartridgeBullet, 16);
    // Stops the test before the next lines dereference an empty module slot.
    ASSERT_TRUE(gun->moduleItems[1] && gun->moduleItems[2]);
    EXPECT_EQ(gun->moduleItems[1]->moduleData->value, 30.0f);
    EXPECT_EQ(gun->moduleItems[2]->moduleData->moduleType, ModuleType::Sight);
    // Item fits slots 1 and 2 only, so an empty slot must come back empty and not move the others.
    EXPECT_FALSE(gun->moduleItems[0]);
}

TEST(SaveFormat, a_file_naming_another_library_is_read)
{
    SkillData skills;
    savecases::FillSkills(skills);
    Bytes bytes = SaveBinding().Write(skills);
    const std::string ours = "Blightgate, Version=0.0.0.0", theirs = "GameScript, Version=1.2.3.4";
    // Strings in this format carry their length in front, so only a name of equal length can be
    // overwritten in place. Both are 27 characters; a longer or shorter one would put the rest of
    // the file out of step.
    ASSERT_EQ(ours.size(), theirs.size());
    auto at = std::search(bytes.begin(), bytes.end(), ours.begin(), ours.end());
    // Must be fatal: with no match, the copy below would write past the end of the buffer.
    ASSERT_NE(at, bytes.end());
    std::copy(theirs.begin(), theirs.end(), at);
    // Succeeds only if the reader finds SkillData by its class name without insisting on the
    // library name.
    auto read = SaveBinding().Read<SkillData>(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(savecases::Dump(*read), savecases::Dump(skills));
}

TEST(SaveFormat, a_deep_copy_of_a_stack_is_equal_and_separate)
{
    auto stack = savecases::Common<BulletItem>("Bullet9", "Bullet", ItemType::Bullet, 0, 2);
    stack->bulletType = BulletType::Bullet9;
    stack->curNum = 60;
    stack->maxNum = 60;
    // The stack is cloned through its base type, and the cast below shows that the copy is still a
    // BulletItem. The binding is passed explicitly because this test creates no harness.
    std::shared_ptr<BackpackItem> copy = ObjExtend::DeepClone<BackpackItem>(stack, SaveBinding());
    auto bullets = std::dynamic_pointer_cast<BulletItem>(copy);
    ASSERT_TRUE(bullets);
    // Compares the pointers, not the contents: the copy must be another object.
    EXPECT_NE(bullets, stack);
    EXPECT_EQ(bullets->key, "Bullet9");
    EXPECT_EQ(bullets->iconPath, "Icon/Bullet/Bullet9");
    EXPECT_EQ(bullets->curNum, 60);
    // Changing the copy must leave the original at 60, which would fail if both shared their
    // state.
    bullets->curNum = 3;
    EXPECT_EQ(stack->curNum, 60);
    EXPECT_EQ(ObjExtend::DeepClone<BackpackItem>(nullptr, SaveBinding()), nullptr);
}

TEST(SaveFormat, a_deep_copy_of_a_gun_copies_its_modules_too)
{
    DataHarness harness; // the file manager's record binding is set by the registration
    // Item(16) is a gun with modules in slots 1 and 2, which the checks below need.
    auto gun = std::dynamic_pointer_cast<GunItem>(savecases::Item(16));
    ASSERT_TRUE(gun && gun->moduleItems[1]);
    auto copy = ObjExtend::DeepClone(gun);
    ASSERT_TRUE(copy);
    // Checks separation at two depths, the module and the data it points to; a shallow copy would
    // share one of them.
    EXPECT_NE(copy->moduleItems[1], gun->moduleItems[1]);
    EXPECT_NE(copy->moduleItems[1]->moduleData, gun->moduleItems[1]->moduleData);
    copy->moduleItems[1]->moduleData->value = 40;
    EXPECT_EQ(gun->moduleItems[1]->moduleData->value, 30.0f);
    // Puts the changed value back, or the dumps at the end would differ by 40 against 30.
    copy->moduleItems[1]->moduleData->value = 30;
    // A dump starts from a record, so each gun is placed in a one-slot backpack of an otherwise
    // default SavaData.
    SavaData a, b;
    a.backpackItems = MakeBackpackItems(1);
    b.backpackItems = MakeBackpackItems(1);
    (*a.backpackItems)[0] = gun;
    (*b.backpackItems)[0] = copy;
    EXPECT_EQ(savecases::Dump(a), savecases::Dump(b));
}
