/*
 * Checks that the form's three time displays look, pixel for pixel, like plain line edits, and
 * that a new text repaints the display and not the window under it. For each data row the form is
 * shown and painted once, then resized or recoloured. The display is then grabbed in each state of
 * focus, hidden, and grabbed again with a plain QLineEdit in its place. Both grabs are taken from
 * the window, so the background behind the control is compared as well.
 */
#include "MainFormFixture.h"

#include <QLineEdit>
#include <QTest>
#include <map>
#include <memory>

namespace {

// The window's pixels where the control lies, as the window paints them.
QImage Shown(const QWidget& control)
{
    // The grab goes through the window because a control grabbed by itself would lack what its
    // parent paints behind it. mapTo turns the control's own origin into window coordinates, as
    // grab expects.
    QWidget* window = control.window();
    return window->grab(QRect(control.mapTo(window, QPoint()), control.size())).toImage();
}

// drawnAsStock prints the state as its number when a comparison fails: 0 is None, 1 Cursor and 2
// Selection.
enum class Focus { None, Cursor, Selection };

// The states are given to the same edit one after another, so each path sets the selection
// outright and does not rely on what the last state left.
void Give(QLineEdit& edit, Focus focus)
{
    if (focus == Focus::None) {
        edit.clearFocus();
        edit.deselect();
        return;
    }
    edit.setFocus();
    if (focus == Focus::Selection)
        edit.selectAll();
    else
        edit.deselect();
}

// The display as Qt draws a line edit unaided: a plain edit in its place with
// its text, its font as shaped text, and the same focus and selection.
QImage DrawnAsStock(QLineEdit& display, Focus focus)
{
    // A sibling of the display: the same parent gives it the same coordinates and the same
    // inherited palette, so a recoloured form affects both alike.
    auto stock = std::make_unique<QLineEdit>(display.parentWidget());
    stock->setGeometry(display.geometry());
    QFont font = display.font();
    // The elapsed displays ask for text without shaping. With that flag cleared here, equal images
    // also show that leaving out the shaping changes no pixel.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() & ~QFont::PreferNoShaping));
    stock->setFont(font);
    stock->setReadOnly(display.isReadOnly());
    stock->setText(display.text());
    // Hiding the display takes its focus away, so the caller has to give the focus again before
    // its next grab.
    display.hide();
    stock->show();
    Give(*stock, focus);
    const QImage image = Shown(*stock);
    // Destroyed before the display returns, since it would otherwise cover the display in the next
    // grab.
    stock.reset();
    display.show();
    return image;
}

int DifferingPixels(const QImage& a, const QImage& b)
{
    // Images of unequal size cannot be compared point by point; -1 keeps that case apart from a
    // count, which starts at 0.
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

// Counts the paint events each watched widget receives.
class PaintCounter : public QObject {
public:
    // Looking up a widget that was never painted adds it with 0, so a test can ask for its count
    // without a check first.
    std::map<const QObject*, int> paints;

    void Watch(QWidget& widget) { widget.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        // False passes the event on, so the watched widget still paints as usual.
        return false;
    }
};

} // namespace

class TestClockDisplays : public MainFormTest {
    Q_OBJECT

private slots:
    // Each display is drawn at the design size first, so that its frame is
    // kept, and then at the row's size, in every state of focus and selection
    // and back, each time against a plain line edit drawn in its place.
    void drawnAsStock_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("window");

