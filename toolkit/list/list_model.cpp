// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/list/list_model.h"

#include "values/readable_text.h"
#include "values/shown_name.h"

#include <limits>

namespace toolkit {

namespace {

// Views count rows in int; items beyond that are kept but not shown.
int viewRows(qsizetype count)
{
    return int(std::min<qsizetype>(count, std::numeric_limits<int>::max()));
}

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
    return {};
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
