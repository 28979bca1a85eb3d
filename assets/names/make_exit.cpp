// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// Draws exit.png, the 50 x 134 picture that ends the name draw when clicked:
// a red exit panel with the word "خروج", an open door and an arrow pointing
// out of the screen. Run: QT_QPA_PLATFORM=offscreen make_exit_picture OUT.png

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }

    QImage picture(50, 134, QImage::Format_RGB888);
    const QColor red(0xc0, 0x00, 0x00);
    const QColor darkRed(0x6a, 0x00, 0x00);
    picture.fill(red);

    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(QPen(darkRed, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, 48, 132));
    p.setPen(QPen(QColor(0xff, 0xc8, 0xc8), 1));
    p.drawRect(QRectF(4.5, 4.5, 41, 125));

    QFont word;
    word.setFamilies({"Noto Kufi Arabic", "Noto Sans Arabic", "DejaVu Sans"});
    word.setPixelSize(13);
    word.setBold(true);
    p.setFont(word);
    p.setPen(Qt::white);
    p.drawText(QRectF(4, 6, 42, 24), Qt::AlignCenter, QString::fromUtf8("خروج"));

    // The door frame, dark inside: the way out.
    const QRectF frame(14, 36, 26, 60);
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(QColor(0x2a, 0x00, 0x00));
    p.drawRect(frame);

    // The door, swung open towards the viewer on its left hinge.
    QPainterPath door;
    door.moveTo(14, 36);
    door.lineTo(27, 42);
    door.lineTo(27, 103);
    door.lineTo(14, 96);
    door.closeSubpath();
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(QColor(0xf4, 0xf4, 0xf4));
    p.drawPath(door);
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawEllipse(QPointF(24, 71), 1.6, 1.6);

    // The arrow, pointing out to the left.
    QPainterPath arrow;
    arrow.moveTo(6, 116);
    arrow.lineTo(19, 104);
    arrow.lineTo(19, 112);
    arrow.lineTo(43, 112);
    arrow.lineTo(43, 120);
    arrow.lineTo(19, 120);
    arrow.lineTo(19, 128);
    arrow.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(arrow);
    p.end();

    return picture.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
