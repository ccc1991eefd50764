#pragma once

#include <QLayout>
#include <QVector>

// Lays its items out as tiles in rows, in order, in as many equal columns as there is room
// for at each item's preferred width; a narrower space gives one column of narrower tiles.
// The height follows the width, so a scroll area scrolls only up and down.
class TileLayout : public QLayout
{
    Q_OBJECT

public:
    explicit TileLayout(QWidget *parent = nullptr);
    ~TileLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

    // The columns the tiles take in that width of contents.
    int columnsFor(int width) const;

private:
    int gap() const;
    int tileWidth(bool preferred) const;
    // Places the items in the rectangle when asked to; returns the height they take.
    int arrange(const QRect &rect, bool place) const;

    QVector<QLayoutItem *> m_items;
};
