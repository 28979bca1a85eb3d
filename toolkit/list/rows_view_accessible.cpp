// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/list/rows_view_accessible.h"

#include "toolkit/list/list_model.h"
#include "toolkit/list/rows_view.h"

#include <QAbstractItemModel>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

#include <climits>

namespace toolkit {

namespace {

// A single name typed in is told as an item of its own; a whole file read at
// start only as a change of the list, so that no reader is sent a million
// events.
constexpr qsizetype MostItemsToldOneByOne = 16;

// One row as a reader meets it, known only by its row number, so it speaks for whatever text the
// model holds there now. It keeps no text or state of its own: each answer is read from the view
// when asked. The view is held by a QPointer, which turns null when the view is destroyed.
class RowAccessible final : public QAccessibleInterface
{
public:
    RowAccessible(RowsView *view, int row) : m_view(view), m_row(row) {}

    int row() const { return m_row; }

    // False once the view is gone or the list has shrunk to this row or below; the methods that
    // read the row's contents check this first.
    bool isValid() const override { return m_view && m_row < m_view->rowCount(); }
    // Rows have no QObject behind them, which is why the notify functions below send events to the
    // view with a child number.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_view.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid()) {
            return {};
        }
        const QAbstractItemModel &rows = m_view->rows();
        const QModelIndex index = rows.index(m_row, 0);
        const QString text = rows.data(index, Qt::DisplayRole).toString();
        // A mark reaches those who listen as it reaches those who look.
        const QVariant mark = rows.data(index, ListModel::MarkRole);
        // The two-argument arg() fills both places in one pass, so a name that itself contains
        // "%2" stays as it is.
        return mark.isValid() ? QStringLiteral("%1، %2").arg(text, mark.toString()) : text;
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid() || !inSight()) {
            return {};
        }
        QWidget *viewport = m_view->viewport();
        const int height = m_view->rowHeight();
        // Counted from the top row: with top row 40 and a height of 20, row 43 starts at y = 60.
        // The row is known to be in sight here, which keeps the product small.
        const QPoint topLeft =
            viewport->mapToGlobal(QPoint(0, int(m_row - m_view->topRow()) * height));
        return {topLeft, QSize(viewport->width(), height)};
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        // Must come before the rest, which dereferences the view.
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const bool current = m_row == m_view->currentRow();
        s.selectable = true;
        s.focusable = true;
        s.selected = current;
        s.focused = current && m_view->hasFocus();
        s.invisible = !m_view->isVisible();
        s.offscreen = !inSight();
        return s;
    }

private:
    // Needs a live view, so callers check isValid() first. The extra 1 takes in a row cut by the
    // lower edge: a viewport of 105 with rows of 20 gives 5 + 1, so from top row 40 rows 40 to 45
    // count.
    bool inSight() const
    {
        const qsizetype top = m_view->topRow();
        return m_row >= top &&
               m_row < top + m_view->viewport()->height() / std::max(1, m_view->rowHeight()) + 1;
    }

    QPointer<RowsView> m_view;
    int m_row = 0;
};

// The list itself, which makes its rows' interfaces on demand and remembers their ids by row
// number.
class RowsViewAccessible final : public QAccessibleWidget
{
public:
    explicit RowsViewAccessible(RowsView *view) : QAccessibleWidget(view, QAccessible::List) {}

