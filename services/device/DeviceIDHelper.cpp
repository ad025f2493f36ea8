/*
 * Collects device identifiers for callers and answers through their callbacks. getDeviceID waits
 * for the phone permission when hardware identifiers are wanted, then realGet reads them by
 * Android level and falls back to the OAID plug-in. Permission polling, the OAID time limit and
 * the plug-in's message all go through the component that Helper keeps on a named object. Callers
 * waiting for the OAID queue in cbFunc until OnOaid answers them together.
 */
#include "services/device/DeviceIDHelper.h"

#include "engine/core/Find.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/AndroidBridge.h"

namespace
{
std::unique_ptr<DeviceIDHelper>& Instance()
{
    static std::unique_ptr<DeviceIDHelper> instance;
    return instance;
}

std::vector<std::string> UniqueId()
{
    return {engine::AndroidBridge::PlatformDeviceId()};
}

/// The plug-in's error for a GetDeviceID result; none for "the answer follows".
std::optional<std::string> OaidError(int result)
{
    switch (result)
    {
    case 1008611:
        return "不支持的设备厂商";
    case 1008612:
        return "不支持的设备";
    case 1008613:
        return "加载配置文件出错";
    case 1008614:
        return std::nullopt;
    case 1008615:
        return "反射调用出错";
    default:
        return "unknow err.";
    }
}

// Missing and empty identifiers are both dropped, so an empty list in realGet means that nothing
// usable was read.
void AddIfSet(std::vector<std::string>& ids, const std::optional<std::string>& id)
{
    if (id && !id->empty())
        ids.push_back(*id);
}
} // namespace

DeviceIDHelper& DeviceIDHelper::inst()
{
    auto& instance = Instance();
    if (!instance)
        instance = std::make_unique<DeviceIDHelper>();
    return *instance;
}

DeviceIDHelper::DeviceIDHelper()
{
    // Runs while inst() is still building the instance, so Helper must not call inst() directly;
    // the receiver it installs does so only when an answer arrives.
    Helper();
}

void DeviceIDHelper::Reset()
{
    Instance().reset();
}

DeviceIDHelperObject& DeviceIDHelper::Helper()
{
    if (DeviceIDHelperObject* live = helper.Get())
        return *live;
    engine::SceneObject* object = engine::FindByPath(helperName, true);
    // Only a root object counts as the helper's; a child that happens to have the name is left
    // alone and a new object is made.
    if (object && object->Parent())
        object = nullptr;
    if (!object)
        object = engine::SceneObject::Create(helperName);
    // The answer comes to this object by name, and the static helper outlives every scene: so does the object.
    engine::KeepAcrossScenes(object);
    DeviceIDHelperObject* component = object->GetComponent<DeviceIDHelperObject>();
    if (!component)
        component = object->AddComponent<DeviceIDHelperObject>();
    // Also on an object found in a scene: the helper is the only receiver its answers have.
    component->setCbFunc([](const std::string& oaid) { inst().OnOaid(oaid); });
    helper = component;
    return *component;
}

int DeviceIDHelper::GetSdkLevel()
{
    return engine::AndroidBridge::GetStaticInt("android/os/Build$VERSION", "SDK_INT");
}

void DeviceIDHelper::getDeviceID(DeviceIDCallback cbFunc, bool onlyOAID)
{
    if (onlyOAID)
    {
        realGet(std::move(cbFunc), true);
        return;
    }
    engine::AndroidBridge::RequestPermission(PhoneStatePermission);
    // The component polls the permission each frame. The answer goes through inst() rather than a
    // captured this, so it does not hold on to one particular helper instance.
    Helper().waitFor([] { return engine::AndroidBridge::HasPermission(PhoneStatePermission); },
                     [cbFunc](bool granted)
                     {
                         if (granted)
                             inst().realGet(cbFunc, false);
                         else
                             cbFunc("wait permission timeout", UniqueId());
                     },
                     PermissionWait);
}

void DeviceIDHelper::realGet(DeviceIDCallback cbFunc, bool onlyOAID)
{
    std::vector<std::string> ids;
    std::optional<std::string> error;
    bool awaitOaid = false;
    try
    {
        int level = GetSdkLevel();
        // Level 25 reads device ids and level 28 reads IMEI or MEID; level 29 matches neither
        // branch, so its list stays empty and the OAID is asked for.
        if (!onlyOAID && level <= 25)
        {
            AddIfSet(ids, engine::AndroidBridge::GetDeviceId(0));
            AddIfSet(ids, engine::AndroidBridge::GetDeviceId(1));
        }
        else if (!onlyOAID && level <= 28)
        {
            std::optional<std::string> first = engine::AndroidBridge::GetImei(0);
            std::optional<std::string> second = engine::AndroidBridge::GetImei(1);
            // MEID is tried only when neither slot returned a value. An empty string counts as a
            // value here, but AddIfSet drops it later, which leads to the OAID.
            if (!first && !second)
            {
                first = engine::AndroidBridge::GetMeid(0);
                second = engine::AndroidBridge::GetMeid(1);
            }
            AddIfSet(ids, first);
            AddIfSet(ids, second);
        }
        if (ids.empty())
        {
            // Armed before the plug-in is called, because the component ignores an answer while no
            // wait is active. The timer is shared, so a new request restarts the 5 seconds for
            // callers already queued.
            Helper().waitResult(OaidWait);
            int result = engine::AndroidBridge::OaidGetDeviceId(helperName, "onOAIDRecv");
            // 1008614 yields no error, so the caller is queued; 1008612, for example, yields a
            // message and the caller is answered at once with the platform's identifier.
            error = OaidError(result);
            awaitOaid = !error;
        }
    }
    catch (const std::exception& e)
    {
        error = e.what();
        awaitOaid = false;
    }
    // The caller is answered outside the try: an exception of its own must not answer it a second time.
    if (awaitOaid)
        this->cbFunc.push_back(std::move(cbFunc));
    else if (error)
        cbFunc(error, UniqueId());
    else
        cbFunc(std::nullopt, ids);
}

void DeviceIDHelper::OnOaid(const std::string& oaid)
{
    // The queue is emptied before anyone is called, so a caller that asks again joins the next
    // round instead of changing the list being walked.
    std::vector<DeviceIDCallback> callers = std::move(cbFunc);
    cbFunc.clear();
    for (const DeviceIDCallback& caller : callers)
    {
        // An empty text stands for failure: the component sends it on timeout and for a message
        // that carries no string.
        if (!oaid.empty())
            caller(std::nullopt, {oaid});
        else
            caller("unknow error.", UniqueId());
    }
}
