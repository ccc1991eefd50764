#pragma once

#include <QString>

class ParBase;
class QSettings;

// The keys of a preset file (INI): the values of the global host in the group "global" and
// those of the active view host in the group "view", each under "par" and the whole
// parameter word, type code included, as an unsigned decimal number; a backup adds the slot
// name as "global/name". Both the file's reader and its writer take their keys from here.
class PresetKeys
{
public:
    static QString globalGroup();
    static QString viewGroup();
    static QString nameKey();
    // "group/par<word>".
    static QString valueKey(const QString &group, const ParBase &parameter);
    // Whether a key ("group/key", as the file's reader normalizes it) is that of a value.
    static bool isValueKey(const QString &key);

    // Through QSettings: stores the value under valueKey(group); loads it from there, false,
    // with the value unchanged, when the key is missing, does not hold an integer, or holds
    // one the parameter does not take.
    static void saveValue(const ParBase &parameter, const QString &group, QSettings *settings);
    static bool loadValue(ParBase &parameter, const QString &group, QSettings *settings);
};