    ~RowsViewAccessible() override
    {
        // Registered interfaces belong to Qt's accessibility cache, not to this object, and would
        // stay there after the list is gone.
        for (const QAccessible::Id id : std::as_const(m_rowIds)) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    RowsView *view() const { return static_cast<RowsView *>(widget()); }

    int childCount() const override
    {
        return int(std::min<qsizetype>(view()->rowCount(), INT_MAX));
    }

    // Returns the same interface each time a row is asked for, which indexOfChild() relies on.
    // Registering a new one hands its ownership to Qt; only the id is kept.
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        if (const auto found = m_rowIds.constFind(index); found != m_rowIds.constEnd()) {
            return QAccessible::accessibleInterface(*found);
        }
        auto *row = new RowAccessible(view(), index);
        m_rowIds.insert(index, QAccessible::registerAccessibleInterface(row));
        return row;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *row = dynamic_cast<const RowAccessible *>(child);
        if (!row) {
            return -1;
        }
        // The row number alone is not enough: a row of another list may have the same one, so the
        // registered interface must be this very object.
        const auto found = m_rowIds.constFind(row->row());
        if (found == m_rowIds.constEnd() || QAccessible::accessibleInterface(*found) != child) {
            return -1;
        }
        return row->row();
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint local = view()->viewport()->mapFromGlobal(QPoint(x, y));
        if (!view()->viewport()->rect().contains(local)) {
            return nullptr;
        }
        // The point is inside the viewport but may lie below the last row, where rowAt() gives -1.
        const qsizetype row = view()->rowAt(local.y());
        return row >= 0 ? child(int(row)) : nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        const qsizetype current = view()->currentRow();
        return view()->hasFocus() && current >= 0 ? child(int(current)) : nullptr;
    }

private:
    // Filled by child(), which is const, hence mutable.
    mutable QHash<int, QAccessible::Id> m_rowIds;
};

QAccessibleInterface *rowsViewAccessible(const QString &className, QObject *object)
{
    // RowsView has no Q_OBJECT, so its meta-object gives the base class's name. Other scroll areas
    // come here under that name too; the cast tells them apart, and null leaves them to Qt's other
    // factories.
    if (className == QLatin1String("QAbstractScrollArea")) {
        if (auto *view = dynamic_cast<RowsView *>(object)) {
            return new RowsViewAccessible(view);
        }
    }
    return nullptr;
}

} // namespace

void installRowsViewAccessible()
{
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(&rowsViewAccessible);
    }
}

void notifyRowsAdded(RowsView &view, qsizetype first, qsizetype last)
{
    // Event child numbers are int, so rows beyond that range are not told.
    if (!QAccessible::isActive() || first > last || last >= INT_MAX) {
        return;
    }
    QAccessibleTableModelChangeEvent changed(&view, QAccessibleTableModelChangeEvent::RowsInserted);
    changed.setFirstRow(int(first));
    changed.setLastRow(int(last));
    QAccessible::updateAccessibility(&changed);
    // Rows 5 to 20 are 16 and are also told singly; rows 5 to 21 are 17 and end here, with only
    // the change above.
    if (last - first + 1 > MostItemsToldOneByOne) {
        return;
    }
    for (qsizetype row = first; row <= last; ++row) {
        QAccessibleEvent created(&view, QAccessible::ObjectCreated);
        created.setChild(int(row));
        QAccessible::updateAccessibility(&created);
    }
}

// Unlike added rows, a span of more than 16 is not told at all. The span counts, not how many rows
// in it changed.
void notifyRowsRenamed(RowsView &view, qsizetype first, qsizetype last)
{
    if (!QAccessible::isActive() || first > last || last >= INT_MAX ||
        last - first + 1 > MostItemsToldOneByOne) {
        return;
    }
    for (qsizetype row = first; row <= last; ++row) {
        QAccessibleEvent renamed(&view, QAccessible::NameChanged);
        renamed.setChild(int(row));
        QAccessible::updateAccessibility(&renamed);
    }
}

// Called after the view has stored the new row, so a reader that asks for state() on hearing an
// event gets the new answer. Going from 3 to 7 tells that 3 lost the selection, then that 7 gained
// it, then the focus on 7.
void notifyCurrentRowMoved(RowsView &view, qsizetype from, qsizetype to)
{
    if (!QAccessible::isActive() || from == to) {
        return;
    }
    if (from >= 0 && from < view.rowCount()) {
        QAccessibleEvent unselected(&view, QAccessible::SelectionRemove);
        unselected.setChild(int(from));
        QAccessible::updateAccessibility(&unselected);
    }
    // With no current row left, the removal is all there is to tell.
    if (to < 0) {
        return;
    }
    QAccessibleEvent selected(&view, QAccessible::Selection);
    selected.setChild(int(to));
    QAccessible::updateAccessibility(&selected);
    // A row made current while the keyboard is elsewhere must not draw the reader away from there.
    if (view.hasFocus()) {
        QAccessibleEvent focus(&view, QAccessible::Focus);
        focus.setChild(int(to));
        QAccessible::updateAccessibility(&focus);
    }
}

} // namespace toolkit
