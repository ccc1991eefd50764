#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdio>

// Where meterdeckctl writes: results to stdout, as aligned text for a person or as JSON;
// messages to stdout unless quiet or JSON; warnings and errors to stderr.
class Output
{
public:
    Output(bool json, bool quiet, FILE *out = stdout, FILE *err = stderr)
        : m_json(json)
        , m_quiet(quiet)
        , m_out(out)
        , m_err(err)
    {
    }

    bool isJson() const { return m_json; }
    bool isQuiet() const { return m_quiet; }

    // Rows of columns, each column as wide as its widest cell; the last one is not padded.
    void table(const QVector<QStringList> &rows) const;
    void line(const QString &text) const;
    // One JSON document on one line.
    void json(const QJsonValue &value) const;
    // A message for a person: what was done.
    void message(const QString &text) const;
    // A warning or error, named as the program's own.
    void error(const QString &text) const;
    // The exit code of a run once all it gave is out: Failed, said on stderr, when stdout
    // could not take it (a full disk), unless the run failed already.
    int written(int code) const;

private:
    bool m_json = false;
    bool m_quiet = false;
    FILE *m_out = stdout;
    FILE *m_err = stderr;
};
