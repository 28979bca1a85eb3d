#include "common/list_box.h"

#include "common/colours.h"
#include "common/list_model.h"

#include <QListView>

namespace common {

ListBox::ListBox(QWidget *form) : Control(new QListView(form))
{
    QListView *v = view();
    m_model = new ListModel(v);
    v->setModel(m_model);
    // All rows share one height, which keeps a million rows quick to show.
    v->setUniformItemSizes(true);
    v->setLayoutMode(QListView::Batched);
    v->setBatchSize(1000);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setTextElideMode(Qt::ElideRight);
}

QListView *ListBox::view() const
{
    return static_cast<QListView *>(widget());
}

qsizetype ListBox::count() const
{
    widget();
    return m_model->count();
}

QString ListBox::item(qsizetype index) const
{
    widget();
    if (index < 0 || index >= m_model->count()) {
        return {};
    }
    return m_model->at(index);
}

void ListBox::addItem(const QString &item)
{
    widget();
    m_model->append(item);
}

void ListBox::addItems(const QStringList &items)
{
    widget();
    m_model->append(items);
}

void ListBox::addItems(const PackedTexts &items)
{
    widget();
    m_model->append(items);
}

void ListBox::setBackColour(quint32 colour)
{
    setWidgetColour(view(), QPalette::Base, colour);
}

void ListBox::setForeColour(quint32 colour)
{
    setWidgetColour(view(), QPalette::Text, colour);
}

} // namespace common
