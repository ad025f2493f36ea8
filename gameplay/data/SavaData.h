#pragma once

#include "gameplay/data/BackpackItem.h"
#include "gameplay/data/RecordState.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::nrbf
{
class Binding;
}

/// The progress record, saved whole in "/Data/savaData.dat" under the persistent folder: coins, backpack, stash,
/// equipped items, look and pets. Its arrays are the live containers of the game: the backpack screen and the
/// player hold these very arrays, so a writer that replaces one stores the new array here and updates them.
class SavaData
{
    std::string _savaDirPath;  ///< persistent folder + "/Data"
    std::string _savaDataPath; ///< persistent folder + "/Data/savaData.dat"
    RecordState _state = RecordState::Unread;

public:
    /// Pet types: the entries of `dogAds`; `dog` is one of them or -1.
    static constexpr std::size_t PetTypes = 18;

    /// The user agreement was accepted.
    bool agreement = false;
    /// Total experience.
    std::int32_t exp = 0;
    /// 1 once the dress panel is unlocked.
    std::int32_t dress = 0;
    /// Indices of the hair, face and default body models.
    std::int32_t hairType = 0;
    std::int32_t faceType = 0;
    std::int32_t defCharacterType = 0;
    /// Backpack and stash slots: 30, or 100 after the enlarging ad.
    std::int32_t backpackCount = 30;
    std::int32_t stachCount = 30;
    std::int32_t backpackCoin = 10000;
    std::int32_t stachCoin = 10000;
    /// The chosen pet type, -1 for none.
    std::int32_t dog = -1;
    /// The dog's search range in metres.
    float dogRange = 20;
    /// Local date of the last pet unlock, in 100-nanosecond ticks since the start of year 1.
    std::int64_t petTicks = 0;
    /// Per pet type, 1 once unlocked (18 entries on a first run).
    std::shared_ptr<std::vector<std::int32_t>> dogAds;
    /// Backpack slots (`backpackCount` entries on a first run).
    BackpackItems backpackItems;
    /// The two equipped gun slots.
    BackpackItems gunItems = MakeBackpackItems(2);
    /// 0 helmet, 1 body armour.
    BackpackItems defenseItems = MakeBackpackItems(2);
    /// Four throwable slots.
    BackpackItems throwItems = MakeBackpackItems(4);
    /// Stash slots (`stachCount` entries on a first run).
    BackpackItems stachItems;

    /// Sets the paths; when the folder or the file is missing, fills the first-run contents (the starter kit from
    /// the item tables, so ResourceData::Init comes first) and writes them; then loads the file into this object,
    /// the arrays taken over as read. A file whose record breaks the shape the containers rely on is repaired
    /// where nothing is lost (SavaShape::Repair), written back and its old form kept beside it, with a warning. A
    /// file that cannot be read back or repaired is moved aside with a warning and replaced by the first-run
    /// contents. KeyNotFoundError when a starter item's row is missing from its table. Until the load succeeds the
    /// containers are empty ones of the first-run sizes.
    void Init();
    /// Writes the whole record to its file (creating the folder); errors reach the caller. InvalidOperationError
    /// before the record has loaded.
    void Sava();

    /// Puts `item` into the first empty entry of `items`; when there is none (or no array) the item is dropped.
    static void AddItem(BackpackItems& items, std::shared_ptr<BackpackItem> item);

    /// Read back from its file (Init succeeded).
    bool Loaded() const { return _state == RecordState::Loaded; }
    const std::string& SavaDirPath() const { return _savaDirPath; }
    const std::string& SavaDataPath() const { return _savaDataPath; }

private:
    friend void BindSaveRecords(engine::nrbf::Binding& binding);
    friend class RecordFile;

    /// The first-run contents: empty backpack and stash, no pets, and the starter kit in the backpack.
    void FirstRun();
};
