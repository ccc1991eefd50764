#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <memory>

// A real disk that fills up: a small tmpfs mounted on a private folder for as long as the
// object lives. Mounting needs the right to (root in CI); where it is refused, skipReason()
// says why and the suite skips that case.
class FullDisk
{
public:
    explicit FullDisk(int kibibytes = 64);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString skipReason() const { return m_skipReason; }
    QString path() const { return m_dir.path(); }
    // Fills what is left of the disk with one file, so that the next write fails at once.
    void fill() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_skipReason;
};

// While it lives, no file of this process may grow past a few bytes: a write beyond it fails
// with "File too large" (the signal it would raise is ignored meanwhile).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
};

// A file the program is to write where there is no room for it: a new file or an existing
// one on a full disk, the device /dev/full, or a new file on a disk that fills up meanwhile.
// Afterwards untouched() says whether the place is as it was: no file (nor a 0-byte or partial one)
// left beside what was there, and an existing file's bytes unchanged.
class FullTarget
{
public:
    // SmallDisk: a new file on a disk with 64 KiB free, less than the file takes.
    enum Kind { NewFile, ExistingFile, Device, SmallDisk };

    FullTarget(Kind kind, const QString &name);
    FullTarget(const FullTarget &) = delete;
    FullTarget &operator=(const FullTarget &) = delete;

    // The rows of a table over the three places that never have room, in its column "kind".
    static void addRows();

    // Empty when the target is there; else why the case cannot run here.
    QString skipReason() const;
    QString path() const { return m_path; }
    bool untouched() const;

private:
    Kind m_kind;
    std::unique_ptr<FullDisk> m_disk; // none for the device
    QString m_path;
    QByteArray m_before;
};
