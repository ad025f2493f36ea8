#pragma once

#include "engine/core/Exception.h"
#include "engine/core/ThreadCheck.h"

#include <string>

namespace testsupport
{
/// Makes a failed main-thread check throw InvalidOperationError instead of aborting, for the object's lifetime.
class ThrowingThreadCheck
{
public:
    ThrowingThreadCheck()
        : m_previous(engine::SetThreadCheckHandler([](const std::string& message)
                                                   { throw engine::InvalidOperationError(message); }))
    {
    }
    ~ThrowingThreadCheck() { engine::SetThreadCheckHandler(m_previous); }
    ThrowingThreadCheck(const ThrowingThreadCheck&) = delete;
    ThrowingThreadCheck& operator=(const ThrowingThreadCheck&) = delete;

private:
    engine::ThreadCheckHandler m_previous;
};
} // namespace testsupport
