/*
 * Checks how the main window's controls scale with its size, read as rows of left, width, top,
 * height and font size. The reference is the snapshot that the form has in its hidden list box
 * once shown: one test compares it with DesignSnapshot, one stretches the window and returns it to
 * the design size, and one starts it maximized. Scaling begins only after ShowForm, so each test
 * calls that before it expects new positions.
 */
#include "MainFormFixture.h"
#include "platform/vcl/Controls.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using platform::Text;

namespace {

// Row 0 is the window's outer size and row k + 1 belongs to Components()[k], so the rows must keep
// the order of creation. The eleven "0" rows are the timer and menu components, which have no
// control.
const QStringList DesignSnapshot{
    "374 313 W/H Mainform1",
    "8 173 48 16 10 Label3",
    "8 235 76 16 10 Label6",
    "8 133 16 16 10 Label2",
    "144 90 132 16 10 Control_Label",
    "8 189 112 16 10 Label1",
    "16 221 200 16 10 Label5",
    "16 146 232 16 10 Label4",
    "24 321 152 33 10 Start_Stop_Resume_Button",
    "248 113 72 24 10 Copy_Edit_Box",
    "248 113 108 24 10 Storm_Distance_Kilometers_Edit",
    "248 113 196 24 10 Last_Storm_Distance_Kilometers_Edit",
    "248 113 228 24 10 Storm_Move_Direction_Edit",
    "8 33 6 21 10 Scaling_ListBox",
    "160 201 10 24 10 Date_Time_Edit",
    "248 113 40 24 10 Elapsed_Time_In_Sec_Edit",
    "0",
    "0",
    "0",
    "0",
    "0",
    "0",
    "0",
    "0",
    "0",
    "0",
    "0",
};

} // namespace

class TestLayout : public MainFormTest {
    Q_OBJECT

private slots:
    void snapshotHoldsTheDesign()
    {
        MainFormFixture f;
        ResizeOuter(f.form, {500, 400});
        // Resizing before the first showing neither fills the list nor moves a control.
        QCOMPARE(f.form.Scaling_ListBox->count(), 0);
        QCOMPARE(f.form.Label3->width(), 173);
        ResizeOuter(f.form, {374, 313});

        f.form.ShowForm();
        QCOMPARE(Items(*f.form.Scaling_ListBox), DesignSnapshot);
        f.form.hide();
        // Showing again must not append a second set of rows.
        f.form.ShowForm();
        QCOMPARE(Items(*f.form.Scaling_ListBox), DesignSnapshot);
    }

    void rescales_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("label3");
        QTest::addColumn<QString>("button");
        // Results are cut, not rounded: 173 * 561 / 374 = 259.5 gives 259. The font follows the
        // smaller of the two ratios, here 1, and stays 10.
        QTest::newRow("wider by half") << 561 << 313 << "12 259 48 16 10"
                                       << "36 481 152 33 10";
        QTest::newRow("half as wide") << 187 << 313 << "4 86 48 16 5"
                                      << "12 160 152 33 5";
        QTest::newRow("twice as large") << 748 << 626 << "16 346 96 32 20"
                                        << "48 642 304 66 20";
        QTest::newRow("tiny") << 20 << 50 << "0 9 7 2 0"
                              << "1 17 24 5 0";
    }

    void rescales()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, label3);
        QFETCH(QString, button);
        MainFormFixture f;
        f.form.ShowForm();
        ResizeOuter(f.form, {width, height});
        QCOMPARE(Layout(*f.form.Label3), label3);
        QCOMPARE(Layout(*f.form.Start_Stop_Resume_Button), button);
        QCOMPARE(platform::FontName(*f.form.Label3), Text("Arial"));
        QVERIFY(f.form.Label3->font().bold());
        // The tiny row reports font size 0 (10 * 20 / 374 = 0.53), yet the font itself must keep a
        // positive size.
        QVERIFY(f.form.Label3->font().pixelSize() > 0 || f.form.Label3->font().pointSize() > 0);

        // Back at the design size every control is exactly as designed.
        ResizeOuter(f.form, {374, 313});
        const auto& components = f.form.Components();
        for (std::size_t k = 0; k < components.size(); ++k) {
            const QWidget* control = components[k].Control();
            const QString expected = DesignSnapshot[int(k) + 1];
            if (!control) {
                QCOMPARE(expected, "0");
                continue;
            }
            QCOMPARE(Layout(*control) + " " + control->objectName(), expected);
            QCOMPARE(platform::FontName(*control), Text("Arial"));
            QVERIFY(control->font().bold());
        }
    }

    void maximizedStartFillsTheScreen()
    {
        MainFormFixture f;
        platform::SetStartupShowState(platform::ShowState::Maximized);
        f.form.ShowForm();
        QVERIFY(f.form.isMaximized());
        const QSize screen = f.form.screen()->availableSize();
        QTRY_COMPARE(f.form.frameGeometry().width(), screen.width());
        // The offscreen screen's 800 x 800, less the frame's fixed extents.
        QCOMPARE(f.form.ClientWidth(), 796);
        QCOMPARE(f.form.ClientHeight(), 776);
        // These fit an outer size of 796 + 8 = 804 by 776 + 46 = 822: the width is 321 * 804 / 374
        // = 690.06 and the height 33 * 822 / 313 = 86.7, cut to 86.
        QCOMPARE(Layout(*f.form.Start_Stop_Resume_Button), "51 690 399 86 21");
        QCOMPARE(Layout(*f.form.Label3), "17 371 126 42 21");
        QCOMPARE(platform::FontName(*f.form.Start_Stop_Resume_Button), Text("Arial"));
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
