#pragma once

// Looks at a shown page the way a reviewer does: every visible text must be drawn whole, inside its
// own box, inside whatever clips it and inside the screen, no two texts may overlap, and a text
// inside a button or a highlight keeps clear of its edges.
//
// A text's drawn area is its painted size (contentWidth x contentHeight) placed in its box by its
// alignment and padding, in scene coordinates (so rotated stacks and moved pages count as drawn).
// Texts that are invisible, fully transparent, empty, or entirely off the screen (the ring's other
// pages) are not looked at. The frame of a text is the nearest item above it that draws a box (an
// image, or a rectangle with a visible fill) with the text inside it: a button's image,
// a highlight, a panel, the page's own background; the edge of an image is the inner edge of the
// outline it draws, if any (a button's line). Nothing here knows any page: every page, present or future, is checked
// the same way.

#include <QRectF>
#include <QString>
#include <QStringList>

class QQuickItem;

namespace TextLayout {

// Overlaps and overflows up to this many pixels are rounding and glyph bearings, not faults.
constexpr double Tolerance = 1.5;
// A drawn text keeps at least this many pixels from every edge of the box that frames it.
constexpr double FrameMargin = 2;

// One line per fault, naming the text (its objectName, or its place in the tree when it has none)
// and what is wrong ("is elided", "overflows its box by 12 x 0 px", "overlaps \"OK\"", ...).
QStringList problems(QQuickItem *root, const QRectF &screen);

} // namespace TextLayout
