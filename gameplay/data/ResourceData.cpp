/*
 * Fills the shared resource dictionaries: templates by name, icons on demand and the six item
 * tables, and passes two more template folders to the pools. A table goes from packaged text
 * through ReadTable to rows of string cells, which MakeDic converts with the ReadRow overload for
 * its row type. RowCells adds the file, row and cell to conversion errors. Dictionaries that are
 * already set are skipped, so Init after a failure goes on with those still unset.
 */
#include "gameplay/data/ResourceData.h"

#include "engine/core/App.h"
#include "engine/core/Exception.h"
#include "engine/ui/Sprite.h"
#include "framework/managers/AssetManager.h"
#include "framework/managers/FileManager.h"
#include "framework/managers/PoolManager.h"

#include <memory>

namespace
{
using Table = FileManager::TxtData;

/// One row of a table being read: cells by index, converted, with errors naming the file and the row.
class RowCells
{
public:
    // Keeps a reference to `file` and a pointer into `table`, so both must outlive this object.
    // `row` is not checked here; MakeDic keeps it below RowCount.
    RowCells(const std::string& file, const Table& table, std::size_t row) : m_file(file), m_row(row)
    {
        m_cells = &table[row];
    }

    template <class T>
    T Cell(std::size_t index) const
    {
        // Rows may differ in length, so a short one is reported with its place instead of being
        // read past its end.
        if (index >= m_cells->size())
            throw engine::FormatError(Place() + ": cell " + std::to_string(index) + " is read, but the row has " +
                                      std::to_string(m_cells->size()) + " cells");
        try
        {
            return FileManager::DataConversion<T>((*m_cells)[index]);
        }
        catch (const engine::FormatError& e)
        {
            // The conversion is given only the cell's text, so the file, row and cell number are
            // put in front of its message here.
            throw engine::FormatError(Place() + ", cell " + std::to_string(index) + ": " + e.what());
        }
    }

    /// "/Config/Gun.txt row 4 (line 5)".
    std::string Place() const
    {
        return m_file + " row " + std::to_string(m_row) + " (line " + std::to_string(m_row + 1) + ")";
    }

private:
    const std::string& m_file;
    std::size_t m_row;
    const std::vector<std::string>* m_cells;
};

// Fills the members shared by all the tables. The key is in cell 0 and the icon path in cell 3 in
// every layout; the other three columns vary and are passed in the order name, itemType, price.
// All are plain indices, so swapping two of them still compiles.
void SetCommon(ExcelData& d, const RowCells& r, std::size_t name, std::size_t itemType, std::size_t price)
{
    d.key = r.Cell<std::string>(0);
    d.name = r.Cell<std::int32_t>(name);
    d.itemType = r.Cell<std::int32_t>(itemType);
    d.iconPath = r.Cell<std::string>(3);
    d.price = r.Cell<std::int32_t>(price);
}

// The column layout of each table (cell indices).
void ReadRow(ExcelData& d, const RowCells& r, bool nameFirst)
{
    // Gun and sell rows are both ExcelData, so overloading cannot tell them apart and the flag
    // picks the layout.
    if (nameFirst)
        SetCommon(d, r, 1, 2, 4); // gun table: name before itemType
    else
        SetCommon(d, r, 2, 1, 4); // sell table
}

void ReadRow(ExcelModuleData& d, const RowCells& r)
{
    // The module's own columns take cells 4 to 6, which puts the price in cell 7.
    SetCommon(d, r, 2, 1, 7);
    d.moduleType = r.Cell<std::int32_t>(4);
    d.index = r.Cell<std::int32_t>(5);
    d.value = r.Cell<float>(6);
}

void ReadRow(ExcelDefenesData& d, const RowCells& r)
{
    // Name comes before itemType, as in the gun table. Only two columns follow the icon, so the
    // price is in cell 6.
    SetCommon(d, r, 1, 2, 6);
    d.index = r.Cell<std::int32_t>(4);
    d.value = r.Cell<float>(5);
}

void ReadRow(ExcelConsumablesData& d, const RowCells& r)
{
    // Four columns of its own, cells 4 to 7, move the price to cell 8; a row therefore needs at
    // least nine cells.
    SetCommon(d, r, 2, 1, 8);
    d.consumablesType = r.Cell<std::int32_t>(4);
    d.curNum = r.Cell<std::int32_t>(5);
    d.maxNum = r.Cell<std::int32_t>(6);
    d.value = r.Cell<std::int32_t>(7);
}

void ReadRow(ExcelBulletData& d, const RowCells& r)
{
    SetCommon(d, r, 2, 1, 7);
    d.bulletType = r.Cell<std::int32_t>(4);
    d.curNum = r.Cell<std::int32_t>(5);
    d.maxNum = r.Cell<std::int32_t>(6);
}

/// Every row after the two headings, by key, in file order.
template <class Row, class Read>
OrderedDic<Row> MakeDic(const std::string& file, const Table& table, Read read)
{
    OrderedDic<Row> dic;
    // A table of five rows gives entries for rows 2, 3 and 4; one with two rows or fewer gives an
    // empty dictionary and no error.
    for (std::size_t i = 2; i < table.RowCount(); ++i)
    {
        RowCells cells(file, table, i);
        Row row;
        read(row, cells);
        // Add would reject the duplicate too, but its message could not name the file and line.
        if (dic.Contains(row.key))
            throw engine::DuplicateKeyError(cells.Place() + ": the key \"" + row.key + "\" is already in the table");
        // The key is still intact inside Add although the row is moved: ExcelData declares its
        // destructor and so gets no implicit move constructor, which means its members are copied.
        dic.Add(row.key, std::move(row));
    }
    return dic;
}

std::shared_ptr<Table> ReadTable(FileManager& files, const std::string& name)
{
    std::optional<std::string> text = files.ReadWeb(engine::App::PackagedDataPath() + name);
    // No text means the read failed; stopping here puts the table's name in the error.
    if (!text)
        throw engine::FileNotFoundError("the item table " + name + " cannot be read from the packaged data");
    return files.ToTxt(text);
}
} // namespace

