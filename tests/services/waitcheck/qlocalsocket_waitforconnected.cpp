// A local socket's waits, through the socket and through its device.
#include <QIODevice>
#include <QLocalSocket>

bool connectTo(QLocalSocket& p_socket) {
  p_socket.connectToServer(QStringLiteral("peer"));
  if (!p_socket.waitForConnected(1000))  // refused
    return false;
  QIODevice& device = p_socket;
  return device.waitForReadyRead(1000);  // refused
}
