#pragma once

#include <QCoreApplication>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class Module;
class ParBase;

// Parameters as the command line names and writes them: "Effect/Label" (case-insensitive)
// or HOST:INDEX; numbers in the descriptor's unit, options by their text, colours as
// #RRGGBB or 0xNNNN (kept as RGB565), images by their resource slot. Always in English, the
// names, units and option texts of the catalogue too: scripts read them through the window
// whatever its language.
class ParameterText
{
    Q_DECLARE_TR_FUNCTIONS(ParameterText)

public:
    // "Effect/Label" of a parameter; empty when the catalogue does not describe it.
    static QString name(int effect, int word);
    // Every parameter of the effect catalogue, by effect and id.
    static QStringList catalogueNames();

    // Whether the reference can name a parameter on any module: a name of the catalogue or
    // HOST:INDEX; false, with *error saying why, when it cannot.
    static bool isKnownReference(const QString &reference, QString *error);
    // The host and parameter index a name or HOST:INDEX refers to on the module; false, with
    // *error saying why, when none does.
    static bool resolve(const Module &module, const QString &reference, int *host, int *index,
                        QString *error);

    // The value as get shows it, which parse takes back.
    static QString format(const Module &module, int host, int index);
    // The value for --json: its name, label, place, type, text (as format gives it), value
    // and, for numbers, raw value, unit, range and step; for options, their texts.
    static QJsonObject json(const Module &module, int host, int index);

    // The raw value that text sets; false, with *error saying why, for text that is no
    // value of the parameter or lies outside its range.
    static bool parse(Module &module, int host, int index, const QString &text, int *raw,
                      QString *error);
    // Puts the raw value into the parameter (parse checked it).
    static void assign(ParBase *parameter, int raw);

    static QString colourText(uint16_t colour);
    // The RGB565 word of #RRGGBB, 0xNNNN or both as colourText gives them; false for none.
    static bool parseColour(const QString &text, int *raw);
    static QString typeName(int typeCode);
};
