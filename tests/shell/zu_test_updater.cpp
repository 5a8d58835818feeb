// Stands in for the updater program in the tests. Put (or linked) as tools/updater/updater
// into a folder, it behaves as the files beside it say:
//   exit_code  the exit code of a check or install run (19 when missing)
//   sleep_ms   how long a run takes before it ends
// Every run appends its argument list as one JSON line to calls.txt beside it. A run with
// "--download-file <address> <destination> <six flags>" fetches the address's path from the
// server named in ZU_STANDIN_SERVER (http://127.0.0.1:port) into the destination and ends
// with 0, or 2 when that failed.

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QUrl>

static QString readBeside(const QString& p_folder, const char* p_name) {
  QFile file(p_folder + QLatin1Char('/') + QLatin1String(p_name));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The folder the program was started from, also when it was started through a link.
  const QString folder = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath();
  const QStringList arguments = app.arguments().mid(1);
  {
    QFile calls(folder + QStringLiteral("/calls.txt"));
    if (calls.open(QIODevice::Append)) {
      calls.write(
          QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact));
      calls.write("\n");
    }
  }
  const int sleepMs = readBeside(folder, "sleep_ms").toInt();
  if (sleepMs > 0)
    QThread::msleep(sleepMs);

  if (arguments.value(0) == QLatin1String("--download-file")) {
    const QUrl address(arguments.value(1));
    const QString server = qEnvironmentVariable("ZU_STANDIN_SERVER");
    if (server.isEmpty() || !address.isValid())
      return 2;
    QUrl local(server);
    local.setPath(address.path());
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(local));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    if (reply->error() != QNetworkReply::NoError)
      return 2;
    QFile out(QDir::fromNativeSeparators(arguments.value(2)));
    if (!out.open(QIODevice::WriteOnly))
      return 2;
    out.write(reply->readAll());
    return 0;
  }
  const QString code = readBeside(folder, "exit_code");
  return code.isEmpty() ? 19 : code.toInt();
}
