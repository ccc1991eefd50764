#pragma once

#include <QtGlobal>

// Values whose meaning differs between Qt 5 and Qt 6, mapped in one place. Use named
// values (QFont::Bold) where both versions have them; numbers only through here.
namespace QtCompat
{

// The heaviest font weight there is: Qt 5 weighs fonts from 0 to 99, Qt 6 from 1 to 1000.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
constexpr int HeaviestFontWeight = 1000;
#else
constexpr int HeaviestFontWeight = 99;
#endif

} // namespace QtCompat
