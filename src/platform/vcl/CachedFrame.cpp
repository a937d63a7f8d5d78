#include "CachedFrame.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <array>
#include <cmath>

namespace platform {
namespace {

// The colour the window shows behind a child: that of the nearest parent
// that paints its background. Fusion's window background is one plain colour.
QRgb ColourBehind(const QWidget& child)
{
    const QWidget* parent = child.parentWidget();
    while (!parent->isWindow() && !parent->autoFillBackground())
        parent = parent->parentWidget();
    return parent->palette().brush(parent->backgroundRole()).color().rgba();
}

bool Whole(qreal value)
{
    return value == std::round(value);
}

// Everything the panel of a line edit is drawn from. A plain struct: a key
// built as a text costs more than the drawing it saves.
struct Look {
    QSize size;
    qreal pixelRatio = 0;
    QStyle::State state;
    qint64 palette = 0;
    QPalette::ColorGroup colourGroup = QPalette::Active;
    int lineWidth = 0;
    QRgb behind = 0;

    bool operator==(const Look&) const = default;
};

// One for the whole program: the looks it keeps serve every edit that has
// them, whichever edit drew them first.
class CachedFrameStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const auto* panel = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (element != PE_PanelLineEdit || !panel || !widget || !widget->parentWidget()) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QRgb behind = ColourBehind(*widget);
        // The copy lands on whole device pixels only under a plain scale and
        // shift that put the edge of the edit on whole pixels; anything else
        // is drawn afresh, on the window colour all the same.
        const QTransform& toDevice = painter->deviceTransform();
        const qreal ratio = toDevice.m11();
        const QRectF onDevice = toDevice.mapRect(QRectF(panel->rect));
        if (toDevice.type() > QTransform::TxScale || toDevice.m22() != ratio ||
            !Whole(onDevice.x()) || !Whole(onDevice.y()) || !Whole(onDevice.width()) ||
            !Whole(onDevice.height())) {
            painter->fillRect(panel->rect, QColor::fromRgba(behind));
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const Look look{panel->rect.size(),
                        ratio,
                        panel->state,
                        panel->palette.cacheKey(),
                        panel->palette.currentColorGroup(),
                        panel->lineWidth,
                        behind};
        auto kept = std::find_if(kept_.begin(), kept_.end(),
                                 [&look](const Kept& k) { return k.look == look; });
        if (kept == kept_.end()) {
            kept = kept_.end() - 1;
            kept->look = look;
            kept->frame = QPixmap(onDevice.size().toSize());
            kept->frame.setDevicePixelRatio(ratio);
            kept->frame.fill(QColor::fromRgba(behind));
            QStyleOptionFrame atOrigin = *panel;
            atOrigin.rect.moveTo(0, 0);
            QPainter framePainter(&kept->frame);
            QProxyStyle::drawPrimitive(element, &atOrigin, &framePainter, widget);
        }
        std::rotate(kept_.begin(), kept, kept + 1);
        painter->drawPixmap(panel->rect.topLeft(), kept_.front().frame);
    }

private:
    struct Kept {
        Look look;
        QPixmap frame;
    };
    // The most recently used first; enough for a few edits, focused or not.
    mutable std::array<Kept, 4> kept_;
};

} // namespace

void CacheFrame(QLineEdit& edit)
{
    const QString styleName = QApplication::style()->name();
    if (styleName.compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        return;
    // The application owns it: a widget deletes its children before it lets
    // go of its style.
    static QPointer<CachedFrameStyle> style;
    if (!style) {
        style = new CachedFrameStyle(QStyleFactory::create(styleName));
        style->setParent(QCoreApplication::instance());
    }
    edit.setStyle(style);
    edit.setAttribute(Qt::WA_OpaquePaintEvent);
}

} // namespace platform
