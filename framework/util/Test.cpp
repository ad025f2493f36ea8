#include "framework/util/Test.h"

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"

#include "engine/core/FloatText.h"

namespace
{
// Shifts by one turn at most, so the input must lie within a turn of the range: 350 gives -10 and
// -190 gives 170, but 720 would give 360.
float Wrap(float degrees)
{
    if (degrees > 180)
        return degrees - 360;
    if (degrees < -180)
        return degrees + 360;
    return degrees;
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
    return engine::FloatText(Wrap(euler.x)) + "-" + engine::FloatText(Wrap(euler.y));
}

void Test::OnUpdate()
{
    engine::Log::Message(AnglesText());
}