        // Each list needs at least two texts, because the dark-window row takes the second.
        const QStringList elapsed{" 00.00:00:00.00", " 11.11:11:11.11", " -01.23:45:59.07",
                                  " 0.00",           " 1111111.11",     " -0,01"};
        const std::pair<const char*, QStringList> displays[] = {
            {"Date_Time_Edit",
             QStringList{" Thr, 24/12/2026 @ 11:11:11", " Wed, 1/1/01 @ 00:00:00"}},
            {"Copy_Edit_Box", elapsed},
            {"Elapsed_Time_In_Sec_Edit", elapsed},
        };
        const std::pair<const char*, QSize> sizes[] = {
            {"design", {374, 313}},    {"wider by half", {561, 313}}, {"twice", {748, 626}},
            {"half wide", {187, 313}}, {"smaller", {300, 250}},       {"odd large", {1001, 777}},
            {"tiny", {20, 50}},
        };
        // Seven sizes times the texts, plus one dark row: 15 rows for the date display and 43 for
        // each elapsed display, 101 together.
        for (const auto& [display, texts] : displays) {
            for (const auto& [sizeName, outer] : sizes)
                for (const QString& text : texts)
                    QTest::addRow("%s %s '%s'", display, sizeName, qPrintable(text))
                        << display << outer << text << QColor();
            QTest::addRow("%s on a dark window", display)
                << display << QSize(561, 400) << texts[1] << QColor(40, 40, 90);
        }
    }

    void drawnAsStock()
    {
        QFETCH(QString, display);
        QFETCH(QSize, outer);
        QFETCH(QString, text);
        QFETCH(QColor, window);
        MainFormFixture f;
        f.form.ShowForm();
        QVERIFY(QTest::qWaitForWindowActive(&f.form));
        auto* edit = f.form.findChild<QLineEdit*>(display);
        QVERIFY(edit);
        edit->setText(text);
        // The image is dropped; the painting is what counts. It comes before the new colours and
        // size, so anything the display keeps from it must be renewed to pass.
        Shown(*edit);

        if (window.isValid()) {
            QPalette palette = f.form.palette();
            palette.setColor(QPalette::Window, window);
            // Base and window differ in colour, so a display filled with the wrong one of the two
            // fails the comparison.
            palette.setColor(QPalette::Base, window.lighter(300));
            f.form.setPalette(palette);
        }
        ResizeOuter(f.form, outer);
        // The attribute tells Qt that the display fills its whole area itself, so the parent need
        // not be painted first. newTextRepaintsTheDisplayAlone depends on this.
        QVERIFY(edit->testAttribute(Qt::WA_OpaquePaintEvent));
        QCOMPARE(bool(edit->font().styleStrategy() & QFont::PreferNoShaping),
                 display != "Date_Time_Edit");

        for (const Focus focus : {Focus::None, Focus::Cursor, Focus::Selection, Focus::None}) {
            Give(*edit, focus);
            QCOMPARE(edit->hasFocus(), focus != Focus::None);
            const QImage drawn = Shown(*edit);
            const QImage stock = DrawnAsStock(*edit, focus);
            QVERIFY2(drawn == stock, qPrintable(QString("%1 pixels differ with focus %2")
                                                    .arg(DifferingPixels(drawn, stock))
                                                    .arg(int(focus))));
        }
    }

    // A new text repaints the display alone: the window beneath it is not
    // painted again.
    void newTextRepaintsTheDisplayAlone_data()
    {
        QTest::addColumn<QString>("display");
        QTest::newRow("Date_Time_Edit") << "Date_Time_Edit";
        QTest::newRow("Copy_Edit_Box") << "Copy_Edit_Box";
        QTest::newRow("Elapsed_Time_In_Sec_Edit") << "Elapsed_Time_In_Sec_Edit";
    }

    void newTextRepaintsTheDisplayAlone()
    {
        QFETCH(QString, display);
        MainFormFixture f;
        f.form.ShowForm();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        auto* edit = f.form.findChild<QLineEdit*>(display);
        QVERIFY(edit);
        PaintCounter counter;
        counter.Watch(f.form);
        counter.Watch(*f.form.ClientArea());
        counter.Watch(*edit);
        // Paints still pending from the first showing are worked off and then forgotten, so the
        // counts cover the new text alone.
        QCoreApplication::processEvents();
        counter.paints.clear();

        edit->setText(" 12.34");
        QTRY_COMPARE(counter.paints[edit], 1);
        // setText only schedules a repaint. Once the display has had its one paint, this round
        // gives a late paint of the window the chance to be counted before the zeros are checked.
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints[&f.form], 0);
        QCOMPARE(counter.paints[f.form.ClientArea()], 0);
    }
};

QTEST_MAIN(TestClockDisplays)
#include "tst_clockdisplays.moc"
