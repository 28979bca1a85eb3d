// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_LIST_LIST_MODEL_H
#define TOOLKIT_LIST_LIST_MODEL_H

#include "values/packed_texts.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>

namespace toolkit {

// The items of a list box: texts in the order added, appended only. A model
// rather than widget items, and packed texts rather than one string each, so
// that a list of a million names stays fast to fill and small.
class ListModel final : public QAbstractListModel
{
    Q_OBJECT

public:
    // The words of a marked row's mark, as a screen reader hears them; no
    // value for a row without one.
    static constexpr int MarkRole = Qt::UserRole + 1;

    explicit ListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    qsizetype count() const { return m_items.count(); }
    QString at(qsizetype index) const { return m_items.at(index); }
    // Shared, not copied: a snapshot of the list as it stands costs nothing.
    const values::PackedTexts &items() const { return m_items; }
    // The item as a row or a label shows it (common/readable_text.h).
    QString shownAt(qsizetype index) const;
    void append(const QString &item);
    void append(const QStringList &items);
    void append(const values::PackedTexts &items);

    // Marks these rows (from 0, ascending), and no others, with the mark's
    // words: the rows stay where they are, drawn as marked.
    void setMarks(QList<qsizetype> rows, const QString &mark);
    bool isMarked(qsizetype row) const;

private:
    values::PackedTexts m_items;
    QList<qsizetype> m_marked;
    QString m_mark;
};

} // namespace toolkit

#endif
