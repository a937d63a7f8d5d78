#include "Accessibility.h"

#include "Form.h"

#include <QAccessibleWidget>
#include <QListWidget>

namespace platform {
namespace {

QAccessibleInterface* FormAsWindow(const QString&, QObject* object)
{
    // Without a role of its own a form is a plain widget, which screen
    // readers take for a filler and may not read the caption of.
    if (auto* form = qobject_cast<Form*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    return nullptr;
}

} // namespace

void AnnounceFormsAsWindows()
{
    QAccessible::installFactory(FormAsWindow);
}

void HideEveryRow(QListWidget& list)
{
    const auto hideRows = [&list](int first, int last) {
        for (int row = first; row <= last; ++row)
            list.setRowHidden(row, true);
    };
    hideRows(0, list.count() - 1);
    QObject::connect(
        list.model(), &QAbstractItemModel::rowsInserted, &list,
        [hideRows](const QModelIndex&, int first, int last) { hideRows(first, last); });
}

} // namespace platform
