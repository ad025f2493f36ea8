/*
 * Describes the save files to the NRBF code: which classes exist, what they are called on disk and
 * which members they carry. BindSaveRecords declares the item records through BindItems, then the
 * settings, progress and skill records. SaveBinding runs it once, resolves the result and hands
 * out that one constant binding. The quoted names are the stored ones, so a C++ member can be
 * renamed freely, while changing a string here changes the file format.
 */
#include "gameplay/data/SaveRecords.h"

#include "gameplay/data/BackpackItem.h"
#include "gameplay/data/SavaData.h"
#include "gameplay/data/SetData.h"
#include "gameplay/data/SkillData.h"

#include <memory>

namespace
{
using engine::nrbf::Access;
using engine::nrbf::Binding;
using engine::nrbf::ClassBuilder;

/// The five members every item record ends with.
template <class T>
void CommonMembers(ClassBuilder<T>&& c)
{
    c.Member("key", &T::key)
        .Member("itemType", &T::itemType)
        .Member("itemName", &T::itemName)
        .Member("iconPath", &T::iconPath)
        .Member("price", &T::price);
}

void BindItems(Binding& b)
{
    b.Enum<ItemType>("ItemType");
    b.Enum<ModuleType>("ModuleType");
    b.Enum<ConsumablesType>("ConsumablesType");
    b.Enum<BulletType>("BulletType");
    // CommonMembers is applied to the base alone. The item records below name BackpackItem as
    // their second template argument instead and list just the members they add.
    CommonMembers(b.Class<BackpackItem>("BackpackItem"));
    // No base here: this is a plain record held by ModuleItem, not an item with a key and a price
    // of its own.
    b.Class<ModuleData>("ModuleData")
        .Member("moduleType", &ModuleData::moduleType)
        .Member("index", &ModuleData::index)
        .Member("value", &ModuleData::value);
    b.Class<ModuleItem, BackpackItem>("ModuleItem").Member("moduleData", &ModuleItem::moduleData);
    b.Class<GunItem, BackpackItem>("GunItem")
        .Member("cartridgeBullet", &GunItem::cartridgeBullet)
        .Member("gunIndex", &GunItem::gunIndex)
        .Member("moduleItems", &GunItem::moduleItems);
    b.Class<DefenesItem, BackpackItem>("DefenesItem")
        .Member("index", &DefenesItem::index)
        .Member("value", &DefenesItem::value);
    b.Class<ThrowItem, BackpackItem>("ThrowItem").Member("type", &ThrowItem::type);
    b.Class<ConsumablesItem, BackpackItem>("ConsumablesItem")
        .Member("consumablesType", &ConsumablesItem::consumablesType)
        .Member("curNum", &ConsumablesItem::curNum)
        .Member("maxNum", &ConsumablesItem::maxNum)
        .Member("value", &ConsumablesItem::value);
    // Both the count and its limit are stored, so a part-used stack keeps its curNum apart from
    // maxNum.
    b.Class<BulletItem, BackpackItem>("BulletItem")
        .Member("bulletType", &BulletItem::bulletType)
        .Member("curNum", &BulletItem::curNum)
        .Member("maxNum", &BulletItem::maxNum);
}
} // namespace

