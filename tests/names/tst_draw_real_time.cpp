// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// One whole draw of the names program in real time, through the main window's draw button.
#include "names/draw_window.h"
#include "names/main_window.h"
#include "names/names_file/names_file.h"
#include "names/names_file/names_load.h"
#include "names/sound/media_service.h"
#include "names/sound/sound_engine.h"
#include "record/draw_record.h"
#include "record/draw_recorder.h"
#include "record/draw_seed.h"
#include "tests/names/main_window_fixture.h"
#include "tests/names/sound_test_main.h"
#include "tests/support/recording_messages.h"
#include "tests/support/sequence_random.h"
#include "toolkit/form_ref.h"
#include "toolkit/program_end.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

using names::DrawWindow;
using names::MainWindow;

namespace {

const QStringList Names{"أحمد", "سارة", "علي", "فاطمة الزهراء", "محمد عبد الرحمن"};

// The program's random values, with a look at the draw window each time one is taken: every
// spinner step takes exactly one, right after it has set its glyph.
class WatchedRandom final : public values::RandomSource
{
public:
    void seedFromClock() override {}
    double next() override
    {
        if (onNext) {
            onNext();
        }
        return values.next();
    }

    testsupport::SequenceRandom values{{0.1, 0.3, 0.5, 0.7, 0.9, 0.0, 0.6}};
    std::function<void()> onNext;
};

// The real sound service, with a note of whether the main window was up when "play" went out.
class WatchedMedia final : public names::MediaCommandService
{
public:
    quint32 sendString(const QString &command, QString &reply, int replySize) override
    {
        if (command == QLatin1String("play wav")) {
            mainVisibleAtPlay.append(mainWindow && mainWindow->isVisible());
        }
        return service.sendString(command, reply, replySize);
    }

    names::SoundService service;
    const QWidget *mainWindow = nullptr;
    QList<bool> mainVisibleAtPlay;
};

struct DrawRecord
{
    qint64 durationMs = 0; // from the click to the unload
    int spinnerSteps = 0;
    QStringList firstGlyphs;
    QList<qint64> stepTimes;
    int timer2Offs = 0;
    int timer3Ons = 0;
    bool mainShownDuringDraw = false;
    bool mainHiddenAfterClick = false;
    QString winner;
};

} // namespace

class TestDrawRealTime : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aWholeDrawAndASecondOneTheSame();
    void screenshotsOfADraw();

private:
    void runDraw(DrawRecord &record);
    void grabScreen(const QString &name);

    QTemporaryDir m_dir;
    WatchedRandom m_random;
    WatchedMedia m_media;
    names::UnchangedShortPaths m_paths;
    std::unique_ptr<names::SoundEngine> m_sound;
    testsupport::RecordingLauncher m_launcher;
    testsupport::RecordingMessages m_messages;
    record::SystemSeedSource m_seeds;
    record::DrawRecorder m_recorder{record::drawRecordPath(m_dir.path())};
    std::optional<names::NamesLoad> m_namesLoad;
    std::unique_ptr<MainWindow> m_form;
    int m_ends = 0;
};

void TestDrawRealTime::init()
{
    toolkit::setEndSequence([this](int) { ++m_ends; });
    QFile names(m_dir.filePath("names.txt"));
    QVERIFY(names.open(QIODevice::WriteOnly));
    names.write(testsupport::windows1256Lines(Names));
    names.close();
    QFile::remove(m_dir.filePath("choose.wav"));
    QVERIFY(QFile::copy(DRAW_PROGRAM_DIR "/choose.wav", m_dir.filePath("choose.wav")));

    m_sound = std::make_unique<names::SoundEngine>(m_media, m_paths);
    m_namesLoad.emplace(names::namesFilePath(m_dir.path()));
    m_form = std::make_unique<MainWindow>(
        names::MainWindowServices{m_dir.path(), m_dir.path(), m_random, m_launcher, m_messages,
                                  *m_sound, *m_namesLoad, m_seeds, m_recorder, nullptr, nullptr});
    m_media.mainWindow = m_form.get();
    m_form->load();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestDrawRealTime::cleanup()
{
    m_random.onNext = {};
    m_form.reset();
    m_sound.reset();
    QCOMPARE(m_ends, 0);
}

void TestDrawRealTime::runDraw(DrawRecord &record)
{
    QElapsedTimer clock;
    // The winner comes from the draw's own seed: every value of the run's
    // stream goes to the draw window's show.
    m_random.onNext = [&] {
        DrawWindow *draw = toolkit::loadedForm<names::DrawWindow>();
        if (draw) {
            ++record.spinnerSteps;
            record.stepTimes.append(clock.elapsed());
            if (record.firstGlyphs.size() < 6) {
                record.firstGlyphs.append(draw->spinner.caption());
            }
        }
    };
    // Watches the draw window's timers and the main window as often as the event loop allows.
    bool timer2Was = true;
    bool timer3Was = false;
    QTimer watch;
    watch.setTimerType(Qt::PreciseTimer);
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        DrawWindow *draw = toolkit::loadedForm<names::DrawWindow>();
        if (!draw) {
            return;
        }
        if (m_form->isVisible()) {
            record.mainShownDuringDraw = true;
        }
        if (timer2Was && !draw->armTimer.isEnabled()) {
            ++record.timer2Offs;
        }
        if (!timer3Was && draw->closeTimer.isEnabled()) {
            ++record.timer3Ons;
        }
        timer2Was = draw->armTimer.isEnabled();
        timer3Was = draw->closeTimer.isEnabled();
    });
    watch.start();

    clock.start();
    QTest::mouseClick(m_form->drawButton.button(), Qt::LeftButton);
    record.mainHiddenAfterClick = !m_form->isVisible() && toolkit::loadedForm<names::DrawWindow>();
    record.winner = m_form->winnerLabel.caption();
    QTRY_VERIFY_WITH_TIMEOUT(!toolkit::loadedForm<names::DrawWindow>(), 10000);
    record.durationMs = clock.elapsed();
    watch.stop();
    m_random.onNext = {};
}

