#pragma once

#include "engine/math/Vector2.h"
#include "gameplay/data/RecordState.h"

#include <cstdint>
#include <string>

namespace engine::nrbf
{
class Binding;
}

/// The settings record, saved whole in "/Data/set.dat" under the persistent folder after every change: language,
/// graphics, sound, look speeds, aim assist, gyroscope and the layout of the touch controls.
class SetData
{
public:
    /// A 2D value as saved (a value record inside its owner).
    struct Vector2
    {
        float x = 0;
        float y = 0;

        Vector2() = default;
        Vector2(float x, float y) : x(x), y(y) {}
        explicit Vector2(const engine::Vector2& v) : x(v.x), y(v.y) {}
        engine::Vector2 ToV2() const { return engine::Vector2{x, y}; }
    };

private:
    std::string _savaDirPath;  ///< persistent folder + "/Data"
    std::string _savaDataPath; ///< persistent folder + "/Data/set.dat"
    RecordState _state = RecordState::Unread;

public:
    /// Written as 9; a file's value is never read back.
    std::int32_t bundleVersion = 9;
    /// 0 the language file "chinese", any other value "english".
    std::int32_t language = 0;
    /// Floor of the day-light intensity (0..1).
    float brightness = 0.5f;
    /// 1 shadows on, 0 off.
    std::int32_t shadow = 0;
    /// Index of the engine's quality level.
    std::int32_t quality = 2;
    /// Sound volume (0..1).
    float volume = 1;
    /// Look speed when not aiming.
    float viveSpeed = 0.5f;
    /// Look speed while aiming.
    float aimSpeed = 0.4f;
    /// Look speed of a drag that starts on a fire button.
    float fireSpeed = 0.4f;
    /// 1 aim assist on.
    std::int32_t auxiliaryAim = 1;
    /// 1 gyroscope look on.
    std::int32_t gyro = 0;
    /// Sign of the gyroscope's horizontal axis: 1, or -1 inverted.
    std::int32_t gyroX = 1;
    /// Sign of the gyroscope's vertical axis: 1, or -1 inverted.
    std::int32_t gyroY = 1;
    /// Gyroscope look factor.
    float gyroSpeed = 0.5f;
    // The touch-control layout in screen-canvas units: anchor offsets, then size offsets.
    Vector2 movePos{-700, 200};
    Vector2 rightFirePos{700, 200};
    Vector2 leftFirePos{-801, 470};
    Vector2 aimPos{538.7f, 366.2f};
    Vector2 fillingPos{503.1f, 220.1f};
    Vector2 runPos{828.3f, 433.9f};
    Vector2 teamJumpPos{680, 433.9f};
    Vector2 dogPos{538.7f, 81};
    Vector2 moveSize{200, 200};
    Vector2 rightFireSize{200, 200};
    Vector2 leftFireSize{100, 100};
    Vector2 aimSize{100, 100};
    Vector2 fillingSize{100, 100};
    Vector2 runSize{100, 100};
    Vector2 teamJumpSize{100, 100};
    Vector2 dogSize{100, 100};

    /// Sets the paths, writes the file with the current contents when the folder or the file is missing, then
    /// loads the file into this object (every member from `language` on). A value that is not finite or lies
    /// outside what its control sets (sliders 0..1, toggles their two values, `quality` an engine quality level,
    /// positions within the 1920 x 1080 canvas, sizes 50..400) takes its default, the file written back and its
    /// old form kept beside it, with a warning naming the value. A file that cannot be read back is moved aside
    /// with a warning and replaced by the defaults.
    void Read();
    /// Writes the whole record to its file (creating the folder); errors reach the caller. InvalidOperationError
    /// before the record has loaded.
    void Sava();

    /// Read back from its file (Read succeeded).
    bool Loaded() const { return _state == RecordState::Loaded; }
    const std::string& SavaDirPath() const { return _savaDirPath; }
    const std::string& SavaDataPath() const { return _savaDataPath; }

private:
    friend void BindSaveRecords(engine::nrbf::Binding& binding);
    friend class RecordFile;
};
