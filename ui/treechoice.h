#pragma once

class QTreeWidget;
class QTreeWidgetItem;

// The row the user chose: the current row, only while it is selected and so highlighted. A
// tree makes its first row current when it takes the focus, without highlighting it; a
// button must not act on that row.
QTreeWidgetItem *chosenItem(const QTreeWidget *tree);

// Makes the row current and selected and scrolls it into view; null chooses nothing.
void chooseItem(QTreeWidget *tree, QTreeWidgetItem *item);
