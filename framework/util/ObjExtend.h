#pragma once

#include "engine/core/Exception.h"
#include "engine/io/NrbfBinding.h"
#include "framework/managers/FileManager.h"

#include <cstdint>
#include <memory>
#include <vector>

/// Deep copies of serialisable records.
class ObjExtend
{
public:
    /// A deep copy of `source` and everything it refers to, made by writing it in the save files' binary format
    /// into memory and reading it back (objects reached twice stay shared within the copy). Null for a null
    /// source. The codec's errors reach the caller; InvalidOperationError when the copy is not a T.
    /// `binding` defaults to the save records' binding (FileManager::RecordBinding).
    template <class T>
    static std::shared_ptr<T> DeepClone(const std::shared_ptr<T>& source, const engine::nrbf::Binding& binding)
    {
        if (!source)
            return nullptr;
        const std::vector<std::uint8_t> bytes = binding.Write(*source);
        std::shared_ptr<T> copy = binding.Read<T>(bytes);
        if (!copy)
            throw engine::InvalidOperationError("ObjExtend::DeepClone: the copy is of another class than the source");
        return copy;
    }
    template <class T>
    static std::shared_ptr<T> DeepClone(const std::shared_ptr<T>& source)
    {
        return DeepClone(source, FileManager::RecordBinding());
    }
};
