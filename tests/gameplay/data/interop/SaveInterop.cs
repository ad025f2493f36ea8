// The game's save records in C#, and a driver around the .NET BinaryFormatter:
//   write <case> <file> <persistent> <assets>   serialise the case's record to the file
//   check <case> <file> <persistent> <assets>   deserialise the file and compare it with the case (exit 1 on a difference)
// Cases: "starter" (a first run's progress, with the starter kit made from the packaged tables), "full100" (100
// slots with every item class), "settings" and "skills" (non-default values). They are built exactly as
// tests/gameplay/data/SaveCases.h and the game build them. Compiled as Blightgate.exe, so that its library name is
// the one the game's files name.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable] public enum ItemType { Gun, Module, Head, Body, Throw, Consumables, Bullet, Sell }
[Serializable] public enum ModuleType { Muzzle, Magazine, Sight, Light }
[Serializable] public enum ConsumablesType { HP, Food, Water }
[Serializable] public enum BulletType { Bullet9, Bullet556, Bullet762 }

[Serializable] public class BackpackItem { public string key; public ItemType itemType; public int itemName; public string iconPath; public int price; }
[Serializable] public class ModuleData { public ModuleType moduleType; public int index; public float value; }
[Serializable] public class ModuleItem : BackpackItem { public ModuleData moduleData; public ModuleItem() {} public ModuleItem(ModuleData moduleData) { this.moduleData = moduleData; } }
[Serializable] public class GunItem : BackpackItem { public int cartridgeBullet; public int gunIndex; public ModuleItem[] moduleItems = new ModuleItem[4]; }
[Serializable] public class DefenesItem : BackpackItem { public int index; public float value; }
[Serializable] public class ThrowItem : BackpackItem { public int type; }
[Serializable] public class ConsumablesItem : BackpackItem { public ConsumablesType consumablesType; public int curNum; public int maxNum; public int value; }
[Serializable] public class BulletItem : BackpackItem { public BulletType bulletType; public int curNum; public int maxNum; }

[Serializable] public class SetData
{
    [Serializable] public struct Vector2 { public float x; public float y; public Vector2(float x, float y) { this.x = x; this.y = y; } }
    private string _savaDirPath; private string _savaDataPath;
    public int bundleVersion = 9; public int language = 0; public float brightness = 0.5f; public int shadow = 0; public int quality = 2;
    public float volume = 1; public float viveSpeed = 0.5f; public float aimSpeed = 0.4f; public float fireSpeed = 0.4f;
    public int auxiliaryAim = 1; public int gyro = 0; public int gyroX = 1; public int gyroY = 1; public float gyroSpeed = 0.5f;
    public Vector2 movePos = new Vector2(-700, 200), rightFirePos = new Vector2(700, 200), leftFirePos = new Vector2(-801, 470),
        aimPos = new Vector2(538.7f, 366.2f), fillingPos = new Vector2(503.1f, 220.1f), runPos = new Vector2(828.3f, 433.9f),
        teamJumpPos = new Vector2(680, 433.9f), dogPos = new Vector2(538.7f, 81), moveSize = new Vector2(200, 200),
        rightFireSize = new Vector2(200, 200), leftFireSize = new Vector2(100, 100), aimSize = new Vector2(100, 100),
        fillingSize = new Vector2(100, 100), runSize = new Vector2(100, 100), teamJumpSize = new Vector2(100, 100),
        dogSize = new Vector2(100, 100);
    public void SetPaths(string persistent) { _savaDirPath = persistent + "/Data"; _savaDataPath = persistent + "/Data/set.dat"; }
}

[Serializable] public class SavaData
{
    private string _savaDirPath; private string _savaDataPath;
    public bool agreement; public int exp; public int dress; public int hairType; public int faceType; public int defCharacterType;
    public int backpackCount = 30; public int stachCount = 30; public int backpackCoin = 10000; public int stachCoin = 10000;
    public int dog = -1; public float dogRange = 20; public long petTicks; public int[] dogAds;
    public BackpackItem[] backpackItems; public BackpackItem[] gunItems = new BackpackItem[2];
    public BackpackItem[] defenseItems = new BackpackItem[2]; public BackpackItem[] throwItems = new BackpackItem[4];
    public BackpackItem[] stachItems;
    public void SetPaths(string persistent) { _savaDirPath = persistent + "/Data"; _savaDataPath = persistent + "/Data/savaData.dat"; }
}

