#include "name_draw/form1.h"

#include "common/caption_fit.h"
#include "common/colours.h"
#include "common/fonts.h"
#include "common/program.h"
#include "common/readable_text.h"
#include "common/values.h"
#include "name_draw/main_layout.h"
#include "name_draw/names_file.h"
#include "name_draw/winner_pick.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <limits>

namespace name_draw {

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

void place(common::Control &control, const Box &box)
{
    control.setGeometry(box.left, box.top, box.width, box.height);
}

Box boxOf(const common::Control &control)
{
    return {control.left(), control.top(), control.width(), control.height()};
}

void fitCaptions(common::Button &button, const QStringList &captions)
{
    QPushButton *b = button.button();
    const QStyle *style = b->style();
    const int margins = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                             style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b));
    button.setFont(common::fontToFit(b->font(), captions, b->width() - margins));
}

double labelRoom(const common::Label &label)
{
    const QLabel *l = label.label();
    return l->contentsRect().width() - 2;
}

// The Arabic faces here have a far taller line than the classic ones: drawn
// from the top, a line of large type would lose its lower part in a label
// as high as the window defines it. Centred, the letters fit.
void centreLabelText(common::Label &label)
{
    label.label()->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignAbsolute);
}

// A label's own default text colour, not the window's fore colour, which
// only the window's own drawing uses.
void useLabelForeColour(common::Label &label)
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

void movePlace(common::Control &control, const Box &box)
{
    control.setLeft(box.left);
    control.setTop(box.top);
}

} // namespace

Form1::Form1(Form1Services services)
    : m_folder(services.folder.isNull() ? common::programFolder() : services.folder),
      m_namesLoad(services.namesLoad), m_random(services.random ? *services.random : m_ownRandom),
      m_launcher(services.launcher ? *services.launcher : m_ownLauncher),
      m_messages(services.messages ? *services.messages : m_ownMessages),
      m_sound(services.sound ? *services.sound : m_ownSound),
      m_seeds(services.draws.seeds ? *services.draws.seeds : m_ownSeeds),
      m_recorder(services.draws.recorder),
      m_form2([this] { return new Form2(*this, List1, m_random, m_folder, m_sound); })
{
    if (!m_recorder) {
        m_ownRecorder = std::make_unique<common::DrawRecorder>(common::drawRecordPath(m_folder));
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
    setBorderStyle(common::BorderStyle::Sizable);
    setStartMaximized(true);
    setStartPosition(common::StartPosition::SystemDefault);
    setInnerSize(11265, 11430);
    setBackColour(DarkBlue);
    setForeColour(common::SystemActiveBorder);
    QWidget::setFont(common::makeFont("MS Sans Serif", 8.25, true));
    setRightToLeft(true);
}

void Form1::defineControls()
{
    const MainControls design = mainControlsAtDesign();
    const QFont big = common::makeFont("MS Sans Serif", 24, true);

    place(Command4, design.Command4);
    Command4.setCaption(QStringLiteral("مسح الأسماء"));

    Timer1 = new common::Timer(this, 200, true);

    place(Command3, design.Command3);
    Command3.setCaption(EnterTheNames);
    Command3.setFont(big);
    fitCaptions(Command3, {EnterTheNames, EndTheEntry});

    place(Command2, design.Command2);
    Command2.setCaption(HideTheList);
    Command2.setFont(big);
    fitCaptions(Command2, {HideTheList, ShowTheList});

    place(List1, design.List1);
    List1.setBackColour(PaleYellow);
    List1.setForeColour(Blue);
    List1.setFont(common::makeFont("Arial", 12, true));

    place(Command1, design.Command1);
    Command1.setCaption(QStringLiteral("خلط الأسماء"));
    Command1.setFont(big);
    fitCaptions(Command1, {Command1.caption()});

    place(Text1, design.Text1);
    Text1.setForeColour(Blue);
    Text1.setFont(common::makeFont("MS Sans Serif", 13.5, true));
    Text1.setAlignment(common::Alignment::Right);
    Text1.lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    Text1.setVisible(false);

    place(Label3, design.Label3);
    Label3.setCaption(QStringLiteral("مبروك للفائز ..."));
    Label3.setBackColour(BrightGreen);
    Label3.setFont(common::makeFont("Arabic Transparent", 24, true));
    Label3.setAlignment(common::Alignment::Centre);
    centreLabelText(Label3);
    useLabelForeColour(Label3);
    Label3.setFont(common::fontToFit(Label3.label()->font(), {Label3.caption()}, labelRoom(Label3)));
    Label3.setVisible(false);

    place(Image1, design.Image1);
    Image1.setPicture(readPng(QStringLiteral(":/name_draw/exit.png")));

    place(Label2, design.Label2);
    Label2.setBackColour(White);
    Label2.setForeColour(Green);
    Label2.setFont(m_winnerFont);
    Label2.setAlignment(common::Alignment::Centre);
    centreLabelText(Label2);
    Label2.setVisible(false);

    place(Label1, design.Label1);
    Label1.setCaption(QStringLiteral("اكتب الاسم ثم إنتر:"));
    Label1.setBackColour(LightOrange);
    Label1.setFont(big);
    Label1.setAlignment(common::Alignment::Centre);
    Label1.setBorderSingle(true);
    centreLabelText(Label1);
    useLabelForeColour(Label1);
    Label1.setFont(common::fontToFit(Label1.label()->font(), {Label1.caption()}, labelRoom(Label1)));
    Label1.setVisible(false);

    for (common::Control *c :
         std::initializer_list<common::Control *>{&Command4, &Command3, &Command2, &List1,
                                                  &Command1, &Text1, &Label3, &Label2, &Label1}) {
        c->setRightToLeft(true);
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
    Timer1->onTimer([this] { Timer1Timer(); });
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
        QTimer::singleShot(0, this, [this] { m_messages.showMessage(this, CannotRead); });
    }
}

void Form1::formResize()
{
    MainControls c;
    c.Command1 = boxOf(Command1);
    c.Command2 = boxOf(Command2);
    c.Command3 = boxOf(Command3);
    c.Command4 = boxOf(Command4);
    c.List1 = boxOf(List1);
    c.Label1 = boxOf(Label1);
    c.Label2 = boxOf(Label2);
    c.Label3 = boxOf(Label3);
    c.Text1 = boxOf(Text1);
    c.Image1 = boxOf(Image1);

    layOutMainWindow({outerLeft(), outerWidth(), outerHeight()}, c);

    movePlace(Image1, c.Image1);
    movePlace(Command1, c.Command1);
    movePlace(Command3, c.Command3);
    movePlace(Command2, c.Command2);
    movePlace(List1, c.List1);
    List1.setHeight(c.List1.height);
    movePlace(Label2, c.Label2);
    movePlace(Label1, c.Label1);
    movePlace(Text1, c.Text1);
    movePlace(Label3, c.Label3);
    movePlace(Command4, c.Command4);
}

// The winner reaches screen readers as it reaches everyone else: when the main
// window comes back with it after the draw, not while the draw is still on.
void Form1::setVisible(bool visible)
{
    if (visible && showme && !isVisible()) {
        Label2.announce();
    }
    common::Form::setVisible(visible);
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
    Label2.setFont(
        common::fontToFit(m_winnerFont, {common::readableText(winner)}, labelRoom(Label2)));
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
    common::Form::showEvent(event);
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
    common::doEvents();
}

void Form1::Image1Click()
{
    common::endProgram();
}

} // namespace name_draw
