/*
 * Sets a resize mode on each header section that exists at the call, so the model's columns must
 * be there first.
 */
#include "ui/treecolumns.h"

#include <QHeaderView>
#include <QTreeView>

void fitColumnsToContents(QTreeView *tree, int stretchedColumn)
{
    QHeaderView *header = tree->header();
    // Left on, this would stretch the last column whatever mode the loop sets.
    header->setStretchLastSection(false);
    for (int column = 0; column < header->count(); ++column) {
        header->setSectionResizeMode(column, column == stretchedColumn
                                                 ? QHeaderView::Stretch
                                                 : QHeaderView::ResizeToContents);
    }
}
