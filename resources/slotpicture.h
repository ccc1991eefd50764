#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>

class QImageReader;

// A picture file taken into a resource slot. A slot entry holds width and height in 16 bits
// each and the module's pixels take 2 bytes each; the size the file's header claims is held
// to those bounds and to the room the memory has left before anything is decoded, so that a
// crafted header cannot make the program allocate gigabytes.
namespace SlotPicture
{

constexpr int MaxSide = 0xFFFF;

// Whether a picture of that size fits a slot entry.
bool fits(const QSize &size);
// The bytes a picture of that size takes in the module's format.
int64_t bytesFor(const QSize &size);
// The size the reader's file claims, which its picture does not exceed once decoded; invalid
// when its header does not say, or says what the file cannot hold.
QSize claimedSize(QImageReader &reader);
// The picture, or a null image when the file holds none, does not say its size, or holds a
// picture that does not fit a slot or takes more than maxBytes. claimed, where given, gets
// the size the file claims.
QImage read(QImageReader &reader, int64_t maxBytes, QSize *claimed = nullptr);

} // namespace SlotPicture
