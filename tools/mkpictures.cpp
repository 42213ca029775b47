// Draws the program's pictures at build time: the button pictures of the bmps
// folder, the main window's icon and the marker picture of sysdata.
//   tillvane-mkpictures SYSDATA-DIR BMPS-DIR
// Button pictures are 32-bit bitmaps with an alpha channel, so they stand on
// any button colour.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Low byte first, as bitmap files want it on any machine: 32 becomes 20 00 in hex.
void put16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xff));
    b.append(char(v >> 8));
}
// Shifts by 0, 8, 16 and 24, so the lowest byte goes first: 0x00ff0000 is written as 00 00 ff 00.
void put32(QByteArray& b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

// A bottom-up 32-bit bitmap with a version 5 header, whose bit masks include
// the alpha channel.
bool saveBmp(const QImage& source, const QString& path)
{
    // Guarantees four bytes a pixel with alpha not multiplied into the colours, which the QRgb
    // cast in the row loop relies on.
    const QImage im = source.convertToFormat(QImage::Format_ARGB32);
    const quint32 w = quint32(im.width()), h = quint32(im.height());
    // A 24 by 24 picture has 2304 bytes of pixels starting at byte 138, so the file is 2442 bytes
    // long. Rows of four-byte pixels need no padding.
    const quint32 header = 124, offset = 14 + header, pixels = w * h * 4;
    QByteArray b;
    // From here the order of the calls is the file layout. A call added, dropped or given another
    // width shifts every field after it. The first 14 bytes are the file header: mark, file size,
    // a reserved word and the offset of the pixels.
    b.append("BM");
    put32(b, offset + pixels);
    put32(b, 0);
    put32(b, offset);
    put32(b, header);
    put32(b, w);
    // A positive height says that the bottom row comes first, which the row loop below must match.
    put32(b, h);
    put16(b, 1);
    put16(b, 32);
    put32(b, 3); // bit fields
    put32(b, pixels);
    // Pixels per metre across and down, about 72 to the inch.
    put32(b, 2835);
    put32(b, 2835);
    // No palette: both colour counts are zero.
    put32(b, 0);
    put32(b, 0);
    // Masks for red, green, blue and alpha, in that order. They match the 0xAARRGGBB layout of
    // QRgb, so pixels are written without reordering.
    put32(b, 0x00ff0000);
    put32(b, 0x0000ff00);
    put32(b, 0x000000ff);
    put32(b, 0xff000000);
    put32(b, 0x73524742); // sRGB
    for (int i = 0; i < 12; ++i)
        put32(b, 0); // end points and gamma
    put32(b, 4);     // intent: pictures
    // Profile offset, profile size and a reserved word. They bring the header to exactly the 124
    // bytes announced: 40 for the basic fields, 16 for the masks and 68 for the colour space part.
    for (int i = 0; i < 3; ++i)
        put32(b, 0);
    // y is signed so that the count down can pass zero and stop; an unsigned y would wrap round
    // and never end the loop.
    for (int y = int(h) - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(im.constScanLine(y));
        for (quint32 x = 0; x < w; ++x)
            put32(b, line[x]);
    }
    QFile f(path);
    // A short write counts as a failure too, not only a file that cannot be opened.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
}

// The common outline colour; several helpers go back to a pen of this colour when they finish.
const QColor kInk(55, 65, 85);

// A transparent picture of size pixels drawn on a 24-unit grid.
QImage draw(int size, const std::function<void(QPainter&)>& paint)
{
    QImage im(size, size, QImage::Format_ARGB32);
    // A new QImage holds arbitrary pixels, so it must be cleared before anything is painted.
    im.fill(Qt::transparent);
    QPainter p(&im);
    p.setRenderHint(QPainter::Antialiasing);
    // Every paint function works in units from 0 to 24 whatever the size. At 32 pixels a unit is
    // 1.33 pixels and at 20 it is 0.83, and pen widths scale with it.
    p.scale(size / 24.0, size / 24.0);
    p.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    paint(p);
    return im;
}

// Outlines with the pen the caller has set and leaves its own fill as the brush. The top right
// corner is cut off by 5 units, and the two extra lines draw the ear folded down there.
void page(QPainter& p, QRectF r, QColor fill = Qt::white)
{
    QPainterPath path;
    const qreal fold = 5;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(fill);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void cross(QPainter& p, QColor c, bool ring)
{
    if (ring) {
        p.setBrush(c);
        // The disc is outlined with the pen still in force, so it must come before the switch to
        // the white pen.
        p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(16, 16));
        p.drawLine(QPointF(16, 8), QPointF(8, 16));
    } else {
        p.setPen(QPen(c, 4.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 5), QPointF(19, 19));
        p.drawLine(QPointF(19, 5), QPointF(5, 19));
    }
}

void tick(QPainter& p, QColor c, bool ring)
{
    QPainterPath t;
    if (ring) {
        p.setBrush(c);
        p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
        t.moveTo(7, 12.5);
        t.lineTo(10.5, 16);
        t.lineTo(17, 8.5);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
        t.moveTo(4, 13);
        t.lineTo(9.5, 18.5);
        t.lineTo(20, 6);
        p.setPen(QPen(c, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    // drawPath fills even an open path as if its ends were joined, and the brush may still hold
    // the disc colour. The tick must be a stroke alone.
    p.setBrush(Qt::NoBrush);
    p.drawPath(t);
}

void arrow(QPainter& p, bool up)
{
    QPainterPath a;
    a.moveTo(12, 2.5);
    a.lineTo(21.5, 12.5);
    a.lineTo(16, 12.5);
    a.lineTo(16, 21.5);
    a.lineTo(8, 21.5);
    a.lineTo(8, 12.5);
    a.lineTo(2.5, 12.5);
    a.closeSubpath();
    if (!up) {
        // Maps y to 24 - y, so the tip at 2.5 lands at 21.5. Only the outline is turned over; the
        // gradient below is set afterwards, so both arrows are lighter at the top.
        QTransform flip(1, 0, 0, -1, 0, 24);
        a = flip.map(a);
    }
    QLinearGradient g(0, 0, 0, 24);
    g.setColorAt(0, QColor(96, 178, 96));
    g.setColorAt(1, QColor(36, 122, 52));
    p.setBrush(g);
    p.setPen(QPen(QColor(25, 85, 35), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(a);
}

// Draws the inner lines only; the frame is the caller's. With 3 columns and 4 rows that is two
// upright and three level lines, and a count of 1 gives none in that direction.
void grid(QPainter& p, QRectF r, int cols, int rows)
{
    for (int c = 1; c < cols; ++c) {
        const qreal x = r.left() + r.width() * c / cols;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
    for (int k = 1; k < rows; ++k) {
        const qreal y = r.top() + r.height() * k / rows;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

void sheet(QPainter& p)
{
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 1.5, 1.5);
    p.setBrush(QColor(33, 115, 70));
    p.drawRect(QRectF(3.5, 3.5, 17, 4.5));
    p.setPen(QPen(QColor(33, 115, 70), 0.9));
    // Starts at 8, where the green band ends (3.5 + 4.5), and reaches 20.5, the bottom of the
    // sheet.
    grid(p, QRectF(3.5, 8, 17, 12.5), 3, 4);
}

// Draws n level lines going down from top: 7.5 with n = 3 and the usual step gives 7.5, 10.5 and
// 13.5.
void lines(QPainter& p, qreal left, qreal right, qreal top, int n, qreal step = 3)
{
    p.setPen(QPen(QColor(110, 130, 160), 1.1, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < n; ++i)
        p.drawLine(QPointF(left, top + i * step), QPointF(right, top + i * step));
    // Goes back to the ink pen, not to the pen the caller had, so a caller with its own pen must
    // set it again.
    p.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void coin(QPainter& p, QPointF c, qreal r)
{
    p.setBrush(QColor(236, 190, 60));
    p.setPen(QPen(QColor(150, 105, 20), 1.1));
    // Flattened to look seen from the side: radius 6 gives a coin 12 wide and 5.4 high. The gold
    // brush and brown pen stay set afterwards.
    p.drawEllipse(c, r, r * 0.45);
}

// Every measure is a share of r, so the same barn serves the 17-unit button picture and the 55 by
// 50 one in the landscape. The outline uses the caller's pen.
void barn(QPainter& p, QRectF r)
{
    QPainterPath b;
    b.moveTo(r.left(), r.bottom());
    b.lineTo(r.left(), r.top() + r.height() * 0.45);
    b.lineTo(r.center().x(), r.top());
    b.lineTo(r.right(), r.top() + r.height() * 0.45);
    b.lineTo(r.right(), r.bottom());
    b.closeSubpath();
    p.setBrush(QColor(190, 50, 40));
    p.drawPath(b);
    // 0.18 is half of 0.36, which centres the door, and its lower edge stands on the barn's base
    // line.
    const QRectF door(r.center().x() - r.width() * 0.18, r.bottom() - r.height() * 0.42, r.width() * 0.36, r.height() * 0.42);
    p.setBrush(QColor(245, 235, 220));
    p.drawRect(door);
    p.drawLine(door.topLeft(), door.bottomRight());
    p.drawLine(door.topRight(), door.bottomLeft());
}

void field(QPainter& p, QRectF r)
{
    QPainterPath f;
    // The far edge is drawn in by 30 percent on each side, leaving 40 percent of the width, for
    // perspective.
    f.moveTo(r.left() + r.width() * 0.3, r.top());
    f.lineTo(r.right() - r.width() * 0.3, r.top());
    f.lineTo(r.right(), r.bottom());
    f.lineTo(r.left(), r.bottom());
    f.closeSubpath();
    p.setBrush(QColor(120, 180, 70));
    p.drawPath(f);
    p.setPen(QPen(QColor(70, 125, 40), 1.1, Qt::SolidLine, Qt::RoundCap));
    for (int i = 1; i < 4; ++i) {
        const qreal t = i / 4.0;
        // The same share t is taken along both edges, so the furrows spread towards the viewer.
        // With r from 2.5 and 19 wide, t = 0.25 runs from 10.1 at the top to 7.25 at the bottom,
        // and t = 0.5 stays upright at 12.
        const qreal top = r.left() + r.width() * (0.3 + 0.4 * t);
        const qreal bottom = r.left() + r.width() * t;
        p.drawLine(QPointF(top, r.top() + 1), QPointF(bottom, r.bottom() - 1));
    }
    p.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// y grows downwards, so the tip is at bottom - height. The four pairs of grains have fixed spacing
// and the last sits 9.3 below the tip, so a stalk needs to be taller than that.
void wheat(QPainter& p, qreal x, qreal bottom, qreal height)
{
    p.setPen(QPen(QColor(150, 110, 30), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(x, bottom), QPointF(x, bottom - height));
    p.setBrush(QColor(225, 180, 60));
    for (int i = 0; i < 4; ++i) {
        const qreal y = bottom - height + 1.5 + i * 2.6;
        // Each grain is turned about its own point on the stalk; without save and restore the
        // shifts and turns would add up from grain to grain.
        p.save();
        p.translate(x, y);
        p.rotate(-35);
        p.drawEllipse(QRectF(-3.6, -1.2, 3.6, 2.4));
        p.restore();
        p.save();
        p.translate(x, y);
        p.rotate(35);
        p.drawEllipse(QRectF(0, -1.2, 3.6, 2.4));
        p.restore();
    }
    p.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void sheep(QPainter& p, QPointF at, qreal scale)
{
    p.save();
    p.translate(at);
    p.scale(scale, scale);
    // The painter is already scaled, so the width is divided by the scale to keep the stroke at
    // 1.1 of the caller's units: at 1.6 it is 0.69 here.
    p.setPen(QPen(kInk, 1.1 / scale));
    // Legs come before the wool, which then hides their upper ends.
    p.drawLine(QPointF(-4, 3), QPointF(-4, 7));
    p.drawLine(QPointF(3, 3), QPointF(3, 7));
    p.setBrush(QColor(250, 250, 245));
    QPainterPath wool;
    wool.addEllipse(QRectF(-7, -4, 14, 9));
    p.drawPath(wool);
    p.setBrush(QColor(60, 60, 60));
    p.drawEllipse(QRectF(5, -5, 5, 4.5));
    // Gives the caller back its pen, brush and scale, so sheep can follow one another.
    p.restore();
}

// One square button picture: the file name, the side in pixels, and a function that paints on the
// 24-unit grid, not in pixels.
struct Picture {
    const char* name;
    int size;
    std::function<void(QPainter&)> paint;
};

// main writes one file for each entry, so a new entry is all a new picture needs. draw gives each
// entry a fresh painter, so no pen or brush carries over between them.
const Picture kPictures[] = {
    {"close.bmp", 24, [](QPainter& p) {
         // A door standing open with an arrow going out.
         p.setBrush(QColor(210, 170, 120));
         p.drawRect(QRectF(4.5, 3.5, 10, 17));
         p.setBrush(QColor(150, 95, 50));
         QPainterPath door;
         // The free edge sits 2 units lower than the hinge edge, which makes the leaf look swung
         // towards the viewer.
         door.moveTo(4.5, 3.5);
         door.lineTo(10.5, 5.5);
         door.lineTo(10.5, 22);
         door.lineTo(4.5, 20.5);
         door.closeSubpath();
         p.drawPath(door);
         p.setPen(QPen(QColor(190, 40, 40), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
         p.drawLine(QPointF(13, 12), QPointF(21, 12));
         p.drawLine(QPointF(18, 9), QPointF(21, 12));
         p.drawLine(QPointF(18, 15), QPointF(21, 12));
     }},
    {"save.bmp", 24, [](QPainter& p) {
         p.setBrush(QColor(60, 100, 170));
         p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 1.5, 1.5);
         p.setBrush(Qt::white);
         p.drawRect(QRectF(6.5, 3.5, 11, 6.5));
         p.setBrush(QColor(200, 210, 225));
         p.drawRect(QRectF(7, 13.5, 10, 7));
         p.setBrush(QColor(60, 100, 170));
         p.drawRect(QRectF(13.5, 4.5, 2.5, 4.5));
     }},
    {"cancel.bmp", 24, [](QPainter& p) {
         // A turn back arrow.
         QPainterPath a;
         a.moveTo(7, 9);
         a.cubicTo(10, 5.5, 19, 5.5, 20, 13);
         a.cubicTo(20.5, 17, 17, 20, 13, 20);
         p.setPen(QPen(QColor(210, 120, 30), 3, Qt::SolidLine, Qt::RoundCap));
         // Keeps the curve a bare stroke; a filled path would close it into a solid shape.
         p.setBrush(Qt::NoBrush);
         p.drawPath(a);
         QPainterPath head;
         head.moveTo(3, 5);
         head.lineTo(11, 7);
         head.lineTo(5, 13);
         head.closeSubpath();
         p.setPen(QPen(QColor(210, 120, 30), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
         p.setBrush(QColor(210, 120, 30));
         p.drawPath(head);
     }},
    {"delete.bmp", 24, [](QPainter& p) {
         // A waste bin.
         p.setBrush(QColor(190, 195, 205));
         QPainterPath bin;
         bin.moveTo(6, 7.5);
         bin.lineTo(18, 7.5);
         bin.lineTo(16.8, 21);
         bin.lineTo(7.2, 21);
         bin.closeSubpath();
         p.drawPath(bin);
         p.drawLine(QPointF(10, 10.5), QPointF(10.3, 18.5));
         p.drawLine(QPointF(14, 10.5), QPointF(13.7, 18.5));
         p.setBrush(QColor(150, 155, 170));
         // The lid is painted after the bin so that it covers the rim.
         p.drawRoundedRect(QRectF(4, 4.5, 16, 3), 1, 1);
         p.drawLine(QPointF(10, 4.5), QPointF(10.5, 2.5));
         p.drawLine(QPointF(10.5, 2.5), QPointF(13.5, 2.5));
         p.drawLine(QPointF(13.5, 2.5), QPointF(14, 4.5));
     }},
    {"upbig.bmp", 32, [](QPainter& p) { arrow(p, true); }},
    {"downbig.bmp", 32, [](QPainter& p) { arrow(p, false); }},
    {"excel.bmp", 24, [](QPainter& p) { sheet(p); }},
    {"preview3.bmp", 24, [](QPainter& p) {
         page(p, QRectF(3.5, 2.5, 13, 17));
         lines(p, 6, 13.5, 7.5, 3);
         // An alpha of 220 lets the lines of the page show faintly through the lens.
         p.setBrush(QColor(220, 235, 250, 220));
         p.setPen(QPen(kInk, 1.6));
         p.drawEllipse(QPointF(14, 14), 4.5, 4.5);
         p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
         // The lens edge on the diagonal is at about 17.2 (14 + 4.5 * 0.71); the round cap of this
         // thick stroke closes the gap up to 17.5.
         p.drawLine(QPointF(17.5, 17.5), QPointF(21, 21));
     }},
    {"print3.bmp", 24, [](QPainter& p) {
         page(p, QRectF(6.5, 2.5, 11, 9));
         p.setBrush(QColor(160, 170, 185));
         // Painted between the two sheets: it covers the foot of the upper one, and the lower one
         // then lies over it.
         p.drawRoundedRect(QRectF(2.5, 9.5, 19, 8.5), 2, 2);
         p.setBrush(Qt::white);
         p.drawRect(QRectF(6.5, 15, 11, 6.5));
         lines(p, 8.5, 15.5, 17.5, 2, 2.2);
         p.setBrush(QColor(90, 200, 90));
         p.setPen(Qt::NoPen);
         p.drawEllipse(QPointF(18.5, 12), 1, 1);
     }},
    {"items.bmp", 24, [](QPainter& p) {
         // A document of the PDF printer.
         page(p, QRectF(4.5, 2.5, 15, 19));
         p.setBrush(QColor(200, 40, 40));
         p.setPen(Qt::NoPen);
         p.drawRect(QRectF(2.5, 12, 14, 6));
         p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(4.5, 15), QPointF(14.5, 15));
         p.setPen(QPen(kInk, 1.2));
         // The lines fall at 6.5 and 9.5, clear of the red band that starts at 12.
         lines(p, 7, 15, 6.5, 2);
     }},
    {"tick.bmp", 24, [](QPainter& p) { tick(p, QColor(40, 150, 60), false); }},
    {"tick2.bmp", 24, [](QPainter& p) { tick(p, QColor(40, 150, 60), true); }},
    {"cross.bmp", 24, [](QPainter& p) { cross(p, QColor(200, 45, 45), false); }},
    {"cross2.bmp", 24, [](QPainter& p) { cross(p, QColor(200, 45, 45), true); }},
    {"calc2.bmp", 24, [](QPainter& p) {
         p.setBrush(QColor(90, 100, 120));
         p.drawRoundedRect(QRectF(4.5, 2.5, 15, 19), 2, 2);
         p.setBrush(QColor(200, 230, 200));
         p.drawRect(QRectF(7, 5, 10, 4));
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(235, 235, 240));
         // Keys are 2.6 wide at steps of 3.6. The last column ends at 16.8, just inside the
         // display's right edge at 17, and the last row at 20.2, above the case bottom at 21.5.
         for (int r = 0; r < 3; ++r)
             for (int c = 0; c < 3; ++c)
                 p.drawRoundedRect(QRectF(7 + c * 3.6, 11 + r * 3.4, 2.6, 2.4), 0.5, 0.5);
     }},

    // Pictures of the hub buttons.
    {"hubform.bmp", 20, [](QPainter& p) {
         page(p, QRectF(4.5, 2.5, 15, 19));
         lines(p, 7.5, 16.5, 8, 4);
     }},
    {"hubpadd.bmp", 20, [](QPainter& p) {
         field(p, QRectF(2.5, 8.5, 19, 12));
         p.setBrush(QColor(250, 200, 60));
         p.setPen(QPen(QColor(200, 140, 20), 1));
         p.drawEllipse(QPointF(18, 5), 2.6, 2.6);
     }},
    {"hubloan.bmp", 20, [](QPainter& p) {
         // Stacked from the bottom up, so each coin overlaps the one beneath: centres at 19, 16.4,
         // 13.8 and 11.2.
         for (int i = 0; i < 4; ++i)
             coin(p, QPointF(9, 19 - i * 2.6), 6);
         for (int i = 0; i < 2; ++i)
             coin(p, QPointF(16.5, 19.5 - i * 2.6), 5);
     }},
    {"hubent.bmp", 20, [](QPainter& p) {
         barn(p, QRectF(3.5, 4, 17, 17));
     }},
    {"hubcrop.bmp", 20, [](QPainter& p) {
         wheat(p, 8, 22, 16);
         wheat(p, 12.5, 22, 19);
         wheat(p, 17, 22, 15);
     }},
    {"hubstock.bmp", 20, [](QPainter& p) { sheep(p, QPointF(11, 12), 1.15); }},
    {"hubscen.bmp", 20, [](QPainter& p) {
         // One plan branching into others.
         p.setPen(QPen(QColor(60, 100, 170), 2, Qt::SolidLine, Qt::RoundCap));
         // Lines first: the circles painted later cover their outer ends.
         p.drawLine(QPointF(4, 12), QPointF(10, 12));
         p.drawLine(QPointF(10, 12), QPointF(18, 5));
         p.drawLine(QPointF(10, 12), QPointF(18, 12));
         p.drawLine(QPointF(10, 12), QPointF(18, 19));
         p.setPen(QPen(kInk, 1.1));
         p.setBrush(QColor(250, 200, 60));
         p.drawEllipse(QPointF(4, 12), 2.3, 2.3);
         p.setBrush(QColor(120, 180, 70));
         for (qreal y : {5.0, 12.0, 19.0})
             p.drawEllipse(QPointF(19, y), 2.3, 2.3);
     }},
    {"hubcopy.bmp", 20, [](QPainter& p) {
         // The tinted page goes first so that the white copy overlaps it.
         page(p, QRectF(3.5, 2.5, 12, 15), QColor(225, 235, 248));
         page(p, QRectF(8.5, 6.5, 12, 15));
         lines(p, 11, 17.5, 12, 3);
     }},
    {"hubreport.bmp", 20, [](QPainter& p) {
         p.setBrush(Qt::white);
         p.drawRoundedRect(QRectF(2.5, 2.5, 19, 19), 1.5, 1.5);
         p.setPen(Qt::NoPen);
         const QColor bars[] = {QColor(60, 100, 170), QColor(120, 180, 70), QColor(230, 160, 40)};
         const qreal heights[] = {7, 12, 9.5};
         for (int i = 0; i < 3; ++i) {
             p.setBrush(bars[i]);
             // Bars share the base line at 19, so the top is 19 less the height: 7 gives 12. The
             // last bar ends at 18.5.
             p.drawRect(QRectF(5.5 + i * 4.8, 19 - heights[i], 3.4, heights[i]));
         }
     }},
    {"hubnext.bmp", 20, [](QPainter& p) {
         QPainterPath a;
         a.moveTo(3, 8.5);
         a.lineTo(12, 8.5);
         a.lineTo(12, 4);
         a.lineTo(21, 12);
         a.lineTo(12, 20);
         a.lineTo(12, 15.5);
         a.lineTo(3, 15.5);
         a.closeSubpath();
         p.setBrush(QColor(60, 100, 170));
         p.setPen(QPen(QColor(30, 60, 120), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
         p.drawPath(a);
     }},
};

// A farm in the hills: the marker picture, and the motif of the icon.
QImage landscape(int w, int h)
{
    QImage im(w, h, QImage::Format_ARGB32);
    QPainter p(&im);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything below is placed on a 400 by 240 grid, whatever size is asked for, and painted
    // from back to front.
    p.scale(w / 400.0, h / 240.0);
    QLinearGradient sky(0, 0, 0, 150);
    sky.setColorAt(0, QColor(120, 175, 230));
    sky.setColorAt(1, QColor(215, 235, 250));
    // Covers the whole grid, so the new image needs no clearing first.
    p.fillRect(QRectF(0, 0, 400, 240), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 215, 90));
    p.drawEllipse(QPointF(320, 55), 26, 26);
    // A ridge swinging amp units about y0, closed along the bottom edge. The sine is subtracted
    // because y grows downwards: the first hill, with y0 140 and amp 14, peaks at 126 near x =
    // 110.
    auto hill = [&](qreal y0, qreal amp, qreal phase, QColor c) {
        QPainterPath path;
        path.moveTo(0, 240);
        path.lineTo(0, y0);
        for (int x = 0; x <= 400; x += 10)
            path.lineTo(x, y0 - amp * std::sin((x + phase) / 70.0));
        path.lineTo(400, 240);
        path.closeSubpath();
        p.setBrush(c);
        p.drawPath(path);
    };
    // The paler, farther hill goes first and the nearer one covers its lower part.
    hill(140, 14, 0, QColor(150, 195, 110));
    hill(165, 10, 90, QColor(110, 170, 80));
    // A paddock with furrows.
    QPainterPath paddock;
    paddock.moveTo(20, 240);
    paddock.lineTo(120, 185);
    paddock.lineTo(230, 190);
    paddock.lineTo(260, 240);
    paddock.closeSubpath();
    p.setBrush(QColor(205, 175, 95));
    p.drawPath(paddock);
    p.setPen(QPen(QColor(175, 140, 70), 2));
    for (int i = 1; i < 8; ++i) {
        const qreal t = i / 8.0;
        // Seven furrows fan out towards the viewer; the middle one, t = 0.5, runs from (175, 188)
        // to (140, 240).
        p.drawLine(QPointF(120 + 110 * t, 186 + 4 * t), QPointF(20 + 240 * t, 240));
    }
    // barn outlines with the pen it finds, so the furrow pen has to be replaced first.
    p.setPen(QPen(QColor(60, 45, 35), 1.5));
    // The barn and the house.
    barn(p, QRectF(270, 130, 55, 50));
    p.setBrush(QColor(245, 240, 225));
    p.drawRect(QRectF(335, 150, 40, 30));
    QPainterPath roof;
    // The eaves stand 5 units out on each side, and the base at 151 laps over the top of the walls
    // at 150, so no gap shows.
    roof.moveTo(330, 151);
    roof.lineTo(355, 132);
    roof.lineTo(380, 151);
    roof.closeSubpath();
    p.setBrush(QColor(90, 95, 110));
    p.drawPath(roof);
    p.setBrush(QColor(150, 200, 235));
    p.drawRect(QRectF(342, 158, 9, 9));
    p.drawRect(QRectF(359, 158, 9, 9));
    // Trees.
    for (const QPointF t : {QPointF(40, 150), QPointF(62, 158), QPointF(240, 160)}) {
        p.setBrush(QColor(110, 80, 50));
        p.drawRect(QRectF(t.x() - 2, t.y(), 4, 14));
        p.setBrush(QColor(60, 130, 60));
        p.drawEllipse(t, 12, 14);
    }
    // A fence along the paddock.
    p.setPen(QPen(QColor(120, 90, 60), 2));
    p.drawLine(QPointF(255, 212), QPointF(395, 205));
    p.drawLine(QPointF(255, 222), QPointF(395, 215));
    // Posts stand at 260, 282 and so on up to 370; the next, 392, is past the limit.
    for (int x = 260; x <= 390; x += 22)
        p.drawLine(QPointF(x, 203), QPointF(x, 228));
    // Painted after the fence, so the sheep stand in front of it.
    sheep(p, QPointF(300, 226), 1.6);
    sheep(p, QPointF(345, 230), 1.6);
    return im;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform when it is made. The
    // offscreen platform needs no display, and a value already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Counted after the application is made, because Qt takes its own options out of argc and
    // argv.
    if (argc != 3) {
        std::fprintf(stderr, "usage: tillvane-mkpictures SYSDATA-DIR BMPS-DIR\n");
        return 2;
    }
    const QDir sysdata(QString::fromLocal8Bit(argv[1])), bmps(QString::fromLocal8Bit(argv[2]));
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(sysdata.path()) || !QDir().mkpath(bmps.path())) {
        std::fprintf(stderr, "cannot create the output folders\n");
        return 1;
    }
    bool ok = true;
    // The save stands before && ok, so a failure does not stop the remaining pictures from being
    // written; ok stays false once one has failed.
    for (const Picture& pic : kPictures)
        ok = saveBmp(draw(pic.size, pic.paint), bmps.filePath(QString::fromLatin1(pic.name))) && ok;
    ok = saveBmp(landscape(400, 240), sysdata.filePath(QStringLiteral("village.bmp"))) && ok;

    // The icon: the farm in a rounded square.
    QImage icon(48, 48, QImage::Format_ARGB32);
    // The corners outside the rounded square stay transparent.
    icon.fill(Qt::transparent);
    {
        // The block ends the painter before the icon is saved.
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(1, 1, 46, 46), 9, 9);
        p.setClipPath(clip);
        // Takes the right part of the landscape, with the sun, barn and house. 170 by 220 goes
        // into 46 by 46, so the scene is drawn somewhat broader than it is.
        p.drawImage(QRectF(1, 1, 46, 46), landscape(400, 240), QRectF(230, 20, 170, 220));
        // With clipping still on, the outer half of the border stroke would be cut away.
        p.setClipping(false);
        p.setPen(QPen(QColor(40, 80, 40), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(clip);
    }
    ok = icon.save(bmps.filePath(QStringLiteral("crdfleo4.ico")), "ICO") && ok;
    if (!ok) {
        std::fprintf(stderr, "could not write every picture\n");
        return 1;
    }
    return 0;
}