void ResourceData::Init()
{
    // Starts empty, since icons are added by LoadIcon as they are asked for. LoadIcon makes the
    // dictionary itself when it is called before Init.
    if (!iconDic)
        iconDic.emplace();
    LoadToDic(gunDic, "Gun");
    LoadToDic(worldItemDic, "WorldItem");
    LoadToPools("Eff");
    LoadToPools("Item");
    LoadConfig();
}

engine::Sprite* ResourceData::LoadIcon(const std::string& path)
{
    if (!iconDic)
        iconDic.emplace();
    if (auto it = iconDic->find(path); it != iconDic->end())
        return it->second;
    engine::Sprite* sprite = AssetManager::Instance()->LoadFormRes<engine::Sprite>(path);
    // Stored just as returned, so later calls for this path are answered from the dictionary.
    iconDic->emplace(path, sprite);
    return sprite;
}

void ResourceData::LoadToDic(std::optional<OrderedDic<engine::SceneObject*>>& dic, const std::string& path)
{
    if (dic)
        return;
    // Filled locally and installed at the end, so a duplicate name leaves `dic` unset and the next
    // call starts over.
    OrderedDic<engine::SceneObject*> made;
    for (engine::SceneObject* go : AssetManager::Instance()->LoadFormResArr<engine::SceneObject>(path))
    {
        if (made.Contains(go->Name()))
            throw engine::DuplicateKeyError("resource folder \"" + path + "\": two templates are named \"" +
                                            go->Name() + "\"");
        made.Add(go->Name(), go);
    }
    dic = std::move(made);
}

void ResourceData::LoadToPools(const std::string& path)
{
    // Nothing is kept in this class; the folder's templates go straight to the pool manager.
    PoolManager::Instance()->Add(AssetManager::Instance()->LoadFormResArr<engine::SceneObject>(path));
}

void ResourceData::LoadConfig()
{
    if (gunDataDic)
        return;
    FileManager& files = *FileManager::Instance();
    const std::string gunFile = "/Config/Gun.txt", moduleFile = "/Config/Module.txt",
                      defenesFile = "/Config/Defenes.txt", consumablesFile = "/Config/Consumables.txt",
                      bulletFile = "/Config/Bullet.txt", sellFile = "/Config/Sell.txt";
    // All six texts are read before any row is converted, so a missing file is reported ahead of a
    // malformed cell in another table.
    auto gun = ReadTable(files, gunFile);
    auto module = ReadTable(files, moduleFile);
    auto defenes = ReadTable(files, defenesFile);
    auto consumables = ReadTable(files, consumablesFile);
    auto bullet = ReadTable(files, bulletFile);
    auto sell = ReadTable(files, sellFile);

    // Made aside and installed together, so a failure leaves no table half filled and the next call tries again.
    auto gunRows = MakeDic<ExcelData>(gunFile, *gun, [](auto& d, const RowCells& r) { ReadRow(d, r, true); });
    // ReadRow is overloaded and cannot be passed by name alone; the lambda lets the row type
    // select the overload.
    auto moduleRows = MakeDic<ExcelModuleData>(moduleFile, *module, [](auto& d, const RowCells& r) { ReadRow(d, r); });
    auto defenesRows =
        MakeDic<ExcelDefenesData>(defenesFile, *defenes, [](auto& d, const RowCells& r) { ReadRow(d, r); });
    auto consumablesRows =
        MakeDic<ExcelConsumablesData>(consumablesFile, *consumables, [](auto& d, const RowCells& r) { ReadRow(d, r); });
    auto bulletRows = MakeDic<ExcelBulletData>(bulletFile, *bullet, [](auto& d, const RowCells& r) { ReadRow(d, r); });
    auto sellRows = MakeDic<ExcelData>(sellFile, *sell, [](auto& d, const RowCells& r) { ReadRow(d, r, false); });

    moduleDataDic = std::move(moduleRows);
    defenesDataDic = std::move(defenesRows);
    consumablesDataDic = std::move(consumablesRows);
    bulletDataDic = std::move(bulletRows);
    sellDataDic = std::move(sellRows);
    gunDataDic = std::move(gunRows); // last: it marks the tables as loaded
}
