#include "names/main_window.h"

#include "toolkit/caption_fit.h"
#include "toolkit/colours.h"
#include "toolkit/fonts.h"
#include "toolkit/handler_call.h"
#include "app/application.h"
#include "toolkit/program_end.h"
#include "values/readable_text.h"
#include "values/values.h"
#include "names/main_layout.h"
#include "names/names_file/names_file.h"
#include "names/winner_pick.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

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

const QString NoEditor =
    QStringLiteral("تعذّر فتح ملف الأسماء: لم يبدأ على هذا الجهاز أي برنامج لتحرير النصوص.\n"
                   "يمكنك فتح الملف بنفسك، وهو هنا:\n%1");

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

std::array<LaidOut, 10> laidOutControls(Form1 &w)
{
    return {{{w.Command1, &MainControls::Command1},
             {w.Command2, &MainControls::Command2},
             {w.Command3, &MainControls::Command3},
             {w.Command4, &MainControls::Command4},
             {w.List1, &MainControls::List1},
             {w.Label1, &MainControls::Label1},
             {w.Label2, &MainControls::Label2},
             {w.Label3, &MainControls::Label3},
             {w.Text1, &MainControls::Text1},
             {w.Image1, &MainControls::Image1}}};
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

} // namespace

Form1::Form1(Form1Services services)
    : m_folder(services.folder.isNull() ? app::programFolder() : services.folder),
      m_namesLoad(services.namesLoad), m_random(services.random ? *services.random : m_ownRandom),
      m_launcher(services.launcher ? *services.launcher : m_ownLauncher),
      m_messages(services.messages ? *services.messages : m_ownMessages),
      m_sound(services.sound ? *services.sound : m_ownSound),
      m_seeds(services.draws.seeds ? *services.draws.seeds : m_ownSeeds),
      m_recorder(services.draws.recorder),
      m_form2([this] { return new Form2(*this, List1, m_random, m_folder, m_sound); })
{
    if (!m_recorder) {
        m_ownRecorder = std::make_unique<record::DrawRecorder>(record::drawRecordPath(m_folder));
        m_recorder = m_ownRecorder.get();
    }
    defineWindow();
    defineControls();
    connectHandlers();
}

Form1::~Form1()
{
    // A draw window still up holds on to this window; it must not outlive it. (The program
    // itself never gets here: it ends without tearing its windows down.)
    delete m_form2.loaded();
}

QString Form1::namesFile() const
{
    return namesFilePath(m_folder);
}

void Form1::defineWindow()
{
    setCaption({});
    setControlBox(false);
    setBorderStyle(toolkit::BorderStyle::Sizable);
    setStartMaximized(true);
    setStartPosition(toolkit::StartPosition::SystemDefault);
    setInnerSize(11265, 11430);
    setBackColour(DarkBlue);
    QWidget::setFont(toolkit::makeFont("MS Sans Serif", 8.25, true));
    setRightToLeft(true);
}

