/*
 * Shows the prompt with an OK button, right to left; exec holds the caller until the box is
 * closed.
 */
#include "common/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace common {

void ModalMessageBox::showMessage(QWidget *parent, const QString &prompt)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), prompt,
                    QMessageBox::Ok, parent);
    box.setLayoutDirection(Qt::RightToLeft);
    box.exec();
}

} // namespace common
