/*
 * Registers polling events by key; an entry outlives its task, so a finished or stopped event
 * still occupies its key.
 */
#include "framework/managers/EventManager.h"

#include "engine/core/Exception.h"

void EventManager::Add(const std::string& key, OnBoole<> listens, OnVoid<> callback)
{
    if (_eventAsyncs.count(key))
        throw engine::DuplicateKeyError("EventManager: an event is already registered under \"" + key + "\"");
    auto event = std::make_shared<EventAsync>();
    event->onListens = std::move(listens);
    event->onCallback = std::move(callback);
    event->delay = 100;
    // Stored before Run, whose first test happens at once: a callback that calls Remove with this
    // key then finds the entry.
    _eventAsyncs.emplace(key, event);
    event->Run();
}

void EventManager::Remove(const std::string& key)
{
    auto it = _eventAsyncs.find(key);
    if (it != _eventAsyncs.end())
        it->second->Stop();
}
