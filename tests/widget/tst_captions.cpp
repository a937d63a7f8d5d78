#include "MainFormFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>

namespace {

// The width a caption needs, on one line, in the control's own font.
int CaptionWidth(const QWidget& control)
{
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->fontMetrics().horizontalAdvance(label->text());
    const auto& button = static_cast<const QPushButton&>(control);
    const int icon = button.icon().isNull() ? 0 : button.iconSize().width();
    return button.fontMetrics().horizontalAdvance(QString(button.text()).remove('&')) + icon +
           2 * button.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
}

// Every shown label and button whose caption does not fit its width, with
// what it needs.
QStringList CutCaptions(const QWidget& window)
{
    QStringList cut;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(control) && !qobject_cast<QPushButton*>(control))
            continue;
        const QRect available =
            qobject_cast<QLabel*>(control) ? control->contentsRect() : control->rect();
        if (control->isVisibleTo(&window) && CaptionWidth(*control) > available.width())
            cut << QString("%1 \"%2\": %3 > %4")
                       .arg(control->objectName(), control->property("text").toString())
                       .arg(CaptionWidth(*control))
                       .arg(available.width());
    }
    return cut;
}

} // namespace

// Run once with the fonts installed and once with DejaVu alone, a system
// without a face of Arial's widths.
class TestCaptions : public MainFormTest {
    Q_OBJECT

private slots:
    void everyCaptionFitsAtTheDesignSize_data()
    {
        QTest::addColumn<bool>("resized");
        QTest::newRow("first shown") << false;
        QTest::newRow("back at the design size after a resize") << true;
    }

    void everyCaptionFitsAtTheDesignSize()
    {
        QFETCH(bool, resized);
        MainFormFixture f;
        f.form.ShowForm();
        if (resized) {
            ResizeOuter(f.form, QSize(600, 500));
            ResizeOuter(f.form, QSize(374, 313));
        }
        // The box as it is shown, its OK glyph taking room beside the caption.
        f.aboutBox.show();
        QVERIFY(!f.aboutBox.OKButton->icon().isNull());
        QStringList cut = CutCaptions(f.aboutBox);
        f.aboutBox.OKButton->click();
        // Each caption of the measurement cycle in turn.
        for (int click = 0; click < 3; ++click) {
            cut << CutCaptions(f.form);
            f.form.Start_Stop_Resume_Button->click();
        }
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    }
};

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
