/*
 * Asks questions on stderr and reads the answers from stdin, which leaves stdout to the results.
 * Both kinds of question share a helper that returns one trimmed line, or an empty string at end
 * of input; an empty answer then counts as no, or as nothing picked.
 */
#include "ctl/terminal.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

namespace
{

QString readAnswer(const QString &prompt)
{
    const QByteArray bytes = prompt.toLocal8Bit();
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    fflush(stderr);
    char line[256] = {};
    if (!fgets(line, sizeof line, stdin)) {
        return QString();
    }
    return QString::fromLocal8Bit(line).trimmed();
}

} // namespace

namespace Terminal
{

bool canAsk()
{
    // stdout is not checked, so questions still work when results are redirected to a file.
    return isatty(STDIN_FILENO) == 1 && isatty(STDERR_FILENO) == 1;
}

bool showsProgress()
{
    return isatty(STDERR_FILENO) == 1;
}

bool askYesNo(const QString &question)
{
    const QString answer =
        readAnswer(question + QCoreApplication::translate("Terminal", " [y/N] "));
    return answer.startsWith(QLatin1Char('y'), Qt::CaseInsensitive);
}

int askChoice(const QString &label, const QStringList &items)
{
    QString prompt = label + QLatin1Char('\n');
    for (int i = 0; i < items.size(); ++i) {
        prompt += QStringLiteral("  %1) %2\n").arg(i + 1).arg(items[i]);
    }
    prompt += QCoreApplication::translate("Terminal", "[1-%1] ").arg(items.size());
    bool ok = false;
    const int picked = readAnswer(prompt).toInt(&ok);
    // The answer "2" gives index 1. Text that is no number leaves ok false, and with no items
    // every answer gives -1.
    return ok && picked >= 1 && picked <= items.size() ? picked - 1 : -1;
}

} // namespace Terminal