[Serializable] public class SkillData
{
    private string _savaDirPath; private string _savaDataPath;
    public int shenQiangShouLv, kuaiQiangShouLv, quanWangLv, tiYuShengLv, zhenNanRenLv, naiShuaiWangLv, kanJiaGaoShouLv,
        shiHuangZheLv, yingYangShiLv, xiuXianZheLv, qianXingZheLv;
    public void SetPaths(string persistent) { _savaDirPath = persistent + "/Data"; _savaDataPath = persistent + "/Data/skillData.dat"; }
}

public static class Cases
{
    static string S(string s) { return string.Intern(s); }

    static T Common<T>(string key, string folder, ItemType type, int name, int price) where T : BackpackItem, new()
    {
        var item = new T();
        item.key = S(key); item.itemType = type; item.itemName = name; item.iconPath = S("Icon/" + folder + "/" + key); item.price = price;
        return item;
    }

    static ModuleItem Module(int type, int i)
    {
        string[] keys = { "Muzzle17", "Magazine30", "RedPoint", "Light" };
        float[] values = { 0.7f, 30.0f, 1.5f, 0.0f };
        var m = new ModuleItem(new ModuleData { moduleType = (ModuleType)type, index = i % 2, value = values[type] });
        m.key = S(keys[type]); m.itemType = ItemType.Module; m.itemName = type * 2; m.iconPath = S("Icon/Module/" + keys[type]);
        m.price = 500 + 100 * type;
        return m;
    }

    static BackpackItem Item(int i)
    {
        string[] guns = { "ump", "ak", "m4" }, heads = { "Helmet1", "Helmet2", "Helmet3" }, bodies = { "Armor1", "Armor2", "Armor3" };
        float[] defence = { 0.1f, 0.2f, 0.3f };
        string[] consumables = { "Bandage", "Food2", "Water3" }, bullets = { "Bullet9", "Bullet556", "Bullet762" };
        string[] goods = { "Watch", "Lighter", "GoldBar" };
        switch (i % 8)
        {
        case 0:
        {
            var g = Common<GunItem>(guns[i % 3], "Gun", ItemType.Gun, i % 3, 3000 + i);
            g.cartridgeBullet = i % 31; g.gunIndex = i % 2;
            if (i % 16 == 0) { g.moduleItems[1] = Module(1, i); g.moduleItems[2] = Module(2, i); }
            return g;
        }
        case 1: return Module(i % 4, i);
        case 2:
        {
            var d = Common<DefenesItem>(heads[i % 3], "Defenes", ItemType.Head, i % 3, 1000 + i);
            d.index = i % 3; d.value = defence[i % 3];
            return d;
        }
        case 3:
        {
            var d = Common<DefenesItem>(bodies[i % 3], "Defenes", ItemType.Body, i % 3, 1500 + i);
            d.index = i % 3; d.value = defence[(i + 1) % 3];
            return d;
        }
        case 4:
        {
            var t = Common<ThrowItem>("antitank", "Throw", ItemType.Throw, 0, 700);
            t.type = i % 3;
            return t;
        }
        case 5:
        {
            var c = Common<ConsumablesItem>(consumables[i % 3], "Consumables", ItemType.Consumables, i % 6, 40 + i);
            c.consumablesType = (ConsumablesType)(i % 3); c.curNum = 1 + i % 5; c.maxNum = 10; c.value = 10 * (1 + i % 4);
            return c;
        }
        case 6:
        {
            var b = Common<BulletItem>(bullets[i % 3], "Bullet", ItemType.Bullet, i % 3, 2 + i % 3);
            b.bulletType = (BulletType)(i % 3); b.curNum = 10 + i % 50; b.maxNum = 60;
            return b;
        }
        default: return Common<BackpackItem>(goods[i % 3], "Sell", ItemType.Sell, i % 6, 150 + i);
        }
    }

