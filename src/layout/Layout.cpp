/*
 * Keeps a form's layout as text in a list box and rescales the controls from it. Item 0 holds the
 * window's size and item k + 1 holds component k, so the order of components must stay the same
 * between snapshot and scaling. Scaling starts from the recorded numbers, not the controls'
 * present ones, so rounding does not build up.
 */
#include "Layout.h"

#include "platform/vcl/Controls.h"
#include "platform/vcl/Form.h"
#include "text/TextHelpers.h"

#include <QListWidget>

using platform::Text;

namespace {

Text ComponentLine(const platform::Component& component)
{
    const QWidget* control = component.Control();
    // Such a component still takes a line, which keeps item k + 1 paired with component k;
    // ScaleLayout skips it by its length.
    if (!control)
        return "0";
    return std::to_string(control->x()) + " " + std::to_string(control->width()) + " " +
           std::to_string(control->y()) + " " + std::to_string(control->height()) + " " +
           std::to_string(platform::FontPoints(*control)) + " " +
           platform::FromQString(control->objectName());
}

int Scaled(double factor, const Text& line, int field)
{
    // The cast cuts toward zero: 15 in a window widened from 400 to 600 gives 22, not 22.5.
    return int(factor * FieldToInt(line, " ", field));
}

} // namespace

void SnapshotLayout(const platform::Form& form, QListWidget& snapshot)
{
    if (snapshot.count() > 0)
        return;
    snapshot.addItem(platform::ToQString(std::to_string(form.Width()) + " " +
                                         std::to_string(form.Height()) + " W/H Mainform1"));
    for (const platform::Component& component : form.Components())
        snapshot.addItem(platform::ToQString(ComponentLine(component)));
}

void ScaleLayout(const platform::Form& form, const QListWidget& snapshot)
{
    if (snapshot.count() == 0)
        return;
    const Text windowLine = platform::FromQString(snapshot.item(0)->text());
    const double vertical = double(form.Height()) / FieldToInt(windowLine, " ", 2);
    const double horizontal = double(form.Width()) / FieldToInt(windowLine, " ", 1);
    // The smaller factor, so text grows no faster than the tighter direction.
    const double font = vertical < horizontal ? vertical : horizontal;

    const auto& components = form.Components();
    for (std::size_t k = 0; k < components.size() && int(k) + 1 < snapshot.count(); ++k) {
        const Text line = platform::FromQString(snapshot.item(int(k) + 1)->text());
        QWidget* control = components[k].Control();
        if (line.size() <= 1 || !control)
            continue;
        // Lines hold x, width, y, height, but setGeometry takes x, y, width, height: hence fields
        // 1, 3, 2, 4.
        control->setGeometry(Scaled(horizontal, line, 1), Scaled(vertical, line, 3),
                             Scaled(horizontal, line, 2), Scaled(vertical, line, 4));
        platform::SetFontPoints(*control, Scaled(font, line, 5));
        if (platform::FontName(*control) == "System") {
            platform::SetFontName(*control, "Arial");
            platform::SetFontBoldOnly(*control);
        }
    }
}
