/*
 * Runs a tank whose first two seats serve one occupant, so boarding is refused while either seat
 * is taken. Boarding hooks a seat switch to two weapon-bar buttons and leaving unhooks it, so
 * PlayerUse and PlayerOut work as a pair.
 */
#include "gameplay/combat/FT17.h"

#include "gameplay/actors/Player.h"

void FT17::BindSeats()
{
    if (!armorWeapons.empty())
        BindCannon(armorWeapons[0]);
    for (std::size_t i = 1; i < armorWeapons.size(); ++i)
        BindMachineGun(armorWeapons[i]);
}

bool FT17::CanUse()
{
    if (hp <= 0)
        return false;
    // A tank with fewer than two seats is checked only as far as its list goes, and one with none
    // counts as free.
    for (std::size_t i = 0; i < armorWeapons.size() && i < 2; ++i)
        if (armorWeapons[i].character)
            return false;
    return true;
}

void FT17::PlayerUse(Player* player)
{
    Tank::PlayerUse(player);
    UIWeapon* bar = UIWeapon::Instance();
    if (!bar || !player)
        return;
    engine::Ref<FT17> self = this;
    engine::Ref<Player> who = player;
    for (int seat = 0; seat < 2; ++seat)
        bar->SetCallback(4 + seat,
                         [self, who, seat]
                         {
                             // The button can outlive the tank, the player or the seat list as it
                             // was at boarding, so all three are checked at each press.
                             FT17* tank = self.Get();
                             if (tank && who && static_cast<std::size_t>(seat) < tank->armorWeapons.size())
                                 tank->PlayerChangeWeapon(who.Get(),
                                                          &tank->armorWeapons[static_cast<std::size_t>(seat)]);
                         });
}

void FT17::PlayerOut(Player* player)
{
    Tank::PlayerOut(player);
    if (UIWeapon* bar = UIWeapon::Instance())
    {
        bar->SetCallback(4, nullptr);
        bar->SetCallback(5, nullptr);
    }
}

void FT17::Overheating()
{
    // The address identifies the cannon seat: HeatStep must pass the seats by reference, not
    // copies, for the comparison to match.
    const ArmorWeapon* first = armorWeapons.empty() ? nullptr : &armorWeapons[0];
    const bool aboard = !_onShowListen.empty();
    HeatStep([first](const ArmorWeapon& s) { return &s == first; }, [aboard](const ArmorWeapon&) { return aboard; });
}
