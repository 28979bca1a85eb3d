#ifndef VALUES_PACKED_TEXTS_H
#define VALUES_PACKED_TEXTS_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace values {

// Texts end to end in one buffer, with where each one ends: a million short
// texts cost two allocations instead of a million.
class PackedTexts
{
public:
    PackedTexts() = default;
    // Takes the buffer and the end of each text in it, in order; anything
    // after the last end is dropped.
    PackedTexts(QString text, QList<qsizetype> ends);

    qsizetype count() const { return m_ends.size(); }
    bool isEmpty() const { return m_ends.isEmpty(); }
    QStringView at(qsizetype index) const;
    void append(QStringView item);
    void append(const PackedTexts &items);

    QStringList toStringList() const;

private:
    QString m_text;
    QList<qsizetype> m_ends;
};

} // namespace values

#endif
