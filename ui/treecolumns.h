#pragma once

class QTreeView;

// Sizes every column of the tree to its header and contents, as they change, and gives the
// room that is left to one column (a name), so that numbers, types and sizes are never cut.
void fitColumnsToContents(QTreeView *tree, int stretchedColumn);
