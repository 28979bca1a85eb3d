// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/list/list_box.h"

#include "toolkit/colours.h"
#include "toolkit/list/list_model.h"
#include "toolkit/list/rows_view.h"
#include "values/readable_text.h"

namespace toolkit {

// Keeps the list's texts and marks in a model and shows them through a view, passing each call to
// one or the other. The view owns the model, so both end together. Reads and changes therefore ask
// exists() before touching either: without a widget, reads give zero, false or empty text, and
// changes do nothing.
ListBox::ListBox(QWidget *form) : ListBox(form, new ListModel) {}

// The base class is built before m_model is set, so the view must take the parameter, not the
// member.
ListBox::ListBox(QWidget *form, ListModel *model)
    : Control(new RowsView(*model, form)), m_model(model)
{
    // The view owns the items, so that they go with it.
    m_model->setParent(widget());
}

RowsView *ListBox::view() const
{
    // The cast is unchecked; it holds because the constructor hands Control a RowsView.
    return static_cast<RowsView *>(widget());
}

qsizetype ListBox::count() const
{
    if (!exists()) {
        return 0;
    }
    return m_model->count();
}

QString ListBox::item(qsizetype index) const
{
    if (!exists()) {
        return {};
    }
    // With three items, 0 to 2 pass, while -1 and 3 read as empty text.
    if (index < 0 || index >= m_model->count()) {
        return {};
    }
    return m_model->at(index);
}

QString ListBox::shownItem(qsizetype index) const
{
    if (!exists()) {
        return {};
    }
    if (index < 0 || index >= m_model->count()) {
        return {};
    }
    return m_model->shownAt(index);
}

QString ListBox::itemHead(qsizetype index) const
{
    if (!exists()) {
        return {};
    }
    if (index < 0 || index >= m_model->count()) {
        return {};
    }
    return m_model->items().head(index, values::ReadableSpan);
}

void ListBox::addItem(const QString &item)
{
    if (!exists()) {
        return;
    }
    m_model->append(item);
}

void ListBox::addItems(const QStringList &items)
{
    if (!exists()) {
        return;
    }
    m_model->append(items);
}

void ListBox::addItems(const values::PackedTexts &items)
{
    if (!exists()) {
        return;
    }
    m_model->append(items);
}

void ListBox::setBackColour(quint32 colour)
{
    if (!exists()) {
        return;
    }
    // Qt's role for the ground behind list entries is Base, where a label's is Window.
    setWidgetColour(view(), QPalette::Base, colour);
}

void ListBox::setForeColour(quint32 colour)
{
    if (!exists()) {
        return;
    }
    setWidgetColour(view(), QPalette::Text, colour);
}

void ListBox::setMarks(QList<qsizetype> indexes, const QString &mark)
{
    if (!exists()) {
        return;
    }
    m_model->setMarks(std::move(indexes), mark);
}

bool ListBox::isMarked(qsizetype index) const
{
    // The order matters: exists() fails first, so a model gone with its view is not reached.
    return exists() && m_model->isMarked(index);
}

} // namespace toolkit
