#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/ui/Text.h"

/// The test screen of the device identifiers: its button asks for them and shows the answer.
class NewBehaviourScript : public engine::Script
{
    ENGINE_COMPONENT(NewBehaviourScript, engine::Script)
public:
    /// The text that shows the result.
    engine::Ref<engine::Text> logdb;

    static void DeclareFields(engine::FieldList<NewBehaviourScript>& f);

    /// Empties `logdb` and asks for the identifiers (the permission path); the answer replaces the text with the
    /// error's message and a line "id: ..." per identifier.
    void onBtn();
};
