#pragma once

#include <QImage>
#include <QSize>

class QImageReader;

// A picture file taken into a resource slot. A slot entry holds width and height in 16 bits
// each and the module's pixels take 2 bytes each, with the byte count an int; the size the
// file's header claims is held to those bounds before anything is decoded, so that a
// crafted header cannot make the program allocate gigabytes.
namespace SlotPicture
{

constexpr int MaxSide = 0xFFFF;

// Whether a picture of that size fits a slot entry.
bool fits(const QSize &size);
// The size the reader's file claims, which its picture does not exceed once decoded; invalid
// when its header does not say, or says what the file cannot hold.
QSize claimedSize(QImageReader &reader);
// The picture, or a null image when the file holds none, does not say its size or holds a
// picture that does not fit.
QImage read(QImageReader &reader);

} // namespace SlotPicture
