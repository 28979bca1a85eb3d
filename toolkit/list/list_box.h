// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_LIST_LIST_BOX_H
#define TOOLKIT_LIST_LIST_BOX_H

#include "toolkit/control.h"

#include <QStringList>
#include <QtGlobal>

namespace values {
class PackedTexts;
}

namespace toolkit {

class ListModel;
class RowsView;

class ListBox : public Control
{
public:
    explicit ListBox(QWidget *form);

    qsizetype count() const;
    // The item's text; an index outside the list reads as the empty text.
    QString item(qsizetype index) const;
    // The same as a label shows it: a very long name cut to a readable length,
    // without copying it whole.
    QString shownItem(qsizetype index) const;
    // As much of its beginning as a label looks at to show it
    // (values/readable_text.h), without copying a very long one whole.
    QString itemHead(qsizetype index) const;
    void addItem(const QString &item);
    void addItems(const QStringList &items);
    void addItems(const values::PackedTexts &items);
    void setBackColour(quint32 colour);
    void setForeColour(quint32 colour);
    // Marks the items at these indexes (ascending), and no others: each stays
    // in its place, drawn struck through, and a screen reader hears the
    // mark's words after its text.
    void setMarks(QList<qsizetype> indexes, const QString &mark);
    bool isMarked(qsizetype index) const;

    RowsView *view() const;
    ListModel *model() const { return m_model; }

private:
    ListBox(QWidget *form, ListModel *model);

    ListModel *m_model = nullptr;
};

} // namespace toolkit

#endif
