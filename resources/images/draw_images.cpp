// Draws the program's own pictures (logos, icon buttons, flags) into resources/images.
// They are committed; run this again only to change them:
//   g++ -std=c++20 -fPIC resources/images/draw_images.cpp -o /tmp/draw_images \
//       $(pkg-config --cflags --libs Qt6Gui) && QT_QPA_PLATFORM=offscreen /tmp/draw_images resources/images
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cmath>

namespace {

// Images start fully transparent and premultiplied, so anything outside the drawn shapes stays
// see-through in the saved PNGs.
QImage canvas(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

// The comma operator sets both hints in one statement: antialiased edges for shapes and for text.
void smooth(QPainter& p) { p.setRenderHint(QPainter::Antialiasing), p.setRenderHint(QPainter::TextAntialiasing); }

// The gateway mark: two network nodes joined through an arch (the gate).
void gate_mark(QPainter& p, QRectF r, const QColor& fg) {
  // Every coordinate is a fraction of the target rectangle, so the mark scales with any size; the
  // stroke is 7% of the width, for example about 11.8 px in the 168 px logo.
  const qreal w = r.width(), h = r.height(), x = r.x(), y = r.y();
  QPen pen(fg, w * 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  QPainterPath arch;
  arch.moveTo(x + w * 0.30, y + h * 0.76);
  arch.lineTo(x + w * 0.30, y + h * 0.42);
  // The arc's box spans x 0.30 to 0.70 and y 0.22 to 0.62. Starting at 180 degrees puts its start
  // at (0.30, 0.42), the point the previous line ends on. Sweeping -180 degrees runs clockwise
  // over the top to (0.70, 0.42), giving the rounded top of the gate.
  arch.arcTo(QRectF(x + w * 0.30, y + h * 0.22, w * 0.40, h * 0.40), 180, -180);
  arch.lineTo(x + w * 0.70, y + h * 0.76);
  p.drawPath(arch);
  // The base line runs between the two node centres; the nodes are then filled over its ends. Both
  // radii come from the width, so the nodes stay round in a non-square rectangle.
  p.drawLine(QPointF(x + w * 0.12, y + h * 0.76), QPointF(x + w * 0.88, y + h * 0.76));
  p.setBrush(fg);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(x + w * 0.12, y + h * 0.76), w * 0.075, w * 0.075);
  p.drawEllipse(QPointF(x + w * 0.88, y + h * 0.76), w * 0.075, w * 0.075);
}

QImage gatesmith_logo(int size) {
  QImage img = canvas(size, size);
  QPainter p(&img);
  smooth(p);
  QLinearGradient g(0, 0, 0, size);
  g.setColorAt(0, QColor(36, 122, 150));
  g.setColorAt(1, QColor(20, 78, 104));
  p.setBrush(g);
  p.setPen(Qt::NoPen);
  // The tile is inset 3% on each side, with corner radii of 18% of the size.
  p.drawRoundedRect(QRectF(size * 0.03, size * 0.03, size * 0.94, size * 0.94), size * 0.18, size * 0.18);
  // The mark's rectangle is moved up by 4% of the size so the gate sits a little higher on the
  // tile.
  gate_mark(p, QRectF(0, -size * 0.04, size, size), Qt::white);
  return img;
}

// When round is true the background is a circle, otherwise a square with slightly rounded corners.
// The accent bar at 64% height underlines the word.
QImage word_logo(int size, const QColor& bg, const QColor& accent, const QString& word, bool round) {
  QImage img = canvas(size, size);
  QPainter p(&img);
  smooth(p);
  p.setPen(Qt::NoPen);
  p.setBrush(bg);
  const QRectF r(size * 0.04, size * 0.04, size * 0.92, size * 0.92);
  if (round)
    p.drawEllipse(r);
  else
    p.drawRoundedRect(r, size * 0.08, size * 0.08);
  p.setBrush(accent);
  p.drawRect(QRectF(size * 0.22, size * 0.64, size * 0.56, size * 0.05));
  QFont f("DejaVu Sans");
  f.setBold(true);
  // The pixel size is truncated to an integer: for size 168, 0.22 × 168 = 36.96 becomes 36 px.
  f.setPixelSize(static_cast<int>(size * 0.22));
  p.setFont(f);
  p.setPen(Qt::white);
  // The word is centred in a band from 28% to 62% of the height, which ends just above the accent
  // bar.
  p.drawText(QRectF(0, size * 0.28, size, size * 0.34), Qt::AlignCenter, word);
  return img;
}

QImage info_icon(int size) {
  QImage img = canvas(size, size);
  QPainter p(&img);
  smooth(p);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(38, 110, 196));
  p.drawEllipse(QRectF(size * 0.08, size * 0.08, size * 0.84, size * 0.84));
  p.setBrush(Qt::white);
  // The dot and the rounded bar below it together form the letter i.
  p.drawEllipse(QPointF(size * 0.5, size * 0.30), size * 0.065, size * 0.065);
  p.drawRoundedRect(QRectF(size * 0.44, size * 0.42, size * 0.12, size * 0.34), size * 0.04, size * 0.04);
  return img;
}

QImage options_icon(int size) {
  QImage img = canvas(size, size);
  QPainter p(&img);
  smooth(p);
  const QPointF c(size * 0.5, size * 0.5);
  QPainterPath gear;
  const int teeth = 8;
  // The outline is built from 16 sectors of pi/8 radians each. Even sectors lie at the outer
  // radius (0.44) and form the 8 teeth; odd sectors lie at the inner radius (0.34) and form the
  // gaps. For i = 0 the sector spans -pi/16 to +pi/16, so one tooth is centred on the positive x
  // axis. Each sector is drawn as a straight chord. The lineTo to the next p0 makes the radial
  // step between radii.
  for (int i = 0; i < teeth * 2; ++i) {
    const double a0 = (i - 0.5) * M_PI / teeth, a1 = (i + 0.5) * M_PI / teeth;
    const double r = (i % 2 == 0) ? size * 0.44 : size * 0.34;
    const QPointF p0(c.x() + r * std::cos(a0), c.y() + r * std::sin(a0));
    const QPointF p1(c.x() + r * std::cos(a1), c.y() + r * std::sin(a1));
    if (i == 0)
      gear.moveTo(p0);
    else
      gear.lineTo(p0);
    gear.lineTo(p1);
  }
  gear.closeSubpath();
  QPainterPath hole;
  hole.addEllipse(c, size * 0.14, size * 0.14);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(96, 104, 112));
  // Subtracting the circle leaves a transparent hole through the middle of the gear.
  p.drawPath(gear.subtracted(hole));
  return img;
}

