#pragma once

// The on-disk form of the save files: each holds one MS-NRBF object graph whose classes are the three records
// (SetData, SavaData, SkillData) and the item records, with fixed class names, member names, member types and
// member order.

#include "engine/io/NrbfBinding.h"

/// The library that every class record written by the game names. On reading any library name is accepted.
inline constexpr const char* SaveLibrary = "Blightgate, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

/// The binding of the save records and item records, made on first use.
const engine::nrbf::Binding& SaveBinding();

/// Declares every save and item record class with `binding`.
void BindSaveRecords(engine::nrbf::Binding& binding);
