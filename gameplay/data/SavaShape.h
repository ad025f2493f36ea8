#pragma once

// A progress file that reads cleanly can still break the shape the containers, screens and actors index without
// checks. These are the rules a progress record read from its file is held to.

#include <string>
#include <vector>

class SavaData;

namespace SavaShape
{
/// Brings `sava` into the shape the game relies on and returns one line per repair, none when it was sound:
/// - the backpack and the stash hold 30 or 100 slots and their counts say so (the array's length wins over a
///   count that disagrees; items past the end move into free slots; a container holding more than 30 items
///   keeps 100 slots);
/// - the gun, armour and throwable slots number 2, 2 and 4, a gun has 4 module slots, `dogAds` has an entry per
///   pet type; a missing container becomes an empty one;
/// - a slot holds only what it accepts (a gun in a gun slot, a helmet in armour slot 0, a body armour in slot 1,
///   a throwable in a throwable slot, the module of type k in module slot k); an item out of place or past the
///   end of a fixed container moves to the first free backpack slot, else the first free stash slot;
/// - an item or a container is in one place only (a later place of the same one is emptied);
/// - a module without its data takes the data of its row in the module table;
/// - a stack's count lies within 0..maxNum; `dog` is a pet type or -1;
/// - the coins, the experience and every item's price lie within 0 and their bounds (Amounts).
/// engine::FormatError naming the place for what cannot be repaired without loss: an item kind or a sub-type
/// out of range, a record whose class is not the one of its kind, a number that is not finite, a stack that
/// holds at most 0, a module without data whose row is unknown, an item with no free slot to move to, a
/// container of more than 100 items.
std::vector<std::string> Repair(SavaData& sava);
} // namespace SavaShape
