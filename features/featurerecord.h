#pragma once

#include "core/operationresult.h"
#include "params/effectcatalogue.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>

// The 16-byte feature settings record as named settings: each one has a stable key for
// scripts (lowercase with dashes, after its label in the features dialog), its label, and
// either a list of choices or a range of numbers. The features dialog shows its controls from
// it and writes them back through it, and the command line reads and sets it by key. Setting
// a value changes only that setting's bits; what no setting names keeps its value.
class FeatureRecord
{
    Q_DECLARE_TR_FUNCTIONS(FeatureRecord)

public:
    enum : int { Length = 16 };
    // In the order of the dialog's rows.
    enum Setting : int {
        StartupPreset,
        TouchInterface,
        ScreenSaverTimeout,
        ScreenSaverThreshold,
        HoldLogoUntilLow,
        HoldLogoUntilHigh,
        LogoExtraTimeout,
        ShowPresetName,
        ButtonNextPreset,
        ButtonPreviousPreset,
        ButtonToggleInputs,
        EncoderChannelA,
        EncoderChannelB,
        BinaryPresetSelect0,
        BinaryPresetSelect1,
        BinaryPresetSelect2,
        BinaryPresetSelect3,
        BinaryPresetSelect4,
        BinaryPresetSelect5,
        SelectNextPreset,
        SampleRate,
        SettingCount
    };
    // A setting's value with the setting it is for, as given on a command line.
    struct Assignment {
        Setting setting = StartupPreset;
        int value = 0;
    };

    // The record as it is shown: a touch interface of 3 becomes "Enabled" (2) and a time
    // beyond its range its default, in the bytes too, as when the dialog opens. Bytes
    // missing from a short record count as erased (0xFF).
    explicit FeatureRecord(const QByteArray &bytes = QByteArray());

    QByteArray bytes() const { return m_bytes; }

    static QString key(Setting setting);
    // In the window's language, or in English for scripts (the command line and the bus).
    static QString label(Setting setting, Wording wording = Wording::Translated);
    // The choices in their order, a value being the index of one; none for a number.
    static QStringList choices(Setting setting, Wording wording = Wording::Translated);
    static int maximum(Setting setting);
    // The setting with that key (case-insensitive), or -1.
    static int find(const QString &key);
    // "KEY=VALUE", the value a choice's text (case and spaces aside; in English, as scripts
    // give it, in any language, or in the window's) or a number within the range. Invalid, its note
    // saying why, when the key is unknown or the value does not belong to it.
    static OperationResult parse(const QString &assignment, Assignment *parsed);

    // A choice's index or the number.
    int value(Setting setting) const;
    QString valueText(Setting setting, Wording wording = Wording::Translated) const;
    // A setting as the command line and the bus describe it, in English: name (the KEY),
    // label, value, text and min, max, step or options.
    QJsonObject describe(Setting setting) const;
    // False, with nothing changed, for a value outside 0 to maximum(setting).
    bool setValue(Setting setting, int value);

private:
    struct Field;
    static const Field &field(Setting setting);
    static int parseValue(Setting setting, const QString &text);
    static int choiceIndex(const QStringList &names, const QString &text);

    QByteArray m_bytes;
};
