// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/list/list_model.h"

#include "values/readable_text.h"
#include "values/shown_name.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace toolkit {

namespace {

// Views count rows in int; items beyond that are kept but not shown.
int viewRows(qsizetype count)
{
    return int(std::min<qsizetype>(count, std::numeric_limits<int>::max()));
}

// Told one by one, so that a reader hears of each; more at once only as a
// change of the rows between the first and the last.
constexpr qsizetype MostRowsToldOneByOne = 16;

} // namespace

ListModel::ListModel(QObject *parent) : QAbstractListModel(parent) {}

int ListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : viewRows(m_items.count());
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.count()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        // Only the start of a very long name is decoded for each row that is
        // painted.
        return shownAt(index.row());
    }
    if (role == MarkRole && isMarked(index.row())) {
        return m_mark;
    }
    return {};
}

bool ListModel::isMarked(qsizetype row) const
{
    return std::binary_search(m_marked.cbegin(), m_marked.cend(), row);
}

void ListModel::setMarks(QList<qsizetype> rows, const QString &mark)
{
    QList<qsizetype> changed;
    if (mark == m_mark) {
        std::set_symmetric_difference(m_marked.cbegin(), m_marked.cend(), rows.cbegin(),
                                      rows.cend(), std::back_inserter(changed));
    } else {
        std::set_union(m_marked.cbegin(), m_marked.cend(), rows.cbegin(), rows.cend(),
                       std::back_inserter(changed));
    }
    m_marked = std::move(rows);
    m_mark = mark;
    changed.removeIf([this](qsizetype row) { return row < 0 || row >= rowCount(); });
    if (changed.isEmpty()) {
        return;
    }
    if (changed.size() > MostRowsToldOneByOne) {
        emit dataChanged(index(int(changed.first())), index(int(changed.last())), {MarkRole});
        return;
    }
    for (const qsizetype row : changed) {
        emit dataChanged(index(int(row)), index(int(row)), {MarkRole});
    }
}

QString ListModel::shownAt(qsizetype index) const
{
    return values::shownText(m_items.head(index, values::ReadableSpan));
}

void ListModel::append(const QString &item)
{
    const int row = viewRows(m_items.count());
    beginInsertRows({}, row, row);
    m_items.append(item);
    endInsertRows();
}

void ListModel::append(const QStringList &items)
{
    values::PackedTexts packed;
    for (const QString &item : items) {
        packed.append(item);
    }
    append(packed);
}

void ListModel::append(const values::PackedTexts &items)
{
    if (items.isEmpty()) {
        return;
    }
    const int first = viewRows(m_items.count());
    beginInsertRows({}, first, viewRows(m_items.count() + items.count()) - 1);
    m_items.append(items);
    endInsertRows();
}

} // namespace toolkit
