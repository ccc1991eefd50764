#pragma once

#include <QCoreApplication>
#include <QMap>
#include <QString>
#include <QStringList>

class HostEntry;
class IniReader;
class Module;

// A preset file (.evp): INI settings with the values of the global host in the group
// "global" and those of the active view host in the group "view", each under "par" and
// the parameter word in decimal; backups add "global/name". The file's keys are kept in
// memory while it is edited and written as a whole through the one file writer, which
// replaces the old file only once every byte is committed, so a failed write never leaves a
// truncated preset behind. Without a path it is a scratch copy that is never written.
class PresetFile
{
    Q_DECLARE_TR_FUNCTIONS(PresetFile)

public:
    enum Result { Ok, CannotOpen, CannotWrite };
    // Far more than the keys of every view of the module take: a larger file is no preset.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;

    explicit PresetFile(const QString &path = QString());
    ~PresetFile();
    PresetFile(const PresetFile &) = delete;
    PresetFile &operator=(const PresetFile &) = delete;

    // Reads the file as it is; a missing file starts empty. Keys that are not written again
    // stay in it. Each value is read as text: one that is not what its key holds (an integer
    // for a parameter's value, a text for anything else) is left out, with a line. For saving,
    // a device or a pipe (/dev/stdout) starts empty too: it is never read, as it may never
    // end; to load it cannot be opened.
    Result open(bool saving = false);
    QString name(const QString &fallback) const;
    // Whether the file holds a value for one of the module's parameters: for the global
    // host in the group "global", or for any view host in the group "view".
    bool holdsValuesFor(const Module &module) const;
    // Sends every value the file holds for the global host, then those of the group
    // "view" to the view host the global values select; returns that host or -1.
    int apply(Module *module);
    // The values the last apply sent.
    int sentCount() const { return m_sent; }
    // The line of each value that was left out, read or applied, as the log has it.
    QStringList skipped() const { return m_skipped; }
    // The module's current global and view values, and the slot name unless it is null.
    void store(const Module &module, const QString &name = QString());
    // Writes the file in place of the old one; with readBack, it counts as written only once
    // it reads back as meant. errorText() says why it was not.
    Result commit(bool readBack = false);
    QString errorText() const { return m_error; }
    // The file's name without its folder.
    QString fileName() const;

private:
    // Takes the integers of the value keys and the texts of the others.
    void take(const IniReader &ini);
    void applyGroup(const QString &group, int host, Module *module);
    void storeGroup(const QString &group, const HostEntry *host);
    void skip(const QString &line);

    QString m_path;
    bool m_open = false;
    // Every key of the file ("group/key") with its value as text.
    QMap<QString, QString> m_values;
    QString m_error;
    QStringList m_skipped;
    int m_sent = 0;
};
