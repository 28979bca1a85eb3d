// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/list/rows_view.h"

#include "toolkit/list/list_model.h"
#include "toolkit/list/rows_view_accessible.h"
#include "values/readable_text.h"
#include "values/reading_order.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace toolkit {

namespace {

// Room between a row's text and the list's edges, in pixels.
constexpr int TextMargin = 3;

// A marked row's ink: half way from the text's colour to the back's.
QColor markedInk(const QPalette &palette)
{
    const QColor text = palette.color(QPalette::Text);
    const QColor back = palette.color(QPalette::Base);
    return QColor((text.red() + back.red()) / 2, (text.green() + back.green()) / 2,
                  (text.blue() + back.blue()) / 2);
}

} // namespace

RowsView::RowsView(QAbstractItemModel &rows, QWidget *parent)
    : QAbstractScrollArea(parent), m_rows(rows)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);
    // A name added while the list is scrolled elsewhere leaves it where it is.
    const auto changed = [this] {
        m_current = std::min(m_current, rowCount() - 1);
        updateScrollRange();
        viewport()->update();
    };
    connect(&m_rows, &QAbstractItemModel::rowsInserted, this, changed);
    connect(&m_rows, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(&m_rows, &QAbstractItemModel::modelReset, this, changed);
    connect(&m_rows, &QAbstractItemModel::dataChanged, viewport(), qOverload<>(&QWidget::update));
    installRowsViewAccessible();
    connect(
        &m_rows, &QAbstractItemModel::rowsInserted, this,
        [this](const QModelIndex &, int first, int last) { notifyRowsAdded(*this, first, last); });
    connect(&m_rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &first, const QModelIndex &last) {
                notifyRowsRenamed(*this, first.row(), last.row());
            });
}

qsizetype RowsView::rowCount() const
{
    return m_rows.rowCount();
}

int RowsView::rowHeight() const
{
    return m_rowHeight > 0 ? m_rowHeight : lineHeight() + 2;
}

qsizetype RowsView::rowAt(int y) const
{
    if (y < 0) {
        return -1;
    }
    const qsizetype row = topRow() + y / rowHeight();
    return row < rowCount() ? row : -1;
}

qsizetype RowsView::topRow() const
{
    return verticalScrollBar()->value();
}

void RowsView::setCurrentRow(qsizetype row)
{
    const qsizetype before = m_current;
    m_current = std::clamp<qsizetype>(row, -1, rowCount() - 1);
    if (m_current >= 0) {
        const int whole = wholeRowsInSight();
        if (m_current < topRow()) {
            verticalScrollBar()->setValue(int(m_current));
        } else if (m_current >= topRow() + whole) {
            verticalScrollBar()->setValue(int(m_current - whole + 1));
        }
    }
    viewport()->update();
    notifyCurrentRowMoved(*this, before, m_current);
}

bool RowsView::event(QEvent *event)
{
    // A list that keeps the font it was made with measures it when it first
    // shows; a font is costly to load, and most are set before that.
    if (event->type() == QEvent::Polish && m_rowHeight == 0) {
        fitRowsToFont();
    }
    return QAbstractScrollArea::event(event);
}

void RowsView::changeEvent(QEvent *event)
{
    // A font set before the first show is measured then: a window's own font
    // may reach the list before the list's, and a font is costly to load.
    if (event->type() == QEvent::FontChange) {
        if (testAttribute(Qt::WA_WState_Polished)) {
            fitRowsToFont();
        } else {
            m_rowHeight = 0;
        }
    }
    QAbstractScrollArea::changeEvent(event);
}

void RowsView::fitRowsToFont()
{
    m_rowHeight = lineHeight() + 2;
    updateScrollRange();
    viewport()->update();
}

// The Arabic letters may come from a taller face than the font's first one; a
// row as high as the first face's line would cut their marks.
int RowsView::lineHeight() const
{
    QTextLayout layout(QStringLiteral("أحمد إِيّاد"), font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return std::max(QFontMetrics(font()).height(), int(std::ceil(line.height())));
}

int RowsView::wholeRowsInSight() const
{
    return std::max(1, viewport()->height() / rowHeight());
}

void RowsView::updateScrollRange()
{
    const int whole = wholeRowsInSight();
    const qsizetype last = std::max<qsizetype>(0, rowCount() - whole);
    verticalScrollBar()->setRange(0, int(std::min<qsizetype>(last, INT_MAX)));
    verticalScrollBar()->setPageStep(whole);
}

void RowsView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.setLayoutDirection(layoutDirection());
    const int height = rowHeight();
    const int width = viewport()->width();
    const Qt::Alignment alignment =
        QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter);
    const QFontMetrics metrics(font());
    QFont struck = font();
    struck.setStrikeOut(true);
    // Whole rows only: a row the list's lower edge would cut through is left
    // out, as a list box that fits its height to its rows would.
    const qsizetype end = std::min(rowCount(), topRow() + wholeRowsInSight());
    for (qsizetype row = topRow(); row < end; ++row) {
        const QRect rowRect(0, int(row - topRow()) * height, width, height);
        const bool current = row == m_current;
        if (current) {
            painter.fillRect(rowRect, palette().brush(QPalette::Highlight));
        }
        const QModelIndex index = m_rows.index(int(row), 0);
        const bool marked = m_rows.data(index, ListModel::MarkRole).isValid();
        painter.setPen(current  ? palette().color(QPalette::HighlightedText)
                       : marked ? markedInk(palette())
                                : palette().color(QPalette::Text));
        painter.setFont(marked ? struck : font());
        const QRect textRect = rowRect.adjusted(TextMargin, 0, -TextMargin, 0);
        const QString text = values::readableText(m_rows.data(index, Qt::DisplayRole).toString());
        // A number reads left to right in the right-to-left list: "-2", not "2-".
        painter.setLayoutDirection(values::readingOrderOf(text, layoutDirection()));
        painter.drawText(textRect, int(alignment) | Qt::TextSingleLine,
                         metrics.elidedText(text, Qt::ElideRight, textRect.width()));
        if (current && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rowRect;
            focus.backgroundColor = palette().color(QPalette::Highlight);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
}

void RowsView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void RowsView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const qsizetype row = rowAt(event->position().toPoint().y());
    if (row >= 0) {
        setCurrentRow(row);
    }
}

void RowsView::keyPressEvent(QKeyEvent *event)
{
    const qsizetype page = wholeRowsInSight();
    const qsizetype from = m_current >= 0 ? m_current : topRow() - 1;
    qsizetype to = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        to = std::max<qsizetype>(from - 1, 0);
        break;
    case Qt::Key_Down:
        to = from + 1;
        break;
    case Qt::Key_PageUp:
        to = std::max<qsizetype>(from - page, 0);
        break;
    case Qt::Key_PageDown:
        to = from + page;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = rowCount() - 1;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (rowCount() > 0) {
        setCurrentRow(std::min(to, rowCount() - 1));
    }
}

void RowsView::scrollContentsBy(int, int)
{
    viewport()->update();
}

} // namespace toolkit
