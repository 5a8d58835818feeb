#include "tests/shell/shelltesthelpers.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "widgets/kit/zumessagebox.h"

MessageBoxAnswerer::MessageBoxAnswerer(std::function<int(ZuMessageBox*)> p_answer)
    : m_answer(std::move(p_answer)) {
  m_timer.setInterval(20);
  connect(&m_timer, &QTimer::timeout, this, &MessageBoxAnswerer::poll);
  m_timer.start();
}

MessageBoxAnswerer::MessageBoxAnswerer(int p_button)
    : MessageBoxAnswerer([p_button](ZuMessageBox*) { return p_button; }) {}

void MessageBoxAnswerer::poll() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<ZuMessageBox*>(widget);
    // A box can still be visible at a later tick, for example when its answer takes time; the mark
    // keeps it from being recorded twice.
    if (!box || !box->isVisible() || box->property("zuAnswered").toBool())
      continue;
    box->setProperty("zuAnswered", true);
    m_titles << box->windowTitle();
    m_texts << (box->textLabel() ? box->textLabel()->text() : QString());
    const int answer = m_answer(box);
    // A flag for which the box has no button gives null and ends like 0: the box is closed.
    QPushButton* button = answer ? box->button(answer) : nullptr;
    if (button)
      button->click();
    else
      box->close();
  }
}

bool waitFor(const std::function<bool()>& p_done, int p_timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  // The condition is tested before the time, so it gets at least one look even with a timeout of
  // 0, and one more after the last wait.
  while (!p_done()) {
    if (timer.elapsed() > p_timeoutMs)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return true;
}

QString installTestUpdater(const QString& p_folder, int p_exitCode, int p_sleepMs) {
  const QString dir = p_folder + QStringLiteral("/tools/updater");
  QDir().mkpath(dir);
  const QString path = dir + QStringLiteral("/updater");
  // QFile::copy() doesn't overwrite, so an updater from an earlier call has to go first.
  QFile::remove(path);
  QFile::copy(QStringLiteral(ZU_TEST_UPDATER), path);
  QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
  QFile code(dir + QStringLiteral("/exit_code"));
  if (code.open(QIODevice::WriteOnly | QIODevice::Truncate))
    code.write(QByteArray::number(p_exitCode));
  QFile sleep(dir + QStringLiteral("/sleep_ms"));
  if (sleep.open(QIODevice::WriteOnly | QIODevice::Truncate))
    sleep.write(QByteArray::number(p_sleepMs));
  return path;
}

QList<QStringList> testUpdaterCalls(const QString& p_folder) {
  QList<QStringList> calls;
  QFile file(p_folder + QStringLiteral("/tools/updater/calls.txt"));
  if (!file.open(QIODevice::ReadOnly))
    return calls;
  // Each line is a JSON array of the arguments of one start; the empty piece after the last line
  // break is skipped.
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.trimmed().isEmpty())
      continue;
    QStringList call;
    for (const QJsonValue& value : QJsonDocument::fromJson(line).array())
      call << value.toString();
    calls << call;
  }
  return calls;
}

LocalHttpServer::LocalHttpServer(const QString& p_path, const QByteArray& p_body)
    : m_path(p_path), m_body(p_body) {
  m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname() reads back below.
  address.sin_port = 0;
  ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  ::listen(m_socket, 8);
  socklen_t length = sizeof(address);
  ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
  m_port = ntohs(address.sin_port);
  // Started last, because serve() uses the socket, the path and the body at once.
  m_thread = std::thread([this]() { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
  ::shutdown(m_socket, SHUT_RDWR);
  ::close(m_socket);
  // Shutting the socket down makes the blocked accept() fail, which ends serve(); without that,
  // join() would wait forever.
  m_thread.join();
}

void LocalHttpServer::serve() {
  for (;;) {
    const int client = ::accept(m_socket, nullptr, nullptr);
    if (client < 0)
      return;
    QByteArray request;
    char buffer[4096];
    while (!request.contains("\r\n\r\n")) {
      const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
      if (n <= 0)
        break;
      request.append(buffer, int(n));
    }
    // "GET /a HTTP/1.1" splits into three parts and part 1 is "/a". value() gives an empty path
    // for a broken request line.
    const QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = QString::fromUtf8(first.value(1));
    {
      // Recorded before the answer is sent, so a client that has its response finds its path in
      // the list.
      std::lock_guard<std::mutex> lock(m_mutex);
      m_paths << path;
    }
    QByteArray response;
    if (path == m_path)
      response = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
                 QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body;
    else
      response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(client, response.constData(), size_t(response.size()), MSG_NOSIGNAL);
    ::close(client);
  }
}

QString LocalHttpServer::address() const {
  return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QStringList LocalHttpServer::requestedPaths() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_paths;
}
