/*
 * Reads and sets a tree's choice as two states together, the current row and its selection.
 */
#include "ui/treechoice.h"

#include <QTreeWidget>

QTreeWidgetItem *chosenItem(const QTreeWidget *tree)
{
    QTreeWidgetItem *item = tree->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

void chooseItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // Clearing the selection alone would leave the old row current.
    if (!item) {
        tree->clearSelection();
        tree->setCurrentItem(nullptr);
        return;
    }
    tree->setCurrentItem(item);
    item->setSelected(true);
    tree->scrollToItem(item);
}
