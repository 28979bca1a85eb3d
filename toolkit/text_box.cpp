// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/text_box.h"

#include "toolkit/accessibility.h"
#include "toolkit/colours.h"
#include "toolkit/focus_mark.h"
#include "toolkit/handler_call.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

#include <algorithm>

namespace toolkit {

namespace {

// Where Unicode's line breaking always breaks: CR, LF, the vertical tab, the
// form feed, the next-line character and the line and paragraph separators.
// A one-line box shows none of them as what it is.
bool isLineEnd(QChar c)
{
    switch (c.unicode()) {
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

qsizetype firstLineEnd(const QString &text)
{
    const auto end = std::find_if(text.cbegin(), text.cend(), isLineEnd);
    return end == text.cend() ? -1 : qsizetype(end - text.cbegin());
}

// The box's one check of every change, whatever made it. The box held no line
// end before the change, so one that is there now came with the text that
// ends at the cursor: from the line end up to the cursor is the rest of what
// came in, and goes; the box's own text after the cursor stays.
class OneLine final : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        for (qsizetype end = firstLineEnd(input); end >= 0; end = firstLineEnd(input)) {
            const qsizetype upTo = pos > end ? qsizetype(pos) : input.size();
            input.remove(end, upTo - end);
            pos = int(end);
        }
        return Acceptable;
    }
};

} // namespace

class TextBox::KeyFilter final : public QObject
{
public:
    explicit KeyFilter(QObject *parent) : QObject(parent) {}

    std::function<void(int)> handler;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && handler) {
            const int code = characterCode(static_cast<QKeyEvent *>(event));
            if (code != 0) {
                callHandler("KeyPress", [&] { handler(code); });
            }
        }
        // The base filter returns false, so the key goes on to the line edit after the handler has
        // run.
        return QObject::eventFilter(watched, event);
    }

private:
    static int characterCode(const QKeyEvent *event)
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return EnterKey;
        case Qt::Key_Backspace:
            return BackspaceKey;
        case Qt::Key_Escape:
            return 27;
        default:
            break;
        }
        const QString text = event->text();
        // Shift alone carries no text and gives 0, which calls no handler; "A" gives 65. Of a
        // longer text only the first UTF-16 unit counts.
        return text.isEmpty() ? 0 : int(text.front().unicode());
    }
};

namespace {

// Where the box draws its text, in its own coordinates, as it does itself:
// inside its frame and text margins. It lays the text out two pixels in from
// each side of that, and a scrolled text's cut letters reach into those two.
constexpr int TextInset = 2;

QRect textRoom(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    option.features = QStyleOptionFrame::None;
    const QRect contents =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    return contents.marginsRemoved(edit->textMargins());
}

} // namespace

TextBox::TextBox(QWidget *form) : Control(new QLineEdit(form))
{
    m_filter = new KeyFilter(lineEdit());
    lineEdit()->installEventFilter(m_filter);
    // The text stays clear of the focus mark's ring, with a pixel between.
    const int start = textRoom(lineEdit()).left();
    const int margin = std::max(0, FocusMark::Width + 1 - start);
    lineEdit()->setTextMargins(margin, 0, margin, 0);
    describeAsTextBox(lineEdit());
}

void TextBox::showWholeText(double smallestPoints)
{
    if (!exists()) {
        return;
    }
    if (m_smallestPoints == 0) {
        QObject::connect(lineEdit(), &QLineEdit::textChanged, lineEdit(),
                         [this] { fitFontToText(); });
    }
    m_ownFont = lineEdit()->font();
    m_smallestPoints = smallestPoints;
    fitFontToText();
}

void TextBox::sizeChanged()
{
    fitFontToText();
}

void TextBox::fitFontToText()
{
    if (!exists() || m_smallestPoints == 0) {
        return;
    }
    QLineEdit *edit = lineEdit();
    // The box's cursor takes a pixel after the text.
    const double room = textRoom(edit).width() - 2 * TextInset - 1;
    QFont font = m_ownFont;
    for (double points = font.pointSizeF();
         QFontMetricsF(font).horizontalAdvance(edit->text()) > room &&
         points - 0.5 >= m_smallestPoints;) {
        points -= 0.5;
        font.setPointSizeF(points);
    }
    if (font != edit->font()) {
        edit->setFont(font);
    }
}

QLineEdit *TextBox::lineEdit() const
{
    return static_cast<QLineEdit *>(widget());
}

QString TextBox::text() const
{
    if (!exists()) {
        return {};
    }
    return lineEdit()->text();
}

void TextBox::setText(const QString &text)
{
    if (!exists()) {
        return;
    }
    lineEdit()->setText(text);
}

void TextBox::setForeColour(quint32 colour)
{
    if (!exists()) {
        return;
    }
    setWidgetColour(lineEdit(), QPalette::Text, colour);
}

void TextBox::setAlignment(Alignment alignment)
{
    if (!exists()) {
        return;
    }
    lineEdit()->setAlignment(horizontalAlignment(alignment) | Qt::AlignVCenter);
}

void TextBox::onKeyPress(std::function<void(int)> handler)
{
    m_filter->handler = std::move(handler);
}

void TextBox::announce(const QString &words)
{
    if (!exists()) {
        return;
    }
    QLineEdit *box = lineEdit();
    // Words the same as the last ones are a change too: the same name typed
    // again is told again.
    box->setAccessibleDescription({});
    box->setAccessibleDescription(words);
    QObject::disconnect(m_announced);
    m_announced = QObject::connect(box, &QLineEdit::textEdited, box, [this] {
        QObject::disconnect(m_announced);
        lineEdit()->setAccessibleDescription({});
    });
}

void TextBox::takeOneLine()
{
    if (!exists()) {
        return;
    }
    lineEdit()->setValidator(new OneLine(lineEdit()));
}

} // namespace toolkit
