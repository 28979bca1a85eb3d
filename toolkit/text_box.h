#ifndef TOOLKIT_TEXT_BOX_H
#define TOOLKIT_TEXT_BOX_H

#include "toolkit/control.h"
#include "toolkit/label.h"

#include <functional>

class QLineEdit;

namespace toolkit {

// A one-line text box. Its KeyPress handler runs before the box takes the
// key, with the typed character's code: 13 for Enter, 8 for Backspace.
class TextBox : public Control
{
public:
    explicit TextBox(QWidget *form);

    QString text() const;
    void setText(const QString &text);
    void setForeColour(quint32 colour);
    void setAlignment(Alignment alignment);
    void onKeyPress(std::function<void(int)> handler);

    QLineEdit *lineEdit() const;

private:
    class KeyFilter;
    KeyFilter *m_filter = nullptr;
};

} // namespace toolkit

#endif
