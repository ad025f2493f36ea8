#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "framework/util/Callbacks.h"
#include "framework/world/SingletonUI.h"

/// The timed progress bar of reloads and openings: fills over a given time, then calls back and closes.
///
/// The bar has one owner at a time. Show hands out a ticket; a caller closes the bar only with its own ticket, so a
/// reload cannot close an opening's bar (or the other way round). A Show while another owner's bar runs takes the
/// bar over and first runs that owner's `onTaken`, so the previous owner learns that its completion will not come.
class UIFalling : public SingletonUI<UIFalling>
{
    ENGINE_COMPONENT(UIFalling, UIBase)
public:
    /// The screen's own filled image.
    engine::Ref<engine::Image> _imgFall;
    /// Duration and elapsed time, seconds.
    float _time = 0;
    float _cur = 0;
    /// The completion callback.
    OnVoid<> _ua;

    void EntityOnAwake() override;
    /// Runs the bar for `time` seconds, then `ua`; returns the owner's ticket (never 0). `onTaken` runs if a later
    /// Show takes the bar over before it completes.
    int Show(float time, OnVoid<> ua, OnVoid<> onTaken = {});
    /// Closes the bar if `ticket` still owns it (its callbacks are dropped); any other ticket changes nothing.
    void Close(int ticket);
    /// Whether `ticket` owns a running bar.
    bool Owns(int ticket) const;
    void EntityOnUpdate() override;

private:
    OnVoid<> _onTaken;
    int _ticket = 0;
    int _lastTicket = 0;
};
