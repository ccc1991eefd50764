#pragma once

#include "core/prompts.h"

#include <QDialog>
#include <QUrl>
#include <QVector>

#include <functional>

// Answers the program's prompts from a script and records every one of them. A prompt
// that nobody expected is answered "No"/cancel and reported by problems().
class ScriptedPrompts : public Prompts
{
public:
    struct Record {
        QString kind;
        QString title;
        QString text;
        // The buttons a box offered and the one it gave the focus.
        Prompts::Buttons buttons = Prompts::NoButton;
        Prompts::Button defaultButton = Prompts::NoButton;
    };

    ScriptedPrompts();
    ~ScriptedPrompts() override;

    // Queue the answer to the next prompt of that kind with that title.
    void expectButton(const QString &kind, const QString &title, Prompts::Button answer);
    void expectItem(const QString &title, const QString &item); // empty item: cancel
    void expectText(const QString &title, const QString &text); // empty: cancel
    void expectFile(const QString &kind, const QString &title, const QString &path);
    // The next dialog the program runs with that window title gets the script instead of a
    // modal loop: it acts on the dialog (find controls by object name, click, type) and
    // returns the dialog's result code.
    using DialogScript = std::function<int(QDialog *dialog)>;
    void expectDialog(const QString &title, DialogScript script);

    // Prompts that may come any number of times, or never, when the test cannot know which
    // end a run takes (a fault may fail the operation or not): each is recorded and answered.
    void allowButton(const QString &kind, const QString &title, Prompts::Button answer);
    void allowValue(const QString &kind, const QString &title, const QString &value);
    void allowDialog(const QString &title, DialogScript script);

    // Unexpected prompts and answers never asked for; empty when the script ran as written.
    QStringList problems() const;
    QVector<Record> records;
    // Called at every prompt before it is answered, with its record: a test looks at what
    // the window shows while the user is being asked.
    std::function<void(const Record &)> whileAsked;
    QVector<QUrl> openedUrls;
    int quitCalls = 0;

    Prompts::Button question(QObject *, const QString &title, const QString &text, Prompts::Buttons,
                             Prompts::Button) override;
    Prompts::Button information(QObject *, const QString &title, const QString &text,
                                Prompts::Buttons, Prompts::Button) override;
    Prompts::Button warning(QObject *, const QString &title, const QString &text, Prompts::Buttons,
                            Prompts::Button) override;
    Prompts::Button critical(QObject *, const QString &title, const QString &text, Prompts::Buttons,
                             Prompts::Button) override;
    QString getItem(QObject *, const QString &title, const QString &label, const QStringList &items,
                    int current, bool editable, bool *ok) override;
    QString getText(QObject *, const QString &title, const QString &label, const QString &text,
                    bool *ok) override;
    QString getOpenFileName(QObject *, const QString &caption, const QString &dir,
                            const QString &filter) override;
    QString getExistingDirectory(QObject *, const QString &caption, const QString &dir) override;
    bool openUrl(const QUrl &url) override;
    void quit() override;
    int exec(QObject *dialog) override;

protected:
    // The scripted name stands for what the dialog gave back; the suffix is added to it as
    // to any dialog's answer.
    QString chooseSaveFileName(QObject *, const QString &caption, const QString &dir,
                               const QString &filter, const QString &defaultSuffix) override;

private:
    struct Answer {
        QString kind;
        QString title;
        Prompts::Button button = Prompts::NoButton;
        QString value;
        DialogScript dialog{};
    };

    // Takes the queued answer for the prompt, or records that it was unexpected.
    bool take(const QString &kind, const QString &title, const QString &text, Answer *answer);
    Prompts::Button button(const QString &kind, const QString &title, const QString &text,
                           Prompts::Buttons buttons, Prompts::Button defaultButton);
    QString value(const QString &kind, const QString &title, const QString &text, bool *ok);

    QVector<Answer> m_script;
    QVector<Answer> m_allowed;
    QStringList m_unexpected;
    Prompts *m_previous = nullptr;
};
