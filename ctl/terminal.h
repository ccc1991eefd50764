#pragma once

#include <QString>
#include <QStringList>

// The terminal meterdeckctl may talk to: questions need one on stdin (asked on stderr),
// progress bars one on stderr.
namespace Terminal
{

bool canAsk();
bool showsProgress();
// Asks on stderr and reads the answer from stdin; true only for an answer that starts
// with y or Y.
bool askYesNo(const QString &question);
// Offers the items numbered from 1; the index of the one picked, -1 for none.
int askChoice(const QString &label, const QStringList &items);

} // namespace Terminal
