#include "MainFormFixture.h"
#include "platform/vcl/Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSize>
#include <QTest>
#include <cstddef>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// The bytes the program holds allocated, as the allocator counts them: the
// resident size would move in whole pages as the allocator's arenas settle,
// by megabytes when other programs load the machine. Under the address
// sanitizer its own allocator keeps the count.
qint64 MemoryInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = ::mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#endif
}

// Growth allowed over the measured part of a run, after a warm-up that fills
// every cache the run can fill (fonts of each size, the allocator's pools).
// One byte kept by each of 90 000 clicks, or eight by each of 9 000 resizes,
// is more than this; seen here: at most 7 KB over the clicks and 18 KB over
// the resizes.
constexpr qint64 AllowedGrowth = 64 * 1024;

// Left Width Top Height Points Name of every control.
QStringList LayoutOf(const platform::Form& form)
{
    QStringList layout;
    for (const auto& component : form.Components()) {
        if (const QWidget* control = component.Control())
            layout << Layout(*control) + " " + control->objectName();
    }
    return layout;
}

const QSize DesignSize(374, 313);

// Outer sizes the resizes go through in turn: tiny, thin, just off the
// design, large, and sizes whose scale factors round awkwardly.
const QSize Sizes[] = {{20, 50},   {561, 313},  {187, 313},   {748, 626},   {375, 314},
                       {373, 312}, {1000, 900}, {50, 600},    {900, 60},    {401, 337},
                       {613, 421}, {999, 777},  {1280, 1024}, {100, 100},   {374, 626},
                       {748, 313}, {257, 199},  {333, 333},   {1920, 1080}, {60, 54}};

} // namespace

class TestStress : public MainFormTest {
    Q_OBJECT

private slots:
    void hundredThousandClicks()
    {
        MainFormFixture f;
        f.form.ShowForm();
        QPushButton* button = f.form.Start_Stop_Resume_Button;
        const auto click = [&](int times) {
            for (int i = 0; i < times; ++i) {
                button->click();
                f.AdvanceClock(0.5);
                f.form.Timer1Timer();
                if (i % 1000 == 0)
                    QCoreApplication::processEvents();
            }
            QCoreApplication::processEvents();
        };
        click(10'000);
        const qint64 before = MemoryInUse();
        QVERIFY(before > 0);
        click(90'000);
        const qint64 growth = MemoryInUse() - before;
        qInfo("memory in use grew by %lld bytes over 90000 clicks", growth);
        QVERIFY2(growth < AllowedGrowth, qPrintable(QString::number(growth)));

        // 100 000 clicks are 33 333 whole measurements and one start.
        QCOMPARE(button->text(), "Click When &Thunder Rolls");
        QCOMPARE(f.form.Control_Label->text(), "GO");
        const QString direction = f.form.Storm_Move_Direction_Edit->text();
        QVERIFY2(direction == " Away" || direction == " Closer", qPrintable(direction));
        QVERIFY(f.messages.empty());
    }

    void tenThousandResizes()
    {
        MainFormFixture f;
        f.form.ShowForm();
        const QStringList design = LayoutOf(f.form);
        const QStringList snapshot = Items(*f.form.Scaling_ListBox);
        QCOMPARE(design.size(), 15);
        const auto resize = [&](int times) {
            for (int i = 0; i < times; ++i) {
                ResizeOuter(f.form, Sizes[i % std::size(Sizes)]);
                // Painted now and then, at every size in turn.
                if (i % 7 == 0)
                    QCoreApplication::processEvents();
            }
            QCoreApplication::processEvents();
        };
        resize(1'000);
        const qint64 before = MemoryInUse();
        QVERIFY(before > 0);
        resize(9'000);
        const qint64 growth = MemoryInUse() - before;
        qInfo("memory in use grew by %lld bytes over 9000 resizes", growth);
        QVERIFY2(growth < AllowedGrowth, qPrintable(QString::number(growth)));

        // No drift: the design size gives every control its design geometry
        // and font size back, and the snapshot is still the first one.
        ResizeOuter(f.form, DesignSize);
        QCOMPARE(LayoutOf(f.form), design);
        QCOMPARE(Items(*f.form.Scaling_ListBox), snapshot);
        for (const auto& component : f.form.Components()) {
            if (const QWidget* control = component.Control()) {
                QCOMPARE(platform::FontName(*control), platform::Text("Arial"));
                QVERIFY(control->font().bold());
            }
        }
        QVERIFY(f.messages.empty());
    }
};

QTEST_MAIN(TestStress)
#include "tst_stress.moc"