void TestDrawRealTime::aWholeDrawAndASecondOneTheSame()
{
    QList<DrawRecord> draws;
    for (int i = 0; i < 2; ++i) {
        DrawRecord d;
        runDraw(d);
        if (QTest::currentTestFailed()) {
            return;
        }
        draws.append(d);
        qInfo("draw %d: %lld ms, %d spinner steps", i + 1, d.durationMs, d.spinnerSteps);
        QVERIFY(d.mainHiddenAfterClick);
        QVERIFY(!d.mainShownDuringDraw);
        QVERIFY(m_form->isVisible());
        QVERIFY2(d.spinnerSteps >= 36 && d.spinnerSteps <= 41,
                 qPrintable(QString::number(d.spinnerSteps)));
        QCOMPARE(d.firstGlyphs, (QStringList{"|", "/", "-", "\\", "-", "|"}));
        QCOMPARE(d.timer2Offs, 1);
        QCOMPARE(d.timer3Ons, 1);
        QCOMPARE(m_media.mainVisibleAtPlay, QList<bool>(i + 1, true));
        QVERIFY(Names.contains(d.winner));
        QCOMPARE(m_form->winnerLabel.caption(), d.winner);
        QVERIFY(m_form->winnerLabel.isVisible());
        // Shown again, the main window lays itself out where it stands, not where it stood
        // before it was maximized.
        QTRY_COMPARE(m_form->exitPicture.left(), m_form->outerLeft() + 10);
    }
    QVERIFY(qAbs(draws[0].durationMs - draws[1].durationMs) < 300);
    QVERIFY(qAbs(draws[0].spinnerSteps - draws[1].spinnerSteps) <= 2);
}

void TestDrawRealTime::grabScreen(const QString &name)
{
    QDir().mkpath(DRAW_SCREENSHOT_DIR);
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    QVERIFY(shot.save(QStringLiteral(DRAW_SCREENSHOT_DIR "/") + name));
}

void TestDrawRealTime::screenshotsOfADraw()
{
    QTest::mouseClick(m_form->drawButton.button(), Qt::LeftButton);
    QVERIFY(toolkit::loadedForm<names::DrawWindow>());
    // Half-way: the close timer is armed some two seconds into the draw.
    QTRY_VERIFY_WITH_TIMEOUT(toolkit::loadedForm<names::DrawWindow>() &&
                                 toolkit::loadedForm<names::DrawWindow>()->closeTimer.isEnabled(),
                             5000);
    grabScreen("names_mid_draw.png");
    QTRY_VERIFY_WITH_TIMEOUT(!toolkit::loadedForm<names::DrawWindow>(), 10000);
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // The winner under the congratulation line, in a moment of the blink when
    // the screen shows it on.
    const auto congratulationOnScreen = [this] {
        QWidget *line = m_form->congratulationLine.widget();
        const QPoint corner = line->mapToGlobal(QPoint(2, 2));
        const QImage spot =
            QGuiApplication::primaryScreen()->grabWindow(0, corner.x(), corner.y(), 1, 1).toImage();
        return line->isVisible() && spot.pixelColor(0, 0) == QColor(0, 0xFF, 0);
    };
    QTRY_VERIFY(congratulationOnScreen());
    grabScreen("names_after_draw.png");
}

DRAW_SOUND_TEST_MAIN(TestDrawRealTime)
#include "tst_draw_real_time.moc"