    static SavaData Full(string persistent)
    {
        var s = new SavaData();
        s.SetPaths(persistent);
        s.agreement = true; s.exp = 123456; s.dress = 1; s.hairType = 3; s.faceType = 2; s.defCharacterType = 1;
        s.backpackCount = 100; s.stachCount = 100; s.backpackCoin = 98765; s.stachCoin = 4321; s.dog = 5; s.dogRange = 24.5f;
        s.petTicks = 638400000000000000L;
        s.dogAds = new int[18];
        for (int i = 0; i < 18; i += 4) s.dogAds[i] = 1;
        s.backpackItems = new BackpackItem[100];
        for (int i = 0; i < 100; ++i) if (i % 6 != 5) s.backpackItems[i] = Item(i);
        s.gunItems = new BackpackItem[2]; s.gunItems[0] = Item(16); s.gunItems[1] = Item(8);
        s.defenseItems = new BackpackItem[2]; s.defenseItems[0] = Item(2); s.defenseItems[1] = Item(3);
        s.throwItems = new BackpackItem[4]; s.throwItems[0] = Item(4);
        s.stachItems = new BackpackItem[100];
        for (int i = 0; i < 100; i += 4) s.stachItems[i] = Item(200 + i);
        return s;
    }

    // The rows of a packaged table after its two headings, cells split at commas.
    static Dictionary<string, string[]> Table(string assets, string name)
    {
        var rows = new Dictionary<string, string[]>();
        string[] lines = File.ReadAllText(Path.Combine(assets, "packaged/Config/" + name + ".txt")).Split('\n');
        for (int i = 2; i < lines.Length; ++i) { string[] cells = lines[i].Split(','); rows[cells[0]] = cells; }
        return rows;
    }

    static int I(string cell) { return int.Parse(cell.Trim(), CultureInfo.InvariantCulture); }
    static float F(string cell) { return float.Parse(cell.Trim(), CultureInfo.InvariantCulture); }

    static T Row<T>(string[] c, int name, int type, int price) where T : BackpackItem, new()
    {
        var item = new T();
        item.key = S(c[0]); item.itemName = I(c[name]); item.itemType = (ItemType)I(c[type]); item.iconPath = S(c[3]); item.price = I(c[price]);
        return item;
    }

    static SavaData Starter(string persistent, string assets)
    {
        var s = new SavaData();
        s.SetPaths(persistent);
        s.backpackItems = new BackpackItem[30]; s.stachItems = new BackpackItem[30]; s.dogAds = new int[18];
        string[] g = Table(assets, "Gun")["ump"], m = Table(assets, "Module")["Light"], b = Table(assets, "Bullet")["Bullet9"];
        var consumables = Table(assets, "Consumables");
        var gun = Row<GunItem>(g, 1, 2, 4);
        var module = Row<ModuleItem>(m, 2, 1, 7);
        module.moduleData = new ModuleData { moduleType = (ModuleType)I(m[4]), index = I(m[5]), value = F(m[6]) };
        var items = new List<BackpackItem> { gun, module };
        for (int k = 0; k < 5; ++k)
        {
            var ammo = Row<BulletItem>(b, 2, 1, 7);
            ammo.bulletType = (BulletType)I(b[4]); ammo.maxNum = I(b[6]); ammo.curNum = ammo.maxNum;
            items.Add(ammo);
        }
        foreach (string key in new[] { "Food2", "Water3" })
        {
            string[] c = consumables[key];
            var food = Row<ConsumablesItem>(c, 2, 1, 8);
            food.consumablesType = (ConsumablesType)I(c[4]); food.curNum = 5; food.maxNum = I(c[6]); food.value = I(c[7]);
            items.Add(food);
        }
        for (int k = 0; k < items.Count; ++k) s.backpackItems[k] = items[k];
        return s;
    }

    static SetData Settings(string persistent)
    {
        var d = new SetData();
        d.SetPaths(persistent);
        d.language = 1; d.brightness = 0.8f; d.shadow = 1; d.quality = 3; d.volume = 0.25f; d.viveSpeed = 0.7f; d.aimSpeed = 0.3f;
        d.fireSpeed = 0.9f; d.auxiliaryAim = 0; d.gyro = 1; d.gyroX = -1; d.gyroY = -1; d.gyroSpeed = 0.65f;
        var layout = new SetData.Vector2[16];
        for (int i = 0; i < 16; ++i)
        {
            float fi = i;
            float x = i < 8 ? -640.5f + 80.25f * fi : 50.5f + 40.25f * (fi - 8); float y = 12.125f * fi;
            layout[i] = new SetData.Vector2(x, y);
        }
        d.movePos = layout[0]; d.rightFirePos = layout[1]; d.leftFirePos = layout[2]; d.aimPos = layout[3];
        d.fillingPos = layout[4]; d.runPos = layout[5]; d.teamJumpPos = layout[6]; d.dogPos = layout[7];
        d.moveSize = layout[8]; d.rightFireSize = layout[9]; d.leftFireSize = layout[10]; d.aimSize = layout[11];
        d.fillingSize = layout[12]; d.runSize = layout[13]; d.teamJumpSize = layout[14]; d.dogSize = layout[15];
        return d;
    }

