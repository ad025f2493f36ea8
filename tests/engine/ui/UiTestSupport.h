#pragma once

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace uitest
{
using engine::Vector2;

/// A booted engine with one overlay canvas at the reference resolution of a 1920 x 1080 screen.
class UiTest : public testing::Test
{
protected:
    UiTest()
    {
        engine::Screen::SetSize(1920, 1080);
        canvasObject = harness.Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }

    /// An object with a UIRect (anchors pinned at `anchor`, centred pivot) and, unless told not to, an Image.
    engine::SceneObject* Box(const std::string& name, engine::SceneObject* parent, Vector2 position, Vector2 size,
                             bool image = true, Vector2 anchor = {0.5f, 0.5f})
    {
        engine::SceneObject* o = harness.Create(name, parent ? parent : canvasObject);
        auto* rect = o->AddComponent<engine::UIRect>();
        rect->SetAnchors(anchor, anchor);
        rect->SetAnchorOffset(position);
        rect->SetSizeOffset(size);
        if (image)
            o->AddComponent<engine::Image>();
        return o;
    }

    static engine::UIRect* RectOf(engine::SceneObject* o) { return o->GetComponent<engine::UIRect>(); }

    /// A finger goes down at `at` in one frame and up in the next.
    void Tap(Vector2 at, int finger = 0)
    {
        engine::Input::BeginTouch(finger, at);
        harness.Frame();
        engine::Input::EndTouch(finger);
        harness.Frame();
    }

    testsupport::EngineHarness harness;
    engine::SceneObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

inline void ExpectRect(const engine::Rect& actual, const engine::Rect& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}
} // namespace uitest
