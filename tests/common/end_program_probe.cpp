// Ends the program from a timer tick deep inside a loop that pumps events,
// and prints what ran, so that a test can see nothing ran after the end.
#include "common/form.h"
#include "common/program.h"
#include "common/timer.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    common::Form form;
    form.showForm();
    common::Timer ender(&form, 20, true);
    ender.onTimer([] {
        std::printf("ending\n");
        common::endProgram();
        std::printf("after end\n");
    });
    for (;;) {
        form.setPixel(0, 0, 0);
        common::doEvents();
        if (common::isProgramEnding()) {
            std::printf("loop went on after the end\n");
        }
    }
}
