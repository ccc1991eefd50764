#pragma once

#include <QString>
#include <QStringList>

// A descriptor text read line by line. The text does not say which kind of parameter it
// describes, so every reading is kept and the caller takes the one its type code names:
// numbers use unit, scale and decimals; enumerations use options.
struct ParameterDescription {
    QString name;
    // Numbers: the second line, empty when there is none.
    QString unit;
    // Numbers: the shown value is the raw value times this; 1 without a third line, or
    // when the third line is no positive number.
    double scale = 1.0;
    bool hasScale = false;
    // Digits after the decimal point that show a multiple of the scale exactly (at most 6).
    int decimals = 0;
    // Enumerations: the labels of options 0, 1, ..., every line after the name, empty ones
    // kept where they stand.
    QStringList options;
};

ParameterDescription parseDescriptor(const QString &text);