void Form1::defineControls()
{
    const MainControls design;
    for (const LaidOut &c : laidOutControls(*this)) {
        const Box &box = design.*c.box;
        c.control.setGeometry(box.left, box.top, box.width, box.height);
    }
    const QFont big = toolkit::makeFont("MS Sans Serif", 24, true);

    Command4.setCaption(QStringLiteral("مسح الأسماء"));

    Command3.setCaption(EnterTheNames);
    Command3.setFont(big);
    toolkit::fitButtonCaptions(Command3, {EnterTheNames, EndTheEntry});

    Command2.setCaption(HideTheList);
    Command2.setFont(big);
    toolkit::fitButtonCaptions(Command2, {HideTheList, ShowTheList});

    List1.setBackColour(PaleYellow);
    List1.setForeColour(Blue);
    List1.setFont(toolkit::makeFont("Arial", 12, true));

    Command1.setCaption(QStringLiteral("خلط الأسماء"));
    Command1.setFont(big);
    toolkit::fitButtonCaptions(Command1, {Command1.caption()});

    Text1.setForeColour(Blue);
    Text1.setFont(toolkit::makeFont("MS Sans Serif", 13.5, true));
    Text1.setAlignment(toolkit::Alignment::Right);
    Text1.lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    Text1.setVisible(false);

    Label3.setCaption(QStringLiteral("مبروك للفائز ..."));
    Label3.setBackColour(BrightGreen);
    Label3.setFont(toolkit::makeFont("Arabic Transparent", 24, true));
    Label3.setAlignment(toolkit::Alignment::Centre);
    centreLabelText(Label3);
    useLabelForeColour(Label3);
    toolkit::fitLabelCaption(Label3);
    Label3.setVisible(false);

    Image1.setPicture(readPng(QStringLiteral(":/names/exit.png")));

    Label2.setBackColour(White);
    Label2.setForeColour(Green);
    Label2.setFont(m_winnerFont);
    Label2.setAlignment(toolkit::Alignment::Centre);
    centreLabelText(Label2);
    Label2.setVisible(false);

    Label1.setCaption(QStringLiteral("اكتب الاسم ثم إنتر:"));
    Label1.setBackColour(LightOrange);
    Label1.setFont(big);
    Label1.setAlignment(toolkit::Alignment::Centre);
    Label1.setBorderSingle(true);
    centreLabelText(Label1);
    useLabelForeColour(Label1);
    toolkit::fitLabelCaption(Label1);
    Label1.setVisible(false);

    for (const LaidOut &c : laidOutControls(*this)) {
        c.control.setRightToLeft(true);
    }

    // The tab order of the definition; labels take no focus. With the entry
    // box hidden at start, the first control to take the focus is Command1.
    QWidget::setTabOrder(Text1.widget(), Command1.widget());
    QWidget::setTabOrder(Command1.widget(), List1.widget());
    QWidget::setTabOrder(List1.widget(), Command2.widget());
    QWidget::setTabOrder(Command2.widget(), Command3.widget());
    QWidget::setTabOrder(Command3.widget(), Command4.widget());
    describeForScreenReaders();
}

// Names and descriptions from what the window shows, for those who listen to it.
void Form1::describeForScreenReaders()
{
    // The window has no title; the desktop's menu names the program so.
    setAccessibleName(QStringLiteral("سحب الأسماء"));
    Label1.setBuddy(Text1);
    List1.widget()->setAccessibleName(QStringLiteral("قائمة الأسماء"));
    Command4.widget()->setAccessibleDescription(QStringLiteral("يفتح ملف الأسماء في محرر النصوص"));
    Image1.widget()->setAccessibleName(QStringLiteral("خروج"));
    Image1.widget()->setAccessibleDescription(QStringLiteral("ينهي البرنامج"));
    Label2.setAnnouncedOnly();
    Label2.widget()->setAccessibleDescription(Label3.caption());
}

void Form1::connectHandlers()
{
    Command1.onClick([this] { Command1Click(); });
    Command2.onClick([this] { Command2Click(); });
    Command3.onClick([this] { Command3Click(); });
    Command4.onClick([this] { Command4Click(); });
    Text1.onKeyPress([this](int keyAscii) { Text1KeyPress(keyAscii); });
    Timer1.onTimer([this] { Timer1Timer(); });
    Image1.onClick([this] { Image1Click(); });
    // The exit picture last, so that the keyboard reaches all that the mouse
    // does; it takes the focus from its click handler on.
    QWidget::setTabOrder(Command4.widget(), Image1.widget());
}

void Form1::formLoad()
{
    const bool begun = m_namesLoad && m_namesLoad->path() == namesFile();
    const LoadedNames loaded = begun ? m_namesLoad->take() : loadNamesFile(namesFile());
    List1.addItems(loaded.entries);
    m_namesFileState = loaded.state;
    m_random.seedFromClock();
    Command1.setFocus();
    showForm();
    if (loaded.unreadable) {
        // Once the window is up, so that the message stands in front of it.
        QTimer::singleShot(0, this, [this] {
            toolkit::callHandler("Load message",
                                [this] { m_messages.showMessage(this, CannotRead); });
        });
    }
}

