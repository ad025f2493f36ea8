#pragma once

#include "engine/core/Ref.h"
#include "services/device/DeviceIDHelperObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// The answer to a device-identifier request: an error message (none on success) and the identifiers, never empty
/// (on a failure, the platform's unique device identifier alone).
using DeviceIDCallback =
    std::function<void(const std::optional<std::string>& error, const std::vector<std::string>& ids)>;

/// Reads the phone's hardware identifiers (device id, IMEI or MEID of two SIM slots, by Android version) and, where
/// there are none, the advertising identifier OAID through its plug-in. Every request is answered exactly once, also
/// when several wait at the same time for the phone permission or for the OAID. Main thread.
class DeviceIDHelper
{
public:
    /// The kept scene object that carries the DeviceIDHelperObject and receives the plug-in's answer.
    static constexpr const char* helperName = "DeviceHelper_Instance_Dont_Delete";
    static constexpr const char* PhoneStatePermission = "android.permission.READ_PHONE_STATE";
    /// Game seconds to wait for the phone permission and for the OAID answer.
    static constexpr float PermissionWait = 30;
    static constexpr float OaidWait = 5;

    /// The one helper of the process, made on first use.
    static DeviceIDHelper& inst();

    DeviceIDHelper();

    /// Callers waiting for the OAID answer; all of them get it.
    std::vector<DeviceIDCallback> cbFunc;
    /// The component on the kept object; made again when it is gone.
    engine::Ref<DeviceIDHelperObject> helper;

    /// The Android API level (Build$VERSION.SDK_INT).
    static int GetSdkLevel();
    /// The entry point: with `onlyOAID` the OAID at once; otherwise the phone permission is asked for and awaited
    /// (PermissionWait; "wait permission timeout" when it does not come), then the hardware identifiers are read.
    void getDeviceID(DeviceIDCallback cbFunc, bool onlyOAID);
    /// Reads the identifiers now: hardware ones unless `onlyOAID`, else (or when there are none) the OAID.
    void realGet(DeviceIDCallback cbFunc, bool onlyOAID);

    /// Forgets the helper (engine boot and shutdown).
    static void Reset();

private:
    /// The helper's component, finding or making its kept object when needed.
    DeviceIDHelperObject& Helper();
    void OnOaid(const std::string& oaid);
};
