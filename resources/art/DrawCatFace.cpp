// Draws the cat's face, share/deraziv.tiff (219 x 286): the backdrop of the cat window, whose
// eyes, nose, mouth, bell and whiskers are shapes laid over it, so the picture leaves room for
// them where the window puts them. Run once; the TIFF is kept in the tree.
//
//   g++ -std=c++20 -fPIC DrawCatFace.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/drawcat
//   QT_QPA_PLATFORM=offscreen /tmp/drawcat ../share/deraziv.tiff

#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

const QColor fur(236, 152, 72);
const QColor furLight(250, 196, 128);
const QColor stripe(196, 108, 44);
const QColor outline(120, 62, 28);
const QColor earPink(246, 178, 186);
const QColor muzzle(255, 248, 238);
const QColor eyeColour(196, 222, 96);

void drawEar(QPainter &p, QPointF outer, QPointF tip, QPointF inner, double shrink)
{
    QPainterPath ear;
    ear.moveTo(outer);
    ear.quadTo((outer + tip) / 2 + QPointF(0, -4), tip);
    ear.quadTo((tip + inner) / 2 + QPointF(0, -6), inner);
    ear.closeSubpath();
    p.setPen(QPen(outline, 2));
    p.setBrush(fur);
    p.drawPath(ear);

    const QPointF centre = (outer + tip + inner) / 3;
    auto in = [&](QPointF pt) { return centre + (pt - centre) * shrink; };
    QPainterPath inside;
    inside.moveTo(in(outer));
    inside.lineTo(in(tip));
    inside.lineTo(in(inner));
    inside.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(earPink);
    p.drawPath(inside);
}

void drawStripe(QPainter &p, QPointF from, QPointF bend, QPointF to, double width)
{
    QPainterPath path(from);
    path.quadTo(bend, to);
    p.setPen(QPen(stripe, width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void drawEye(QPainter &p, QPointF centre)
{
    p.setPen(QPen(outline, 2));
    p.setBrush(eyeColour);
    p.drawEllipse(centre, 16, 17);
}

void drawPaw(QPainter &p, QPointF centre)
{
    p.setPen(QPen(outline, 2));
    p.setBrush(fur);
    p.drawEllipse(centre, 22, 13);
    p.setPen(QPen(stripe, 1.5));
    for (int toe = -1; toe <= 1; ++toe)
        p.drawLine(centre + QPointF(toe * 7, 2), centre + QPointF(toe * 7, 11));
}

QImage drawFace()
{
    QImage image(219, 286, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Sky behind the head, a warm shelf under it where the two text fields sit.
    QLinearGradient sky(0, 0, 0, 205);
    sky.setColorAt(0, QColor(74, 134, 196));
    sky.setColorAt(1, QColor(120, 178, 220));
    p.fillRect(QRectF(0, 0, 219, 205), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(QPointF(24, 24), 10, 10);
    p.drawEllipse(QPointF(196, 30), 6, 6);
    p.drawEllipse(QPointF(186, 14), 3, 3);
    QLinearGradient shelf(0, 205, 0, 286);
    shelf.setColorAt(0, QColor(252, 236, 206));
    shelf.setColorAt(1, QColor(244, 218, 178));
    p.fillRect(QRectF(0, 205, 219, 81), shelf);

    drawEar(p, QPointF(26, 84), QPointF(36, 12), QPointF(94, 44), 0.55);
    drawEar(p, QPointF(193, 84), QPointF(183, 12), QPointF(125, 44), 0.55);

    // Head.
    QRadialGradient head(QPointF(109.5, 100), 100);
    head.setColorAt(0, furLight);
    head.setColorAt(1, fur);
    p.setPen(QPen(outline, 2));
    p.setBrush(head);
    p.drawEllipse(QPointF(109.5, 113), 93, 80);

    // Tabby marks on the forehead and the cheeks.
    drawStripe(p, QPointF(109.5, 36), QPointF(107, 50), QPointF(109.5, 66), 5);
    drawStripe(p, QPointF(92, 39), QPointF(92, 51), QPointF(97, 61), 4);
    drawStripe(p, QPointF(127, 39), QPointF(127, 51), QPointF(122, 61), 4);
    drawStripe(p, QPointF(19, 104), QPointF(30, 108), QPointF(42, 106), 4);
    drawStripe(p, QPointF(22, 118), QPointF(32, 121), QPointF(43, 119), 4);
    drawStripe(p, QPointF(200, 104), QPointF(189, 108), QPointF(177, 106), 4);
    drawStripe(p, QPointF(197, 118), QPointF(187, 121), QPointF(176, 119), 4);

    // Eyes: the window lays its black pupils on their centres.
    drawEye(p, QPointF(69, 91));
    drawEye(p, QPointF(146, 91));

    // Muzzle, light, around the nose and the mouth.
    p.setPen(Qt::NoPen);
    p.setBrush(muzzle);
    p.drawEllipse(QPointF(94, 128), 24, 19);
    p.drawEllipse(QPointF(125, 128), 24, 19);
    p.drawEllipse(QPointF(109.5, 140), 22, 12);
    p.setBrush(QColor(150, 90, 60));
    for (const QPointF dot : {QPointF(84, 124), QPointF(90, 130), QPointF(80, 131),
                              QPointF(135, 124), QPointF(129, 130), QPointF(139, 131)})
        p.drawEllipse(dot, 1.4, 1.4);
    p.setBrush(QColor(238, 120, 136));
    p.drawEllipse(QPointF(109.5, 110), 10, 8);

    // Collar, with room for the bell in the middle.
    QPainterPath collar(QPointF(40, 168));
    collar.quadTo(QPointF(109.5, 196), QPointF(179, 168));
    p.setPen(QPen(QColor(214, 40, 64), 9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(collar);

    drawPaw(p, QPointF(58, 203));
    drawPaw(p, QPointF(161, 203));
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("deraziv.tiff");
    QImageWriter writer(path, "tiff");
    writer.setCompression(1);  // LZW
    return writer.write(drawFace()) ? 0 : 1;
}
