// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_LIST_ROWS_VIEW_H
#define TOOLKIT_LIST_ROWS_VIEW_H

#include <QAbstractScrollArea>
#include <QtGlobal>

class QAbstractItemModel;

namespace toolkit {

// A list of one-line texts in rows of one height that paints only the rows in
// sight and finds any row by arithmetic: a million rows show and scroll as
// quickly as ten, and nothing is laid out per row before the first frame.
// It scrolls by whole rows, as a list box does; one row can be current (it is
// drawn selected), by a click or by the arrow, page, Home and End keys.
class RowsView final : public QAbstractScrollArea
{
public:
    RowsView(QAbstractItemModel &rows, QWidget *parent);

    const QAbstractItemModel &rows() const { return m_rows; }
    qsizetype rowCount() const;
    int rowHeight() const;
    // The row drawn at `y` in the viewport, or -1 below the last row.
    qsizetype rowAt(int y) const;
    qsizetype topRow() const;
    qsizetype currentRow() const { return m_current; }
    // Makes the row current and scrolls it into sight; -1 for none.
    void setCurrentRow(qsizetype row);

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void fitRowsToFont();
    int lineHeight() const;
    int wholeRowsInSight() const;
    void updateScrollRange();

    QAbstractItemModel &m_rows;
    int m_rowHeight = 0;
    qsizetype m_current = -1;
};

} // namespace toolkit

#endif
