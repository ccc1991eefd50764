#pragma once

#include "core/operationresult.h"
#include "core/prompts.h"

// The questions of an operation a bus client started, answered by the call itself: the
// caller asked for what it does, so every question is answered yes and a file dialog with
// the path the call gave; no box and no dialog is shown. What the boxes would have said is
// kept as the call's notes. It is the program's prompts for as long as it lives.
class BusPrompts : public Prompts
{
    Q_DECLARE_TR_FUNCTIONS(BusPrompts)

public:
    explicit BusPrompts(const QString &path = QString());
    ~BusPrompts() override;
    BusPrompts(const BusPrompts &) = delete;
    BusPrompts &operator=(const BusPrompts &) = delete;

    // The file or folder every file dialog answers with.
    void setPath(const QString &path) { m_path = path; }
    // Keeps the notes of a result the operation gave back instead of showing.
    void keep(const OperationResult &result) { m_notes += result.notes; }
    // A warning or an error was shown.
    bool failed() const { return m_failed; }
    const QVector<OperationResult::Note> &notes() const { return m_notes; }
    QStringList texts() const;

    Button question(QObject *parent, const QString &title, const QString &text, Buttons buttons,
                    Button defaultButton) override;
    Button information(QObject *parent, const QString &title, const QString &text, Buttons buttons,
                       Button defaultButton) override;
    Button warning(QObject *parent, const QString &title, const QString &text, Buttons buttons,
                   Button defaultButton) override;
    Button critical(QObject *parent, const QString &title, const QString &text, Buttons buttons,
                    Button defaultButton) override;
    QString getItem(QObject *parent, const QString &title, const QString &label,
                    const QStringList &items, int current, bool editable, bool *ok) override;
    QString getText(QObject *parent, const QString &title, const QString &label,
                    const QString &text, bool *ok) override;
    QString getOpenFileName(QObject *parent, const QString &caption, const QString &dir,
                            const QString &filter) override;
    QString getExistingDirectory(QObject *parent, const QString &caption,
                                 const QString &dir) override;
    bool openUrl(const QUrl &url) override;
    void quit() override;
    int exec(QObject *dialog) override;

protected:
    QString chooseSaveFileName(QObject *parent, const QString &caption, const QString &dir,
                               const QString &filter, const QString &defaultSuffix) override;

private:
    static Button yes(Buttons buttons, Button defaultButton);
    Button note(OperationResult::Note::Kind kind, const QString &title, const QString &text,
                Buttons buttons, Button defaultButton);

    Prompts *m_before = nullptr;
    QString m_path;
    bool m_failed = false;
    QVector<OperationResult::Note> m_notes;
};
