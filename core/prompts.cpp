/*
 * Decides who answers the program's prompts: the installed instance or, without one, a stand-by
 * that declines questions and logs messages. getSaveFileName() sits on top of either, completing
 * the name that chooseSaveFileName() returns.
 */
#include "core/prompts.h"

#include "core/log.h"

#include <QFileInfo>

namespace
{

// With nobody to ask: no question is answered, and what would have been shown is logged.
class UnattendedPrompts : public Prompts
{
public:
    // NoButton equals none of the real buttons, so a caller testing for Yes takes this as a
    // refusal. The question is not logged.
    Button question(QObject *, const QString &, const QString &, Buttons, Button) override
    {
        return NoButton;
    }
    Button information(QObject *, const QString &, const QString &text, Buttons, Button) override
    {
        appendLine(text);
        return NoButton;
    }
    Button warning(QObject *, const QString &, const QString &text, Buttons, Button) override
    {
        appendLine(text);
        return NoButton;
    }
    Button critical(QObject *, const QString &, const QString &text, Buttons, Button) override
    {
        appendLine(text);
        return NoButton;
    }
    QString getItem(QObject *, const QString &, const QString &, const QStringList &, int, bool,
                    bool *ok) override
    {
        return cancelled(ok);
    }
    QString getText(QObject *, const QString &, const QString &, const QString &, bool *ok) override
    {
        return cancelled(ok);
    }
    QString getOpenFileName(QObject *, const QString &, const QString &, const QString &) override
    {
        return QString();
    }
    QString getExistingDirectory(QObject *, const QString &, const QString &) override
    {
        return QString();
    }
    bool openUrl(const QUrl &) override { return false; }
    void quit() override { QCoreApplication::quit(); }
    // Zero is the code of a rejected QDialog, so an unattended dialog counts as cancelled.
    int exec(QObject *) override { return 0; }

protected:
    QString chooseSaveFileName(QObject *, const QString &, const QString &, const QString &,
                               const QString &) override
    {
        return QString();
    }

private:
    static QString cancelled(bool *ok)
    {
        if (ok) {
            *ok = false;
        }
        return QString();
    }
};

Prompts *g_instance = nullptr;

} // namespace

Prompts *Prompts::instance()
{
    static UnattendedPrompts unattended;
    return g_instance ? g_instance : &unattended;
}

void Prompts::setInstance(Prompts *prompts)
{
    // Only the pointer is kept: the caller still owns the object and must keep it alive while
    // installed. Null brings the unattended prompts back.
    g_instance = prompts;
}

QString Prompts::getSaveFileName(QObject *parent, const QString &caption, const QString &dir,
                                 const QString &filter, const QString &defaultSuffix)
{
    QString path = chooseSaveFileName(parent, caption, dir, filter, defaultSuffix);
    const QString suffix = QLatin1Char('.') + defaultSuffix;
    // A device or a pipe the user named (/dev/stdout) is the destination itself.
    const QFileInfo named(path);
    const bool special = named.exists() && !named.isFile() && !named.isDir();
    // An empty path is a cancelled dialog and must stay empty, or it would turn into a file named
    // just ".png".
    if (path.isEmpty() || defaultSuffix.isEmpty() || special ||
        path.endsWith(suffix, Qt::CaseInsensitive)) {
        return path;
    }
    path += suffix;
    // With the suffix "png", "plot.txt" has become "plot.txt.png", a name the dialog never asked
    // about. Any answer but Yes, including the unattended NoButton, gives an empty path, which
    // callers see as a cancel.
    if (QFileInfo::exists(path) &&
        question(
            parent, caption,
            tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()),
            Yes | No, No) != Yes) {
        return QString();
    }
    return path;
}
