#include "TextLayout.h"

#include <QColor>
#include <QQuickItem>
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
    double x = left;
    if (hAlign & Qt::AlignRight)
        x = left + roomW - w;
    else if (hAlign & Qt::AlignHCenter)
        x = left + (roomW - w) / 2;
    const int vAlign = t->property("verticalAlignment").toInt();
    double y = top;
    if (vAlign & Qt::AlignBottom)
        y = top + roomH - h;
    else if (vAlign & Qt::AlignVCenter)
        y = top + (roomH - h) / 2;
    return QRectF(x, y, w, h);
}

QString excess(const QRectF &inner, const QRectF &outer)
{
    const double w = qMax(0.0, outer.left() - inner.left()) + qMax(0.0, inner.right() - outer.right());
    const double h = qMax(0.0, outer.top() - inner.top()) + qMax(0.0, inner.bottom() - outer.bottom());
    return QStringLiteral("%1 x %2 px").arg(qRound(w)).arg(qRound(h));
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
