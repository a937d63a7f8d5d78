#include "Dialogs.h"

#include "Application.h"
#include "WindowHints.h"

#include <QMessageBox>

namespace platform {
namespace {

MessageObserver& Observer()
{
    static MessageObserver observer;
    return observer;
}

void Show(MessageKind kind, const Text& text)
{
    const ShownMessage message{kind, ApplicationTitle(), Cut255(text)};
    if (const auto& observer = Observer()) {
        observer(message);
        return;
    }
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Information,
                    ToQString(message.caption), ToQString(message.text), QMessageBox::Ok,
                    MainWindow());
    box.setTextFormat(Qt::PlainText);
    MakeModalBox(box);
    box.exec();
}

} // namespace

void ShowInformation(const Text& text)
{
    Show(MessageKind::Information, text);
}

void ShowErrorReport(const Text& message)
{
    Show(MessageKind::Error, message + ".");
}

void ObserveMessages(MessageObserver observer)
{
    Observer() = std::move(observer);
}

} // namespace platform
