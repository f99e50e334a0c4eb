#include "TextLayout.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QQuickItem>
#include <QUrl>
#include <QVector>

namespace TextLayout {

namespace {

struct ShownText
{
    QQuickItem *item;
    QString name;
    QRectF drawn;       // scene coordinates
};

double effectiveOpacity(const QQuickItem *item)
{
    double opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

// The nearest objectName up the tree, so that a text without a name of its own can be found.
QString describe(const QQuickItem *text)
{
    const QString shown = text->property("text").toString().simplified().left(40);
    if (!text->objectName().isEmpty())
        return QStringLiteral("\"%1\" (%2)").arg(shown, text->objectName());
    for (const QQuickItem *up = text->parentItem(); up; up = up->parentItem()) {
        if (!up->objectName().isEmpty())
            return QStringLiteral("\"%1\" (a text in %2)").arg(shown, up->objectName());
    }
    return QStringLiteral("\"%1\"").arg(shown);
}

// Where a text `size` long starts on one axis of the `room` after `start`: `align` holds the
// text's alignment flags, `end` and `centre` the two of this axis that move it from the start.
double alignedStart(int align, int end, int centre, double start, double room, double size)
{
    if (align & end)
        return start + room - size;
    if (align & centre)
        return start + (room - size) / 2;
    return start;
}

// The painted text placed in its box as its alignment and padding place it, in item coordinates.
QRectF drawnRect(const QQuickItem *t)
{
    const double left = t->property("leftPadding").toDouble();
    const double right = t->property("rightPadding").toDouble();
    const double top = t->property("topPadding").toDouble();
    const double bottom = t->property("bottomPadding").toDouble();
    const double w = t->property("contentWidth").toDouble();
    const double h = t->property("contentHeight").toDouble();
    const double roomW = t->width() - left - right;
    const double roomH = t->height() - top - bottom;

    const int hAlign = t->property("effectiveHorizontalAlignment").toInt();
    const int vAlign = t->property("verticalAlignment").toInt();
    return QRectF(alignedStart(hAlign, Qt::AlignRight, Qt::AlignHCenter, left, roomW, w),
                  alignedStart(vAlign, Qt::AlignBottom, Qt::AlignVCenter, top, roomH, h), w, h);
}

QString excess(const QRectF &inner, const QRectF &outer)
{
    const double w = qMax(0.0, outer.left() - inner.left()) + qMax(0.0, inner.right() - outer.right());
    const double h = qMax(0.0, outer.top() - inner.top()) + qMax(0.0, inner.bottom() - outer.bottom());
    return QStringLiteral("%1 x %2 px").arg(qRound(w)).arg(qRound(h));
}

// An item that draws a box around what it holds: an image that shows a picture, or a rectangle
// with a visible fill. A text inside a button or a highlight has one such item above it.
bool drawsAFrame(const QQuickItem *item)
{
    if (item->inherits("QQuickImageBase"))
        return !item->property("source").toUrl().isEmpty() && item->property("status").toInt() == 1;   // Ready
    return item->inherits("QQuickRectangle") && item->property("color").value<QColor>().alpha() > 0;
}

// The outline an image draws along its edges (a button's line), as fractions of the image's width
// and height: from each edge towards the middle, along the centre row or column, the run of pixels
// at least half as opaque as the edge pixel. A run over a quarter of the image is its picture, not
// an outline.
QMarginsF outlineOf(const QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    if (w < 4 || h < 4)
        return {};
    auto run = [&](int x, int y, int dx, int dy, int limit) {
        const int edge = qAlpha(image.pixel(x, y));
        if (edge < 128)
            return 0;
        int n = 0;
        while (n < limit && qAlpha(image.pixel(x + n * dx, y + n * dy)) * 2 >= edge)
            ++n;
        return n < limit ? n : 0;
    };
    return QMarginsF(run(0, h / 2, 1, 0, w / 4) / double(w), run(w / 2, 0, 0, 1, h / 4) / double(h),
                     run(w - 1, h / 2, -1, 0, w / 4) / double(w), run(w / 2, h - 1, 0, -1, h / 4) / double(h));
}

// The box inside which an item frames what it holds, in its own coordinates: a rectangle's whole
// area; for an image stretched over the item, the area inside its outline.
QRectF innerBox(const QQuickItem *item)
{
    const QRectF box(0, 0, item->width(), item->height());
    if (!item->inherits("QQuickImage") || item->property("fillMode").toInt() != 0)     // Stretch
        return box;
    static QHash<QUrl, QMarginsF> outlines;
    const QUrl source = item->property("source").toUrl();
    auto found = outlines.find(source);
    if (found == outlines.end()) {
        const QString path = source.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + source.path()
                                                                      : source.toLocalFile();
        const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
        found = outlines.insert(source, image.isNull() ? QMarginsF() : outlineOf(image));
    }
    return box.marginsRemoved(QMarginsF(found->left() * box.width(), found->top() * box.height(),
                                        found->right() * box.width(), found->bottom() * box.height()));
}

// The nearest item above the text that draws a frame and has the drawn text (partly) inside it,
// with the inside of the frame in scene coordinates; null when nothing frames the text.
const QQuickItem *frameOf(const QQuickItem *text, const QRectF &drawn, QRectF *box)
{
    for (const QQuickItem *up = text->parentItem(); up; up = up->parentItem()) {
        if (!drawsAFrame(up))
            continue;
        const QRectF rect = up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
        if (!rect.intersects(drawn))
            return nullptr;
        *box = up->mapRectToScene(innerBox(up));
        return up;
    }
    return nullptr;
}

// The smallest gap between the drawn text and an edge of the box around it (negative when the
// text reaches over that edge).
double gapToEdge(const QRectF &inner, const QRectF &outer)
{
    return qMin(qMin(inner.left() - outer.left(), outer.right() - inner.right()),
                qMin(inner.top() - outer.top(), outer.bottom() - inner.bottom()));
}

bool inside(const QRectF &inner, const QRectF &outer)
{
    return inner.left() >= outer.left() - Tolerance && inner.top() >= outer.top() - Tolerance
            && inner.right() <= outer.right() + Tolerance && inner.bottom() <= outer.bottom() + Tolerance;
}

void collect(QQuickItem *item, const QRectF &screen, QVector<ShownText> *out, QStringList *problems)
{
    if (!item->isVisible() || effectiveOpacity(item) < 0.01)
        return;
    if (item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty()
            && item->property("color").value<QColor>().alpha() > 0) {
        const QRectF local = drawnRect(item);
        const QRectF drawn = item->mapRectToScene(local);
        if (drawn.intersects(screen)) {
            const QString name = describe(item);
            if (item->property("truncated").toBool())
                *problems << QStringLiteral("%1 is cut short (elided or over its line count)").arg(name);
            const QRectF box(0, 0, item->width(), item->height());
            if (!inside(local, box))
                *problems << QStringLiteral("%1 overflows its box by %2").arg(name, excess(local, box));
            if (!inside(drawn, screen))
                *problems << QStringLiteral("%1 runs off the screen by %2").arg(name, excess(drawn, screen));
            for (QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
                if (!up->clip())
                    continue;
                const QRectF clip = up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
                if (!inside(drawn, clip)) {
                    *problems << QStringLiteral("%1 is clipped by %2 by %3")
                                     .arg(name, up->objectName().isEmpty() ? QString::fromLatin1(up->metaObject()->className())
                                                                          : up->objectName(),
                                          excess(drawn, clip));
                    break;
                }
            }
            QRectF frame;
            if (const QQuickItem *framing = frameOf(item, drawn, &frame)) {
                const double gap = gapToEdge(drawn, frame);
                const QString frameName = framing->objectName().isEmpty()
                        ? QString::fromLatin1(framing->metaObject()->className()) : framing->objectName();
                if (gap < 0)
                    *problems << QStringLiteral("%1 reaches %2 px over the edge of its frame %3")
                                     .arg(name, QString::number(-gap, 'f', 1), frameName);
                else if (gap < FrameMargin)
                    *problems << QStringLiteral("%1 is %2 px from the edge of its frame %3 (at least %4 px)")
                                     .arg(name, QString::number(gap, 'f', 1), frameName).arg(FrameMargin);
            }
            out->append(ShownText { item, name, drawn });
        }
    }
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collect(child, screen, out, problems);
}

} // namespace

QStringList problems(QQuickItem *root, const QRectF &screen)
{
    QVector<ShownText> texts;
    QStringList found;
    if (!root)
        return found;
    collect(root, screen, &texts, &found);
    for (int i = 0; i < texts.size(); ++i) {
        for (int j = i + 1; j < texts.size(); ++j) {
            const QRectF both = texts.at(i).drawn.intersected(texts.at(j).drawn);
            if (both.width() > Tolerance && both.height() > Tolerance)
                found << QStringLiteral("%1 overlaps %2 by %3 x %4 px")
                             .arg(texts.at(i).name, texts.at(j).name)
                             .arg(qRound(both.width())).arg(qRound(both.height()));
        }
    }
    return found;
}

} // namespace TextLayout
