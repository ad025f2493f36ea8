// The look-alike record classes of the codec's interop tests, and a driver around the .NET BinaryFormatter:
//   write <case> <file>        serialise the case's graph to the file
//   check <case> <file>        deserialise the file and compare it with the case's graph (exit 1 on a difference)
//   dump <file>                print the canonical dump of the file's graph
//   bench <case> <iterations>  time serialisation and deserialisation of the case's graph
// The cases are built exactly as tests/engine/io/NrbfLookAlike.h builds them.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable] public enum ItemKind { Weapon, Attachment, Head, Body, Grenade, Supply, Ammo, Junk }
[Serializable] public enum AttachmentKind { Muzzle, Magazine, Sight, Light }
[Serializable] public enum SupplyKind { Health, Food, Water }
[Serializable] public enum AmmoKind { Small, Medium, Large }

[Serializable] public class Item
{
    public string key; public ItemKind kind; public int name; public string icon; public int price;
    private int serial;
    public int Serial { get { return serial; } set { serial = value; } }
}
[Serializable] public class AttachmentData { public AttachmentKind attachmentKind; public int index; public float value; }
[Serializable] public class Attachment : Item { public AttachmentData data; }
[Serializable] public class Weapon : Item { public int rounds; public int slot; public Attachment[] attachments = new Attachment[4]; }
[Serializable] public class Armour : Item { public int index; public float value; }
[Serializable] public class Grenade : Item { public int type; }
[Serializable] public class Supply : Item { public SupplyKind supplyKind; public int cur; public int max; public int value; }
[Serializable] public class Ammo : Item { public AmmoKind ammoKind; public int cur; public int max; }

[Serializable] public class Bag
{
    [Serializable] public struct Point { public float x; public float y; public Point(float x, float y) { this.x = x; this.y = y; } }
    private string _dirPath; private string _filePath;
    public bool agreement; public int exp; public float range; public long ticks;
    public byte level; public short small; public uint flags32; public ulong big; public double rate; public char letter;
    public sbyte tiny; public ushort port;
    public int[] marks; public Item[] backpack; public Item[] guns; public Item[] stash;
    public Point pos; public Point size; public List<int> numbers; public List<Item> recent; public ItemKind mood;
    public Item favourite; public Item spare; public string note; public string noteCopy; public string[] tags;
    public void SetPaths(string dir, string file) { _dirPath = dir; _filePath = file; }
}

public static class Cases
{
    static string S(string s) { return string.Intern(s); }

    static void Common(Item item, string key, ItemKind kind, int i)
    {
        item.key = S(key); item.kind = kind; item.name = i % 5; item.icon = S("Icon/" + key); item.price = 100 + i;
        item.Serial = i;
    }

    public static Item MakeItem(int i)
    {
        switch (i % 7)
        {
        case 0:
        {
            var w = new Weapon(); Common(w, "gun" + (i % 3), ItemKind.Weapon, i); w.rounds = i % 30; w.slot = i % 2;
            if (i % 2 == 0)
            {
                var a = new Attachment(); Common(a, "mag", ItemKind.Attachment, i + 1000);
                a.data = new AttachmentData { attachmentKind = AttachmentKind.Magazine, index = 2, value = 30.5f };
                w.attachments[1] = a;
            }
            return w;
        }
        case 1:
        {
            var a = new Attachment(); Common(a, "light", ItemKind.Attachment, i);
            a.data = new AttachmentData { attachmentKind = AttachmentKind.Light, index = i % 4, value = 0.25f * (i % 8) };
            return a;
        }
        case 2:
        {
            var r = new Armour(); Common(r, i % 4 == 0 ? "helmet" : "vest", i % 4 == 0 ? ItemKind.Head : ItemKind.Body, i);
            r.index = i % 3; r.value = (i % 5) * 0.125f;
            return r;
        }
        case 3:
        {
            var g = new Grenade(); Common(g, "grenade", ItemKind.Grenade, i); g.type = i % 2;
            return g;
        }
        case 4:
        {
            string[] keys = { "medkit", "food", "water" };
            var s = new Supply(); Common(s, keys[i % 3], ItemKind.Supply, i);
            s.supplyKind = (SupplyKind)(i % 3); s.cur = 1 + i % 4; s.max = 5; s.value = 10 * (i % 3 + 1);
            return s;
        }
        case 5:
        {
            var a = new Ammo(); Common(a, "ammo" + (i % 3), ItemKind.Ammo, i);
            a.ammoKind = (AmmoKind)(i % 3); a.cur = 10 + i; a.max = 60;
            return a;
        }
        default:
        {
            var j = new Item(); Common(j, "scrap", ItemKind.Junk, i);
            return j;
        }
        }
    }

