#include "common/list_box.h"

#include "common/colours.h"
#include "common/list_model.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace common {

namespace {

// A one-column table without headers or grid, all rows one height: it finds
// any row by arithmetic. A list view lays every row out first, which with a
// million names takes a tenth of a second before the window can show them;
// batched, it shows none until the last batch.
class RowsView final : public QTableView
{
public:
    explicit RowsView(QWidget *parent) : QTableView(parent)
    {
        horizontalHeader()->hide();
        horizontalHeader()->setStretchLastSection(true);
        verticalHeader()->hide();
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setMinimumSectionSize(1);
        setShowGrid(false);
        setWordWrap(false);
        setCornerButtonEnabled(false);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setTabKeyNavigation(false);
    }

protected:
    // Rows take one line of the list's font, with the room around it that a
    // list row has. Measured as the font changes, which comes before the
    // items: resizing rows that exist signals once per row. A list that
    // keeps its first font measures it when it first shows.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Polish && !m_rowsFitted) {
            fitRowsToFont();
        }
        return QTableView::event(event);
    }

    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange) {
            fitRowsToFont();
        }
        QTableView::changeEvent(event);
    }

private:
    void fitRowsToFont()
    {
        m_rowsFitted = true;
        verticalHeader()->setDefaultSectionSize(lineHeight() + 2);
    }

    // The Arabic letters may come from a taller face than the font's first
    // one; a row as high as the first face's line would cut their marks.
    int lineHeight() const
    {
        QTextLayout layout(QStringLiteral("أحمد إِيّاد"), font());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        return std::max(QFontMetrics(font()).height(), int(std::ceil(line.height())));
    }

    bool m_rowsFitted = false;
};

} // namespace

ListBox::ListBox(QWidget *form) : Control(new RowsView(form))
{
    QTableView *v = view();
    m_model = new ListModel(v);
    v->setModel(m_model);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setTextElideMode(Qt::ElideRight);
}

QTableView *ListBox::view() const
{
    return static_cast<QTableView *>(widget());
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