void Form1::formResize()
{
    const std::array<LaidOut, 10> controls = laidOutControls(*this);
    MainControls boxes;
    for (const LaidOut &c : controls) {
        boxes.*c.box = {c.control.left(), c.control.top(), c.control.width(), c.control.height()};
    }

    layOutMainWindow({outerLeft(), outerWidth(), outerHeight()}, boxes);

    // The layout changes places only, and the list's height.
    for (const LaidOut &c : controls) {
        c.control.setLeft((boxes.*c.box).left);
        c.control.setTop((boxes.*c.box).top);
    }
    List1.setHeight(boxes.List1.height);
}

// The winner reaches screen readers as it reaches everyone else: when the main
// window comes back with it after the draw, not while the draw is still on.
void Form1::setVisible(bool visible)
{
    if (visible && showme && !isVisible()) {
        Label2.announce();
    }
    toolkit::Form::setVisible(visible);
}

void Form1::Command3Click()
{
    if (Command3.caption() == EnterTheNames) {
        Label1.setVisible(true);
        Text1.setVisible(true);
        Command3.setCaption(EndTheEntry);
    } else {
        Label1.setVisible(false);
        Text1.setVisible(false);
        Command3.setCaption(EnterTheNames);
    }
}

void Form1::Command2Click()
{
    if (Command2.caption() == HideTheList) {
        List1.setVisible(false);
        Command2.setCaption(ShowTheList);
    } else {
        List1.setVisible(true);
        Command2.setCaption(HideTheList);
    }
}

void Form1::Command4Click()
{
    // A failure can come back after this window has gone (in a test); the
    // guard drops it then.
    const QPointer<Form1> self(this);
    editNames(namesFile(), m_launcher, [self] {
        if (self) {
            self->m_messages.showMessage(self,
                                         NoEditor.arg(QDir::toNativeSeparators(self->namesFile())));
        }
    });
}

void Form1::Text1KeyPress(int keyAscii)
{
    if (Text1.text().isEmpty() || keyAscii != 13) {
        return;
    }
    // A pasted column of names holds line ends: each line is a name of its
    // own, in the list as in the file, so that this run's draw and the next
    // start's are over the same names.
    const QStringList names = namesInText(Text1.text());
    if (!names.isEmpty()) {
        const AppendResult result = appendNames(namesFile(), names, m_namesFileState);
        // The names join this run's draw even when the file would not take
        // them; the operator is told that they were not saved.
        List1.addItems(names);
        if (result == AppendResult::CannotEncode) {
            m_messages.showMessage(this, CannotEncode);
        } else if (result == AppendResult::WriteFailed) {
            m_messages.showMessage(this, NotSaved);
        }
    }
    Text1.setText({});
    Text1.setFocus();
}

void Form1::showDrawWindow()
{
    m_form2.get().showForm();
}

void Form1::Command1Click()
{
    showme = true;
    Label1.setVisible(false);
    Text1.setVisible(false);
    showDrawWindow();
    // The winner comes from a draw seed of its own, not from the run's
    // stream; an empty list reads as the empty text.
    WinnerPick pick = pickWinner(List1, m_seeds);
    m_pendingDraw = std::move(pick.record);
    const QString winner = List1.item(pick.index);
    // Fitted to what the label shows: a name of millions of characters is
    // not measured whole.
    toolkit::fitLabelCaption(Label2, m_winnerFont, values::readableText(winner));
    Label2.setCaption(winner);
    Label2.setVisible(true);
    Label3.setVisible(true);
    // Without a draw window to hide this one, the winner is on show already.
    if (isVisible()) {
        recordShownDraw();
    }
}

void Form1::showEvent(QShowEvent *event)
{
    toolkit::Form::showEvent(event);
    recordShownDraw();
}

void Form1::recordShownDraw()
{
    // The winner is on show now: the draw goes into the record, on the
    // record's own thread.
    if (m_pendingDraw) {
        m_recorder->add(std::move(*m_pendingDraw));
        m_pendingDraw.reset();
    }
}

void Form1::Timer1Timer()
{
    if (showme) {
        Label3.setVisible(!Label3.isVisible());
    }
    toolkit::doEvents();
}

void Form1::Image1Click()
{
    toolkit::endProgram();
}

} // namespace names
