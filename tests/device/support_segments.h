#pragma once

// Fixtures of the device-controller tests: fresh, zero-filled segments in the test's private IPC
// namespace, and raw stores into them (numbers in the segments' little-endian form, texts with or
// without their NUL) that bypass the program's own text rules.

#include "device/AttachedSegments.h"

#include <QByteArray>

#include <cstring>
#include <type_traits>

namespace DeviceTest {

// Removes and re-creates the eight segments and attaches them (all bytes zero).
void freshSegments();

// Fills every byte of every attached segment with zero.
void zeroAllSegments();

// Stores `bytes` at the field's offset as they are (no NUL added, nothing cut).
void putRaw(const Layout::Field &field, const QByteArray &bytes);

// Stores a text and its NUL.
inline void putText(const Layout::Field &field, const QByteArray &text)
{
    putRaw(field, text + '\0');
}

template <typename T>
void putNumber(const Layout::Field &field, T value)
{
    static_assert(std::is_arithmetic<T>::value, "numbers only");
    QByteArray bytes(sizeof(T), '\0');
    std::memcpy(bytes.data(), &value, sizeof(T));     // the test hosts are little-endian
    putRaw(field, bytes);
}

// The bytes of a field as they stand in the segment (its full width).
QByteArray fieldBytes(const Layout::Field &field);

} // namespace DeviceTest
