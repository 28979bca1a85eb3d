#ifndef COMMON_DRAW_COMMAND_LINE_H
#define COMMON_DRAW_COMMAND_LINE_H

#include "common/draw_recorder.h"
#include "common/draw_seed.h"
#include "common/draw_verify.h"
#include "common/message_box.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace common {

// The two options of either program: --verify [FILE] checks a record and
// opens no window; --public-seed TEXT takes every draw's seed from TEXT.
// Everything else is left to the toolkit.
struct DrawCommandLine
{
    bool verify = false;
    QString verifyFile; // empty: draws.csv in the program folder
    std::optional<QString> publicSeed;
    QString error; // in Arabic and English, one line each
};

DrawCommandLine parseDrawCommandLine(const QStringList &arguments);
// The arguments as the system handed them, before any application object exists.
QStringList commandLineArguments(int argc, char **argv);

// Handles --verify, and a mistake in the options, for the program: gives the
// exit status when the program is to end without a window.
std::optional<int> runCommandLineMode(const DrawCommandLine &line, const QString &program,
                                      const NamesLoader &loadNames = {});

// The draw seeds and the record of one run of a program, as its command line
// asks for them.
class RunRecord
{
public:
    RunRecord(const DrawCommandLine &line, const QString &folder);
    DrawServices services();
    // When the program ends, the record is finished, and a failure told over
    // the window, once the show is over.
    void tellAtProgramEnd(QWidget *window);

private:
    SystemSeedSource m_systemSeeds;
    std::optional<PublicSeedSource> m_publicSeeds;
    DrawRecorder m_recorder;
    ModalMessageBox m_messages;
};

} // namespace common

#endif
