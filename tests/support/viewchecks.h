#pragma once

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStringList>
#include <QTreeView>

// The columns of a shown tree that cannot show all their header and rows hold, as
// "Name 96 < 118" (section width, width needed), and "wider than the view" when the columns
// together need scrolling; empty when everything can be read. The column mayCut (a name
// that gets what room is left) is not looked at.
inline QStringList cutColumns(const QTreeView *tree, int mayCut = -1)
{
    QStringList cut;
    const QHeaderView *header = tree->header();
    for (int column = 0; column < header->count(); ++column) {
        const QAbstractItemView *view = tree; // where the hint is public
        const int needed = qMax(view->sizeHintForColumn(column), header->sectionSizeHint(column));
        if (column != mayCut && header->sectionSize(column) < needed) {
            cut << QStringLiteral("%1 %2 < %3")
                       .arg(tree->model()->headerData(column, Qt::Horizontal).toString())
                       .arg(header->sectionSize(column))
                       .arg(needed);
        }
    }
    if (header->length() > tree->viewport()->width()) {
        cut << QStringLiteral("wider than the view: %1 > %2")
                   .arg(header->length())
                   .arg(tree->viewport()->width());
    }
    return cut;
}