    static SkillData Skills(string persistent)
    {
        var k = new SkillData();
        k.SetPaths(persistent);
        k.shenQiangShouLv = 1; k.kuaiQiangShouLv = 2; k.quanWangLv = 3; k.tiYuShengLv = 4; k.zhenNanRenLv = 5; k.naiShuaiWangLv = 6;
        k.kanJiaGaoShouLv = 7; k.shiHuangZheLv = 8; k.yingYangShiLv = 9; k.xiuXianZheLv = 10; k.qianXingZheLv = 0;
        return k;
    }

    public static object Make(string name, string persistent, string assets)
    {
        switch (name)
        {
        case "starter": return Starter(persistent, assets);
        case "full100": return Full(persistent);
        case "settings": return Settings(persistent);
        case "skills": return Skills(persistent);
        }
        throw new ArgumentException("unknown case " + name);
    }
}

public static class Dumper
{
    class IdentityComparer : IEqualityComparer<object>
    {
        public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
        public int GetHashCode(object o) { return System.Runtime.CompilerServices.RuntimeHelpers.GetHashCode(o); }
    }

    public static string Dump(object root)
    {
        var sb = new StringBuilder();
        Write(sb, root, new Dictionary<object, int>(new IdentityComparer()), 0);
        return sb.ToString();
    }

    static void Line(StringBuilder sb, int depth, string text) { sb.Append(' ', depth * 2).Append(text).Append('\n'); }

    static string Scalar(object v)
    {
        if (v == null) return "null";
        if (v is string) return "\"" + v + "\"";
        if (v is float) return ((float)v).ToString("R", CultureInfo.InvariantCulture);
        if (v is bool) return (bool)v ? "true" : "false";
        if (v is Enum) return Convert.ToInt64(v).ToString(CultureInfo.InvariantCulture);
        return Convert.ToString(v, CultureInfo.InvariantCulture);
    }

    static void Write(StringBuilder sb, object v, Dictionary<object, int> seen, int depth)
    {
        if (v == null || v is string || v.GetType().IsPrimitive || v is Enum) { Line(sb, depth, Scalar(v)); return; }
        Type t = v.GetType();
        if (!t.IsValueType)
        {
            int id;
            if (seen.TryGetValue(v, out id)) { Line(sb, depth, "@" + id); return; }
            seen[v] = seen.Count + 1;
        }
        if (v is Array)
        {
            var a = (Array)v;
            Line(sb, depth, t.Name + " length " + a.Length);
            foreach (object e in a) Write(sb, e, seen, depth + 1);
            return;
        }
        Line(sb, depth, t.Name);
        foreach (MemberInfo m in FormatterServices.GetSerializableMembers(t))
        {
            var f = (FieldInfo)m;
            Line(sb, depth + 1, f.Name + ":");
            Write(sb, f.GetValue(v), seen, depth + 2);
        }
    }
}

public static class Program
{
    public static int Main(string[] args)
    {
        try
        {
            object expected = Cases.Make(args[1], args[3], args[4]);
            switch (args[0])
            {
            case "write":
                using (var stream = File.Create(args[2])) new BinaryFormatter().Serialize(stream, expected);
                return 0;
            case "check":
                object actual;
                using (var stream = File.OpenRead(args[2])) actual = new BinaryFormatter().Deserialize(stream);
                return Check(expected, actual);
            }
            Console.Error.WriteLine("unknown mode " + args[0]);
            return 2;
        }
        catch (Exception e)
        {
            Console.Error.WriteLine(e.ToString());
            return 3;
        }
    }

    static int Check(object expected, object actual)
    {
        string[] want = Dumper.Dump(expected).Split('\n');
        string[] got = Dumper.Dump(actual).Split('\n');
        for (int i = 0; i < Math.Max(want.Length, got.Length); ++i)
        {
            string w = i < want.Length ? want[i] : "<end>";
            string g = i < got.Length ? got[i] : "<end>";
            if (w != g)
            {
                Console.WriteLine("line " + (i + 1) + ": expected [" + w.Trim() + "] got [" + g.Trim() + "]");
                return 1;
            }
        }
        Console.WriteLine("ok");
        return 0;
    }
}