QImage close_icon(int size) {
  QImage img = canvas(size, size);
  QPainter p(&img);
  smooth(p);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 52, 44));
  p.drawEllipse(QRectF(size * 0.08, size * 0.08, size * 0.84, size * 0.84));
  // The power symbol: leaving the configurator.
  QPen pen(Qt::white, size * 0.08, Qt::SolidLine, Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // Qt arc angles are in sixteenths of a degree. Starting at 120° and sweeping 300°
  // counter-clockwise ends at 60°, leaving a 60° gap centred on the top, where the vertical stroke
  // goes.
  p.drawArc(QRectF(size * 0.28, size * 0.30, size * 0.44, size * 0.44), 120 * 16, 300 * 16);
  p.drawLine(QPointF(size * 0.5, size * 0.22), QPointF(size * 0.5, size * 0.50));
  return img;
}

// Flags: 3:2 pictures.
QImage flag_stripes(const std::vector<QColor>& colours, bool vertical, const std::vector<double>& weights = {}) {
  // With empty weights every stripe gets an equal share. Otherwise weights must have one entry per
  // colour, because it is indexed by the colour index. Example: {1, 2, 1} gives a total of 4, so
  // the stripes are 16, 32 and 16 px of the 64 px height.
  const int w = 96, h = 64;
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  double total = 0;
  for (std::size_t i = 0; i < colours.size(); ++i) total += weights.empty() ? 1 : weights[i];
  double at = 0;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const double part = (weights.empty() ? 1 : weights[i]) / total;
    // Each stripe is one pixel longer than its share, so rounding at fractional edges leaves no
    // unpainted gap; the next stripe paints over the overlap.
    QRectF r = vertical ? QRectF(at * w, 0, part * w + 1, h) : QRectF(0, at * h, w, part * h + 1);
    p.fillRect(r, colours[i]);
    at += part;
  }
  // The grey one-pixel frame is drawn last, inside the image edge (w-1, h-1), so it sits on top of
  // the stripes.
  p.setPen(QColor(150, 150, 150));
  p.drawRect(0, 0, w - 1, h - 1);
  return img;
}

