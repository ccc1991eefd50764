#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QObject;

// What an operation came to, with what the user is to be told of it: the window shows each
// note in a box, the command line prints it. The notes are the program's own texts.
struct OperationResult {
    enum Status {
        Done,    // it did what was asked
        Invalid, // what was asked cannot be done: nothing was changed, nothing sent
        Failed,  // it was tried and did not succeed
        Busy,    // another operation on the module runs: nothing was done, and nothing is said
    };
    struct Note {
        enum Kind { Information, Warning, Critical };
        Kind kind = Information;
        QString title;
        QString text;
    };

    Status status = Done;
    QVector<Note> notes;

    bool ok() const { return status == Done; }
    static OperationResult with(Status status, Note::Kind kind, const QString &title,
                                const QString &text)
    {
        OperationResult result;
        result.status = status;
        result.notes.append({kind, title, text});
        return result;
    }
    static OperationResult busy()
    {
        OperationResult result;
        result.status = Busy;
        return result;
    }
    // The notes' texts, in order.
    QStringList texts() const;
    // Shows every note in a box of its kind with one OK button, through the prompt seam.
    void tell(QObject *parent) const;
};