    public static Bag Make(string name)
    {
        int slots, stashSlots;
        Func<int, bool> filled, stashFilled;
        switch (name)
        {
        case "bag30": slots = 30; stashSlots = 30; filled = i => i % 4 != 3; stashFilled = i => i < 5; break;
        case "bag100": slots = 100; stashSlots = 100; filled = i => i % 5 != 4; stashFilled = i => i % 5 == 0; break;
        case "bench": slots = 100; stashSlots = 100; filled = i => true; stashFilled = i => i < 33; break;
        default: throw new ArgumentException("unknown case " + name);
        }
        var bag = new Bag();
        bag.SetPaths("/data/Data", "/data/Data/bag.dat");
        bag.agreement = true; bag.exp = 1234; bag.range = 20.5f; bag.ticks = 637000000000000000L;
        bag.level = 7; bag.small = -12; bag.flags32 = 0xDEADBEEF; bag.big = (1UL << 40) + 5; bag.rate = 0.1;
        bag.letter = 'Z'; bag.tiny = -3; bag.port = 8080;
        bag.marks = new int[18];
        for (int i = 0; i < 18; ++i) bag.marks[i] = i % 3 == 0 ? 1 : 0;
        bag.backpack = new Item[slots];
        for (int i = 0; i < slots; ++i) if (filled(i)) bag.backpack[i] = MakeItem(i);
        bag.guns = new Item[2];
        bag.guns[0] = MakeItem(14);
        bag.stash = new Item[stashSlots];
        for (int i = 0; i < stashSlots; ++i) if (stashFilled(i)) bag.stash[i] = MakeItem(100 + i);
        bag.pos = new Bag.Point(538.7f, 366.2f); bag.size = new Bag.Point(200f, 200f);
        bag.numbers = new List<int>();
        foreach (int n in new[] { 3, 1, 4, 1, 5 }) bag.numbers.Add(n);
        bag.recent = new List<Item>();
        bag.recent.Add(bag.backpack[0]); bag.recent.Add(bag.backpack[1]);
        bag.mood = ItemKind.Supply;
        bag.favourite = bag.backpack[0]; bag.spare = null;
        bag.note = S("shared note"); bag.noteCopy = bag.note;
        bag.tags = new string[] { "alpha", null, null, "shared note", "beta" };
        return bag;
    }
}

public static class Dumper
{
    public static string Dump(object root)
    {
        var sb = new StringBuilder();
        var seen = new Dictionary<object, int>(new IdentityComparer());
        Write(sb, root, seen, 0);
        return sb.ToString();
    }

    class IdentityComparer : IEqualityComparer<object>
    {
        public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
        public int GetHashCode(object o) { return System.Runtime.CompilerServices.RuntimeHelpers.GetHashCode(o); }
    }

    static void Line(StringBuilder sb, int depth, string text) { sb.Append(' ', depth * 2).Append(text).Append('\n'); }

    static string Scalar(object v)
    {
        if (v == null) return "null";
        if (v is string) return "\"" + v + "\"";
        if (v is float) return ((float)v).ToString("R", CultureInfo.InvariantCulture);
        if (v is double) return ((double)v).ToString("R", CultureInfo.InvariantCulture);
        if (v is char) return ((int)(char)v).ToString(CultureInfo.InvariantCulture);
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
        if (v is IList && t.IsGenericType)
        {
            var l = (IList)v;
            Line(sb, depth, "List count " + l.Count);
            foreach (object e in l) Write(sb, e, seen, depth + 1);
            return;
        }
        Line(sb, depth, t.Name);
        foreach (MemberInfo m in FormatterServices.GetSerializableMembers(t))
        {
            var f = (FieldInfo)m;
            if (f.Name.StartsWith("_") && f.Name.EndsWith("Path")) continue;
            Line(sb, depth + 1, f.Name + ":");
            Write(sb, f.GetValue(v), seen, depth + 2);
        }
    }
}

public static class Program
{
    static byte[] Serialize(object o)
    {
        var ms = new MemoryStream();
        new BinaryFormatter().Serialize(ms, o);
        return ms.ToArray();
    }

    static object Deserialize(byte[] bytes)
    {
        return new BinaryFormatter().Deserialize(new MemoryStream(bytes));
    }

    public static int Main(string[] args)
    {
        try
        {
            switch (args[0])
            {
            case "write":
                File.WriteAllBytes(args[2], Serialize(Cases.Make(args[1])));
                return 0;
            case "dump":
                Console.Write(Dumper.Dump(Deserialize(File.ReadAllBytes(args[1]))));
                return 0;
            case "check":
                return Check(Cases.Make(args[1]), Deserialize(File.ReadAllBytes(args[2])));
            case "bench":
                return Bench(Cases.Make(args[1]), int.Parse(args[2], CultureInfo.InvariantCulture));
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

    static int Bench(object graph, int iterations)
    {
        byte[] bytes = Serialize(graph);
        for (int i = 0; i < 50; ++i) { Serialize(graph); Deserialize(bytes); }
        var sw = Stopwatch.StartNew();
        for (int i = 0; i < iterations; ++i) Serialize(graph);
        double write = sw.Elapsed.TotalMilliseconds * 1000.0 / iterations;
        sw.Restart();
        for (int i = 0; i < iterations; ++i) Deserialize(bytes);
        double read = sw.Elapsed.TotalMilliseconds * 1000.0 / iterations;
        Console.WriteLine(string.Format(CultureInfo.InvariantCulture, "write_us={0:F2} read_us={1:F2} bytes={2}", write, read, bytes.Length));
        return 0;
    }
}