void BindSaveRecords(Binding& b)
{
    // The progress record's slots point to BackpackItem but hold derived items such as GunItem or
    // BulletItem, so those classes have to be in the same binding as the three save records.
    BindItems(b);
    using V = SetData::Vector2;
    // The plus sign is how .NET type names mark a nested type. It is a Struct because SetData
    // holds its sixteen positions and sizes by value, not through pointers.
    b.Struct<V>("SetData+Vector2").Member("x", &V::x).Member("y", &V::y);
    // The two path members are private in their class. Naming them here compiles because this
    // function is a friend of all three save classes, which is also why it stands outside the
    // unnamed namespace.
    b.Class<SetData>("SetData")
        .Member("_savaDirPath", &SetData::_savaDirPath, Access::Private)
        .Member("_savaDataPath", &SetData::_savaDataPath, Access::Private)
        .Member("bundleVersion", &SetData::bundleVersion)
        .Member("language", &SetData::language)
        .Member("brightness", &SetData::brightness)
        .Member("shadow", &SetData::shadow)
        .Member("quality", &SetData::quality)
        .Member("volume", &SetData::volume)
        .Member("viveSpeed", &SetData::viveSpeed)
        .Member("aimSpeed", &SetData::aimSpeed)
        .Member("fireSpeed", &SetData::fireSpeed)
        .Member("auxiliaryAim", &SetData::auxiliaryAim)
        .Member("gyro", &SetData::gyro)
        .Member("gyroX", &SetData::gyroX)
        .Member("gyroY", &SetData::gyroY)
        .Member("gyroSpeed", &SetData::gyroSpeed)
        .Member("movePos", &SetData::movePos)
        .Member("rightFirePos", &SetData::rightFirePos)
        .Member("leftFirePos", &SetData::leftFirePos)
        .Member("aimPos", &SetData::aimPos)
        .Member("fillingPos", &SetData::fillingPos)
        .Member("runPos", &SetData::runPos)
        .Member("teamJumpPos", &SetData::teamJumpPos)
        .Member("dogPos", &SetData::dogPos)
        .Member("moveSize", &SetData::moveSize)
        .Member("rightFireSize", &SetData::rightFireSize)
        .Member("leftFireSize", &SetData::leftFireSize)
        .Member("aimSize", &SetData::aimSize)
        .Member("fillingSize", &SetData::fillingSize)
        .Member("runSize", &SetData::runSize)
        .Member("teamJumpSize", &SetData::teamJumpSize)
        .Member("dogSize", &SetData::dogSize);
    // The slot counts are stored beside the arrays they sized on the first run; the two are
    // separate members, and nothing here ties an array's length to its count.
    b.Class<SavaData>("SavaData")
        .Member("_savaDirPath", &SavaData::_savaDirPath, Access::Private)
        .Member("_savaDataPath", &SavaData::_savaDataPath, Access::Private)
        .Member("agreement", &SavaData::agreement)
        .Member("exp", &SavaData::exp)
        .Member("dress", &SavaData::dress)
        .Member("hairType", &SavaData::hairType)
        .Member("faceType", &SavaData::faceType)
        .Member("defCharacterType", &SavaData::defCharacterType)
        .Member("backpackCount", &SavaData::backpackCount)
        .Member("stachCount", &SavaData::stachCount)
        .Member("backpackCoin", &SavaData::backpackCoin)
        .Member("stachCoin", &SavaData::stachCoin)
        .Member("dog", &SavaData::dog)
        .Member("dogRange", &SavaData::dogRange)
        .Member("petTicks", &SavaData::petTicks)
        .Member("dogAds", &SavaData::dogAds)
        .Member("backpackItems", &SavaData::backpackItems)
        .Member("gunItems", &SavaData::gunItems)
        .Member("defenseItems", &SavaData::defenseItems)
        .Member("throwItems", &SavaData::throwItems)
        .Member("stachItems", &SavaData::stachItems);
    // The eleven levels follow the declaration order in SkillData. A level added to the class
    // needs a line here as well, or it is not part of the saved record.
    b.Class<SkillData>("SkillData")
        .Member("_savaDirPath", &SkillData::_savaDirPath, Access::Private)
        .Member("_savaDataPath", &SkillData::_savaDataPath, Access::Private)
        .Member("shenQiangShouLv", &SkillData::shenQiangShouLv)
        .Member("kuaiQiangShouLv", &SkillData::kuaiQiangShouLv)
        .Member("quanWangLv", &SkillData::quanWangLv)
        .Member("tiYuShengLv", &SkillData::tiYuShengLv)
        .Member("zhenNanRenLv", &SkillData::zhenNanRenLv)
        .Member("naiShuaiWangLv", &SkillData::naiShuaiWangLv)
        .Member("kanJiaGaoShouLv", &SkillData::kanJiaGaoShouLv)
        .Member("shiHuangZheLv", &SkillData::shiHuangZheLv)
        .Member("yingYangShiLv", &SkillData::yingYangShiLv)
        .Member("xiuXianZheLv", &SkillData::xiuXianZheLv)
        .Member("qianXingZheLv", &SkillData::qianXingZheLv);
}

const Binding& SaveBinding()
{
    // A function-local static is built on the first call, and C++ makes other threads wait for it.
    // If the lambda throws, the static stays unmade and the next call tries again.
    static const std::unique_ptr<Binding> binding = []
    {
        auto made = std::make_unique<Binding>(SaveLibrary);
        BindSaveRecords(*made);
        // Resolve comes after the last declaration, since the records refer to one another:
        // ModuleItem to ModuleData, SetData to its Vector2.
        made->Resolve();
        return made;
    }();
    return *binding;
}