QImage flag_english() {
  const int w = 96, h = 64;
  QImage img(w, h, QImage::Format_RGB32);
  // The layers go from widest to narrowest: white diagonals 12 px wide, red diagonals 4 px over
  // them, then a white cross 20 px wide and a red cross 12 px wide.
  img.fill(QColor(1, 33, 105));
  QPainter p(&img);
  smooth(p);
  p.setPen(QPen(Qt::white, 12));
  p.drawLine(0, 0, w, h);
  p.drawLine(w, 0, 0, h);
  p.setPen(QPen(QColor(200, 16, 46), 4));
  p.drawLine(0, 0, w, h);
  p.drawLine(w, 0, 0, h);
  p.fillRect(QRect(0, h / 2 - 10, w, 20), Qt::white);
  p.fillRect(QRect(w / 2 - 10, 0, 20, h), Qt::white);
  p.fillRect(QRect(0, h / 2 - 6, w, 12), QColor(200, 16, 46));
  p.fillRect(QRect(w / 2 - 6, 0, 12, h), QColor(200, 16, 46));
  // Antialiasing is switched off before the frame so the one-pixel border lands on whole pixels,
  // as in the striped flags.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(150, 150, 150));
  p.drawRect(0, 0, w - 1, h - 1);
  return img;
}

QImage flag_default() {
  const int w = 96, h = 64;
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(QColor(238, 241, 244));
  QPainter p(&img);
  smooth(p);
  const QPointF c(w / 2.0, h / 2.0);
  const double r = 22;
  p.setPen(QPen(QColor(70, 110, 150), 2.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r, r);
  // The narrow ellipse (45% of the radius across) draws the meridian. The two lines draw the
  // equator and the axis, giving a simple globe.
  p.drawEllipse(c, r * 0.45, r);
  p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
  p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(150, 150, 150));
  p.drawRect(0, 0, w - 1, h - 1);
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  // The QGuiApplication must exist before any QFont or text is used by the painters.
  QGuiApplication app(argc, argv);
  const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/images");
  bool ok = true;
  // img.save is evaluated before ok, so every image is still attempted after an earlier failure.
  // The file format follows the name's suffix.
  auto save = [&](const QImage& img, const QString& name) { ok = img.save(dir + "/" + name) && ok; };
  save(gatesmith_logo(168), "gatesmith_logo.png");
  save(gatesmith_logo(64), "gatesmith_icon.png");
  save(word_logo(168, QColor(226, 112, 32), QColor(255, 214, 170), "Orla", true), "orla_logo.png");
  save(word_logo(168, QColor(46, 125, 80), QColor(190, 230, 200), "Pellam", false), "pellam_logo.png");
  save(info_icon(72), "info.png");
  save(options_icon(72), "options.png");
  save(close_icon(72), "close.png");
  save(flag_default(), "flags/DefaultFlag.png");
  save(flag_english(), "flags/English.png");
  // The flags shipped in the LANGUAGE folder beside the program.
  save(flag_default(), "../language/DefaultFlag.bmp");
  save(flag_english(), "../language/English.bmp");
  save(flag_stripes({Qt::black, QColor(221, 0, 0), QColor(255, 206, 0)}, false), "flags/Deutsch.png");
  save(flag_stripes({QColor(0, 146, 70), Qt::white, QColor(206, 43, 55)}, true), "flags/Italiano.png");
  save(flag_stripes({QColor(0, 85, 164), Qt::white, QColor(239, 65, 53)}, true), "flags/Francais.png");
  save(flag_stripes({QColor(170, 21, 27), QColor(241, 191, 0), QColor(170, 21, 27)}, false, {1, 2, 1}),
       "flags/Espanol.png");
  save(flag_stripes({QColor(174, 28, 40), Qt::white, QColor(33, 70, 139)}, false), "flags/Nederlands.png");
  save(flag_stripes({Qt::white, QColor(220, 20, 60)}, false), "flags/Polski.png");
  // A nonzero exit status reports that at least one image failed to save.
  return ok ? 0 : 1;
}
