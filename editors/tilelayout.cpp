/*
 * Arranges visible items in a grid of equal-width columns. One pass, arrange, serves both sizing
 * and placing: heightForWidth runs it without moving anything and setGeometry runs it for real, so
 * the height promised and the height used agree. The column count comes from the widest preferred
 * width among the items, and the layout owns the items it is given until takeAt hands one back.
 */
#include "editors/tilelayout.h"

#include <QWidget>

#include <algorithm>

TileLayout::TileLayout(QWidget *parent)
    : QLayout(parent)
{
}

TileLayout::~TileLayout()
{
    qDeleteAll(m_items);
}

void TileLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int TileLayout::count() const
{
    return m_items.size();
}

QLayoutItem *TileLayout::itemAt(int index) const
{
    // An index out of range gives null, which is how Qt's own loops over a layout find the end.
    return m_items.value(index);
}

QLayoutItem *TileLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations TileLayout::expandingDirections() const
{
    return {};
}

bool TileLayout::hasHeightForWidth() const
{
    return true;
}

int TileLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

// As narrow as the widest tile can be; how tall follows from the width.
QSize TileLayout::minimumSize() const
{
    const QMargins margins = contentsMargins();
    return {tileWidth(false) + margins.left() + margins.right(), margins.top() + margins.bottom()};
}

QSize TileLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int width = tileWidth(true) + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

void TileLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int TileLayout::columnsFor(int width) const
{
    // At least 1, so that the division holds with no visible tile and no spacing.
    const int preferred = std::max(1, tileWidth(true));
    // The last column needs no gap after it, so one gap is added to the width. With tiles of 100
    // and a gap of 6, a width of 320 gives 326 / 106 = 3 columns, while 311 gives 2.
    return std::max(1, (width + gap()) / (preferred + gap()));
}

int TileLayout::gap() const
{
    return spacing() >= 0 ? spacing() : 6;
}

int TileLayout::tileWidth(bool preferred) const
{
    int width = 0;
    for (const QLayoutItem *item : m_items) {
        if (!item->isEmpty()) {
            width =
                std::max(width, preferred ? item->sizeHint().width() : item->minimumSize().width());
        }
    }
    return width;
}

int TileLayout::arrange(const QRect &rect, bool place) const
{
    const QMargins margins = contentsMargins();
    const QRect area = rect.marginsRemoved(margins);
    const int columns = columnsFor(area.width());
    // The columns share the leftover width: 320 with 3 columns and gaps of 6 gives tiles of 308 /
    // 3 = 102.
    const int width = std::max(tileWidth(false), (area.width() - (columns - 1) * gap()) / columns);
    int y = area.top();
    int column = 0;
    int rowHeight = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        if (column == columns) {
            y += rowHeight + gap();
            column = 0;
            rowHeight = 0;
        }
        const int height =
            item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        if (place) {
            item->setGeometry(QRect(area.left() + column * (width + gap()), y, width, height));
        }
        rowHeight = std::max(rowHeight, height);
        ++column;
    }
    return y + rowHeight - rect.top() + margins.bottom();
}
