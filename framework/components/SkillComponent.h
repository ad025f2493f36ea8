#pragma once

#include "engine/core/Exception.h"
#include "framework/components/SkillBase.h"
#include "framework/world/ComponentBase.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>

/// A set of named abilities (subclasses T of SkillBase), at most one of which plays at a time: the playing skill is
/// updated every frame of the world's loop until its Process reports it finished.
///
/// A concrete component declares itself to the type registry with ENGINE_TYPE(Class, ComponentBase).
template <class T>
class SkillComponent : public ComponentBase
{
    static_assert(std::is_base_of_v<SkillBase, T>, "a skill component plays SkillBase subclasses");

public:
    /// Set while a skill plays.
    bool isPlaying = false;

    /// Adds `skill` under its key unless that key is held (then nothing happens).
    virtual void Add(std::shared_ptr<T> skill)
    {
        if (skill)
            _skills.try_emplace(skill->skillKey, std::move(skill));
    }
    /// Play of the skill under `key`; KeyNotFoundError when the key is not held.
    virtual void Play(const std::string& key) { Play(GetSkill(key)); }
    /// Makes `skill` current and starts it, when it is given and nothing plays; otherwise nothing.
    virtual void Play(std::shared_ptr<T> skill)
    {
        if (skill && !_curSkill)
            Begin(std::move(skill));
    }
    /// ForcePlay of the skill under `key`; KeyNotFoundError when the key is not held.
    virtual void ForcePlay(const std::string& key) { ForcePlay(GetSkill(key)); }
    /// Makes `skill` current and starts it whether or not another plays (that one is not stopped).
    virtual void ForcePlay(std::shared_ptr<T> skill)
    {
        if (skill)
            Begin(std::move(skill));
    }
    /// No skill is current any more; the skill's own Stop is not called here.
    virtual void Stop()
    {
        _curSkill.reset();
        isPlaying = false;
    }

    /// Forgets every skill; a playing one plays on.
    void Clear() { _skills.clear(); }
    /// The skill playing, or null.
    std::shared_ptr<T> GetCur() const { return _curSkill; }
    /// The skill under `key`; KeyNotFoundError when the key is not held.
    std::shared_ptr<T> GetSkill(const std::string& key) const
    {
        auto at = _skills.find(key);
        if (at == _skills.end())
            throw engine::KeyNotFoundError("SkillComponent: no skill under the key \"" + key + "\"");
        return at->second;
    }

    /// The current skill's Update; then, when its Process reports it finished, its Stop and the component's Stop.
    /// A skill that plays a follow-up (ForcePlay from its Update or Stop) leaves the follow-up current.
    void ComponentOnUpdate() override
    {
        std::shared_ptr<T> skill = _curSkill;
        if (!skill)
            return;
        skill->Update();
        if (skill->Process())
        {
            skill->Stop();
            if (_curSkill == skill)
                Stop();
        }
    }

protected:
    std::map<std::string, std::shared_ptr<T>> _skills;
    std::shared_ptr<T> _curSkill;

private:
    void Begin(std::shared_ptr<T> skill)
    {
        _curSkill = skill;
        isPlaying = true;
        skill->Start();
    }
};
