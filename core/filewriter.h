#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <memory>

class QFileDevice;

// The one way the program writes a file. A regular file is written into a temporary file
// beside it that replaces it only once every byte was written, flushed and committed, so a
// full disk or a failed write never leaves a truncated or empty file in its place. A
// device or a pipe named as the target (/dev/stdout, /dev/full) cannot be replaced: it is
// written directly, each write and the flush checked. A failure is one text naming the file
// and the system's reason; nothing counts as written unless commit() returned true.
class FileWriter
{
    Q_DECLARE_TR_FUNCTIONS(FileWriter)

public:
    explicit FileWriter(const QString &path);
    ~FileWriter();
    FileWriter(const FileWriter &) = delete;
    FileWriter &operator=(const FileWriter &) = delete;

    bool open();
    bool write(const QByteArray &bytes);
    // Makes what was written the file; false, with errorText(), when any step failed.
    bool commit();
    // Drops what was written: the file stays as it was.
    void cancel();
    bool isOpen() const;
    QString path() const { return m_path; }
    // "Cannot write FILE: REASON" of the first step that failed.
    QString errorText() const { return m_error; }

    // Writes a whole file in one go.
    static bool writeFile(const QString &path, const QByteArray &bytes, QString *error);
    // Writes a whole file and reads it back: true only when the file now holds exactly bytes.
    static bool writeVerified(const QString &path, const QByteArray &bytes, QString *error);
    // The text of a failure to write path for reason.
    static QString failureText(const QString &path, const QString &reason);

private:
    bool fail(const QString &reason);

    QString m_path;
    QString m_error;
    std::unique_ptr<QFileDevice> m_file;
    bool m_direct = false;
};
