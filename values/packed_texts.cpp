#include "values/packed_texts.h"

namespace values {

PackedTexts::PackedTexts(QString text, QList<qsizetype> ends)
    : m_text(std::move(text)), m_ends(std::move(ends))
{
    // Whatever lies past the last end belongs to no text, and appends go
    // right after the last one.
    m_text.truncate(m_ends.isEmpty() ? 0 : m_ends.last());
}

QStringView PackedTexts::at(qsizetype index) const
{
    const qsizetype start = index == 0 ? 0 : m_ends.at(index - 1);
    return QStringView(m_text).sliced(start, m_ends.at(index) - start);
}

void PackedTexts::append(QStringView item)
{
    m_text.append(item);
    m_ends.append(m_text.size());
}

void PackedTexts::append(const PackedTexts &items)
{
    if (isEmpty()) {
        // Shared, not copied.
        *this = items;
        return;
    }
    const qsizetype offset = m_text.size();
    m_text.append(items.m_text);
    m_ends.reserve(m_ends.size() + items.m_ends.size());
    for (const qsizetype end : items.m_ends) {
        m_ends.append(offset + end);
    }
}

QStringList PackedTexts::toStringList() const
{
    if (count() == 1 && m_ends.first() == m_text.size()) {
        // One text that fills the buffer is the buffer itself, not a copy:
        // that matters for a single line of many megabytes.
        return {m_text};
    }
    QStringList texts;
    texts.reserve(count());
    for (qsizetype i = 0; i < count(); ++i) {
        texts.append(at(i).toString());
    }
    return texts;
}

} // namespace values
