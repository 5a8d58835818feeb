// Renders the SVG sources listed by make_icons.py into PNG files: each line of the list holds
// the source, the target and the pixel width and height.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2)
    return 2;
  QFile list(QString::fromLocal8Bit(argv[1]));
  if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
    return 1;
  QTextStream in(&list);
  int written = 0;
  while (!in.atEnd()) {
    const QStringList parts = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4)
      continue;
    QSvgRenderer renderer(parts[0]);
    QImage image(parts[2].toInt(), parts[3].toInt(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    if (!image.save(parts[1], "PNG"))
      return 1;
    ++written;
  }
  QTextStream(stdout) << written << " png files\n";
  return 0;
}
