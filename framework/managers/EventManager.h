#pragma once

#include "framework/managers/EventAsync.h"
#include "framework/world/SingletonManager.h"

#include <map>
#include <memory>
#include <string>

/// Named conditional events (EventAsync), each testing its condition every 100 ms of real time until it holds and
/// then running its callback once. Entries are never dropped: a removed event stays registered, stopped.
class EventManager : public SingletonManager<EventManager>
{
    ENGINE_COMPONENT(EventManager, ManagerBase)
public:
    /// Registers an event under `key` and starts it: its condition is tested at once. DuplicateKeyError when the key
    /// is taken (by a running or a removed event); nothing is started then.
    void Add(const std::string& key, OnBoole<> listens, OnVoid<> callback);
    /// Stops the event under `key`, if any: it tests its condition at most once more.
    void Remove(const std::string& key);

protected:
    std::map<std::string, std::shared_ptr<EventAsync>> _eventAsyncs;
};
