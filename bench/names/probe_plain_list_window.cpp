// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// What the toolkit alone costs to start and paint what the names program's
// main window shows at first: a maximized window with a list of 32,767 Arabic
// names and three buttons with Arabic captions in large bold type, built the
// plain way (a list view over a string list, uniform rows) with no program
// logic.
#include "bench/support/startup.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setLayoutDirection(Qt::RightToLeft);

    QStringList names;
    const QString first[] = {"أحمد", "سارة", "محمد", "ليلى"};
    for (int i = 0; i < 32'767; ++i) {
        names.append(first[i % 4] + ' ' + QString::number(i));
    }
    auto *list = new QListView(&window);
    list->setUniformItemSizes(true);
    list->setModel(new QStringListModel(names, list));
    QFont listFont;
    listFont.setFamilies({"Liberation Sans", "Noto Sans Arabic", "DejaVu Sans"});
    listFont.setPointSize(12);
    listFont.setBold(true);
    list->setFont(listFont);
    list->setGeometry(1700, 0, 215, 930);

    QFont buttonFont;
    buttonFont.setFamilies({"Noto Sans Arabic", "Liberation Sans", "DejaVu Sans"});
    buttonFont.setPointSize(24);
    buttonFont.setBold(true);
    const QString captions[] = {"إخفاء القائمة", "إدخال الأسماء", "خلط الأسماء"};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(captions[i], &window);
        button->setFont(buttonFont);
        button->setGeometry(1700, 935 + i * 45, 215, 44);
    }

    // Laid out in one pass (the default), the list paints its rows in the first frame.
    benchsupport::exitAtFirstPaint(&window);
    window.showMaximized();
    return app.exec();
}
