// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/text_box_accessible.h"

#include "toolkit/accessibility.h"

#include <QLineEdit>
#include <QTextLayout>
#include <QValidator>

#include <algorithm>

namespace toolkit {

// Answers a screen reader's questions about one QLineEdit and carries out the edits it asks for.
// Readers reach the text and editing calls through interface_cast. Nothing is cached: each answer
// comes from the box at that moment. Reading goes through shown(), while deleting, inserting and
// replacing build a new string from the box's real text and set it whole.
TextBoxAccessible::TextBoxAccessible(QLineEdit *box)
    : QAccessibleWidget(box, QAccessible::EditableText)
{
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

QLineEdit *TextBoxAccessible::box() const
{
    return static_cast<QLineEdit *>(widget());
}

QString TextBoxAccessible::shown() const
{
    return box()->displayText();
}

void *TextBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Each interface is a base class at an address of its own inside this object, so the pointer
    // is cast before it becomes a void pointer.
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface *>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface *>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString TextBoxAccessible::text(QAccessible::Text type) const
{
    QString text = type == QAccessible::Value ? shown() : QString();
    if (text.isEmpty()) {
        text = QAccessibleWidget::text(type);
    }
    // The placeholder is told only while the box has no description, so words set by
    // TextBox::announce come before it.
    if (text.isEmpty() && type == QAccessible::Description) {
        text = box()->placeholderText();
    }
    return text;
}

void TextBoxAccessible::setText(QAccessible::Text type, const QString &text)
{
    if (type != QAccessible::Value) {
        QAccessibleWidget::setText(type, text);
        return;
    }
    // The validator works on a copy and may shorten it. With OneLine and position 0, "75\n9" has
    // its line end at 2, so all from there goes and "75" is set.
    QString taken = text;
    int position = 0;
    if (const QValidator *validator = box()->validator();
        validator && validator->validate(taken, position) != QValidator::Acceptable) {
        return;
    }
    box()->setText(taken);
}

QAccessible::State TextBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (box()->isReadOnly()) {
        state.readOnly = true;
    } else {
        state.editable = true;
    }
    state.passwordEdit = box()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

void TextBoxAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !box()->hasSelectedText()) {
        return;
    }
    *startOffset = box()->selectionStart();
    *endOffset = box()->selectionEnd();
}

int TextBoxAccessible::selectionCount() const
{
    return box()->hasSelectedText() ? 1 : 0;
}

void TextBoxAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void TextBoxAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0) {
        box()->deselect();
    }
}

void TextBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0) {
        // The box takes a length, not an end: 2 to 5 becomes start 2, length 3.
        box()->setSelection(startOffset, endOffset - startOffset);
    }
}

int TextBoxAccessible::cursorPosition() const
{
    return box()->cursorPosition();
}

void TextBoxAccessible::setCursorPosition(int position)
{
    box()->setCursorPosition(position);
}

QString TextBoxAccessible::text(int startOffset, int endOffset) const
{
    // Without this, offsets reversed by one would give mid() a length of -1, which means all the
    // rest.
    if (startOffset > endOffset) {
        return {};
    }
    return shown().mid(startOffset, endOffset - startOffset);
}

int TextBoxAccessible::characterCount() const
{
    return int(shown().size());
}

QRect TextBoxAccessible::characterRect(int offset) const
{
    const QString line = shown();
    if (offset < 0 || offset >= line.size()) {
        return {};
    }
    // The box sets its line out as one line of a text layout, in its font and
    // its direction; where the caret stands in that layout and where the box
    // says it stands on the screen place the rest of the line, however far
    // the box has scrolled it.
    QTextLayout layout(line, box()->font());
    QTextOption option;
    option.setTextDirection(box()->layoutDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine laidOut = layout.createLine();
    layout.endLayout();
    if (!laidOut.isValid()) {
        return {};
    }
    const QRect caret = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // If the caret stands at 40 in the box and at 100 in the layout, the shift is -60, and a
    // character laid out from 110 to 118 lies from 50 to 58.
    const qreal shift = caret.center().x() - laidOut.cursorToX(box()->cursorPosition());
    const qreal from = laidOut.cursorToX(offset) + shift;
    const qreal to = laidOut.cursorToX(offset + 1) + shift;
    // In right-to-left text the later offset lies further left, so the two edges are put in order.
    const int left = qRound(std::min(from, to));
    const int right = qRound(std::max(from, to));
    return {box()->mapToGlobal(QPoint(left, caret.top())),
            QSize(std::max(right - left, 1), caret.height())};
}

int TextBoxAccessible::offsetAtPoint(const QPoint &point) const
{
    return box()->cursorPositionAt(box()->mapFromGlobal(point));
}

void TextBoxAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The box scrolls to keep its caret in sight. The start is set last, so it is what shows when
    // the whole range doesn't fit, and the caret stays there.
    box()->setCursorPosition(endIndex);
    box()->setCursorPosition(startIndex);
}

QString TextBoxAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return QStringLiteral("language:%1;").arg(QLatin1String(ReadersLanguage));
}

void TextBoxAccessible::deleteText(int startOffset, int endOffset)
{
    // Setting the text also clears the selection and the undo history and puts the caret at the
    // end. It emits no textEdited, so announced words stay.
    box()->setText(box()->text().remove(startOffset, endOffset - startOffset));
}

void TextBoxAccessible::insertText(int offset, const QString &text)
{
    box()->setText(box()->text().insert(offset, text));
}

void TextBoxAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    // One setText rather than a delete and an insert: 1 to 3 of "abcd" replaced by "x" gives
    // "axd".
    box()->setText(box()->text().replace(startOffset, endOffset - startOffset, text));
}

} // namespace toolkit
