#include "framework/util/Test.h"

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"

#include <charconv>

namespace
{
float Wrap(float degrees)
{
    if (degrees > 180)
        return degrees - 360;
    if (degrees < -180)
        return degrees + 360;
    return degrees;
}

// The shortest text that reads back as the same float, whatever the locale.
std::string Shortest(float value)
{
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}
} // namespace

void Test::DeclareFields(engine::FieldList<Test>& f)
{
    f.Add<&Test::cube>("cube");
    f.Add<&Test::cube1>("cube1");
    f.Add<&Test::cube2>("cube2");
}

std::string Test::AnglesText() const
{
    if (!cube || !cube1 || !cube2)
        throw engine::InvalidOperationError("Test on \"" + (GetSceneObject() ? GetSceneObject()->Path() : "") +
                                            "\": cube, cube1 and cube2 must be set");
    engine::Quaternion look = engine::Quaternion::Facing(cube2->Position() - cube->Position(), cube1->Forward());
    engine::Vector3 euler = look.ToEuler();
    return Shortest(Wrap(euler.x)) + "-" + Shortest(Wrap(euler.y));
}

void Test::OnUpdate()
{
    engine::Log::Message(AnglesText());
}
