// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/main_window.h"

#include "app/application.h"
#include "app/witness_line.h"
#include "names/evening_load.h"
#include "names/evening_panel.h"
#include "names/main_layout.h"
#include "names/names_file/names_file.h"
#include "names/start_notice.h"
#include "names/winner_pick.h"
#include "record/record_append.h"
#include "toolkit/accessibility.h"
#include "toolkit/caption_fit.h"
#include "toolkit/colours.h"
#include "toolkit/fonts.h"
#include "toolkit/handler_call.h"
#include "toolkit/line_fit.h"
#include "toolkit/list/list_model.h"
#include "toolkit/program_end.h"
#include "toolkit/twips.h"
#include "values/failure_report.h"
#include "values/readable_text.h"
#include "values/shown_name.h"
#include "values/values.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <limits>

namespace names {

namespace {

const QString EnterTheNames = QStringLiteral("إدخال الأسماء");
const QString EndTheEntry = QStringLiteral("إنهاء الإدخال");
const QString HideTheList = QStringLiteral("إخفاء القائمة");
const QString ShowTheList = QStringLiteral("إظهار القائمة");

const QString NotSaved = QStringLiteral("تعذّر حفظ الاسم في الملف، لكنه أضيف إلى قائمة السحب.");
const QString CannotRead =
    QStringLiteral("تعذّرت قراءة ملف الأسماء names.txt، فبدأ البرنامج بقائمة أسماء فارغة.");
const QString CannotEncode = QStringLiteral(
    "لا يمكن حفظ هذا الاسم في الملف لأن ترميز الملف لا يتسع لبعض حروفه، لكنه أضيف إلى قائمة "
    "السحب.");

// What a screen reader is told when typed names join the list.
const QString NameAdded = QStringLiteral("أضيف الاسم %1");
const QString NamesAdded = QStringLiteral("أضيفت أسماء عددها %1");

const QString NoEditor =
    QStringLiteral("تعذّر فتح ملف الأسماء: لم يبدأ على هذا الجهاز أي برنامج لتحرير النصوص.\n"
                   "يمكنك فتح الملف بنفسك، وهو هنا:\n%1");

// A long winner takes up to this many lines, with this much room, in twips,
// above and below them.
constexpr int WinnerLines = 3;
// The search for names that pass for others waits this long after the
// window's load: a long list's search, beside the window's first frames,
// slowed them.
constexpr int LookAlikeSearchDelayMs = 200;
constexpr float LinePad = 60;

constexpr float InnerWidth = 11265;
constexpr float InnerHeight = 11430;

constexpr quint32 DarkBlue = 0x00C00000;
constexpr quint32 PaleYellow = 0x00C0FFFF;
constexpr quint32 Blue = 0x00FF0000;
constexpr quint32 BrightGreen = 0x0000FF00;
constexpr quint32 White = 0x00FFFFFF;
constexpr quint32 Green = 0x0000C000;
constexpr quint32 LightOrange = 0x0080C0FF;

// A control that follows the window's size, with its box in the layout.
struct LaidOut
{
    toolkit::Control &control;
    Box MainControls::*box;
};

std::array<LaidOut, 10> laidOutControls(MainWindow &w)
{
    return {{{w.drawButton, &MainControls::drawButton},
             {w.listToggle, &MainControls::listToggle},
             {w.entryToggle, &MainControls::entryToggle},
             {w.editNamesButton, &MainControls::editNamesButton},
             {w.namesList, &MainControls::namesList},
             {w.entryPrompt, &MainControls::entryPrompt},
             {w.winnerLabel, &MainControls::winnerLabel},
             {w.congratulationLine, &MainControls::congratulationLine},
             {w.entryBox, &MainControls::entryBox},
             {w.exitPicture, &MainControls::exitPicture}}};
}

// The Arabic faces here have a far taller line than the labels' heights leave
// room for: drawn from the top, a line of large type would lose its lower
// part in a label as high as the window defines it. Centred, the letters fit.
void centreLabelText(toolkit::Label &label)
{
    label.label()->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignAbsolute);
}

// The toolkit's default text colour: these labels are defined without a text
// colour of their own.
void useLabelForeColour(toolkit::Label &label)
{
    QLabel *l = label.label();
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    l->setPalette(palette);
}

// Our own picture is known to be a PNG: read so, the picture readers of every
// plugin are not loaded and asked first.
QImage readPng(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// Twips between the witnessed draw's line and the window's edge and the list.
constexpr float WitnessEdge = 200;
// Larger than the list's 12 points, to be read and photographed from the hall.
constexpr double WitnessPoints = 20;

} // namespace

MainWindow::MainWindow(const MainWindowServices &services)
    : m_folder(services.folder), m_installFolder(services.installFolder),
      m_namesLoad(services.namesLoad), m_appends(namesFilePath(services.folder), this),
      m_random(services.random), m_launcher(services.launcher), m_messages(services.messages),
      m_sound(services.sound), m_seeds(services.seeds), m_recorder(services.recorder),
      m_witnessed(services.witnessed), m_eveningLoad(services.evening), m_drawWindow([this] {
          return new DrawWindow(*this, namesList, m_random, m_installFolder, m_sound);
      })
{
    defineWindow();
    defineControls();
    connectHandlers();
    if (m_witnessed) {
        m_witnessLine = std::make_unique<app::WitnessLine>(
            this, app::WitnessLine::Binds::List,
            app::WitnessLineServices{m_recorder, *m_witnessed, m_messages}, WitnessPoints);
        m_witnessLine->onEnter([this] { drawButtonClicked(); });
        m_witnessLine->onHeightChanged([this] { formResize(); });
    }
    if (m_eveningLoad) {
        // The winners of a draw are never shown smaller than the list.
        QFont winnerRow = m_winnerFont;
        winnerRow.setPointSizeF(namesList.widget()->font().pointSizeF());
        m_evening =
            std::make_unique<EveningPanel>(this, namesList, m_messages, m_recorder, winnerRow);
        // The evening's boxes and buttons come after the draw button, which
        // they set up, and before the list.
        QWidget::setTabOrder(drawButton.widget(), m_evening->countBox.widget());
        QWidget::setTabOrder(m_evening->countBox.widget(), m_evening->prizeBox.widget());
        QWidget::setTabOrder(m_evening->prizeBox.widget(), m_evening->absentButton.widget());
        QWidget::setTabOrder(m_evening->absentButton.widget(),
                             m_evening->newEveningButton.widget());
        QWidget::setTabOrder(m_evening->newEveningButton.widget(), namesList.widget());
    }
    if (m_evening && m_witnessLine) {
        // The number of winners is bound once it is typed, as the maximum is
        // in number; a new evening puts up a commitment in it.
        connect(m_evening->countBox.lineEdit(), &QLineEdit::editingFinished, this,
                [this] { eveningCountBoxLostFocus(); });
        m_evening->onNewEvening([this] { eveningOpened(); });
    }
}

QFont MainWindow::windowFont()
{
    return toolkit::makeFont("MS Sans Serif", 8.25, true);
}

MainWindow::~MainWindow()
{
    // The count box's widget goes with the form, after the window's members:
    // a focus it loses then must not reach them.
    if (m_evening) {
        disconnect(m_evening->countBox.lineEdit(), nullptr, this, nullptr);
    }
    if (m_lookAlikeSearch.valid()) {
        m_lookAlikeSearch.wait();
    }
    // A draw window still up holds on to this window; it must not outlive it. (The program
    // itself never gets here: it ends without tearing its windows down.)
    delete m_drawWindow.loaded();
}

void MainWindow::finishAppends()
{
    m_appends.finish();
}

void MainWindow::finishWitnessedDraw()
{
    if (m_witnessLine) {
        m_witnessLine->finish();
    }
}

QString MainWindow::namesFile() const
{
    return namesFilePath(m_folder);
}

void MainWindow::defineWindow()
{
    setCaption({});
    setControlBox(false);
    setBorderStyle(toolkit::BorderStyle::Sizable);
    setStartMaximized(true);
    setStartPosition(toolkit::StartPosition::SystemDefault);
    setInnerSize(InnerWidth, InnerHeight);
    setBackColour(DarkBlue);
    QWidget::setFont(windowFont());
    setRightToLeft(true);
}

void MainWindow::defineControls()
{
    const MainControls design;
    for (const LaidOut &c : laidOutControls(*this)) {
        const Box &box = design.*c.box;
        c.control.setGeometry(box.left, box.top, box.width, box.height);
    }
    const QFont big = toolkit::makeFont("MS Sans Serif", 24, true);

    editNamesButton.setCaption(QStringLiteral("مسح الأسماء"));

    entryToggle.setCaption(EnterTheNames);
    entryToggle.setFont(big);
    toolkit::fitButtonCaptions(entryToggle, {EnterTheNames, EndTheEntry});

    listToggle.setCaption(HideTheList);
    listToggle.setFont(big);
    toolkit::fitButtonCaptions(listToggle, {HideTheList, ShowTheList});

    namesList.setBackColour(PaleYellow);
    namesList.setForeColour(Blue);
    namesList.setFont(toolkit::makeFont("Arial", 12, true));

    drawButton.setCaption(QStringLiteral("خلط الأسماء"));
    drawButton.setFont(big);
    toolkit::fitButtonCaptions(drawButton, {drawButton.caption()});

    entryBox.setForeColour(Blue);
    entryBox.setFont(toolkit::makeFont("MS Sans Serif", 13.5, true));
    entryBox.setAlignment(toolkit::Alignment::Right);
    entryBox.lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    entryBox.setVisible(false);

    congratulationLine.setCaption(QStringLiteral("مبروك للفائز ..."));
    congratulationLine.setBackColour(BrightGreen);
    congratulationLine.setFont(toolkit::makeFont("Arabic Transparent", 24, true));
    congratulationLine.setAlignment(toolkit::Alignment::Centre);
    centreLabelText(congratulationLine);
    useLabelForeColour(congratulationLine);
    toolkit::fitLabelCaption(congratulationLine);
    congratulationLine.setVisible(false);
    congratulationLine.setBlinking();

    exitPicture.setPicture(readPng(QStringLiteral(":/names/exit.png")));

    winnerLabel.setBackColour(White);
    winnerLabel.setForeColour(Green);
    winnerLabel.setFont(m_winnerFont);
    winnerLabel.setAlignment(toolkit::Alignment::Centre);
    centreLabelText(winnerLabel);
    winnerLabel.setVisible(false);

    entryPrompt.setCaption(QStringLiteral("اكتب الاسم ثم إنتر:"));
    entryPrompt.setBackColour(LightOrange);
    entryPrompt.setFont(big);
    entryPrompt.setAlignment(toolkit::Alignment::Centre);
    entryPrompt.setBorderSingle(true);
    centreLabelText(entryPrompt);
    useLabelForeColour(entryPrompt);
    toolkit::fitLabelCaptionWhenShown(entryPrompt);
    entryPrompt.setVisible(false);

    for (const LaidOut &c : laidOutControls(*this)) {
        c.control.setRightToLeft(true);
    }

    // The tab order, entry box first; labels take no focus. With the entry
    // box hidden at start, the first control to take the focus is drawButton.
    QWidget::setTabOrder(entryBox.widget(), drawButton.widget());
    QWidget::setTabOrder(drawButton.widget(), namesList.widget());
    QWidget::setTabOrder(namesList.widget(), listToggle.widget());
    QWidget::setTabOrder(listToggle.widget(), entryToggle.widget());
    QWidget::setTabOrder(entryToggle.widget(), editNamesButton.widget());
    describeForScreenReaders();
}

// Names and descriptions from what the window shows, for those who listen to it.
void MainWindow::describeForScreenReaders()
{
    // The window has no title; the desktop's menu names the program so.
    setAccessibleName(QStringLiteral("سحب الأسماء"));
    entryPrompt.setBuddy(entryBox);
    namesList.widget()->setAccessibleName(QStringLiteral("قائمة الأسماء"));
    editNamesButton.widget()->setAccessibleDescription(
        QStringLiteral("يفتح ملف الأسماء في محرر النصوص"));
    exitPicture.widget()->setAccessibleName(QStringLiteral("خروج"));
    exitPicture.widget()->setAccessibleDescription(QStringLiteral("ينهي البرنامج"));
    winnerLabel.setAnnouncedOnly();
    const QString congratulation = toolkit::spokenCaption(congratulationLine.caption());
    winnerLabel.widget()->setAccessibleDescription(congratulation);
    congratulationLine.widget()->setAccessibleName(congratulation);
    // The prompt tells a reader that the entry has opened, wherever the focus is.
    entryPrompt.setAnnouncedOnly();
}

void MainWindow::connectHandlers()
{
    drawButton.onClick([this] { drawButtonClicked(); });
    listToggle.onClick([this] { listToggleClicked(); });
    entryToggle.onClick([this] { entryToggleClicked(); });
    editNamesButton.onClick([this] { editNamesButtonClicked(); });
    entryBox.onKeyPress([this](int keyAscii) { entryBoxKeyPressed(keyAscii); });
    blinkTimer.onTimer([this] { blinkTimerTicked(); });
    exitPicture.onClick([this] { exitPictureClicked(); });
    // The exit picture last, so that the keyboard reaches all that the mouse
    // does; it takes the focus from its click handler on.
    QWidget::setTabOrder(editNamesButton.widget(), exitPicture.widget());
}

void MainWindow::formLoad()
{
    const LoadedNames loaded = m_namesLoad.take();
    namesList.addItems(loaded.entries);
    std::optional<QString> eveningMessage;
    if (m_evening) {
        eveningMessage = m_evening->load(m_eveningLoad->take());
    }
    if (m_witnessLine) {
        witnessedListChanged();
    }
    m_appends.setKnown(loaded.state);
    m_random.seedFromClock();
    drawButton.setFocus();
    showForm();
    if (eveningMessage) {
        tellOnceUp(*eveningMessage);
    }
    if (loaded.unreadable) {
        tellOnceUp(CannotRead);
        return;
    }
    // Names that pass for others are looked for once the window is up, so
    // that a long list does not hold up the start; the window waits for the
    // search before it goes.
    QTimer::singleShot(LookAlikeSearchDelayMs, this,
                       [this, names = loaded.entries] { beginLookAlikeSearch(names); });
}

void MainWindow::beginLookAlikeSearch(const values::PackedTexts &names)
{
    m_lookAlikeSearch = std::async(std::launch::async, [this, names] {
        values::runReportingFailure("look-alike names", [&] {
            const QString message = startNotice(names);
            if (message.isEmpty()) {
                return;
            }
            QMetaObject::invokeMethod(
                this, [this, message] { tellOnceUp(message); }, Qt::QueuedConnection);
        });
    });
}

void MainWindow::tellOnceUp(const QString &message)
{
    // Once the window is up, so that the message stands in front of it.
    QTimer::singleShot(0, this, [this, message] {
        toolkit::callHandler("Load message",
                             [this, message] { m_messages.showMessage(this, message); });
    });
}

void MainWindow::formResize()
{
    const std::array<LaidOut, 10> controls = laidOutControls(*this);
    MainControls boxes;
    for (const LaidOut &c : controls) {
        boxes.*c.box = {c.control.left(), c.control.top(), c.control.width(), c.control.height()};
    }

    layOutMainWindow({outerLeft(), outerWidth(), outerHeight()}, boxes);
    if (m_witnessLine) {
        // The free band above the winner, left of the list.
        m_witnessLine->place(WitnessEdge, WitnessEdge, boxes.namesList.left - 2 * WitnessEdge);
    }
    if (m_evening) {
        // Below the witnessed line, when there is one.
        const float top = m_witnessLine ? 1.5f * WitnessEdge + m_witnessLine->height() + WitnessEdge
                                        : WitnessEdge;
        m_evening->place(boxes, top);
    }

    // The layout changes places only, and the list's height.
    for (const LaidOut &c : controls) {
        c.control.setLeft((boxes.*c.box).left);
        c.control.setTop((boxes.*c.box).top);
    }
    namesList.setHeight(boxes.namesList.height);
}

// The winner reaches screen readers as it reaches everyone else: when the main
// window comes back with it after the draw, not while the draw is still on.
void MainWindow::setVisible(bool visible)
{
    if (visible && m_winnerShown && !isVisible()) {
        winnerLabel.announce();
    }
    toolkit::Form::setVisible(visible);
}

void MainWindow::entryToggleClicked()
{
    if (entryToggle.caption() == EnterTheNames) {
        entryPrompt.announce();
        entryPrompt.setVisible(true);
        entryBox.setVisible(true);
        entryToggle.setCaption(EndTheEntry);
    } else {
        entryPrompt.setVisible(false);
        entryBox.setVisible(false);
        entryToggle.setCaption(EnterTheNames);
    }
}

void MainWindow::listToggleClicked()
{
    if (listToggle.caption() == HideTheList) {
        namesList.setVisible(false);
        listToggle.setCaption(ShowTheList);
    } else {
        namesList.setVisible(true);
        listToggle.setCaption(HideTheList);
    }
}

void MainWindow::editNamesButtonClicked()
{
    // A failure can come back after this window has gone (in a test); the
    // guard drops it then.
    const QPointer<MainWindow> self(this);
    editNames(namesFile(), m_launcher, [self] {
        if (self) {
            self->m_messages.showMessage(self,
                                         NoEditor.arg(QDir::toNativeSeparators(self->namesFile())));
        }
    });
}

void MainWindow::entryBoxKeyPressed(int keyAscii)
{
    if (entryBox.text().isEmpty() || keyAscii != toolkit::EnterKey) {
        return;
    }
    // A pasted column of names holds line ends: each line is a name of its
    // own, in the list as in the file, so that this run's draw and the next
    // start's are over the same names.
    const QStringList names = namesInText(entryBox.text());
    if (!names.isEmpty()) {
        // The names join this run's draw even when the file would not take
        // them; the operator is told that they were not saved, once the
        // append has ended.
        namesList.addItems(names);
        if (m_evening) {
            m_evening->namesAdded();
        }
        if (m_witnessLine) {
            witnessedListChanged();
        }
        m_appends.append(names, [this](AppendResult result) {
            if (result == AppendResult::CannotEncode) {
                m_messages.showMessage(this, CannotEncode);
            } else if (result == AppendResult::WriteFailed) {
                m_messages.showMessage(this, NotSaved);
            }
        });
    }
    entryBox.setText({});
    entryBox.setFocus();
    if (!names.isEmpty()) {
        entryBox.announce(names.size() == 1 ? NameAdded.arg(values::shownText(names.front()))
                                            : NamesAdded.arg(names.size()));
    }
}

void MainWindow::showDrawWindow()
{
    m_drawWindow.get().showForm();
}

void MainWindow::witnessedListChanged()
{
    if (namesList.count() == 0) {
        return;
    }
    // The first commitment goes up here, with a list to bind: an evening the
    // record does not hold yet opens with it.
    if (m_evening && m_evening->takeOpening()) {
        m_witnessLine->opensEvening();
    }
    m_witnessLine->bindTo(witnessBinding(), QLatin1String(record::ListChangedReason));
}

app::WitnessBinding MainWindow::witnessBinding()
{
    // Taken once for each list: the line shows it and the draw is bound to
    // it. The list only grows, so only the names typed since are hashed: the
    // window does not stand still over a long list for each typed name.
    const qsizetype count = namesList.count();
    const QString fingerprint =
        QString::fromLatin1(m_listHash.at(namesList.model()->items(), count).toHex());
    app::WitnessBinding binding = app::WitnessBinding::ofList(count, fingerprint);
    if (m_evening) {
        // Bound to the evening too: who is out, and how many winners the
        // draw gives (the operator's last number of them, until another).
        const std::optional<app::WitnessBinding> bound = m_witnessLine->binding();
        binding.evening = m_evening->eveningId();
        binding.out = m_evening->outPositions();
        binding.winners = m_evening->winnersAsked().value_or(bound ? bound->winners : 1);
    }
    return binding;
}

void MainWindow::eveningCountBoxLostFocus()
{
    if (namesList.count() > 0 && m_evening->winnersAsked()) {
        m_witnessLine->bindTo(witnessBinding(), QLatin1String(record::WinnersChangedReason));
    }
}

void MainWindow::eveningOpened()
{
    if (namesList.count() == 0) {
        return;
    }
    const QString reason = QLatin1String(record::EveningChangedReason);
    // Bound to the same list, the same number of winners and nobody out, as
    // an evening without winners was: the commitment is still for the old one.
    if (m_witnessLine->bindTo(witnessBinding(), reason)) {
        m_witnessLine->bindAnew(reason);
    }
}

void MainWindow::drawButtonClicked()
{
    if (m_evening && !m_evening->readyToDraw()) {
        return;
    }
    if (m_witnessLine && namesList.count() > 0) {
        // In an evening, a number of winners changed since the line went
        // up puts up a commitment to it first.
        if (m_evening &&
            !m_witnessLine->bindTo(witnessBinding(), QLatin1String(record::WinnersChangedReason))) {
            return;
        }
        if (!m_witnessLine->startDraw()) {
            return;
        }
    }
    m_winnerShown = true;
    entryPrompt.setVisible(false);
    entryBox.setVisible(false);
    showDrawWindow();
    if (m_evening) {
        drawEveningWinners();
    } else {
        // The winner comes from a draw seed of its own, not from the run's
        // stream; an empty list reads as the empty text.
        WinnerPick pick = pickWinner(namesList, m_seeds);
        m_pendingDraw = std::move(pick.record);
        showWinner(namesList.itemHead(pick.index));
    }
    winnerLabel.setVisible(true);
    congratulationLine.setVisible(true);
    // Without a draw window to hide this one, the winner is on show already.
    if (isVisible()) {
        recordShownDraw();
    }
}

void MainWindow::drawEveningWinners()
{
    QStringList winners;
    record::PendingRows rows = m_evening->draw(m_seeds, winners);
    m_pendingRows = std::move(rows);
    showWinners(winners);
}

// The winners of one draw, each on a row of its own, in one size of type:
// the largest at which every name fits its row and all the rows the room
// that the evening leaves, never below the list's. Each from the beginning
// of its name, all that is shown of it.
void MainWindow::showWinners(const QStringList &heads)
{
    if (heads.size() == 1) {
        showWinner(heads.first());
        return;
    }
    const float ownHeight = MainControls().winnerLabel.height;
    winnerLabel.setHeight(ownHeight);
    const double width = winnerLabel.label()->contentsRect().width() - 2;
    const double tpp = toolkit::twipsPerPixel(winnerLabel.widget());
    const double room =
        std::max<double>(ownHeight, m_evening->winnersRoom()) - EveningPanel::WinnersPad;
    QStringList shown;
    QStringList captions;
    for (const QString &head : heads) {
        shown.append(values::shownText(head));
        captions.append(values::readableText(head));
    }
    const double listPoints = namesList.widget()->font().pointSizeF();
    QFont font = toolkit::fontToFit(m_winnerFont, shown, width,
                                    room / tpp / double(std::max<qsizetype>(1, heads.size())));
    if (font.pointSizeF() < listPoints) {
        font.setPointSizeF(listPoints);
    }
    QStringList lines;
    for (const QString &text : std::as_const(shown)) {
        lines.append(toolkit::fitLines(font, text, width, font.pointSizeF(), 1).text);
    }
    winnerLabel.setFont(font);
    winnerLabel.setCaption(captions.join(u'\n'), lines.join(u'\n'));
    const double lineTwips = QFontMetricsF(font).lineSpacing() * tpp;
    winnerLabel.setHeight(
        std::max(ownHeight, float(double(heads.size()) * lineTwips + EveningPanel::WinnersPad)));
    formResize();
}

void MainWindow::showWinner(const QString &head)
{
    // Each winner starts from the label's own height: only a long name needs more.
    const float ownHeight = MainControls().winnerLabel.height;
    const bool wasTaller = winnerLabel.height() != ownHeight;
    winnerLabel.setHeight(ownHeight);
    // A pixel at each side for the overhang of the first and last letter.
    const double width = winnerLabel.label()->contentsRect().width() - 2;
    // Fitted to what the label shows: a name of millions of characters is
    // not measured whole. Never smaller than the list's type, which the hall
    // reads already; a long name takes more lines instead. Its words in the
    // order the list shows them, whatever script it begins with.
    const toolkit::FittedLines fitted =
        toolkit::fitLines(m_winnerFont, values::nameInIsolate(values::shownText(head)), width,
                          namesList.widget()->font().pointSizeF(), WinnerLines);
    winnerLabel.setFont(fitted.font);
    // The label keeps the name as far as it is shown: a name of hundreds of
    // megabytes is not held a second time for as long as it stays on show.
    winnerLabel.setCaption(values::readableText(head), fitted.text);
    if (fitted.lines > 1) {
        const double lineTwips =
            QFontMetricsF(fitted.font).lineSpacing() * toolkit::twipsPerPixel(winnerLabel.widget());
        winnerLabel.setHeight(std::max(ownHeight, float(fitted.lines * lineTwips + LinePad)));
    }
    if (wasTaller || winnerLabel.height() != ownHeight) {
        formResize();
    }
}

void MainWindow::showEvent(QShowEvent *event)
{
    toolkit::Form::showEvent(event);
    recordShownDraw();
}

void MainWindow::recordShownDraw()
{
    // The winner is on show now: the draw goes into the record, on the
    // record's own thread.
    if (m_pendingDraw && m_witnessLine) {
        // After its commitment's row, with its number; the next commitment
        // goes up after it.
        m_witnessLine->recordDraw({{m_pendingDraw->row}, m_pendingDraw->names, {}});
        m_pendingDraw.reset();
    } else if (m_pendingDraw) {
        m_recorder.add(std::move(*m_pendingDraw));
        m_pendingDraw.reset();
    }
    if (m_pendingRows && m_witnessLine) {
        // The evening's winners are out of the next draw, which the next
        // commitment binds.
        m_witnessLine->recordDraw(std::move(*m_pendingRows), witnessBinding());
        m_pendingRows.reset();
    } else if (m_pendingRows) {
        m_recorder.add(std::move(*m_pendingRows));
        m_pendingRows.reset();
    }
}

void MainWindow::blinkTimerTicked()
{
    if (m_winnerShown) {
        congratulationLine.setVisible(!congratulationLine.isVisible());
    }
    toolkit::doEvents();
}

void MainWindow::exitPictureClicked()
{
    toolkit::endProgram();
}

} // namespace names
