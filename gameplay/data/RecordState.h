#pragma once

/// How far a save record got with its file. Kept in memory only, never saved.
enum class RecordState
{
    /// Not loaded: its contents are not the file's, so writing it would replace what the file holds.
    Unread,
    /// Its file was missing or set aside and the first-run contents are in place, but not yet read back.
    FirstRunMade,
    /// Read back from its file.
    Loaded,
};
