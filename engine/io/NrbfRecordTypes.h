/*
 * Names the tag byte that begins a record. The enum is unscoped, so the reader compares raw bytes
 * with it directly, and its range tests, such as ClassWithId to BinaryArray, rest on these numeric
 * values.
 */
#pragma once

#include <cstdint>

namespace engine::nrbf::detail
{
/// The record types of the MS-NRBF format, by their number on disk.
enum RecordType : std::uint8_t
{
    SerializationHeader = 0x00,
    ClassWithId = 0x01,
    SystemClassWithMembers = 0x02,
    ClassWithMembers = 0x03,
    SystemClassWithMembersAndTypes = 0x04,
    ClassWithMembersAndTypes = 0x05,
    BinaryObjectString = 0x06,
    BinaryArray = 0x07,
    MemberPrimitiveTyped = 0x08,
    MemberReference = 0x09,
    ObjectNull = 0x0A,
    MessageEnd = 0x0B,
    BinaryLibrary = 0x0C,
    ObjectNullMultiple256 = 0x0D,
    ObjectNullMultiple = 0x0E,
    ArraySinglePrimitive = 0x0F,
    ArraySingleObject = 0x10,
    ArraySingleString = 0x11,
    MethodCall = 0x15,
    MethodReturn = 0x16,
};
} // namespace engine::nrbf::detail
