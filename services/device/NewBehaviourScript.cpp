#include "services/device/NewBehaviourScript.h"

#include "services/device/DeviceIDHelper.h"

void NewBehaviourScript::DeclareFields(engine::FieldList<NewBehaviourScript>& f)
{
    f.Add<&NewBehaviourScript::logdb>("logdb");
}

void NewBehaviourScript::onBtn()
{
    if (engine::Text* text = logdb.Get())
        text->SetText("");
    // The answer may come after this screen is gone: it reaches the text only through its handle.
    engine::Ref<engine::Text> target = logdb;
    DeviceIDHelper::inst().getDeviceID(
        [target](const std::optional<std::string>& error, const std::vector<std::string>& ids)
        {
            engine::Text* text = target.Get();
            if (!text)
                return;
            std::string shown = error ? *error + "\r\n" : text->GetText();
            for (const std::string& id : ids)
                shown += "id: " + id + "\r\n";
            text->SetText(shown);
        },
        false);
}
